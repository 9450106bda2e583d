#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include "Grab.h"
#include "ReadGate.h"
#include "ReadWaits.h"
#include "app/WindowDispatch.h"
#include "switches/SwitchFile.h"
#include "switches/model/SwitchModelData.h"
#include "windows/common/ReadQueue.h"
#include "windows/common/StripedTableView.h"
#include "windows/switches/SwitchAVView.h"
#include "windows/switches/SwitchChecksView.h"
#include "windows/switches/SwitchHeadingView.h"
#include "windows/switches/SwitchManagementView.h"
#include "windows/switches/SwitchOverview.h"
#include "windows/switches/SwitchMulticastView.h"
#include "windows/switches/SwitchVLANsView.h"
#include "windows/switches/SwitchWindow.h"

using namespace rigmere;
using Case = SwitchItem::Case;

namespace {

void show(QWidget& window) {
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1440, 900);
    window.show();
    QCoreApplication::processEvents();
}

// The page's table views show its model's tables, in order.
template <typename View>
void expectTablesOf(const View& page, const std::vector<const StripedTable*>& tables) {
    ASSERT_EQ(page.tables().size(), tables.size());
    for (size_t i = 0; i < tables.size(); ++i) EXPECT_EQ(page.tables()[i]->table(), *tables[i]) << i;
    auto* heading = dynamic_cast<SwitchHeadingView*>(page.heading());
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->heading(), page.model().heading);
}

// More switches than have their VLANs' rows built where the page asks: the
// riverside rig's switches over again.
std::shared_ptr<const SwitchRig> manySwitches() {
    const auto rig = switchtest::backup();
    std::vector<SwitchConfig> switches;
    while (switches.size() <= SwitchRigRows::vlansBuiltAtOnceUpTo)
        for (const auto& sw : rig->switches()) switches.push_back(sw);
    return std::make_shared<const SwitchRig>(rig->source(), rig->name(), std::move(switches));
}

SwitchVLANsView* vlansPage(const SwitchWindow& window) { return dynamic_cast<SwitchVLANsView*>(window.page()); }

// One switch that makes every VLAN there can be: too many rows to filter on
// the window's thread.
std::shared_ptr<const SwitchRig> everyVLAN() {
    const std::vector<SwitchFile::FolderFile> files{
        {"core.cfg", "!Current Configuration:\nvlan database\nvlan 1-4094\nexit\nhostname \"core\"\n", std::nullopt}};
    return std::make_shared<const SwitchRig>(SwitchFile::rigFromFolder(files, "Stage", {}));
}

}  // namespace

TEST(SwitchSettingsPages, ALargeRigsVLANRowsAreBuiltAwayAndShownWhenTheyCome) {
    const auto rig = manySwitches();
    const SwitchVLANRows rows(*rig);
    // The rows' build waits behind the gate, so the page is seen as it is
    // while they are built, however fast the machine.
    test::Gate gate;
    SwitchWindow window(rig, SwitchItem::of(Case::vlans), nullptr, SwitchOpeners::throughDispatch(CLI::windowDispatch()));
    show(window);

    // Until the rows come the page shows its heading alone, with no count,
    // and a search typed meanwhile is what they are then filtered by.
    QPointer<SwitchVLANsView> building = vlansPage(window);
    ASSERT_TRUE(building);
    EXPECT_FALSE(building->model().built);
    EXPECT_TRUE(building->tables().empty());
    EXPECT_TRUE(building->model().heading.facts.empty());
    window.searchField()->setText(QStringLiteral("Dante"));
    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vlansPage(window) && vlansPage(window)->model().built; }, 60000));
    const SwitchVLANsModel dante(rows, Query("Dante"));
    ASSERT_TRUE(vlansPage(window));
    expectTablesOf(*vlansPage(window), {&dante.table});
    EXPECT_EQ(vlansPage(window)->model().heading, dante.heading);
    EXPECT_FALSE(dante.table.rows.empty());

    // Once built they are kept: a later visit shows them at once.
    window.setSelection(SwitchItem::of(Case::overview));
    window.searchField()->clear();
    window.setSelection(SwitchItem::of(Case::vlans));
    ASSERT_TRUE(vlansPage(window));
    EXPECT_EQ(vlansPage(window)->model().table, SwitchVLANsModel(rows, Query()).table);
}

