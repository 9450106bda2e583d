/*
 * Tests the console window as a whole, then its EQ panel and its loads table by themselves. The
 * window tests open a session, a log or a report and follow the selection to the page shown, the
 * search field, the export menu and the written CSV. Pages that walk a log are filled away from
 * the window, so those tests call finishReads before they look at the page, and exports need
 * finishExports in the same way. The panel and table tests build their data by hand or alter a
 * copy of a log, so that name lengths and row heights are known.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <set>

#include "ExportWaits.h"
#include "FakePanels.h"
#include "Grab.h"
#include "ReadWaits.h"
#include "windows/common/ShownSentence.h"
#include "console/ConsoleCsv.h"
#include "windows/common/EmptyState.h"
#include "windows/common/Faces.h"
#include "windows/console/ConsoleEQPanel.h"
#include "windows/console/ConsoleEQPlot.h"
#include "windows/console/ConsoleLoadsTable.h"
#include "windows/console/ConsoleOverview.h"
#include "windows/console/ConsoleSidebar.h"
#include "windows/console/ConsoleWindow.h"
#include "windows/console/model/EQPanelModel.h"

using namespace rigmere;
using Case = ConsoleItem::Case;

namespace {

std::shared_ptr<const ConsoleFile> example(const char* name) {
    const QString path = QStringLiteral(RIGMERE_FIXTURES "/../../examples/") + name;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return nullptr;
    const QByteArray data = in.readAll();
    return ConsoleFile::open(ByteView(reinterpret_cast<const uint8_t*>(data.data()), size_t(data.size())), name,
                             std::nullopt);
}

// Emits aboutToShow by hand because the menu is not opened here, so whatever is updated on that
// signal is done before the states are read. The result has one entry for each action in menu
// order, so a new action or separator shifts the lists the tests expect.
std::vector<bool> enabledItems(ConsoleWindow& window) {
    Q_EMIT window.exportMenu()->aboutToShow();
    std::vector<bool> out;
    for (QAction* action : window.exportMenu()->actions()) out.push_back(action->isEnabled());
    return out;
}

}  // namespace

TEST(ConsoleWindow, SessionOpensOnTheOverview) {
    auto file = example("tour-show.ses");
    ASSERT_TRUE(file);
    ConsoleWindow window(file);
    window.resize(1440, 900);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    EXPECT_EQ(window.selection(), ConsoleItem::of(Case::overview));
    auto* overview = dynamic_cast<ConsoleOverview*>(window.page());
    ASSERT_TRUE(overview);
    EXPECT_EQ(overview->model().title, "tour-show.ses");
    EXPECT_EQ(window.searchField()->placeholderText(), QStringLiteral("Search channels, sockets and the log"));
    const auto items = enabledItems(window);
    // The fifth and sixth entries depend on the file having cues and macros. The last two are off
    // for a session and on for a log.
    EXPECT_EQ(items, (std::vector<bool>{true, true, true, true, !file->session()->cues.empty(),
                                        !file->session()->macros.empty(), false, false}));
    EXPECT_EQ(window.exportMenu()->actions().front()->text(), QStringLiteral("Channels CSV\u2026"));
    test::grabBoth(window, "console-window-session");

    // A device row and the I/O row are two different items.
    auto* list = window.sidebar()->list();
    // Row 0 is left out of the header check, and each later row that cannot be selected overwrites
    // deviceRow, so it ends as the row after the last such header.
    int deviceRow = -1, ioRow = -1;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text() == QStringLiteral("I/O")) ioRow = i;
        // The first row under the second section header.
        if (i > 0 && !(list->item(i)->flags() & Qt::ItemIsSelectable)) deviceRow = i + 1;
    }
    ASSERT_GE(deviceRow, 0);
    list->setCurrentRow(deviceRow);
    ASSERT_TRUE(window.selection());
    EXPECT_EQ(window.selection()->which, Case::device);
    // A device keeps its own selection but routes to the io page, so neither check covers the
    // other.
    EXPECT_EQ(window.route().page, ConsoleWindowModel::Route::Page::io);
    list->setCurrentRow(ioRow);
    EXPECT_EQ(window.selection(), ConsoleItem::of(Case::io));
    window.hide();
}

TEST(ConsoleWindow, LogOpensOnTheLogAndSessionPagesShowChooseAView) {
    auto file = example("Log.txt");
    ASSERT_TRUE(file);
    ConsoleWindow window(file);
    EXPECT_EQ(window.selection(), ConsoleItem::of(Case::log));
    EXPECT_EQ(window.searchField()->placeholderText(), QStringLiteral("Search the log"));
    EXPECT_EQ(enabledItems(window), (std::vector<bool>{false, false, false, false, false, false, true, true}));
    // The file is a log, so it has nothing for these items to show, device 0 included. The page is
    // fetched inside the loop because a new selection may bring a new one.
    for (ConsoleItem item : {ConsoleItem::of(Case::channels), ConsoleItem::of(Case::cues), ConsoleItem::device(0)}) {
        window.setSelection(item);
        auto* empty = dynamic_cast<EmptyState*>(window.page());
        ASSERT_TRUE(empty);
        EXPECT_EQ(empty->title(), QStringLiteral("Choose a view"));
        EXPECT_EQ(empty->description(), QStringLiteral("Pick one in the sidebar."));
    }
    window.setSelection(ConsoleItem::of(Case::overview));
    // The overview of a log walks it, away from the window.
    ASSERT_TRUE(test::finishReads());
    ASSERT_TRUE(dynamic_cast<ConsoleOverview*>(window.page()));
    window.resize(1440, 900);
    test::grabBoth(window, "console-window-log-overview");

    // An initial selection is kept even when the file cannot show it.
    ConsoleWindow chosen(file, ConsoleItem::of(Case::channels));
    // The selection and the page are checked apart: the window does not fall back to the log, it
    // keeps the item and shows the empty state.
    EXPECT_EQ(chosen.selection(), ConsoleItem::of(Case::channels));
    EXPECT_TRUE(dynamic_cast<EmptyState*>(chosen.page()));
}

TEST(ConsoleWindow, ReportShowsBothBlocks) {
    auto file = example("engine-a_20240315_091500.ddr");
    ASSERT_TRUE(file);
    ConsoleWindow window(file, ConsoleItem::of(Case::overview));
    // The report holds a log as well as a session, and the overview waits for the walk of that
    // log, so the page is taken only after the reads finish.
    ASSERT_TRUE(test::finishReads());
    auto* overview = dynamic_cast<ConsoleOverview*>(window.page());
    ASSERT_TRUE(overview);
    EXPECT_FALSE(overview->model().sessionTiles.empty());
    EXPECT_TRUE(overview->model().latestLoads);
    window.resize(1440, 1400);
    test::grabBoth(window, "console-window-report");
}

TEST(ConsoleWindow, RenderSearchFillsTheFieldWhenShown) {
    auto file = example("tour-show.ses");
    ASSERT_TRUE(file);
    const struct {
        std::string render;
        // Text with a control character is dropped whole, not stripped to "abc". The literal is
        // split since a, b and c are hex digits and would join the \x escape.
        QString shown;
    } cases[] = {{"abc", "abc"}, {"\x01" "abc", ""}, {"", ""}};
    for (const auto& c : cases) {
        ConsoleWindow window(file, ConsoleItem::of(Case::channels));
        // Set before show, because the text is put into the field when the window is shown.
        window.setRenderSearch(c.render);
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();
        EXPECT_EQ(window.query(), c.shown);
        window.hide();
    }
}

TEST(ConsoleWindow, ExportWritesTheCommandLinesBytesAndReportsFailure) {
    auto file = example("tour-show.ses");
    ASSERT_TRUE(file);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The fake stands in for the save panel and the alerts and records each one, so the test can
    // run without a person to answer them.
    test::FakePanels fake;
    test::PanelsScope scope(fake);
    ConsoleWindow window(file);

    const QString target = folder.filePath(QStringLiteral("channels.csv"));
    // The reply is queued before the export starts, since the fake has to have a path ready when
    // the save panel is asked for.
    fake.pathReplies.push_back(target);
    window.exporter().exportCSV(ConsoleCSVKind::channels, &window);
    // The file is complete only after this wait; reading it earlier could find it missing or
    // partly written.
    ASSERT_TRUE(test::finishExports());
    ASSERT_EQ(fake.saves.size(), 1u);
    EXPECT_EQ(fake.saves[0].suggestedName, QStringLiteral("tour-show - Channels.csv"));
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Compared with what CSV::console gives for the same file, so the window's export cannot drift
    // from it in a single byte.
    EXPECT_EQ(written.readAll().toStdString(), CSV::console(ConsoleCSVKind::channels, *file));
    EXPECT_FALSE(window.exporter().errorMessage());

    // Not available for a session: no panel at all.
    window.exporter().exportCSV(ConsoleCSVKind::log, &window);
    // Still the one save from before. A kind the file does not offer stops ahead of the panel, so
    // no reply is queued for it either.
    EXPECT_EQ(fake.saves.size(), 1u);

    // The folder "gone" is never created, so the path is accepted by the panel but cannot be
    // opened for writing.
    fake.pathReplies.push_back(folder.filePath(QStringLiteral("gone/x.csv")));
    window.exporter().exportCSV(ConsoleCSVKind::io, &window);
    ASSERT_TRUE(test::finishExports());
    ASSERT_EQ(fake.alerts.size(), 1u);
    EXPECT_EQ(fake.alerts[0].title, QStringLiteral("Export failed"));
    EXPECT_TRUE(fake.alerts[0].message.startsWith(QStringLiteral("Could not write x.csv: ")));
    // The title outlives the message: after the alert is answered errorMessage is empty, while
    // errorTitle still reads as before.
    EXPECT_EQ(window.exporter().errorTitle(), Sentence("Export failed"));
    // The fake answers the alert at once, which clears the message.
    EXPECT_FALSE(window.exporter().errorMessage());
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("gone/x.csv"))));
}

TEST(ConsoleEQPanel, PanelOfAStripWithAndWithoutDone) {
    DigicoEQSet eq;
    // The values of the sd bands go no further than 4 from zero in their last field, so they
    // cannot account for the plot's range below.
    eq.sd = DigicoEQ{true, {{0, 3, 90, 0.7f, 4}, {1, 1, 400, 2, -3.5f}, {2, 1, 2500, 1.4f, 0.004f}, {3, 4, 9000, 0.7f, 2}}};
    eq.filters = DigicoFilters{false, 18000, true, 80};
    eq.mustard = DigicoEQ{false, {{0, 1, 1200, 1, 20.5f}}};
    ConsoleEQPanel panel(ShownText("12 Kick \u00B7 EQ"), eq);
    EXPECT_FALSE(panel.doneButton());
    // The range has to hold the 20.5 of the mustard band, which makes it 21, so the plot takes in
    // the whole set and not just the sd bands.
    EXPECT_EQ(panel.plot()->model().range, 21);
    panel.resize(int(ConsoleEQPanel::width), std::max(400, panel.sizeHint().height()));
    test::grabBoth(panel, "console-eq-panel");
    // The plot keeps its height whatever the panel is given, here at least 400.
    EXPECT_EQ(panel.plot()->height(), int(ConsoleEQPanel::plotHeight));

    bool closed = false;
    // The Done button exists because a callback is passed; the first panel had none. The set of
    // EQs may be empty.
    ConsoleEQPanel closing(ShownText("A1 FX \u00B7 EQ"), {}, [&] { closed = true; });
    ASSERT_TRUE(closing.doneButton());
    EXPECT_EQ(closing.doneButton()->shortcut(), QKeySequence(Qt::Key_Escape));
    closing.doneButton()->click();
    EXPECT_TRUE(closed);
}

TEST(ConsoleEQPanel, LongBandAndShapeNamesWrapInTheirCells) {
    // The same number of bands; the second set's names are longer than their cells.
    DigicoEQSet plain, long_;
    plain.sd = DigicoEQ{true, {{0, 1, 90, 0.7f, 4}, {1, 1, 400, 2, -3.5f}}};
    // Only the first two fields of each band differ from the plain set. They choose the band and
    // shape names, so any difference in height comes from those words.
    long_.sd = DigicoEQ{true, {{4, 0, 90, 0.7f, 4}, {5, 2, 400, 2, -3.5f}}};
    const EQPanelModel words(long_);
    // Makes sure the names really are the long ones, since otherwise the comparison of heights
    // would say nothing about wrapping.
    ASSERT_EQ(words.stages.front().bands.front().band.text().rfind("pre-insert ", 0), 0u);
    ASSERT_EQ(words.stages.front().bands.front().shape, "shape 0 (not drawn)");
    ConsoleEQPanel short_(ShownText("1 Kick \u00B7 EQ"), plain), wrapped(ShownText("1 Kick \u00B7 EQ"), long_);
    // Each long row takes at least one more line; nothing is cut to "pre-inser…".
    const double line = QFontMetricsF(Faces::mono(11.5)).height();
    // Two bands with one more line each give 2 * line. The int cast rounds the bound down, so a
    // line of 15.6 asks for 31, not 31.2.
    EXPECT_GE(wrapped.sizeHint().height() - short_.sizeHint().height(), int(2 * line));
    wrapped.resize(int(ConsoleEQPanel::width), wrapped.sizeHint().height());
    test::grabBoth(wrapped, "console-eq-panel-long-names");
}

TEST(ConsoleLoadsTable, ACutSessionShowsItsWholeNameAsATooltip) {
    QFile in(QStringLiteral(RIGMERE_EXAMPLES "/Log.txt"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray data = in.readAll();
    const auto file = ConsoleFile::open(ByteView(reinterpret_cast<const uint8_t*>(data.data()), size_t(data.size())),
                                        "Log.txt", std::nullopt);
    ASSERT_TRUE(file && file->log());
    // The newest load's session named at length.
    ConsoleLog log = *file->log();
    // Two loads at least, so there is another session whose name is left alone and must give no
    // tooltip.
    ASSERT_GE(log.loads.size(), 2u);
    // The name is far longer than its column, and its & and angle brackets would be changed or
    // lost if it were read as markup.
    log.loads.back().file = "D:\\Shows\\Festival main stage, evening show with the support act's inputs folded in & <spares>";
    log.loads.back().fromPartner = false;
    ConsoleLoadsModel model(*file, log, Query());
    ConsoleLoadsTable table(model);
    // Given the full height for its width, the table has its rows laid out without scrolling, so
    // the scan below passes over them all.
    table.resize(1000, table.heightForWidth(1000));
    // Down the session column (after the padding and the 160-point stamps),
    // only the cut name has a tip, and it is the whole name.
    std::set<QString> tips;
    // Every pixel row is probed, and the set folds repeated hits on one cell into a single entry.
    for (int y = 0; y < table.height(); ++y)
        if (const auto tip = table.toolTipAt(QPointF(10 + 160 + 4, y))) tips.insert(shownText(*tip));
    // Row 0 is the newest load, which is the last one in log.loads and so the one renamed above.
    // An exact match of the sets also rules out a tip on any other session.
    EXPECT_EQ(tips, (std::set<QString>{shownText(model.row(0).session)}));
    test::grabIn(table, QStringLiteral("console-loads-cut"), false);
}

// Rows are measured once for each pattern of stamp and role: a stamp that
// wraps makes its rows taller, stamps of one shape make rows of one height.
TEST(ConsoleLoadsTable, EachRowIsAsHighAsItsStampMakesIt) {
    ConsoleLog log;
    // The number given to each load is the count so far plus one, so the four loads get 1 to 4 in
    // the order they are added.
    const auto load = [&](std::string stamp) {
        log.loads.push_back({int64_t(log.loads.size() + 1), std::move(stamp), "D:\\\\Shows\\\\show.ses", std::nullopt,
                             ConsoleSessionLoad::Role::master, false, std::nullopt});
    };
    load("2024-03-14 09:00:00");
    load("2024-03-14 09:00:00 after the engine was started again by hand");
    // Same shape as the first stamp but with other digits, so the pair shows that a height
    // measured for one stamp fits another of its pattern.
    load("2031-12-28 17:59:48");
    load("2031-12-28 17:59:48 after the engine was started again by hand");
    // The model needs a file beside the log. The example serves for that, while the loads shown
    // come from the log built above.
    QFile in(QStringLiteral(RIGMERE_EXAMPLES "/Log.txt"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray data = in.readAll();
    const auto file = ConsoleFile::open(ByteView(reinterpret_cast<const uint8_t*>(data.data()), size_t(data.size())),
                                        "Log.txt", std::nullopt);
    ASSERT_TRUE(file);
    ConsoleLoadsModel model(*file, log, Query());
    ConsoleLoadsTable table(model);
    table.resize(1000, table.heightForWidth(1000));
    // The height is the distance to the next row's top, so rowTop must also accept the index one
    // past the last row, where it gives the bottom edge.
    const auto height = [&](size_t row) { return table.rowTop(row + 1) - table.rowTop(row); };
    // Newest first: the long stamps are rows 0 and 2.
    EXPECT_EQ(height(0), height(2));
    // The model reverses the order of the log: the loads added as 4, 3, 2, 1 become rows 0 to 3,
    // which puts the short stamps in rows 1 and 3.
    EXPECT_EQ(height(1), height(3));
    const double line = QFontMetricsF(Faces::mono(12, Faces::Weight::medium)).height();
    // The wrapped stamp adds at least one full line of its face to the row.
    EXPECT_GE(height(0) - height(1), line);
    // Rows stand directly on one another, with no gaps: with heights of 40 and 24, for example,
    // row 4 would start 128 below row 0.
    EXPECT_EQ(table.rowTop(4), table.rowTop(0) + 2 * height(0) + 2 * height(1));
}
