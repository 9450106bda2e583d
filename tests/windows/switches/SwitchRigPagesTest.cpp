/*
 * Opens the switch window without putting it on screen, once for each kind of page, and checks
 * what the page's widgets and models hold. Each test builds a SwitchWindow on a rig and a
 * selection, shows it, casts page() to the expected class, then acts through a button or the
 * search field. Work done away from the window's thread has to be waited for before the page is
 * looked at again. Where the state in between matters, a gate holds that work back until the test
 * has looked, and is released before any wait. File panels and alerts are answered from replies
 * queued before the click that asks for them.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "FakePanels.h"
#include "Grab.h"
#include "ReadGate.h"
#include "ReadWaits.h"
#include "app/WindowDispatch.h"
#include "switches/model/SwitchModelData.h"
#include "windows/common/Faces.h"
#include "windows/common/LaidText.h"
#include "windows/common/ReadQueue.h"
#include "windows/common/StripedTableView.h"
#include "windows/common/ToneLabel.h"
#include "windows/switches/SwitchChecksView.h"
#include "windows/switches/SwitchCompareView.h"
#include "windows/switches/SwitchHeadingView.h"
#include "windows/switches/SwitchLinksPage.h"
#include "windows/switches/SwitchPageView.h"
#include "windows/switches/SwitchWindow.h"
#include "windows/switches/model/SwitchChangesTable.h"
#include "windows/switches/model/SwitchShotsModel.h"

using namespace rigmere;
using Case = SwitchItem::Case;

namespace {

SwitchOpener dispatchOpener() { return SwitchOpeners::throughDispatch(CLI::windowDispatch()); }

// The path is joined to the slash by literal concatenation, so RIGMERE_EXAMPLES has to be defined
// as a quoted string.
std::string example(const char* name) { return std::string(RIGMERE_EXAMPLES "/") + name; }

// The attribute has to be set before show() to keep the window off the screen. The fixed size
// gives layouts the same room on each run, and the turn of the event loop delivers the events that
// showing posts.
void show(QWidget& window) {
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1440, 900);
    window.show();
    QCoreApplication::processEvents();
}

// Gives null when the window is on another kind of page, so callers assert on it first. The window
// owns the page: ask again after anything that may replace it.
SwitchLinksPage* linksPage(const SwitchWindow& window) { return dynamic_cast<SwitchLinksPage*>(window.page()); }

std::vector<std::string> titles(const std::vector<StripedTable>& tables) {
    std::vector<std::string> out;
    for (const auto& table : tables) out.push_back(table.title.text());
    return out;
}

// A folder of `switches` switches, unit0 onwards, each making VLANs 1 to
// `lastVLAN`, the second named `secondName`, read as the window reads one.
std::shared_ptr<const SwitchRig> vlanFolder(const std::string& folder, int switches, int lastVLAN,
                                            const std::string& secondName) {
    std::filesystem::create_directories(folder);
    // Each stream is a temporary that closes at the end of its statement, so the files are fully
    // written before the folder is opened. With 7 switches the files are unit0.cfg to unit6.cfg,
    // and only unit1.cfg takes `secondName` as its hostname; the file's own name never changes.
    for (int i = 0; i < switches; ++i)
        std::ofstream(folder + "/unit" + std::to_string(i) + ".cfg")
            << "!Current Configuration:\nvlan database\nvlan 1-" << lastVLAN << "\nexit\nhostname \""
            << (i == 1 ? secondName : "unit" + std::to_string(i)) << "\"\n";
    return dispatchOpener()(folder);
}

}  // namespace

TEST(SwitchRigPages, ChecksPageListsTheRigsFindingsAndFollowsTheSearch) {
    auto rig = switchtest::riverside();
    SwitchWindow window(rig, SwitchItem::of(Case::checks), nullptr, dispatchOpener());
    show(window);
    auto* page = dynamic_cast<SwitchChecksView*>(window.page());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->table()->table().rows.size(), rig->checks().size());
    test::grabBoth(window, "switch-window-checks");

    window.searchField()->setText(QStringLiteral("no such finding"));
    QCoreApplication::processEvents();
    // Fetched again rather than reused, so the test holds whether or not a search replaces the
    // page.
    page = dynamic_cast<SwitchChecksView*>(window.page());
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->table()->table().rows.empty());
    // The heading counts the whole rig's findings, not the rows the search leaves: the table is
    // empty here and the count stays as it was.
    EXPECT_EQ(page->model().heading.facts, SwitchHeading::count(int64_t(rig->checks().size()), "check"));
}

TEST(SwitchRigPages, ComparePageChoosesAFileAndFlipsTheSides) {
    // Declared before the windows, so the fakes are destroyed after them.
    test::FakePanels panels;
    test::PanelsScope scope(panels);
    SwitchWindow fresh(switchtest::riverside(), SwitchItem::of(Case::compare), nullptr, dispatchOpener());
    show(fresh);
    auto* empty = dynamic_cast<SwitchCompareView*>(fresh.page());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->chooseButton()->text(), QStringLiteral("Compare With\u2026"));
    // isHidden() tells whether the widget itself was hidden, whatever the state of its parents,
    // which suits a window that is never really on screen.
    EXPECT_TRUE(empty->picker()->isHidden());
    EXPECT_FALSE(empty->table());
    // The button asks for the file through the exporter: cancelled here.
    panels.buttonReplies.push_back(2);
    empty->chooseButton()->click();
    EXPECT_EQ(panels.alerts.size(), 1u);
    // The alert was shown once, but a cancelled one does not count as a choice.
    EXPECT_EQ(fresh.exporter().compareChosen(), 0);

    // The other side is built in memory from a second set of switches. Its name, Monday, is what
    // the subtitle has to show below.
    auto monday = std::make_shared<const SwitchRig>(SwitchRig::Source::folder, "Monday",
                                                    switchtest::riverside(false)->switches());
    SwitchWindow window(switchtest::riverside(), SwitchItem::of(Case::compare), monday, dispatchOpener());
    show(window);
    auto* page = dynamic_cast<SwitchCompareView*>(window.page());
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->picker()->isHidden());
    EXPECT_TRUE(page->choiceButton(true)->isChecked());
    EXPECT_EQ(page->chooseButton()->text(), QStringLiteral("Another\u2026"));
    ASSERT_TRUE(page->table());
    EXPECT_EQ(page->table()->table().rows.size(), window.compareModel().changes()->size());
    EXPECT_TRUE(page->pageModel().heading.subtitle.text().starts_with("From Monday to riverside-switches"));
    test::grabBoth(window, "switch-window-compare");

    // The button for false makes the other rig the newer side. The page pointer is kept across the
    // flip, so the heading, buttons and table are expected to change within the same page.
    page->choiceButton(false)->click();
    ASSERT_TRUE(test::finishReads());
    EXPECT_FALSE(window.compareModel().otherIsOlder());
    EXPECT_TRUE(page->choiceButton(false)->isChecked());
    // rfind from position 0 can only match at the very front, so a result of 0 means the subtitle
    // starts with these words.
    EXPECT_EQ(page->headingView()->heading().subtitle.text().rfind("From riverside-switches to Monday", 0), 0u);
    ASSERT_TRUE(page->table());
    EXPECT_EQ(page->table()->table().rows.size(), window.compareModel().changes()->size());
}

// A comparison of tens of thousands of changes, one switch named with a
// hundred thousand letters and no place to break: the page shows the
// comparison's own table while its cells are measured and its rows guessed
// away from the window, and ends with every change, in order, as the
// comparison words it, each way; the long name's row stops at a tall
// screen of lines and its tooltip gives the name whole.
TEST(SwitchRigPages, ALongComparisonWithALongNameShowsWhileItsRowsAreMeasuredAway) {
    QTemporaryDir dir;
    std::string longName = "unit1";
    // The letters run from a to z and start over, giving 100,005 characters with the "unit1" in
    // front. That is what lets the search for a cell of more than 100,000 find this row below.
    for (size_t i = 0; i < 100000; ++i) longName += char('a' + i % 26);
    const std::string folder = dir.path().toStdString();
    // Seven switches make VLANs 1 to 4094 here and only 1 and 2 in the older folder, so 7 times
    // 4092, or 28,644, VLANs are on one side alone. That is what carries the comparison past the
    // 20,000 changes asserted below.
    const auto newer = vlanFolder(folder + "/newer", 7, 4094, longName);
    const auto older = vlanFolder(folder + "/older", 7, 2, "unit1");
    // The cells measured and the rows guessed wait behind the gate.
    test::Gate gate;
    SwitchWindow window(newer, SwitchItem::of(Case::compare), older, dispatchOpener());
    show(window);
    // More changes than a table measures on the window's thread.
    ASSERT_GT(window.compareModel().changes()->size(), 20000u);
    // Looks the table up afresh at each call, and gives null if the page is of another kind or has
    // no table yet.
    const auto table = [&]() -> StripedTableView* {
        auto* page = dynamic_cast<SwitchCompareView*>(window.page());
        return page ? page->table() : nullptr;
    };
    // A QPointer turns null if the table is destroyed, so the later assertion fails cleanly
    // instead of reading a dead widget.
    QPointer<StripedTableView> shown = table();
    ASSERT_TRUE(shown);
    // Compares addresses, not contents: the view has to refer to the very table the comparison
    // holds.
    EXPECT_EQ(&shown->table(), window.compareModel().changesTable().get()) << "the table was copied";
    EXPECT_TRUE(shown->measuring());
    gate.release();

    const double lineHeight = QFontMetricsF(Faces::sans(13, Faces::Weight::semibold)).height();
    // The order matters: the window opens with the other rig as the older, so the first pass
    // checks it untouched and only the second clicks.
    for (const bool otherIsOlder : {true, false}) {
        SCOPED_TRACE(otherIsOlder ? "compared with the older" : "the other way");
        if (!otherIsOlder) {
            ASSERT_TRUE(shown);
            // Casting to a reference throws if the page is of another kind, where a pointer cast
            // would give null.
            dynamic_cast<SwitchCompareView&>(*window.page()).choiceButton(false)->click();
        }
        ASSERT_TRUE(test::finishReads());
        // The layouts the measures bring ask for their rows' guesses on later turns.
        for (int turn = 0; turn < 5; ++turn) QCoreApplication::processEvents();
        // Waits for the guesses those turns asked for. Without it the row heights read below might
        // not have settled.
        ASSERT_TRUE(test::finishReads());
        shown = table();
        ASSERT_TRUE(shown);
        EXPECT_FALSE(shown->measuring());
        EXPECT_EQ(window.compareModel().otherIsOlder(), otherIsOlder);
        // The changes are the window's own list; their wording and order are worked out afresh
        // from the two rigs, with an empty query so that no row is left out.
        const StripedTable expected =
            SwitchChangesTable::of(*newer, *older, otherIsOlder, *window.compareModel().changes(), Query());
        // Compared whole, not printed: a failure would print the name.
        EXPECT_TRUE(shown->table().rows == expected.rows) << "rows lost, moved or worded otherwise";
        const auto named = std::find_if(expected.rows.begin(), expected.rows.end(),
                                        [](const StripedTable::Row& row) { return row[0].text().size() > 100000; });
        ASSERT_NE(named, expected.rows.end());
        const QRectF band = shown->rowRect(int(named - expected.rows.begin()));
        // The row is capped at mostRowLines lines, with some slack for padding and rounding. Were
        // the cap 40, the height would have to lie between 39 and 42 line heights.
        EXPECT_GT(band.height(), (mostRowLines - 1) * lineHeight);
        EXPECT_LT(band.height(), (mostRowLines + 2) * lineHeight);
        EXPECT_TRUE(shown->toolTipAt(QPointF(20, band.center().y())) == (*named)[0]);
    }
}

TEST(SwitchRigPages, LinksPageLoadsEngagesDrawingAndChecksIt) {
    test::FakePanels panels;
    test::PanelsScope scope(panels);
    SwitchWindow window(switchtest::riverside(), SwitchItem::of(Case::links), nullptr, dispatchOpener());
    show(window);
    auto* page = dynamic_cast<SwitchLinksPage*>(window.page());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->chooseButton()->text(), QStringLiteral("Check Against Engage's Drawing\u2026"));
    EXPECT_EQ(titles(page->model().tables), (std::vector<std::string>{"Links the configurations name"}));
    test::grabBoth(window, "switch-window-links");

    // Queued before the click, since the click is what asks for a path.
    panels.pathReplies.push_back(QString::fromStdString(example("riverside-arena-techsupport.zip")));
    page->chooseButton()->click();
    ASSERT_TRUE(test::finishReads());
    EXPECT_EQ(window.selection(), SwitchItem::of(Case::links));
    // The page from before the click may be gone once the archive is read, so it is fetched again.
    page = dynamic_cast<SwitchLinksPage*>(window.page());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->chooseButton()->text(), QStringLiteral("Another Drawing\u2026"));
    const auto shown = titles(page->model().tables);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Named in the configurations, not drawn"), shown.end());
    // One view for each table of the model.
    EXPECT_EQ(page->tables().size(), shown.size());
    EXPECT_FALSE(page->factsLabel()->text().isEmpty());
    QCoreApplication::processEvents();
    test::grabBoth(window, "switch-window-links-checked");

    // At the window's least width the notes keep a column to read: the given
    // columns beside them give up what they hold beyond their texts.
    window.resize(1184, 900);
    QCoreApplication::processEvents();
    const auto checked = std::find_if(page->tables().begin(), page->tables().end(), [](const StripedTableView* t) {
        return t->table().title == "Links Engage drew";
    });
    ASSERT_NE(checked, page->tables().end());
    const StripedTableView& links = **checked;
    ASSERT_EQ(links.table().columns.size(), 10u);
    ASSERT_FALSE(links.table().rows.empty());
    const double y = links.rowRect(0).center().y();
    const auto notesAt = [&](double x) {
        const auto cell = links.cellAt(QPointF(x, y));
        return cell && cell->column == 9;
    };
    // Column 9 is the last of ten. A point 210 in from the right edge has to fall in it still: in
    // a table 900 wide that is x = 690.
    EXPECT_TRUE(notesAt(links.width() - 10 - 200));
    test::grabBoth(window, "switch-window-links-checked-narrow");

    // Typing marks matches in place and removes no row.
    const auto rowsBefore = page->tables()[0]->table().rows;
    window.searchField()->setText(QStringLiteral("no such text"));
    QCoreApplication::processEvents();
    // Unlike the checks test, this one requires the search to leave the same page object in place.
    EXPECT_EQ(window.page(), page);
    EXPECT_EQ(page->tables()[0]->query().raw(), "no such text");
    // rowsBefore is a copy taken before typing, so this compares the rows across the search and
    // not a table with itself.
    EXPECT_EQ(page->tables()[0]->table().rows, rowsBefore);

    // The opposite start, a drawing with no configurations: the button offers the other side, and
    // the first table has 6 columns instead of the 10 of a checked one.
    SwitchWindow drawing(switchtest::engageAlone(), SwitchItem::of(Case::links), nullptr, dispatchOpener());
    show(drawing);
    auto* plain = dynamic_cast<SwitchLinksPage*>(drawing.page());
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->chooseButton()->text(), QStringLiteral("Check Against Configurations\u2026"));
    EXPECT_EQ(plain->model().tables.at(0).columns.size(), 6u);
}

TEST(SwitchRigPages, ALargeLinksPageIsMadeAwayAndShownWhenItComes) {
    const auto rig = switchtest::repeated(*switchtest::riverside(), SwitchLinksModel::configuredAtOnceUpTo);
    // The page's making waits behind the gate, so the page is seen as it is
    // while it is made, however fast the machine.
    test::Gate gate;
    SwitchWindow window(rig, SwitchItem::of(Case::links), nullptr, dispatchOpener());
    show(window);
    // Built directly on the test's own thread, so the gate does not hold it. It is the measure for
    // both the unfinished page and the finished one.
    const SwitchLinksModel whole(SwitchLinksSides::of(rig, window.topologyModel()), Query());
    ASSERT_FALSE(whole.tables.empty());

    // Until it comes the page shows its heading and its button, with no
    // facts and no table; a search typed meanwhile is marked once it has.
    QPointer<SwitchLinksPage> building = linksPage(window);
    ASSERT_TRUE(building);
    EXPECT_FALSE(building->model().built);
    EXPECT_TRUE(building->tables().empty());
    EXPECT_TRUE(building->model().facts.empty());
    EXPECT_EQ(building->model().heading, whole.heading);
    EXPECT_EQ(building->chooseButton()->text(), QStringLiteral("Check Against Engage's Drawing\u2026"));
    window.searchField()->setText(QStringLiteral("Stage"));
    gate.release();
    // Polls until the built page is in place, for at most 60 seconds. The page is looked up at
    // each try because it may be replaced, and may be null.
    ASSERT_TRUE(QTest::qWaitFor([&] { return linksPage(window) && linksPage(window)->model().built; }, 60000));
    QPointer<SwitchLinksPage> page = linksPage(window);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->model().facts, whole.facts);
    ASSERT_EQ(page->tables().size(), whole.tables.size());
    for (size_t i = 0; i < whole.tables.size(); ++i) {
        // `whole` was made with an empty query and the page has one typed, yet the tables are
        // equal: the search is held by the view, not by the table.
        EXPECT_EQ(page->tables()[i]->table(), whole.tables[i]) << i;
        EXPECT_EQ(page->tables()[i]->query(), Query("Stage")) << i;
    }

    // A search only moves the marks: the tables stay the model's own, never
    // copied for the new query.
    window.searchField()->setText(QStringLiteral("Core"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(page);
    EXPECT_EQ(linksPage(window), page.data());
    for (size_t i = 0; i < page->tables().size(); ++i) {
        EXPECT_EQ(&page->tables()[i]->table(), &page->model().tables[i]) << i;
        EXPECT_EQ(page->tables()[i]->query(), Query("Core")) << i;
    }

    // Once made it is kept: a later visit shows it at once.
    window.setSelection(SwitchItem::of(Case::overview));
    // No events are run between the two selections and the checks, so a page that had to be made
    // again would not be built yet.
    window.setSelection(SwitchItem::of(Case::links));
    ASSERT_TRUE(linksPage(window));
    EXPECT_TRUE(linksPage(window)->model().built);
    EXPECT_EQ(linksPage(window)->tables().size(), whole.tables.size());
}

TEST(SwitchRigPages, ALinksPageMadeAfterTheUserLeftDoesNotTakeThemBack) {
    test::Gate gate;
    SwitchWindow window(switchtest::repeated(*switchtest::riverside(), SwitchLinksModel::configuredAtOnceUpTo),
                        SwitchItem::of(Case::links), nullptr, dispatchOpener());
    show(window);
    // Leaves while the gate still holds the links page's making, so its result arrives when
    // another page is selected.
    window.setSelection(SwitchItem::of(Case::overview));
    gate.release();
    ASSERT_TRUE(test::finishReads());
    EXPECT_EQ(window.selection(), SwitchItem::of(Case::overview));
    window.setSelection(SwitchItem::of(Case::links));
    ASSERT_TRUE(linksPage(window));
    // Nothing is waited for after returning, so the result that came while the user was away must
    // have been kept.
    EXPECT_TRUE(linksPage(window)->model().built);
}

TEST(SwitchRigPages, EachSwitchOpensItsOwnPage) {
    auto rig = switchtest::riverside();
    // Points into the rig, which the local `rig` keeps alive for the whole test.
    const SwitchConfig* sample = SwitchShotsModel::sampleSwitch(*rig, std::nullopt);
    ASSERT_TRUE(sample);
    SwitchWindow window(rig, SwitchItem::device(sample->key), nullptr, dispatchOpener());
    show(window);
    auto* page = dynamic_cast<SwitchPageView*>(window.page());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->model().heading.title.text(), sample->name());
    EXPECT_EQ(page->tables()[0]->table().title, "Ports and LAGs");
    EXPECT_EQ(page->tables()[3]->table().title, "Other lines");
    test::grabBoth(window, "switch-window-device");

    window.searchField()->setText(QStringLiteral("dante"));
    QCoreApplication::processEvents();
    page = dynamic_cast<SwitchPageView*>(window.page());
    ASSERT_TRUE(page);
    // Here the query is read from the table itself, where the links page keeps it on the view.
    EXPECT_EQ(page->tables()[1]->table().query.raw(), "dante");
    // A row stays if the text of at least one of its cells matches, whichever column that is.
    for (const auto& row : page->model().vlans.rows) {
        bool found = false;
        for (const auto& cell : row) found = found || Query("dante").matches(cell.text());
        EXPECT_TRUE(found);
    }
}