// Thousands of VLANs are filtered away from the window: while the filter
// runs (held behind the gate) the page is the same one and shows the rows
// it showed; then it shows exactly the rows the last key's filter keeps.
TEST(SwitchSettingsPages, AFilterOverThousandsOfVLANsRunsAwayFromTheWindow) {
    const auto rig = everyVLAN();
    const SwitchVLANRows rows(*rig);
    ASSERT_GT(rows.rows().size(), SwitchVLANsView::filteredAtOnce);
    SwitchWindow window(rig, SwitchItem::of(Case::vlans), nullptr, SwitchOpeners::throughDispatch(CLI::windowDispatch()));
    show(window);
    QPointer<SwitchVLANsView> page = vlansPage(window);
    ASSERT_TRUE(page);
    const SwitchVLANsModel all(rows, Query());
    expectTablesOf(*page, {&all.table});

    test::Gate gate;
    window.searchField()->setText(QStringLiteral("300"));
    window.searchField()->setText(QStringLiteral("3000"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(page);
    EXPECT_EQ(vlansPage(window), page.data()) << "the page was made again for the search";
    EXPECT_EQ(page->model().table, all.table) << "the rows were filtered on the window's thread";
    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page && page->model().table.query.raw() == "3000"; }, 60000));
    ASSERT_TRUE(test::finishReads());
    ASSERT_TRUE(page);
    const SwitchVLANsModel kept(rows, Query("3000"));
    expectTablesOf(*page, {&kept.table});
    EXPECT_EQ(page->model().heading, kept.heading);
    EXPECT_FALSE(kept.table.rows.empty());
    EXPECT_LT(kept.table.rows.size(), all.table.rows.size());
}

TEST(SwitchSettingsPages, VLANRowsThatComeAfterTheUserLeftDoNotTakeThemBack) {
    test::Gate gate;
    SwitchWindow window(manySwitches(), SwitchItem::of(Case::vlans), nullptr,
                        SwitchOpeners::throughDispatch(CLI::windowDispatch()));
    show(window);
    window.setSelection(SwitchItem::of(Case::overview));
    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([] { return ReadQueue::pending() == 0; }, 60000));
    EXPECT_TRUE(dynamic_cast<SwitchOverview*>(window.page()));
    window.setSelection(SwitchItem::of(Case::vlans));
    ASSERT_TRUE(vlansPage(window));
    EXPECT_TRUE(vlansPage(window)->model().built);
}

TEST(SwitchSettingsPages, ALargeRigsMulticastRowsAreBuiltAwayAndShownWhenTheyCome) {
    const auto rig = manySwitches();
    const SwitchMulticastRows rows(*rig);
    test::Gate gate;
    SwitchWindow window(rig, SwitchItem::of(Case::multicast), nullptr,
                        SwitchOpeners::throughDispatch(CLI::windowDispatch()));
    show(window);
    const auto multicastPage = [&] { return dynamic_cast<SwitchMulticastView*>(window.page()); };

    // Until the rows come the page shows its heading alone, with no count,
    // and a search typed meanwhile is what they are then filtered by.
    QPointer<SwitchMulticastView> building = multicastPage();
    ASSERT_TRUE(building);
    EXPECT_FALSE(building->model().built);
    EXPECT_TRUE(building->tables().empty());
    EXPECT_TRUE(building->model().heading.facts.empty());
    window.searchField()->setText(QStringLiteral("Stage"));
    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return multicastPage() && multicastPage()->model().built; }, 60000));
    const SwitchMulticastModel stage(rows, Query("Stage"));
    ASSERT_TRUE(multicastPage());
    expectTablesOf(*multicastPage(), {&stage.spanningTree, &stage.igmp, &stage.switchWide});
    EXPECT_EQ(multicastPage()->model().heading, stage.heading);
    EXPECT_FALSE(stage.spanningTree.rows.empty());

    // Once built they are kept: a later visit shows them at once.
    window.setSelection(SwitchItem::of(Case::overview));
    window.searchField()->clear();
    window.setSelection(SwitchItem::of(Case::multicast));
    ASSERT_TRUE(multicastPage());
    EXPECT_EQ(multicastPage()->model().spanningTree, SwitchMulticastModel(rows, Query()).spanningTree);
}

