/*
 * Opens the event log page and the unit log page over file bytes built in memory and checks what a
 * user would see or copy: counts, selection, menus, clipboard text, column widths and row heights.
 * A test wraps the bytes in a shared IntercomFile, shows a window on it and casts the window's
 * page to the view it expects before using it. The page's controls are then worked directly, and
 * the results are read back from its model, its labels or the clipboard. The long log test also
 * blocks the pages lane of ReadQueue with a latch, checks that the old state still shows, then
 * opens the latch and finishes the reads before checking the new state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include "../../fixtures/intercom/ArcadiaGenerator.h"
#include "Grab.h"
#include "ReadGate.h"
#include "ShownIntercomWindow.h"
#include "intercom/IntercomFile.h"
#include "windows/common/DraftLabel.h"
#include "windows/common/Faces.h"
#include "windows/common/LaidText.h"
#include "windows/common/SegmentedPicker.h"
#include "windows/common/VirtualList.h"
#include "windows/intercom/IntercomEventLogRows.h"
#include "windows/intercom/IntercomEventLogView.h"
#include "windows/intercom/IntercomLogRows.h"
#include "windows/intercom/IntercomLogView.h"
#include "windows/intercom/IntercomWindow.h"

using namespace rigmere;
using Case = IntercomItem::Case;

namespace {

// The file is const and shared, so a test can keep its own handle, and references into the file,
// while windows and views hold theirs.
std::shared_ptr<const IntercomFile> fileOf(const std::string& bytes, const std::string& name) {
    return std::make_shared<const IntercomFile>(bytes, name, std::nullopt);
}

// The item may be left out, as the event log tests do: the window then picks the page itself. A
// log inside a snapshot is named by its path. No notes store is passed, since nothing here reads
// or writes notes.
struct ShownWindow : intercomtest::ShownIntercomWindow {
    ShownWindow(std::shared_ptr<const IntercomFile> file, std::optional<IntercomItem> item = std::nullopt)
        : ShownIntercomWindow(std::move(file), shell::Dispatch{}, nullptr, std::move(item)) {}
};

// Row rectangles are in the list's content coordinates, while a mouse event wants viewport ones,
// so the scroll offset is taken off: a row centred at 500 in a list scrolled by 120 gives y = 380.
// The list is not scrolled to the row, so the caller has to pick one that is on screen.
QPoint rowPoint(VirtualList* list, int row) {
    return QPoint(300, int(list->rowRect(row).center().y()) - list->verticalScrollBar()->value());
}

}  // namespace

TEST(IntercomEventLogPage, FiltersCountsAndSelectionByEvent) {
    ShownWindow shown(fileOf(intercomtest::eventLogCsv(), "EventLogExport.csv"));
    auto* page = dynamic_cast<IntercomEventLogView*>(shown.window.page());
    ASSERT_TRUE(page);
    const size_t events = page->model().log().events().size();
    EXPECT_EQ(page->countLabel()->text(), QString::number(events) + " of " + QString::number(events));
    test::grabBoth(shown.window, QStringLiteral("intercom-window-event-log"));
    // The level filter is one segmented control, like every picker of the kit.
    const auto levels = page->floorPicker()->buttons();
    // An assertion, not an expectation, because the buttons are indexed up to 2 below.
    ASSERT_EQ(levels.size(), 3);
    for (auto* level : levels) EXPECT_TRUE(dynamic_cast<Segment*>(level));
    EXPECT_TRUE(dynamic_cast<SegmentedPicker*>(levels[0]->parentWidget()));
    EXPECT_EQ(levels[0]->parentWidget(), levels[2]->parentWidget());

    // Select the error event, then narrow and reverse: it stays selected.
    const auto& all = page->model().log().events();
    // Finds the first event of level 2 or higher. If there is none the loop stops at the size,
    // which the next assertion catches. With no filter and the oldest first order, an event's
    // index is also its row, which is why it can be passed to rowPoint.
    size_t error = 0;
    while (error < all.size() && all[error].level < 2) ++error;
    ASSERT_LT(error, all.size());
    QTest::mouseClick(page->list()->viewport(), Qt::LeftButton, {}, rowPoint(page->list(), int(error)));
    EXPECT_EQ(page->selectedEvent(), error);
    // An event of level 2 passes the floor of button 1, so it must survive the filter. Its row
    // moves all the same: with ten events and nothing filtered out, event 3 would go to row 6 once
    // the order is reversed.
    page->floorPicker()->button(1)->click();
    page->newestFirstBox()->setChecked(true);
    ASSERT_TRUE(page->list()->selectedRow());
    // The selected row is a position in the filtered list, so it goes through shown() to get back
    // to the event's index in the log.
    EXPECT_EQ(page->model().shown()[size_t(*page->list()->selectedRow())], error);

    page->floorPicker()->button(2)->click();
    shown.window.searchField()->setText(QStringLiteral("no such event"));
    EXPECT_EQ(page->countLabel()->text(), QStringLiteral("0 of ") + QString::number(events));
    // isVisibleTo asks whether the widget would show if the page did, so the answer does not hang
    // on the state of the window itself.
    EXPECT_FALSE(page->list()->isVisibleTo(page));
    EXPECT_TRUE(page->noEventText()->isVisibleTo(page));
    // The floor is still at its highest here. Clearing the search is enough to bring the list
    // back, because the error event found above passes that floor.
    shown.window.searchField()->clear();
    EXPECT_TRUE(page->list()->isVisibleTo(page));

    // The unit picker offers every unit after "Every unit".
    EXPECT_EQ(page->unitPicker()->itemText(0), QStringLiteral("Every unit"));
    EXPECT_EQ(size_t(page->unitPicker()->count()), page->model().unitItems().size());
}

// A long log's events are chosen away from the window: while the pages'
// line is held, a new floor, order and search leave the events shown as they
// were; then the page shows the events they keep, in their order. Its texts
// are read there too: until then an event far below the screen is guessed
// one line high, whatever its lines.
TEST(IntercomEventLogPage, ALongLogsEventsAreChosenAwayFromTheWindow) {
    // One more than the number of events chosen at once, the shortest log that takes the slower
    // path.
    const size_t count = IntercomEventLogModel::chosenAtOnceUpTo + 1;
    std::string csv = "Event Log Export - 2024-05-01\r\ntimestamp,level,eventCode,description\r\n";
    // Writes all events but the last. Levels run 0, 1, 2 and odd events are offline, so an event
    // is both level 2 and offline when i % 6 is 5: 5, 11, 17 and so on. That gives the filter
    // below events to keep and events to drop.
    for (size_t i = 0; i + 1 < count; ++i)
        csv += "2024-05-01T12:00:00.000Z," + std::to_string(i % 3) + ",100,Beltpack Pack " + std::to_string(i % 40) +
               (i % 2 ? " offline" : " online") + "\r\n";
    // The quoted field holds three line breaks, so this event needs four lines once its text is
    // read. It is level 2 and offline too, which makes it the first one kept when the newest come
    // first.
    csv += "2024-05-01T12:00:00.000Z,2,100,\"Beltpack Pack 1 offline\nagain\nand\nagain\"\r\n";
    const auto file = fileOf(csv, "EventLogExport.csv");
    {
        QObject holder;
        test::Latch pages;
        // The held job has to enter the lane before the view is made, so that the reads the view
        // asks for wait behind it.
        ReadQueue::runFor(&holder, pages.held(), ReadQueue::Lane::pages);
        // The pointer aims at the log but shares ownership of the file, so the log stays valid for
        // as long as someone holds it.
        auto made = std::make_unique<IntercomEventLogView>(
            std::shared_ptr<const IntercomEventLog>(file, file->eventLog()), Query());
        QPointer<IntercomEventLogView> page = made.get();
        const int last = int(count) - 1;
        // Row 0 has a text without line breaks, so its height serves as the measure of one line.
        const double oneLine = page->list()->rowRect(0).height();
        EXPECT_EQ(page->list()->rowRect(last).height(), oneLine) << "the texts were read on the window's thread";
        pages.open();
        // The latch has to be open before this call, since the queued reads cannot end while the
        // lane is held.
        ASSERT_TRUE(test::finishReads());
        // The QPointer turns null if the view was destroyed while the reads were finished.
        ASSERT_TRUE(page);
        EXPECT_GT(page->list()->rowRect(last).height(), oneLine);
    }
    ShownWindow shown(file);
    QPointer<IntercomEventLogView> page = dynamic_cast<IntercomEventLogView*>(shown.window.page());
    ASSERT_TRUE(page);
    const auto& events = page->model().log().events();
    ASSERT_EQ(events.size(), count);
    const QString all = QString::number(count);
    {
        // A fresh latch for the second hold; the page was built before it, so the lane blocks just
        // the changes made below.
        QObject holder;
        test::Latch pages;
        ReadQueue::runFor(&holder, pages.held(), ReadQueue::Lane::pages);
        page->floorPicker()->button(2)->click();
        page->newestFirstBox()->setChecked(true);
        shown.window.searchField()->setText(QStringLiteral("offline"));
        // Runs what the three changes posted to this thread. Had the events been chosen here, the
        // checks below would see the new list.
        QApplication::processEvents();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->model().shown().size(), count) << "the events were chosen on the window's thread";
        // The model's filters describe the events shown, not the state of the controls. They stay
        // at their defaults now and match the page's own filters once the new list has come.
        EXPECT_EQ(page->model().filters(), IntercomEventLogModel::Filters());
        EXPECT_EQ(page->countLabel()->text(), all + " of " + all);
        pages.open();
        ASSERT_TRUE(test::finishReads());
    }
    ASSERT_TRUE(page);
    // The errors that went offline, newest first.
    std::vector<size_t> kept;
    // The expected list is worked out by a plain walk from the last event to the first. The test
    // i-- > 0 compares before it decrements, so index 0 is visited and the unsigned counter never
    // wraps inside the body.
    for (size_t i = events.size(); i-- > 0;)
        if (events[i].level >= 2 && events[i].text.find("offline") != std::string::npos) kept.push_back(i);
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(page->model().shown(), kept);
    EXPECT_EQ(page->model().filters(), page->filters());
    EXPECT_EQ(page->model().query().raw(), "offline");
    EXPECT_EQ(page->countLabel()->text(), QString::number(kept.size()) + " of " + all);
    EXPECT_TRUE(page->list()->isVisibleTo(page));
}

TEST(IntercomLogPage, ReadsWhenShownHidesLevelsAndCopiesTheSelection) {
    auto file = fileOf(intercomtest::snapshotZip(intercomtest::showSave()), "support.zip");
    ShownWindow shown(file, IntercomItem::log("var/log/neptune.log"));
    auto* page = dynamic_cast<IntercomLogView*>(shown.window.page());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->model().loaded());
    const auto& lines = page->model().lines();
    // Rows 0 to 3 are used below: three are selected and the fourth stays outside the selection.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(page->countLabel()->text(),
              QString::number(lines.size()) + " of " + QString::number(lines.size()) + " lines");
    // isHidden reads the button's own flag, so it tells whether the page hid the button, whatever
    // its parents do.
    EXPECT_FALSE(page->levelsButton()->isHidden());
    EXPECT_EQ(page->levelsButton()->text(), QStringLiteral("Levels"));
    test::grabBoth(shown.window, QStringLiteral("intercom-window-log"));

    // Click the first row, Shift-click the third: three lines selected.
    VirtualList* list = page->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowPoint(list, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier, rowPoint(list, 2));
    ASSERT_EQ(page->model().selected().size(), 3u);
    // A menu opened on a selected row acts on the whole selection, here the three lines. On row 3,
    // outside it, the menu acts on that line alone.
    EXPECT_EQ(page->menuRows(rowPoint(list, 1)).size(), 3u);
    EXPECT_EQ(page->menuRows(rowPoint(list, 3)), (std::set<int64_t>{lines[3].id}));

    // Hiding the first mark keeps the selection, and Copy takes hidden lines too.
    const std::string mark = page->model().levels().front().mark;
    page->setLevelShown(mark, false);
    // Counts the marks after one was hidden: the model still lists it, so with four marks the
    // button reads "Levels (3 of 4)".
    const size_t marks = page->model().levels().size();
    EXPECT_EQ(page->levelsButton()->text(),
              QStringLiteral("Levels (%1 of %2)").arg(marks - 1).arg(marks));
    // The list's Copy command (the shortcut needs a focused window).
    QAction* copy = nullptr;
    // The list does not hand out its Copy action by name, so it is found by its shortcut.
    // Triggering it runs the same command as the keys.
    for (QAction* action : list->actions())
        if (action->shortcut() == QKeySequence(QKeySequence::Copy)) copy = action;
    ASSERT_TRUE(copy);
    // Emptied first, so text left by an earlier copy cannot satisfy the check.
    QApplication::clipboard()->clear();
    copy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), page->model().text(page->model().selected()));
    // Three lines are joined by two breaks, with none after the last.
    EXPECT_EQ(QApplication::clipboard()->text().count(QLatin1Char('\n')), 2);

    // The menu's "Show every level" brings every line back.
    QAction* every = page->levelsMenu()->actions().back();
    every->trigger();
    EXPECT_EQ(page->levelsButton()->text(), QStringLiteral("Levels"));
    EXPECT_EQ(page->model().shown().size(), lines.size());
    // Entries that cannot be checked, such as plain commands, are passed over.
    for (QAction* item : page->levelsMenu()->actions()) {
        if (item->isCheckable()) {
            EXPECT_TRUE(item->isChecked());
        }
    }

    // Nothing selected: Copy copies nothing.
    page->select({});
    // The clipboard gets a known text, because an empty one would look the same after a copy of
    // nothing.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    copy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
}

TEST(IntercomLogPage, FirmwareReportTitleAndALogWithoutMarks) {
    auto file = fileOf(intercomtest::snapshotZip(intercomtest::showSave()), "support.zip");
    ShownWindow shown(file, IntercomItem::log("tmp/firmwareReport.txt"));
    auto* page = dynamic_cast<IntercomLogView*>(shown.window.page());
    ASSERT_TRUE(page);
    // The title is a readable name, not the path the log was opened by.
    EXPECT_EQ(page->model().title(), "Firmware report");
    EXPECT_TRUE(page->levelsButton()->isHidden());
}

TEST(IntercomLogPages, TimeColumnsHoldTheirStampsAndTitles) {
    // The event log: every stamp, with its "+02:00" offset, fits before the level chip.
    {
        ShownWindow shown(fileOf(intercomtest::eventLogCsv(), "EventLogExport.csv"));
        auto* page = dynamic_cast<IntercomEventLogView*>(shown.window.page());
        ASSERT_TRUE(page);
        const QFont face = Faces::mono(11.5);
        // Remembers whether a stamp with the offset was met. Without this the loop could pass on
        // short stamps alone and prove nothing about the longest form.
        bool offset = false;
        for (const auto& event : page->model().log().events()) {
            const QString clock = QString::fromStdString(IntercomEventLogModel::clock(event.stamp));
            offset |= clock.endsWith(QStringLiteral("+02:00"));
            // Laid out in a single line, the stamp must not be cut. The next check is stricter and
            // asks for 8 units to spare: in a column 150 wide, a stamp may take 142 at most.
            EXPECT_FALSE(LaidText(clock, face, page->rows().timeWidth(), 1).isCut()) << event.stamp;
            EXPECT_LE(textWidth(clock, face) + 8, page->rows().timeWidth()) << event.stamp;
        }
        EXPECT_TRUE(offset);
    }
    // The unit log: its header titles and its stamps fit their columns.
    auto file = fileOf(intercomtest::snapshotZip(intercomtest::showSave()), "support.zip");
    ShownWindow shown(file, IntercomItem::log("var/log/neptune.log"));
    auto* page = dynamic_cast<IntercomLogView*>(shown.window.page());
    ASSERT_TRUE(page);
    for (int column = 0; column < 3; ++column) {
        // The title is measured as caption() returns it, since that is the text drawn and its
        // width may differ from the raw one.
        const QString title = DraftLabel::caption(IntercomLogModel::columnTitles[column]);
        EXPECT_LE(DraftLabel::width(title), IntercomLogRows::width(column) - IntercomLogRows::titleGap) << column;
    }
    // The stamps keep the same gap as the titles, so neither runs into the next column.
    for (const auto& line : page->model().lines())
        EXPECT_FALSE(LaidText(QString::fromStdString(line.stamp), Faces::mono(11),
                              IntercomLogRows::width(0) - IntercomLogRows::titleGap, 1)
                         .isCut())
            << line.stamp;
}

// An event or a log line holding a bell (and a tab, a DEL) shows each as
// U+FFFD: the event log keeps the text's own line breaks, the unit log its
// tabs. One event of 100,000 characters takes at most a screen of lines, the
// rest cut; Copy still gives it whole.
TEST(IntercomLogPages, ControlsShowAsReplacementsAndOneLongEventStaysAScreenHigh) {
    // Whole sentences are added until the size is reached, then the surplus is cut off: 2,223
    // copies of 45 characters make 100,035, of which 35 go. The exact text is kept to compare with
    // what Copy gives.
    const std::string longText = [] {
        std::string text;
        while (text.size() < 100000) text += "the unit reported a fault on its second link ";
        return text.substr(0, 100000);
    }();
    // The four events are used by row number below: control characters, a line break, the long
    // text, and a short one after it.
    const std::string csv = "Event Log Export - 2024-05-01\r\n"
                            "timestamp,level,eventCode,description\r\n"
                            "2024-05-01T12:00:00.000Z,0,100,\"Bell\a rings\tthere\x7F\"\r\n"
                            "2024-05-01T12:01:00.000Z,0,100,\"two\nlines\"\r\n"
                            "2024-05-01T12:02:00.000Z,0,100,\"" + longText + "\"\r\n"
                            "2024-05-01T12:03:00.000Z,0,100,after\r\n";
    ShownWindow events(fileOf(csv, "EventLogExport.csv"));
    auto* page = dynamic_cast<IntercomEventLogView*>(events.window.page());
    ASSERT_TRUE(page);
    ASSERT_EQ(page->model().shown().size(), 4u);
    EXPECT_EQ(page->rows().shownText(0), "Bell\uFFFD rings\uFFFDthere\uFFFD");
    EXPECT_EQ(page->rows().shownText(1), "two\nlines");
    test::grabBoth(events.window, QStringLiteral("intercom-event-log-long-text"));

    // A screen of lines, no more and no fewer, whatever the text's length.
    const double line = std::max(QFontMetricsF(Faces::sans(13)).height(), QFontMetricsF(Faces::mono(11.5)).height());
    const double tall = page->list()->rowRect(2).height();
    EXPECT_GE(tall, mostRowLines * line);
    // The padding counts above and below, and the sum is rounded up. If a line were 20 high, the
    // limit 40 lines and the padding 6, the row would have to lie between 800 and 812.
    EXPECT_LE(tall, std::ceil(mostRowLines * line + 2 * IntercomEventLogRows::padY));
    // The short event after the long one is back to one line, so the limit and the height belong
    // to the long row alone.
    EXPECT_LE(page->list()->rowRect(3).height(), std::ceil(line + 2 * IntercomEventLogRows::padY));

    // The click goes to the middle of a row about a screen high, so that middle has to lie within
    // the viewport.
    QTest::mouseClick(page->list()->viewport(), Qt::LeftButton, {}, rowPoint(page->list(), 2));
    ASSERT_EQ(page->selectedEvent(), 2u);
    QAction* copy = nullptr;
    for (QAction* action : page->list()->actions())
        if (action->shortcut() == QKeySequence(QKeySequence::Copy)) copy = action;
    ASSERT_TRUE(copy);
    QApplication::clipboard()->clear();
    copy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), longText);

    // The unit log: a tab keeps its stop, a bell and a DEL do not draw.
    ziptest::ZipBuilder zip;
    // The log entry is compressed and the version entry is stored as it is, so the page's text
    // comes through decompression.
    zip.stored("etc/versionSW", "5.1.0\n")
        .deflated("var/log/neptune.log",
                  "2024-05-01T12:34:56.789012+00:00 arcadia neptune[812]: INF:: port\t3 rang\a\x7F\n");
    ShownWindow log(fileOf(zip.build(), "support.zip"), IntercomItem::log("var/log/neptune.log"));
    auto* unit = dynamic_cast<IntercomLogView*>(log.window.page());
    ASSERT_TRUE(unit);
    ASSERT_EQ(unit->model().shown().size(), 1u);
    // A second set of rows over the page's own model, made to read the text of a cell directly.
    const IntercomLogRows rows(unit->model());
    // Column 3 holds what follows the "INF::" mark, including the blank right after it.
    EXPECT_EQ(rows.shownCell(0, 3), " port\t3 rang\uFFFD\uFFFD");
    // Copy keeps the line as written.
    EXPECT_NE(unit->model().text({unit->model().lines()[0].id}).find("rang\a\x7F"), std::string::npos);
}
