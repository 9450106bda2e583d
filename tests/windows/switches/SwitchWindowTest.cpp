/*
 * Builds real switch windows over example or made-up rigs, drives them through their sidebar,
 * search field, menus and exporter, and checks the page, route, models and pixels that result.
 * Windows are laid out but kept off the screen, and panels are answered from queued replies. File
 * reads, exports and the parsing of drawings finish later than the call that starts them, so a
 * test must wait for them, and for deferred layout, before it looks at the outcome. The page
 * pointer is fetched again after a change that may have replaced the page.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QSvgRenderer>
#include <set>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include "ExportWaits.h"
#include "FakePanels.h"
#include "Grab.h"
#include "ReadWaits.h"
#include "app/WindowDispatch.h"
#include "switches/SwitchCsv.h"
#include "switches/model/SwitchModelData.h"
#include "windows/common/CutTextTip.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/ToneLabel.h"
#include "windows/switches/model/SwitchTopologyPageModel.h"
#include "windows/common/EmptyState.h"
#include "windows/common/Faces.h"
#include "windows/common/StripedTableView.h"
#include "windows/common/VirtualList.h"
#include "windows/sheet/ZoomBar.h"
#include "windows/sheet/model/SheetGeometry.h"
#include "windows/switches/EngageDrawingRuns.h"
#include "windows/switches/EngageDrawingSheet.h"
#include "windows/switches/SwitchFolderPage.h"
#include "windows/switches/SwitchHeadingView.h"
#include "windows/switches/SwitchOverview.h"
#include "windows/switches/SwitchPageView.h"
#include "windows/switches/SwitchSidebar.h"
#include "windows/switches/SwitchTopologyView.h"
#include "windows/switches/SwitchWindow.h"

using namespace rigmere;
using Case = SwitchItem::Case;
using Page = SwitchWindowModel::Route::Page;

namespace {

SwitchOpener dispatchOpener() { return SwitchOpeners::throughDispatch(CLI::windowDispatch()); }

std::string example(const char* name) { return std::string(RIGMERE_EXAMPLES "/") + name; }

// The attribute lets the widget go through show and layout without appearing on the screen. The
// size is set before showing so the first layout already has it, and the events are run so that
// sizes can be read on return.
void show(QWidget& window) {
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1440, 900);
    window.show();
    QCoreApplication::processEvents();
}

// Emits aboutToShow by hand, as opening the menu would, so whatever is brought up to date on that
// signal is current before the actions are read. Separators are left out, so an index in the
// result counts real items only.
std::vector<std::pair<QString, bool>> exportItems(SwitchWindow& window) {
    Q_EMIT window.exportMenu()->aboutToShow();
    std::vector<std::pair<QString, bool>> out;
    for (QAction* action : window.exportMenu()->actions())
        if (!action->isSeparator()) out.emplace_back(action->text(), action->isEnabled());
    return out;
}

// Lets the deferred fits and first home run.
void settle() {
    // One pass is not enough, since handling an event can post another or start a short timer.
    // Five passes with a 5 ms wait each give such chains about 25 ms to run out.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(5);
    }
}

}  // namespace

TEST(SwitchWindow, FolderOpensOnTheOverviewAndSwitchRowsOpenTheirPages) {
    auto rig = switchtest::riverside();
    SwitchWindow window(rig, std::nullopt, nullptr, dispatchOpener());
    show(window);
    EXPECT_EQ(window.selection(), SwitchItem::of(Case::overview));
    auto* overview = dynamic_cast<SwitchOverview*>(window.page());
    ASSERT_TRUE(overview);
    EXPECT_EQ(overview->tables().size(), 3u);  // switches, checks, not read
    EXPECT_EQ(window.searchField()->placeholderText(), QStringLiteral("Search switches, ports and VLANs"));
    test::grabBoth(window, "switch-window-overview");

    // At the window's least width no file name breaks inside a word: the
    // given columns give up what they hold beyond their texts, so the file
    // column holds each part of a name between its hyphens.
    window.resize(1184, 900);
    // The resize must have reached the layout before any row or column is measured.
    QCoreApplication::processEvents();
    const StripedTableView& switches = *overview->tables().at(0);
    ASSERT_EQ(switches.table().columns.back().title, "File");
    const QFontMetricsF cellFace(Faces::sans(12.5));
    const double y = switches.rowRect(0).center().y();
    // Walks left from 10 pixels inside the right edge, one pixel at a time, while the hit test
    // still answers column 8, the ninth and last. The distance walked is the width of the File
    // column, less those 10 pixels.
    double fileFrom = switches.width() - 10;
    while (fileFrom > 10 && switches.cellAt(QPointF(fileFrom - 1, y))->column == 8) --fileFrom;
    const double fileWidth = switches.width() - 10 - fileFrom;
    // A name such as "stage-core-left-1.cfg" gives the parts "stage", "core", "left" and "1.cfg".
    // Each is measured with a hyphen put back, as it would stand at the end of a line, and with 2
    // pixels to spare.
    for (const auto& row : switches.table().rows)
        for (const QString& part : shownText(row.back()).split(QLatin1Char('-')))
            EXPECT_GE(fileWidth, cellFace.horizontalAdvance(part + QLatin1Char('-')) + 2) << row.back();
    test::grabBoth(window, "switch-window-overview-narrow");
    window.resize(1440, 900);
    QCoreApplication::processEvents();

    const auto& sw = rig->switches()[2];
    auto row = window.sidebar()->rowOf(SwitchItem::device(sw.key));
    ASSERT_TRUE(row);
    // Calls the list's selection callback directly, so the test takes the path of a chosen row
    // without needing the row's place on the screen.
    window.sidebar()->list()->onSelect(*row);
    EXPECT_EQ(window.selection(), SwitchItem::device(sw.key));
    EXPECT_EQ(window.route().page, Page::device);
    // Compares addresses, not contents: the route points at the switch inside the rig's own list,
    // so it is valid only as long as that rig lives.
    EXPECT_EQ(window.route().sw, &sw);
    // A header is no choice.
    window.sidebar()->list()->onSelect(0);
    EXPECT_EQ(window.selection(), SwitchItem::device(sw.key));
}

TEST(SwitchWindow, SearchThinsTheSidebarAndTheOverview) {
    auto rig = switchtest::riverside();
    SwitchWindow window(rig, std::nullopt, nullptr, dispatchOpener());
    show(window);
    window.searchField()->setText(QStringLiteral("truck"));
    QCoreApplication::processEvents();
    // One search text reaches both the sidebar and the page. The rig has several switches, and
    // "truck" must leave a single row in each place.
    EXPECT_EQ(window.sidebar()->model().sections[1].rows.size(), 1u);
    auto* overview = dynamic_cast<SwitchOverview*>(window.page());
    ASSERT_TRUE(overview);
    EXPECT_EQ(overview->model().switches.rows.size(), 1u);
    EXPECT_EQ(overview->model().switches.query.raw(), "truck");
    test::grabBoth(window, "switch-window-search");
}

TEST(SwitchWindow, EachSwitchOfABackupOpensItsOwnPage) {
    auto rig = switchtest::backup();
    SwitchWindow window(rig, std::nullopt, nullptr, dispatchOpener());
    show(window);
    // Holds the addresses of the routed switches. Five different ones at the end prove that no two
    // rows led to the same configuration, even if names were alike.
    std::set<const SwitchConfig*> seen;
    for (const auto& sw : rig->switches()) {
        auto row = window.sidebar()->rowOf(SwitchItem::device(sw.key));
        ASSERT_TRUE(row);
        window.sidebar()->list()->onSelect(*row);
        seen.insert(window.route().sw);
        EXPECT_EQ(window.route().sw, &sw);
        auto* page = dynamic_cast<SwitchPageView*>(window.page());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->model().heading.title.text(), sw.name());
    }
    EXPECT_EQ(seen.size(), 5u);
}

// The x ranges of a striped table's columns along a row, read from its hit
// test: where each column starts and how wide it is.
static std::vector<std::pair<double, double>> columnSpans(const StripedTableView& table, double y) {
    // Steps along the row one pixel at a time. A column first met at x = 10 is stored as {10, 0},
    // and each later hit sets its width to x + 1 - 10, so a last hit at x = 109 gives 100. Pixels
    // without a cell are skipped, and a column that was passed over without a hit keeps a width of
    // 0.
    std::vector<std::pair<double, double>> spans;
    for (double x = 0; x < table.width(); ++x) {
        const auto cell = table.cellAt(QPointF(x, y));
        if (!cell) continue;
        if (size_t(cell->column) >= spans.size()) spans.resize(size_t(cell->column) + 1, {x, 0});
        spans[size_t(cell->column)].second = x + 1 - spans[size_t(cell->column)].first;
    }
    return spans;
}

// A host name of 84 characters at the window's least width: the sidebar row
// and the page title are cut and give the name whole as their tooltip; the
// overview keeps every cell on one line, within the page, its File column
// wide enough for the file names.
TEST(SwitchWindow, ALongHostNameIsCutFindablyAndTheOverviewFitsTheLeastWidth) {
    const std::string longName =
        "foh-distribution-core-switch-left-of-stage-rack-three-under-the-balcony-riser-a-b-cd";
    ASSERT_EQ(longName.size(), 84u);
    // Gives both switches long values in the other columns too, so these compete with the host
    // name and the file name for the width. The configuration is taken by value, so the changed
    // copy is what goes into the rig.
    auto withModel = [](SwitchConfig c) {
        c.model = "GSM4328PB-100NES";
        c.firmware = "13.0.4.12";
        c.managementAddress = "192.168.100.200";
        return c;
    };
    auto rig = switchtest::rigOf({withModel(switchtest::named(longName, "stage-core-left-1.cfg")),
                                  withModel(switchtest::named("mon-1", "monitor-world-switch-2.cfg"))});
    SwitchWindow window(rig, std::nullopt, nullptr, dispatchOpener());
    window.setAttribute(Qt::WA_DontShowOnScreen);
    // The size is set here and not by show(), which would make the window 1440 wide and leave room
    // enough to hide the case under test.
    window.resize(1184, 701);
    window.show();
    settle();

    auto* overview = dynamic_cast<SwitchOverview*>(window.page());
    ASSERT_TRUE(overview);
    const StripedTableView& switches = *overview->tables().at(0);
    const QFontMetricsF cellFace(Faces::sans(12.5)), firstFace(Faces::sans(13, Faces::Weight::semibold));
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const QRectF band = switches.rowRect(row);
        // One line a cell: the band is one line of the first column's face deep.
        EXPECT_LE(band.height(), std::ceil(5 + std::max(firstFace.height(), cellFace.height()) + 5));
        const auto spans = columnSpans(switches, band.center().y());
        // Nine spans mean that every column was hit somewhere along the row, so none was squeezed
        // away to make room for the others.
        ASSERT_EQ(spans.size(), 9u);
        EXPECT_LE(spans.back().first + spans.back().second, switches.width()) << "no column runs past the page";
        const QString file = shownText(switches.table().rows[size_t(row)].back());
        // The column must hold the whole file name on one line here, not just its parts between
        // hyphens. The missing tooltip on the cell confirms that nothing of it was cut.
        EXPECT_GE(spans.back().second, cellFace.horizontalAdvance(file)) << file.toStdString();
        EXPECT_FALSE(switches.toolTipAt(QPointF(spans.back().first + 2, band.center().y())));
    }
    const auto first = columnSpans(switches, switches.rowRect(0).center().y());
    // Points 2 pixels inside the first cell, which holds the long name. The tip carries the full
    // 84 characters, whatever part of them is drawn.
    EXPECT_EQ(switches.toolTipAt(QPointF(first[0].first + 2, switches.rowRect(0).center().y())),
              ShownText::name(longName));
    test::grabBoth(window, "switch-window-long-name-overview");

    // The sidebar row of the long name is cut and tells it whole; a short
    // name has no tip.
    SwitchSidebar& sidebar = *window.sidebar();
    // Pairs each switch's key, here its file name, with the tip expected for it. No value means
    // the name fits and must have no tip. Both the sidebar and the page titles are checked against
    // this table.
    const std::pair<std::string, std::optional<ShownText>> rows[] = {
        {"stage-core-left-1.cfg", ShownText::name(longName)}, {"monitor-world-switch-2.cfg", std::nullopt}};
    for (const auto& [key, tip] : rows) {
        SCOPED_TRACE(key);
        const auto row = sidebar.rowOf(SwitchItem::device(key));
        ASSERT_TRUE(row);
        const QRectF rect = sidebar.list()->rowRect(*row);
        EXPECT_EQ(sidebar.toolTipAt(QPoint(int(rect.center().x()), int(rect.center().y()))), tip);
    }

    // The page of each switch: a cut title has the whole name as its tip.
    for (const auto& [key, tip] : rows) {
        SCOPED_TRACE(key);
        // The row was asserted to exist in the loop above and no search has changed the sidebar
        // since, so the optional is used without another check.
        sidebar.list()->onSelect(*sidebar.rowOf(SwitchItem::device(key)));
        settle();
        auto* page = dynamic_cast<SwitchPageView*>(window.page());
        ASSERT_TRUE(page);
        // The heading has no meta-object of its own, so it is found by its type.
        SwitchHeadingView* heading = nullptr;
        // The cast is assigned on each turn, so heading is null again after a child of another
        // type. It stays set only when the loop breaks on a match, and the assertion after the
        // loop catches a page without one.
        for (QWidget* child : page->findChildren<QWidget*>())
            if ((heading = dynamic_cast<SwitchHeadingView*>(child))) break;
        ASSERT_TRUE(heading);
        if (tip) {
            // A cut title ends in the ellipsis character. Its tooltip is markup, so a text
            // document turns it back into plain text, and line breaks are dropped before it is
            // compared with the whole name.
            EXPECT_TRUE(heading->shownTitle().endsWith(QChar(0x2026)));
            QTextDocument shown;
            shown.setHtml(heading->titleToolTip());
            EXPECT_EQ(shown.toPlainText().remove(QLatin1Char('\n')), shownText(*tip));
            test::grabBoth(window, "switch-window-long-name-page");
        } else {
            EXPECT_EQ(heading->titleToolTip(), QString());
        }
    }
}

TEST(SwitchWindow, ExportItemsFollowTheModels) {
    auto rig = switchtest::riverside();
    SwitchWindow window(rig, std::nullopt, nullptr, dispatchOpener());
    // The window is not shown in this test. The menu's items depend on the models, so they can be
    // read without any layout.
    auto items = exportItems(window);
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0], std::make_pair(QStringLiteral("Ports CSV\u2026"), true));
    // With neither a rig to compare with nor a drawing, the last two items are listed but
    // disabled. They keep their places, so the indexes are the same in the next window.
    EXPECT_EQ(items[4], std::make_pair(QStringLiteral("Changes CSV\u2026"), false));
    EXPECT_EQ(items[5], std::make_pair(QStringLiteral("Topology CSV\u2026"), false));
    EXPECT_EQ(window.exportButton()->toolTip(), CutTextTip::markup(QStringLiteral("The ports, VLANs, checks, settings or topology as CSV")));
    auto state = std::get<shell::SwitchExportState>(window.menuState().exporter);
    EXPECT_TRUE(state.hasConfigurations);
    EXPECT_FALSE(state.hasChanges);

    // The third argument is the rig compared with. Having one from the start is enough to enable
    // the Changes item, with no file chosen.
    SwitchWindow compared(rig, std::nullopt, switchtest::riverside(false), dispatchOpener());
    items = exportItems(compared);
    EXPECT_TRUE(items[4].second);

    // A rig made of a drawing alone has no configurations to list, so the menu shrinks to the
    // Topology item, the tooltip changes with it, and the window starts on the topology page in
    // place of the overview.
    SwitchWindow drawing(switchtest::engageAlone(), std::nullopt, nullptr, dispatchOpener());
    items = exportItems(drawing);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], std::make_pair(QStringLiteral("Topology CSV\u2026"), true));
    EXPECT_EQ(drawing.exportButton()->toolTip(), CutTextTip::markup(QStringLiteral("Engage's links as CSV")));
    EXPECT_EQ(drawing.selection(), SwitchItem::of(Case::topology));
}

TEST(SwitchWindow, ExportsWriteTheListAndReportAFailure) {
    QTemporaryDir dir;
    test::FakePanels panels;
    // The scope puts the fake panels in use for the length of the test. Replies are queued before
    // the call that asks for them, and each panel shown is recorded, so the counts below tell how
    // often the user would have been asked.
    test::PanelsScope scope(panels);
    auto rig = switchtest::riverside();
    SwitchWindow window(rig, std::nullopt, nullptr, dispatchOpener());
    const QString path = dir.filePath(QStringLiteral("ports.csv"));
    panels.pathReplies.push_back(path);
    window.exporter().exportCSV(SwitchCSVKind::ports, &window);
    // The file is written after exportCSV returns, so it may be missing or incomplete until the
    // exports are finished.
    ASSERT_TRUE(test::finishExports());
    ASSERT_EQ(panels.saves.size(), 1u);
    EXPECT_EQ(panels.saves[0].suggestedName, QStringLiteral("riverside-switches - Ports.csv"));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file must hold exactly the text that the CSV writer makes for the same rig, byte for
    // byte.
    EXPECT_EQ(written.readAll().toStdString(), CSV::switches(SwitchCSVKind::ports, *rig));

    // Nothing to write: no panel at all.
    window.exporter().exportChangesCSV(&window);
    window.exporter().exportTopologyCSV(&window);
    EXPECT_EQ(panels.saves.size(), 1u);

    // The folder "missing" was never made, so the path is accepted by the panel and the failure
    // comes only when the file is written. The message names the file without its folder.
    panels.pathReplies.push_back(dir.filePath(QStringLiteral("missing/ports.csv")));
    window.exporter().exportCSV(SwitchCSVKind::vlans, &window);
    ASSERT_TRUE(test::finishExports());
    ASSERT_EQ(panels.alerts.size(), 1u);
    EXPECT_EQ(panels.alerts[0].title, QStringLiteral("Export failed"));
    EXPECT_TRUE(panels.alerts[0].message.startsWith(QStringLiteral("Could not write ports.csv: ")));
    EXPECT_FALSE(window.exporter().errorMessage());  // the alert was dismissed
}

TEST(SwitchWindow, ChoosingAFileMovesToItsPage) {
    test::FakePanels panels;
    test::PanelsScope scope(panels);
    SwitchWindow window(switchtest::riverside(), SwitchItem::of(Case::vlans), nullptr, dispatchOpener());
    show(window);
    // Compare: a file, then one that is no switch configuration.
    panels.buttonReplies.push_back(0);
    panels.pathReplies.push_back(QString::fromStdString(example("festival-stage.xml")));
    window.exporter().chooseCompareFile(&window);
    ASSERT_TRUE(test::finishReads());
    ASSERT_EQ(panels.alerts.size(), 1u);
    EXPECT_EQ(panels.alerts[0].buttons.size(), 3);
    // The window leaves the VLANs page even though the file cannot be compared with. The reason is
    // kept in the compare model for that page to show, not raised as a second alert.
    EXPECT_EQ(window.selection(), SwitchItem::of(Case::compare));
    EXPECT_EQ(window.compareModel().errorMessage(),
              "festival-stage.xml holds no NETGEAR switch configuration to compare with.");

    // Cancelling changes nothing.
    panels.buttonReplies.push_back(2);
    window.exporter().chooseCompareFile(&window);
    EXPECT_EQ(window.exporter().compareChosen(), 1);

    // Topology: a window of configurations asks for a file only.
    window.setSelection(SwitchItem::of(Case::topology));
    auto* page = dynamic_cast<SwitchTopologyView*>(window.page());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->showsEmptyState());
    EXPECT_FALSE(window.menuState().zoom);
    settle();
    test::grabBoth(window, "switch-window-topology-empty");
    panels.pathReplies.push_back(QString::fromStdString(example("riverside-arena-techsupport.zip")));
    page->chooseButton()->click();
    ASSERT_TRUE(test::finishReads());
    // The two alerts are the compare questions from before. The count would be 3 if choosing a
    // topology file had also asked whether a file or a folder was meant.
    EXPECT_EQ(panels.alerts.size(), 2u);  // no file-or-folder question
    EXPECT_EQ(panels.opens.back().prompt, QStringLiteral("Check"));
    EXPECT_EQ(window.selection(), SwitchItem::of(Case::topology));
    EXPECT_TRUE(window.topologyModel().comparison());
    // The view is fetched again, because the page held from before the read need not be the one
    // the window shows now.
    page = dynamic_cast<SwitchTopologyView*>(window.page());
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->showsEmptyState());
    settle();
    EXPECT_TRUE(window.menuState().zoom);
    // A fit may shrink a drawing to the view but does not enlarge it past its actual size.
    EXPECT_LE(page->zoom().scale, 1.0);
}

TEST(SwitchTopologyView, FitShowsTheDrawingAndZoomStaysInBounds) {
    auto drawing = switchtest::engageAlone();
    SwitchWindow window(drawing, std::nullopt, nullptr, dispatchOpener());
    show(window);
    settle();
    auto* page = dynamic_cast<SwitchTopologyView*>(window.page());
    ASSERT_TRUE(page);
    // The drawing is parsed away from the window, and drawable() has its final answer only once
    // the sheet has settled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->sheet()->settled(); }, 20000));
    ASSERT_TRUE(page->sheet()->drawable());
    EXPECT_FALSE(page->notice()->isVisible());
    EXPECT_EQ(page->header()->summary()->text().toStdString(),
              SwitchTopologyPageModel::caption(*drawing->engage()).text());
    EXPECT_FALSE(page->header()->selectionButton()->isVisible());

    // A narrower window cuts the caption's place, never its counts, and the
    // caption ends inside the bar.
    window.resize(1200, 800);
    settle();
    EXPECT_EQ(window.width(), 1200);
    const QString counts = shownText(SwitchTopologyPageModel::captionCounts(*drawing->engage()));
    EXPECT_TRUE(page->header()->shownSummary().endsWith(counts)) << page->header()->shownSummary().toStdString();
    const QLabel* summary = page->header()->summary();
    // The label's right edge is turned into window coordinates, so the check holds however deeply
    // the label is nested. It must end at least 16 pixels before the window's edge.
    EXPECT_LE(summary->mapTo(&window, QPoint(summary->width(), 0)).x(), window.width() - 16);
    EXPECT_GE(summary->width(), QFontMetricsF(summary->font()).horizontalAdvance(counts));
    // What is drawn fits the label: no letter is cut at either edge.
    EXPECT_LE(QFontMetricsF(summary->font()).horizontalAdvance(page->header()->shownSummary()), summary->width());
    test::grabBoth(window, "switch-window-topology-narrow");
    window.resize(1440, 900);
    settle();

    // Starting from the actual size makes the numbers exact: one step in gives 1.25, shown as
    // 125%. Twenty more steps must stop at the upper limit of 4, and thirty steps out from there
    // at the lower limit of 0.2.
    window.perform({shell::MenuCommand::zoomActual});
    window.perform({shell::MenuCommand::zoomIn});
    EXPECT_DOUBLE_EQ(page->zoom().scale, 1.25);
    EXPECT_EQ(page->header()->percent()->text(), QStringLiteral("125%"));
    for (int i = 0; i < 20; ++i) window.perform({shell::MenuCommand::zoomIn});
    EXPECT_DOUBLE_EQ(page->zoom().scale, 4.0);
    for (int i = 0; i < 30; ++i) window.perform({shell::MenuCommand::zoomOut});
    EXPECT_DOUBLE_EQ(page->zoom().scale, 0.2);
    // Nothing is selected, so zooming to the selection must neither ask for a fit nor move the
    // scale. The request count is compared because a fit is deferred and would not show in the
    // scale yet.
    const int fits = page->zoom().fitRequest;
    window.perform({shell::MenuCommand::zoomToSelection});
    EXPECT_EQ(page->zoom().fitRequest, fits);
    EXPECT_DOUBLE_EQ(page->zoom().scale, 0.2);

    page->header()->fitButton()->click();
    settle();
    EXPECT_LE(page->zoom().scale, 1.0);
    EXPECT_GE(page->zoom().scale, 0.2);
    // After the fit the white page of the drawing covers the sheet's middle,
    // with the drawing's strokes on it.
    const QImage light = test::grabIn(*page->sheet(), QStringLiteral("switch-topology-fit"), false);
    test::grabIn(*page->sheet(), QStringLiteral("switch-topology-fit"), true);
    // Only every third pixel in each direction is sampled, about a ninth of the picture. A sheet
    // of 900 by 600 gives 60000 samples, of which more than 15000 must be pure white. Ink counts
    // samples clearly darker than the page, so a blank page fails too.
    int white = 0, ink = 0;
    for (int y = 0; y < light.height(); y += 3)
        for (int x = 0; x < light.width(); x += 3) {
            const QColor c = light.pixelColor(x, y);
            if (c == QColor(Qt::white)) ++white;
            else if (c.lightness() < 160) ++ink;
        }
    EXPECT_GT(white, light.width() * light.height() / 9 / 4);
    EXPECT_GT(ink, 20);

    // The same drawing again keeps the parsed document; so does a second
    // visit to the page, which finds it parsed by the window.
    const EngageDrawingRuns* before = page->sheet()->drawing();
    // The address of the parsed drawing is kept as its identity. Finding the same address later
    // shows that nothing was parsed again, which equal contents alone would not.
    ASSERT_TRUE(before);
    page->modelChanged();
    EXPECT_EQ(page->sheet()->drawing(), before);
    window.setSelection(SwitchItem::of(Case::links));
    window.setSelection(SwitchItem::of(Case::topology));
    page = dynamic_cast<SwitchTopologyView*>(window.page());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->sheet()->drawing(), before);
    EXPECT_TRUE(page->sheet()->settled());
}

// The drawing page asks for a fit each time it appears, and the fit waits
// for the page's layout: coming back from another page, or shown after the
// drawing was chosen on the Links page, the drawing is fitted to the view.
TEST(SwitchTopologyView, ComesBackFittedToTheView) {
    // Works out the expected scale from the sheet's size and the viewport as they are now, so it
    // must be called after the layout has settled. The result is empty when no fit can be
    // computed.
    auto fittedScale = [](SwitchTopologyView& page) {
        const QSizeF sheet = page.sheet()->sheetSize();
        const QSize clip = page.sheet()->viewport()->size();
        return SheetGeometry::fitScale({sheet.width(), sheet.height()}, {double(clip.width()), double(clip.height())},
                                       SheetGeometry::minScale);
    };
    // A failed assertion in here leaves only the lambda, not the test that calls it. The scale
    // must lie above the minimum, since a value held at that limit would pass without a real fit.
    // The sheet and the zoom state must both carry it.
    auto expectFitted = [&](SwitchWindow& window) {
        settle();
        auto* page = dynamic_cast<SwitchTopologyView*>(window.page());
        ASSERT_TRUE(page);
        ASSERT_FALSE(page->showsEmptyState());
        const auto fitted = fittedScale(*page);
        ASSERT_TRUE(fitted);
        EXPECT_GT(*fitted, SheetGeometry::minScale);
        EXPECT_DOUBLE_EQ(page->sheet()->scale(), *fitted);
        EXPECT_DOUBLE_EQ(page->zoom().scale, *fitted);
    };

    SwitchWindow opened(switchtest::engageAlone(), std::nullopt, nullptr, dispatchOpener());
    show(opened);
    expectFitted(opened);
    opened.setSelection(SwitchItem::of(Case::links));
    settle();
    opened.setSelection(SwitchItem::of(Case::topology));
    expectFitted(opened);

    test::FakePanels panels;
    test::PanelsScope scope(panels);
    SwitchWindow folder(switchtest::riverside(), std::nullopt, nullptr, dispatchOpener());
    show(folder);
    // Here the drawing arrives while the Links page is up, so the topology page is not on show
    // when the drawing is set. The fit has to happen when the page is opened afterwards.
    folder.setSelection(SwitchItem::of(Case::links));
    settle();
    panels.pathReplies.push_back(QString::fromStdString(example("riverside-arena-techsupport.zip")));
    folder.exporter().chooseTopologyFile(&folder);
    ASSERT_TRUE(test::finishReads());
    ASSERT_TRUE(folder.topologyModel().engage());
    settle();
    folder.setSelection(SwitchItem::of(Case::topology));
    expectFitted(folder);
}

// Whether a drawing can be drawn is known once it is parsed, away from the
// window: the page shows at once and says so then.
TEST(SwitchTopologyView, ADrawingThatCannotBeDrawnSaysSoOnceParsed) {
    // Works on a copy, whose SVG text is cut in half so that its elements are left unclosed. The
    // switches and links already read from the drawing stay, so the page has a topology to show
    // but no picture.
    EngageTopology broken = *switchtest::engageAlone()->engage();
    broken.svg = broken.svg.substr(0, broken.svg.size() / 2);
    auto rig = std::make_shared<const SwitchRig>(switchtest::riverside()->with(broken));
    SwitchWindow window(rig, SwitchItem::of(Case::topology), nullptr, dispatchOpener());
    show(window);
    auto* page = dynamic_cast<SwitchTopologyView*>(window.page());
    ASSERT_TRUE(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->sheet()->settled(); }, 20000));
    // The sheet may settle before the page has reacted to it, so pending events are run before the
    // notice is looked at.
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->sheet()->drawable());
    EXPECT_TRUE(page->notice()->isVisible());
    EXPECT_EQ(page->notice()->text().toStdString(), SwitchTopologyPageModel::notDrawable);
}

// A view box of "0 0 0 0" is no view box: the drawing, with no width and
// height either, is read over what it draws and shown, with no notice.
TEST(SwitchTopologyView, ADrawingWithAZeroViewBoxIsDrawnWithoutANotice) {
    engagetest::TopologyDrawing d;
    d.add({"Core", "4XN0000000AA", false, 400, 0}).add({"Stage", "4XN0000000BB", false, 100, 200}).cable(0, "1", 1, "24");
    std::string svg = d.svg();
    const std::string frame = "width=\"1200\" height=\"800\" viewBox=\"0 0 1200 800\"";
    // The frame text must match what the drawing helper writes. If it no longer did, find() would
    // give npos and replace() would throw, so the assertion stops the test first with a clear
    // failure.
    ASSERT_NE(svg.find(frame), std::string::npos);
    svg.replace(svg.find(frame), frame.size(), "viewBox=\"0 0 0 0\"");
    const EngageTopology drawing = EngageReader::read(svg);
    ASSERT_EQ(drawing.switches.size(), 2u);
    // With the view box of zeros passed over, the reader falls back to the bounds of the drawn
    // content.
    EXPECT_EQ(drawing.viewBox, drawing.content);
    EXPECT_TRUE(SwitchTopologyPageModel::drawable(drawing));

    auto rig = std::make_shared<const SwitchRig>(switchtest::riverside()->with(drawing));
    SwitchWindow window(rig, SwitchItem::of(Case::topology), nullptr, dispatchOpener());
    show(window);
    auto* page = dynamic_cast<SwitchTopologyView*>(window.page());
    ASSERT_TRUE(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->sheet()->settled(); }, 20000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->sheet()->drawable());
    EXPECT_FALSE(page->notice()->isVisible());
    // The switches' frames are drawn on the white page.
    const QImage picture = test::grabIn(*page->sheet(), QStringLiteral("engage-zero-view-box"), false);
    // Each comparison adds 1 for a dark pixel and 0 otherwise. Every pixel is looked at, because
    // the frames are thin lines that sampling could miss.
    int ink = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) ink += picture.pixelColor(x, y).lightness() < 120;
    EXPECT_GT(ink, 50);
}

// A window closed while its large drawing is still being parsed stops the
// work and leaves nothing behind that outlives it (the sanitizer build
// proves it); so does the drawing it replaces.
TEST(SwitchTopologyView, ClosingTheWindowWhileItsDrawingIsParsedStopsTheWork) {
    const EngageTopology large = EngageReader::read(engagetest::gridDrawing(3000));
    auto rig = std::make_shared<const SwitchRig>(switchtest::riverside()->with(large));
    // The first round closes the window straight after it is shown. The second waits until some of
    // the drawing has arrived, or all of it on a fast machine, so that closing also meets work
    // that has already handed over results.
    for (const bool waitForARun : {false, true}) {
        auto window = std::make_unique<SwitchWindow>(rig, SwitchItem::of(Case::topology), nullptr, dispatchOpener());
        show(*window);
        auto* page = dynamic_cast<SwitchTopologyView*>(window->page());
        ASSERT_TRUE(page);
        if (waitForARun) {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return page->sheet()->drawing()->progress().arrivedCount() > 0 || page->sheet()->settled(); },
                60000));
        }
        // Destroys the window with its pages, so page must not be used after this. The events run
        // next would reach anything that was still waiting to report to the window.
        window.reset();
        QCoreApplication::processEvents();
    }
}

TEST(EngageDrawingSheet, ALocalImageReferenceDrawsNoImage) {
    QTemporaryDir dir;
    // The image exists and can be read, so its absence from the picture cannot be put down to a
    // missing file.
    QImage red(64, 64, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QString png = dir.filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(red.save(png));
    EngageTopology topology;
    topology.viewBox = {0, 0, 100, 100};
    topology.content = {0, 0, 100, 100};
    // Refers to the same image twice, by plain path and by file URL, in the two spellings of the
    // href attribute. Either one would cover the whole drawing in red. The black square comes last
    // and proves that the rest of the drawing is still drawn.
    topology.svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                   "width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">"
                   "<image x=\"0\" y=\"0\" width=\"100\" height=\"100\" xlink:href=\"" +
                   png.toStdString() + "\"/><image x=\"0\" y=\"0\" width=\"100\" height=\"100\" href=\"file://" +
                   png.toStdString() + "\"/><rect x=\"40\" y=\"40\" width=\"20\" height=\"20\" fill=\"#000\"/></svg>";
    EngageDrawingSheet sheet;
    sheet.setTopology(std::make_shared<const EngageTopology>(topology));
    show(sheet);
    // At scale 1 the square of 20 by 20 units covers about 400 pixels, well above the 100 asked
    // for below.
    sheet.setScale(1, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.settled(); }, 20000));
    settle();
    ASSERT_TRUE(sheet.drawable());
    const QImage picture = test::grabIn(sheet, QStringLiteral("engage-local-image"), false);
    int redPixels = 0, black = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // The colour limits leave room for blended edges, so even a smoothed or slightly
            // altered red would be counted.
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++redPixels;
            if (c.lightness() < 30) ++black;
        }
    EXPECT_EQ(redPixels, 0);
    EXPECT_GT(black, 100);

    // A drawing that cannot be read is not drawn.
    EngageTopology broken = topology;
    // The group is never closed, so the text is not well-formed XML. The view box of 100 by 100 is
    // still set on the topology, yet the sheet takes its size of 300 by 300 for a drawing it
    // cannot read.
    broken.svg = "<svg><g></svg>";
    sheet.setTopology(std::make_shared<const EngageTopology>(broken));
    // The new topology is parsed on its own, so the wait is needed again before drawable() speaks
    // of this drawing and not the one before.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.settled(); }, 20000));
    EXPECT_FALSE(sheet.drawable());
    EXPECT_EQ(sheet.sheetSize(), QSizeF(300, 300));
}

TEST(SwitchFolderPage, AFolderOpensItsWindowOrSaysWhyNot) {
    // The caller owns the page that is returned. Its real type tells the outcome: a switch window
    // for a folder with configurations, a notice otherwise.
    std::unique_ptr<shell::DocumentPage> page(switchFolderPage(example("riverside-switches"), dispatchOpener()));
    auto* window = dynamic_cast<SwitchWindow*>(page.get());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->rig().switches().size(), 5u);

    QTemporaryDir dir;
    QFile note(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    // The folder is not empty here: it holds a file that is no switch configuration, which must
    // lead to the notice just as an empty folder does.
    note.write("cables\n");
    note.close();
    std::unique_ptr<shell::DocumentPage> notice(switchFolderPage(dir.path().toStdString(), dispatchOpener()));
    ASSERT_TRUE(dynamic_cast<SwitchFolderNotice*>(notice.get()));
    auto* empty = notice->findChild<EmptyState*>();
    ASSERT_TRUE(empty);
    // The title is the folder's own name without the path before it.
    EXPECT_EQ(empty->title(), QFileInfo(dir.path()).fileName());
    EXPECT_FALSE(empty->description().isEmpty());
    show(*notice);
    test::grabBoth(*notice, "switch-folder-error");
}