// A large rig's findings are worked out once, away from the window, for the
// Overview and the Checks page both: whichever page the user is on when they
// come shows them, and a search then only filters them.
TEST(SwitchSettingsPages, ALargeRigsFindingsAreWorkedOutAwayForBothPagesThatShowThem) {
    const auto rig = manySwitches();
    const auto findings = rig->checks(text::shownFileText);
    ASSERT_FALSE(findings.empty());
    test::Gate gate;
    SwitchWindow window(rig, SwitchItem::of(Case::overview), nullptr,
                        SwitchOpeners::throughDispatch(CLI::windowDispatch()));
    show(window);
    const auto overview = [&] { return dynamic_cast<SwitchOverview*>(window.page()); };
    const auto checksPage = [&] { return dynamic_cast<SwitchChecksView*>(window.page()); };

    // Until they come the Overview shows the switches, with no "Checks"
    // table and no count of them in its facts.
    ASSERT_TRUE(overview());
    EXPECT_FALSE(overview()->model().checksMade);
    const SwitchOverviewModel whole(*rig, &findings, Query());
    const SwitchOverviewModel waiting(*rig, nullptr, Query());
    expectTablesOf(*overview(), {&whole.switches});
    EXPECT_EQ(waiting.heading.facts + " \u00B7 " + SwitchHeading::count(int64_t(findings.size()), "check"),
              whole.heading.facts);

    // The user goes on to the Checks page: its heading alone meanwhile.
    window.setSelection(SwitchItem::of(Case::checks));
    ASSERT_TRUE(checksPage());
    EXPECT_FALSE(checksPage()->model().built);
    EXPECT_FALSE(checksPage()->table());
    EXPECT_TRUE(checksPage()->model().heading.facts.empty());
    gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return checksPage() && checksPage()->model().built; }, 60000));
    ASSERT_TRUE(test::finishReads());
    ASSERT_TRUE(checksPage() && checksPage()->table());
    const SwitchChecksModel all(findings, Query());
    EXPECT_EQ(checksPage()->table()->table(), all.table);
    EXPECT_EQ(checksPage()->model().heading, all.heading);

    // Kept: the Overview and a search show them at once, nothing asked again.
    window.setSelection(SwitchItem::of(Case::overview));
    ASSERT_TRUE(overview());
    expectTablesOf(*overview(), {&whole.switches, &whole.checks});
    window.searchField()->setText(QStringLiteral("Stage"));
    QCoreApplication::processEvents();
    EXPECT_EQ(ReadQueue::pending(), 0);
    ASSERT_TRUE(overview());
    const SwitchOverviewModel stage(*rig, &findings, Query("Stage"));
    expectTablesOf(*overview(), {&stage.switches, &stage.checks});
    EXPECT_EQ(overview()->model().heading, whole.heading);
}

TEST(SwitchSettingsPages, EachPageShowsItsModelAndFollowsTheSearch) {
    auto rig = switchtest::backup();
    SwitchWindow window(rig, SwitchItem::of(Case::vlans), nullptr,
                        SwitchOpeners::throughDispatch(CLI::windowDispatch()));
    show(window);

    auto* vlans = dynamic_cast<SwitchVLANsView*>(window.page());
    ASSERT_TRUE(vlans);
    expectTablesOf(*vlans, {&vlans->model().table});
    EXPECT_EQ(vlans->model().table.rows.size(), rig->vlanIDs().size());
    test::grabIn(window, QStringLiteral("switch-vlans"), false);
    test::grabIn(window, QStringLiteral("switch-vlans"), true);

    window.searchField()->setText(QStringLiteral("Dante"));
    QCoreApplication::processEvents();
    vlans = dynamic_cast<SwitchVLANsView*>(window.page());
    ASSERT_TRUE(vlans);
    EXPECT_EQ(vlans->model().table, SwitchVLANsModel(SwitchVLANRows(*rig), Query("Dante")).table);
    EXPECT_LT(vlans->model().table.rows.size(), rig->vlanIDs().size());
    window.searchField()->clear();
    QCoreApplication::processEvents();

    window.setSelection(SwitchItem::of(Case::multicast));
    QCoreApplication::processEvents();
    auto* multicast = dynamic_cast<SwitchMulticastView*>(window.page());
    ASSERT_TRUE(multicast);
    expectTablesOf(*multicast, {&multicast->model().spanningTree, &multicast->model().igmp,
                                &multicast->model().switchWide});
    EXPECT_EQ(multicast->model().spanningTree.rows.size(), rig->switches().size());
    test::grabIn(window, QStringLiteral("switch-multicast"), false);
    test::grabIn(window, QStringLiteral("switch-multicast"), true);

    window.setSelection(SwitchItem::of(Case::av));
    QCoreApplication::processEvents();
    auto* av = dynamic_cast<SwitchAVView*>(window.page());
    ASSERT_TRUE(av);
    expectTablesOf(*av, {&av->model().profiles, &av->model().qos, &av->model().policies, &av->model().ptp});
    test::grabIn(window, QStringLiteral("switch-av"), false);
    test::grabIn(window, QStringLiteral("switch-av"), true);

    window.setSelection(SwitchItem::of(Case::management));
    QCoreApplication::processEvents();
    auto* management = dynamic_cast<SwitchManagementView*>(window.page());
    ASSERT_TRUE(management);
    expectTablesOf(*management, {&management->model().network, &management->model().access});
    EXPECT_EQ(management->model().network.rows.size(), rig->switches().size());
    test::grabIn(window, QStringLiteral("switch-management"), false);
    test::grabIn(window, QStringLiteral("switch-management"), true);
}
