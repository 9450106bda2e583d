/*
 * Opens intercom windows on generated show saves and checks what the role, list, compare and
 * hardware pages show, how they follow the search and where their links lead; the change table is
 * also tested by itself. The helpers at the top make the file, dispatch and notes that a window
 * needs. Some page work runs on a ReadQueue, so tests call test::finishReads() before looking at
 * its results. To see a page while it waits, a test first puts a held latch in the pages lane,
 * starts the work, checks the page, then opens the latch. Comparing window.page() with an earlier
 * pointer shows that a step updated the page in place.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>

#include "../../fixtures/intercom/ArcadiaGenerator.h"
#include "FakePanels.h"
#include "Grab.h"
#include "ReadGate.h"
#include "ReadWaits.h"
#include "intercom/IntercomFile.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/StripedTableView.h"
#include "windows/intercom/IntercomChangeTableView.h"
#include "windows/intercom/IntercomCompareView.h"
#include "windows/intercom/IntercomExporter.h"
#include "windows/intercom/IntercomHardwareView.h"
#include "windows/intercom/IntercomLogicView.h"
#include "windows/intercom/IntercomPlainButton.h"
#include "windows/intercom/IntercomProgramsView.h"
#include "windows/intercom/IntercomRoleView.h"
#include "windows/intercom/IntercomWindow.h"
#include "windows/intercom/model/IntercomChangeTargets.h"

using namespace rigmere;
using Case = IntercomItem::Case;

namespace {

std::shared_ptr<const IntercomFile> fileOf(const std::string& bytes, const std::string& name) {
    return std::make_shared<const IntercomFile>(bytes, name, std::nullopt);
}
std::shared_ptr<const IntercomFile> save(const intercomtest::ShowOptions& options = {}) {
    return fileOf(intercomtest::showSave(options), "show.cca");
}
// The returned pointer refers to the index but shares ownership of the file. That keeps a file
// made inside a call alive, as in indexOf(save(...)), for as long as the index is held.
std::shared_ptr<const IntercomIndex> indexOf(const std::shared_ptr<const IntercomFile>& file) {
    return std::shared_ptr<const IntercomIndex>(file, file->index());
}

// Files are told apart by their bytes, through IntercomFile::claims, and the name is merely passed
// on. Bytes that are not claimed end in a UserError, which the caller of read has to handle.
shell::Dispatch dispatch() {
    shell::Dispatch d;
    d.read = [](std::string_view data, const std::string& name, std::optional<Instant> modified) -> shell::Dispatch::Opened {
        if (IntercomFile::claims(data)) return std::make_shared<const IntercomFile>(data, name, modified);
        throw UserError("This is not a file Rigmere reads.");
    };
    d.attachNetwork = [](PresetIndex&) {};
    return d;
}

// Each call makes a new store with empty FileNotes, so no notes pass from one test's window to
// another's.
std::shared_ptr<NotesStore> memoryNotes() {
    return std::make_shared<NotesStore>(std::nullopt, "intercom", "sys-4f2a", "Riverside Arena", FileNotes{}, nullptr);
}

// Sends a left release with no press before it. The position is in the widget's own coordinates,
// and the buttons still down are NoButton because a release event no longer counts the button let
// go. sendEvent delivers before it returns, so the effect can be checked on the next line.
void click(QWidget* widget, const QPointF& at) {
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

}  // namespace

TEST(IntercomDetailPages, RolePageLeadsBackToItsDepartment) {
    auto file = save();
    // This reference points into the index that the file owns, so the file must outlive its last
    // use below.
    const IntercomRole& role = file->index()->roles().front();
    IntercomWindow window(file, dispatch(), memoryNotes(), IntercomItem::role(role.id));
    window.resize(1440, 900);
    auto* page = dynamic_cast<IntercomRoleView*>(window.page());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->model().title, role.name);
    // One row for each key of the role. The same number is expected again after the search, since
    // this page marks matches instead of filtering them out.
    EXPECT_EQ(page->keysTable()->table().rows.size(), role.keys.size());
    test::grabBoth(window, QStringLiteral("intercom-window-role"));

    // The search marks matches on the same page and hides nothing.
    window.searchField()->setText(QStringLiteral("Production"));
    EXPECT_EQ(window.page(), page);
    EXPECT_EQ(page->keysTable()->table().query, Query("Production"));
    EXPECT_EQ(page->keysTable()->table().rows.size(), role.keys.size());

    page->backLink()->click();
    EXPECT_EQ(window.selection(), IntercomItem::department(role.department));
}

TEST(IntercomDetailPages, BackLinkShowsAnAmpersandAsItself) {
    auto file = save();
    // A copy, so the department can be changed while the file's const index stays as it is.
    IntercomRole role = file->index()->roles().front();
    role.department = "A&B";
    IntercomRoleView page(indexOf(file), role, Query(), nullptr, nullptr);
    EXPECT_EQ(page.backLink()->shownText(), QStringLiteral("\u2039 A&B"));
    // Qt takes a single ampersand in a button's text as the mark of a shortcut key, so the text
    // has to hold two for one to be shown: A&B is stored as A&&B.
    EXPECT_EQ(page.backLink()->text(), QStringLiteral("\u2039 A&&B"));
}

TEST(IntercomDetailPages, ListPagesFollowTheSearchInPlace) {
    auto file = fileOf(intercomtest::snapshotZip(intercomtest::showSave()), "support.zip");
    // The snapshot has to bring stations with it; the table numbers expected below are those of
    // such a file.
    ASSERT_TRUE(file->stations());
    struct Expect {
        Case which;
        size_t tables;
        const char* name;
    };
    for (const Expect& e : {Expect{Case::logic, 4, "intercom-window-logic"}, Expect{Case::programs, 3, "intercom-window-programs"},
                            Expect{Case::hardware, 8, "intercom-window-hardware"}}) {
        IntercomWindow window(file, dispatch(), memoryNotes(), IntercomItem::of(e.which));
        window.resize(1440, 900);
        auto* page = dynamic_cast<IntercomTablesPage*>(window.page());
        ASSERT_TRUE(page) << e.name;
        ASSERT_EQ(page->tables().size(), e.tables) << e.name;
        EXPECT_FALSE(page->headingView()->counts().isEmpty()) << e.name;
        test::grabBoth(window, QString::fromUtf8(e.name));
        // Rows are summed over the page's tables before the search. Without this, a page that was
        // empty from the start would pass the check that a hopeless search leaves no rows.
        size_t before = 0;
        for (auto* table : page->tables()) before += table->table().rows.size();
        EXPECT_GT(before, 0u) << e.name;
        const QString counts = page->headingView()->counts();
        window.searchField()->setText(QStringLiteral("no such thing anywhere"));
        EXPECT_EQ(window.page(), page) << e.name;
        // The tables themselves must stay when their rows go. The number is checked again because
        // the loop below would pass without looking at anything if the list were empty.
        ASSERT_EQ(page->tables().size(), e.tables) << e.name;
        for (auto* table : page->tables()) EXPECT_TRUE(table->table().rows.empty()) << e.name;
        // The heading counts what the save holds, not what the search matched, so it reads the
        // same with all tables empty.
        EXPECT_EQ(page->headingView()->counts(), counts) << e.name;
    }
}

TEST(IntercomDetailPages, CompareInvitesThenListsAndLeads) {
    auto file = save();
    IntercomWindow window(file, dispatch(), memoryNotes(), IntercomItem::of(Case::compare));
    window.resize(1440, 900);
    auto* page = dynamic_cast<IntercomCompareView*>(window.page());
    ASSERT_TRUE(page);
    // Page 0 of the body is the invitation to choose a file and page 1 is the comparison.
    EXPECT_EQ(page->body()->currentIndex(), 0);
    EXPECT_TRUE(page->heading()->counts().isEmpty());
    EXPECT_EQ(page->fileLabel()->text(), QStringLiteral("No file chosen"));
    EXPECT_FALSE(page->orderChoice()->isEnabled());
    EXPECT_FALSE(page->areaChoice()->isEnabled());
    EXPECT_EQ(page->areaChoice()->count(), 1);
    test::grabBoth(window, QStringLiteral("intercom-window-compare-invite"));

    // A comparison arriving redraws the same page.
    auto older = save({.roles = 10, .keysPerRole = 3});
    window.compare().set(indexOf(older), std::nullopt);
    // The diff is an optional that is filled by queued work, so it must not be dereferenced before
    // the reads have finished.
    ASSERT_TRUE(test::finishReads());
    ASSERT_EQ(window.page(), page);
    const size_t changes = window.compare().diff()->changes.size();
    ASSERT_GT(changes, 0u);
    EXPECT_EQ(page->body()->currentIndex(), 1);
    EXPECT_EQ(page->heading()->counts().toStdString(), std::to_string(changes) + " changes");
    EXPECT_TRUE(page->orderChoice()->isEnabled());
    EXPECT_EQ(size_t(page->areaChoice()->count()), page->pageModel().areas.size());
    EXPECT_EQ(page->table()->rows().size(), changes);
    test::grabBoth(window, QStringLiteral("intercom-window-compare"));

    // The area choice narrows the rows and the stripes restart.
    page->areaChoice()->setCurrentIndex(2);
    // QComboBox emits activated for a user's choice and not for setCurrentIndex, so the signal is
    // sent by hand after the index is set.
    Q_EMIT page->areaChoice()->activated(2);
    ASSERT_TRUE(page->area());
    for (const auto& row : page->table()->rows()) EXPECT_EQ(row.change->area, *page->area());
    ASSERT_FALSE(page->table()->rows().empty());
    // Stripes are counted within the rows shown, so the first row is plain even if it was striped
    // in the full list.
    EXPECT_FALSE(page->table()->rows().front().striped);

    // A row with a target opens it from its "What" cell.
    page->setArea(std::nullopt);
    // The table is given the full height its rows need at this width before a cell's position is
    // taken from it.
    page->table()->resize(1200, page->table()->heightForWidth(1200));
    const auto& rows = page->table()->rows();
    const auto linked = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.target.has_value(); });
    ASSERT_NE(linked, rows.end());
    const int at = int(linked - rows.begin());
    // Copied before the click, because the click moves the window to another item and the row
    // should not be read after that.
    const IntercomItem target = *linked->target;
    click(page->table(), page->table()->cellRect(at, IntercomChangeTableView::what).center());
    EXPECT_EQ(window.selection(), target);
}

TEST(IntercomDetailPages, CompareOrderAndSearchKeepTheControls) {
    auto file = save();
    auto older = save({.roles = 10});
    IntercomWindow window(file, dispatch(), memoryNotes(), IntercomItem::of(Case::compare), indexOf(older));
    auto* page = dynamic_cast<IntercomCompareView*>(window.page());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->orderChoice()->currentIndex(), 0);
    // A copy taken under the first order. The last check compares with it, so neither swapping the
    // order nor a search that empties the table may change the count.
    const QString count = page->heading()->counts();
    // The signal alone does not move the combo box, so the index of 1 expected below has to be set
    // by the page itself as it follows the comparison.
    Q_EMIT page->orderChoice()->activated(1);
    ASSERT_TRUE(test::finishReads());
    EXPECT_FALSE(window.compare().otherIsOlder());
    EXPECT_EQ(window.page(), page);
    EXPECT_EQ(page->orderChoice()->currentIndex(), 1);

    window.searchField()->setText(QStringLiteral("no such thing anywhere"));
    EXPECT_EQ(window.page(), page);
    EXPECT_TRUE(page->table()->rows().empty());
    EXPECT_EQ(page->heading()->counts(), count);
}

// A long comparison's rows are chosen away from the window: its tiles show
// as it arrives and its table once the rows come, and a search keeps the
// rows shown until its own come. The rows are those the page model chooses.
TEST(IntercomDetailPages, ALongComparisonsRowsAreChosenAwayFromTheWindow) {
    using Row = IntercomComparePageModel::Row;
    auto file = save({.roles = 1100, .channels = 4, .keysPerRole = 1});
    IntercomWindow window(file, dispatch(), memoryNotes(), IntercomItem::of(Case::compare));
    window.resize(1440, 900);
    // Pages may be replaced while events run. The QPointer turns null if that happens, which is
    // why it is asserted again after each wait.
    QPointer<IntercomCompareView> page = dynamic_cast<IntercomCompareView*>(window.page());
    ASSERT_TRUE(page);
    const IntercomChangeTargets targets(*indexOf(file));
    // Chooses the expected rows directly from the page model, on this thread, and compares them
    // with the table's one by one. Both sides point into the window's own diff, so equal change
    // pointers mean the very same change and not just equal text.
    const auto expectRowsOf = [&](const Query& query) {
        const std::vector<Row> expected =
            IntercomComparePageModel(window.compare(), targets, std::nullopt, query).rows;
        const std::vector<Row>& rows = page->table()->rows();
        // A failed ASSERT leaves only this lambda, not the test. It is needed here because the
        // loop indexes both lists by the size of one.
        ASSERT_EQ(rows.size(), expected.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows[i].change, expected[i].change);
            EXPECT_EQ(rows[i].striped, expected[i].striped);
            EXPECT_EQ(rows[i].target, expected[i].target);
            EXPECT_EQ(rows[i].what, expected[i].what);
        }
        EXPECT_EQ(page->pageModel().query, query);
    };
    QObject holder;
    {
        // The pages' line held: the comparison comes, its rows wait.
        test::Latch pages;
        // The held task joins the lane first, so page work queued after it waits until
        // pages.open(). The comparison is not held up by it, as the wait for the diff below relies
        // on.
        ReadQueue::runFor(&holder, pages.held(), ReadQueue::Lane::pages);
        window.compare().set(indexOf(save({.roles = 2, .channels = 4, .keysPerRole = 1})), true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.compare().diff().has_value(); }, 60000));
        ASSERT_TRUE(page);
        // A diff at or under this limit would have its rows chosen at once, and the checks on
        // waiting below would test nothing.
        ASSERT_GT(window.compare().diff()->changes.size(), IntercomComparePageModel::rowsChosenAtOnceUpTo);
        EXPECT_EQ(page->body()->currentIndex(), 1);
        EXPECT_FALSE(page->heading()->counts().isEmpty());
        EXPECT_TRUE(page->table()->rows().empty()) << "the rows were chosen on the window's thread";
        // isVisibleTo asks whether the table would show if the page did, so it gives an answer
        // although this test never shows the window.
        EXPECT_FALSE(page->table()->isVisibleTo(page));
        pages.open();
        ASSERT_TRUE(test::finishReads());
    }
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->table()->isVisibleTo(page));
    expectRowsOf(Query());
    const size_t every = page->table()->rows().size();
    {
        test::Latch pages;
        ReadQueue::runFor(&holder, pages.held(), ReadQueue::Lane::pages);
        window.searchField()->setText(QStringLiteral("Chief"));
        QApplication::processEvents();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->table()->rows().size(), every) << "the rows shown went before the search's came";
        // The model's query changes together with the rows. Until the new rows come, both still
        // describe the page without a search.
        EXPECT_TRUE(page->pageModel().query.isEmpty());
        pages.open();
        ASSERT_TRUE(test::finishReads());
    }
    ASSERT_TRUE(page);
    ASSERT_FALSE(page->table()->rows().empty());
    EXPECT_LT(page->table()->rows().size(), every);
    expectRowsOf(Query("Chief"));
}

// A save of many units has its Hardware page's tables made away from the
// window: while the pages' line is held the page shows its heading alone,
// and a search leaves the tables shown as they were; then the page shows
// the tables a page made at once shows for that search, row for row.
TEST(IntercomDetailPages, TheHardwareTablesOfManyUnitsAreMadeAwayFromTheWindow) {
    // Forty roles above the limit, so that the page's tables are made on the queue; the check on
    // everyUnit below confirms that the units do exceed it.
    const auto file = save({.roles = int(IntercomHardwarePageModel::madeAtOnceUpTo) + 40, .channels = 4, .keysPerRole = 1});
    // Makes the page model on this thread for the same search, expects the page to match it in
    // query, counts and tables, and returns the rows of tables 3 and 4 together, which the test
    // uses as its number of units.
    const auto madeAtOnce = [&](const IntercomHardwareView& page, const char* search) {
        const IntercomHardwarePageModel atOnce(*indexOf(file), Query(search), nullptr);
        EXPECT_EQ(page.query().raw(), search);
        EXPECT_EQ(page.headingView()->counts(), shownText(atOnce.counts)) << search;
        EXPECT_EQ(page.tables().size(), atOnce.tables.size());
        // Bounded by both sizes, because the EXPECT above does not stop the test when they differ.
        for (size_t i = 0; i < atOnce.tables.size() && i < page.tables().size(); ++i)
            EXPECT_TRUE(page.tables()[i]->table() == atOnce.tables[i]) << search << ", table " << i;
        return atOnce.tables[3].rows.size() + atOnce.tables[4].rows.size();
    };
    // Starts on the overview so that the latch is in the lane before the Hardware page is made and
    // queues its work.
    IntercomWindow window(file, dispatch(), memoryNotes(), IntercomItem::of(Case::overview));
    window.resize(1440, 900);
    QPointer<IntercomHardwareView> page;
    QObject holder;
    {
        test::Latch pages;
        ReadQueue::runFor(&holder, pages.held(), ReadQueue::Lane::pages);
        window.setSelection(IntercomItem::of(Case::hardware));
        page = dynamic_cast<IntercomHardwareView*>(window.page());
        ASSERT_TRUE(page);
        QApplication::processEvents();
        ASSERT_TRUE(page);
        EXPECT_FALSE(page->tablesShown()) << "the tables were made on the window's thread";
        EXPECT_TRUE(page->tables().empty());
        pages.open();
        ASSERT_TRUE(test::finishReads());
    }
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->tablesShown());
    const size_t everyUnit = madeAtOnce(*page, "");
    EXPECT_GT(everyUnit, IntercomHardwarePageModel::madeAtOnceUpTo);
    {
        test::Latch pages;
        ReadQueue::runFor(&holder, pages.held(), ReadQueue::Lane::pages);
        window.searchField()->setText(QStringLiteral("Pack 1"));
        // A second search arrives while the first still waits. The page must end with the tables
        // for "Pack 12", not those for "Pack 1".
        window.searchField()->setText(QStringLiteral("Pack 12"));
        QApplication::processEvents();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->query().raw(), "") << "the tables were made on the window's thread";
        EXPECT_EQ(page->tables()[3]->table().rows.size() + page->tables()[4]->table().rows.size(), everyUnit);
        pages.open();
        ASSERT_TRUE(test::finishReads());
    }
    ASSERT_TRUE(page);
    const size_t kept = madeAtOnce(*page, "Pack 12");
    // More than none and fewer than all: the search has to have really narrowed the units, or the
    // match with the model would prove little.
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, everyUnit);
}

TEST(IntercomDetailPages, CompareFailureShowsItsAlertOnce) {
    test::FakePanels fake;
    test::PanelsScope scope(fake);
    QTemporaryDir dir;
    const QString junk = dir.filePath("junk.cca");
    QFile out(junk);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("not a save");
    // QFile buffers what is written, so the file is closed before the window reads it.
    out.close();
    IntercomWindow window(save(), dispatch(), memoryNotes(), IntercomItem::of(Case::compare));
    // The reply is queued first, so that the fake panel has a path to give when chooseCompareFile
    // asks for one.
    fake.pathReplies.push_back(junk);
    window.exporter().chooseCompareFile();
    ASSERT_TRUE(test::finishReads());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.alerts.empty(); }));
    ASSERT_EQ(fake.alerts.size(), 1u);
    EXPECT_TRUE(fake.alerts[0].message.startsWith(QStringLiteral("junk.cca"))) << fake.alerts[0].message.toStdString();
    EXPECT_EQ(fake.alerts[0].title, QStringLiteral("Could not compare"));
    // The message is gone from the comparison once the alert has shown it. The further round of
    // events below then has nothing to raise a second alert from.
    EXPECT_FALSE(window.compare().errorMessage());
    QApplication::processEvents();
    EXPECT_EQ(fake.alerts.size(), 1u);
}

TEST(IntercomDetailPages, ACutChangeShowsItsWholeTextAsATooltip) {
    IntercomChange change;
    change.subject = "Director";
    change.field = "Label";
    change.before = "Key 1";
    // Too long for its cell at a width of 900, and with an ampersand and a tag in it, so the
    // tooltip is also checked for text that could be taken for markup.
    change.after = "Production talkback to the stage managers, the follow spots, the flys and the band's monitor "
                   "engineer & the <b>two</b> wardrobe assistants waiting in the wings for the second act to begin "
                   "after the interval, which on a matinee runs a little shorter than the evening's";
    IntercomChangeTableView table;
    // The row holds a pointer to the change, which therefore is declared before the table and
    // outlives it.
    table.setRows({{&change, false, std::nullopt, ShownText::name(change.subject)}}, Query());
    table.resize(900, table.heightForWidth(900));
    const QPointF after = table.cellRect(0, IntercomChangeTableView::after).center();
    EXPECT_EQ(table.toolTipAt(after), ShownText::name(change.after));
    // "Key 1" fits its cell, and a cell that is not cut gives no tooltip.
    EXPECT_EQ(table.toolTipAt(table.cellRect(0, IntercomChangeTableView::before).center()), std::nullopt);
    test::grabIn(table, QStringLiteral("intercom-change-table-cut"), false);
}

// A long table lays out no text to answer its height: its rows are guessed,
// and a row is measured as it comes near the screen or is asked for, then
// at the height it has alone.
TEST(IntercomDetailPages, ALongChangeTableMeasuresOnlyTheRowsNearTheScreen) {
    const std::string wraps = "Production talkback to the stage managers, the follow spots, the flys and the band's "
                              "monitor engineer waiting in the wings for the second act";
    // Made at full size at once and not grown later, since the rows keep pointers to its elements.
    std::vector<IntercomChange> changes(5000);
    std::vector<IntercomComparePageModel::Row> rows;
    for (size_t i = 0; i < changes.size(); ++i) {
        changes[i].subject = "Role " + std::to_string(i);
        changes[i].field = "Label";
        // Rows whose number divides by 3 get the long text that wraps; the others get a short
        // label.
        changes[i].after = i % 3 ? "Key " + std::to_string(i) : wraps;
        rows.push_back({&changes[i], i % 2 == 1, std::nullopt, ShownText::name(changes[i].subject)});
    }
    IntercomChangeTableView table;
    table.setRows(rows, Query());
    table.resize(900, table.heightForWidth(900));
    EXPECT_GT(table.exactRows(), 0u);
    EXPECT_LT(table.exactRows(), 1000u) << "every row was laid out";
    // Two rows from the middle, far from the top of the table, one of each kind: 2499 is 3 times
    // 833 and wraps, while 2500 reads "Key 2500". Asking for their cells must give measured
    // heights, not guessed ones.
    for (const size_t row : {2499u, 2500u}) {
        SCOPED_TRACE(row);
        IntercomChangeTableView alone;
        alone.setRows({rows[row]}, Query());
        alone.resize(900, alone.heightForWidth(900));
        EXPECT_EQ(table.cellRect(int(row), IntercomChangeTableView::after).height(),
                  alone.cellRect(0, IntercomChangeTableView::after).height());
    }
}
