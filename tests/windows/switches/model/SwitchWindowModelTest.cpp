/*
 * Checks the logic behind the switch window without opening a window: rigs built by the switchtest
 * helpers go into model functions, and the plain values that come back are compared. The main path
 * runs from a rig to a selected SwitchItem, and from that item through route to a page and, for a
 * device, a switch. The other tests cover what hangs on the same rig: export items and file names,
 * counted nouns, and the list of shots with its sample switch. Each test builds its own rigs and
 * shares no state with the others.
 */
#include <gtest/gtest.h>

#include <set>

#include "SwitchModelData.h"
#include "windows/switches/model/SwitchExportModel.h"
#include "windows/switches/model/SwitchHeading.h"
#include "windows/switches/model/SwitchShotsModel.h"
#include "windows/switches/model/SwitchWindowModel.h"

using namespace rigmere;
using Case = SwitchItem::Case;
using Page = SwitchWindowModel::Route::Page;
using Action = SwitchWindowModel::ExportItem::Action;

TEST(SwitchWindowModel, FirstPageForOneManyOrNoSwitches) {
    auto one = switchtest::rigOf({switchtest::named("Core", "core.cfg")});
    auto many = switchtest::riverside();
    auto none = switchtest::engageAlone();
    // With no selection given, the number of switches decides: a single one opens directly,
    // several open the overview, and a drawing without configurations opens the topology.
    EXPECT_EQ(SwitchWindowModel::initialSelection(*one, std::nullopt), SwitchItem::device("core.cfg"));
    EXPECT_EQ(SwitchWindowModel::initialSelection(*many, std::nullopt), SwitchItem::of(Case::overview));
    EXPECT_EQ(SwitchWindowModel::initialSelection(*none, std::nullopt), SwitchItem::of(Case::topology));
    // A given selection wins, even one naming a switch the rig lacks.
    EXPECT_EQ(SwitchWindowModel::initialSelection(*many, SwitchItem::device("gone.cfg")), SwitchItem::device("gone.cfg"));
    // initialSelection lets an unknown key through, so route has to cope with it: the result is
    // the same default Route as for no selection.
    EXPECT_EQ(SwitchWindowModel::route(SwitchItem::device("gone.cfg"), *many), SwitchWindowModel::Route{});
    EXPECT_EQ(SwitchWindowModel::route(std::nullopt, *many), SwitchWindowModel::Route{});
}

// Switches are found by key, not by file name. Were the lookup by file name, all five items would
// lead to one switch and the set of pages would hold one pointer instead of five.
TEST(SwitchWindowModel, EverySwitchOfABackupOpensItsOwnPage) {
    // Every configuration of the backup is called startup-config.cfg.
    auto rig = switchtest::backup();
    ASSERT_EQ(rig->switches().size(), 5u);
    std::set<const SwitchConfig*> pages;
    for (const auto& sw : rig->switches()) {
        EXPECT_EQ(sw.fileName, "startup-config.cfg");
        const auto route = SwitchWindowModel::route(SwitchItem::device(sw.key), *rig);
        EXPECT_EQ(route.page, Page::device);
        // Compares addresses: the route points at the rig's own switch, not at a copy, so the rig
        // must outlive the route.
        EXPECT_EQ(route.sw, &sw);
        pages.insert(route.sw);
    }
    EXPECT_EQ(pages.size(), 5u);
    EXPECT_FALSE(SwitchItem::device("a") == SwitchItem::device("b"));
    // The string counts when two device items are compared, but not for an overview item.
    EXPECT_EQ(SwitchItem::of(Case::overview), (SwitchItem{Case::overview, "ignored"}));
}

TEST(SwitchWindowModel, RoutesEveryView) {
    // Case::device is left out of the table because it needs a key; the backup test covers it.
    auto rig = switchtest::riverside();
    const std::pair<Case, Page> views[] = {{Case::overview, Page::overview}, {Case::vlans, Page::vlans},
                                           {Case::multicast, Page::multicast}, {Case::av, Page::av},
                                           {Case::management, Page::management}, {Case::links, Page::links},
                                           {Case::topology, Page::topology}, {Case::checks, Page::checks},
                                           {Case::compare, Page::compare}};
    for (auto [item, page] : views) EXPECT_EQ(SwitchWindowModel::route(SwitchItem::of(item), *rig).page, page);
}

TEST(SwitchWindowModel, ExportItemsAndTheirEnabling) {
    auto rig = switchtest::riverside();
    auto items = SwitchWindowModel::exportItems(*rig, false, false);
    std::vector<std::string> titles;
    for (const auto& item : items) titles.push_back(item.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Ports CSV\u2026", "VLANs CSV\u2026", "Checks CSV\u2026",
                                                "Settings CSV\u2026", "", "Changes CSV\u2026", "Topology CSV\u2026"}));
    // The checks below go by position: 4 is the divider with its empty title, 5 is Changes and 6
    // is Topology. An item inserted before them shifts these numbers.
    EXPECT_EQ(items[4].action, Action::divider);
    EXPECT_FALSE(items[5].enabled);
    EXPECT_FALSE(items[6].enabled);
    items = SwitchWindowModel::exportItems(*rig, true, true);
    EXPECT_TRUE(items[5].enabled);
    EXPECT_TRUE(items[6].enabled);
    EXPECT_EQ(SwitchWindowModel::exportHelp(*rig), "The ports, VLANs, checks, settings or topology as CSV");

    auto drawing = switchtest::engageAlone();
    items = SwitchWindowModel::exportItems(*drawing, false, true);
    // Without configurations the list shrinks to the topology alone, so it moves from position 6
    // to 0. The size is asserted first because a shorter list would make the indexing below
    // undefined.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].action, Action::topology);
    EXPECT_TRUE(items[0].enabled);
    EXPECT_EQ(SwitchWindowModel::exportHelp(*drawing), "Engage's links as CSV");
}

TEST(SwitchWindowModel, PanelsMoveThePageAndRenderSearchSeedsTheField) {
    EXPECT_EQ(SwitchWindowModel::afterCompareChosen(), SwitchItem::of(Case::compare));
    // Choosing a topology keeps the topology page if it is showing; from another page, or from
    // none, it leads to the links.
    EXPECT_EQ(SwitchWindowModel::afterTopologyChosen(SwitchItem::of(Case::topology)), SwitchItem::of(Case::topology));
    EXPECT_EQ(SwitchWindowModel::afterTopologyChosen(SwitchItem::of(Case::vlans)), SwitchItem::of(Case::links));
    EXPECT_EQ(SwitchWindowModel::afterTopologyChosen(std::nullopt), SwitchItem::of(Case::links));
    EXPECT_EQ(SwitchWindowModel::searchFromRender("Dante"), "Dante");
    EXPECT_EQ(SwitchWindowModel::searchFromRender(""), std::nullopt);
    // A text that starts with this control character counts as no search, just like an empty one.
    // The escape ends at the q because q is no hex digit; a letter from a to f there would be read
    // as part of it.
    EXPECT_EQ(SwitchWindowModel::searchFromRender("\x01quiet"), std::nullopt);
}

TEST(SwitchHeading, CountsWithThePluralOfTheEnding) {
    // Only 1 takes the singular, so 0 and -1 are plural. The ending decides: switch gains "es",
    // community turns its y into "ies", and the rest gain "s". Endings match in lower case only,
    // hence "SWITCHs".
    const struct {
        int64_t n;
        const char* noun;
        const char* text;
    } rows[] = {{0, "switch", "0 switches"},    {1, "switch", "1 switch"},         {2, "community", "2 communities"},
                {3, "pool", "3 pools"},         {2, "VLAN", "2 VLANs"},            {2, "port or LAG", "2 port or LAGs"},
                {5, "serial number", "5 serial numbers"}, {2, "SWITCH", "2 SWITCHs"}, {2, "KEY", "2 KEYs"},
                {-1, "link", "-1 links"}};
    for (const auto& row : rows) EXPECT_EQ(SwitchHeading::count(row.n, row.noun).text(), row.text) << row.noun;
}

TEST(SwitchExportModel, ProposedNamesAndPanelTexts) {
    auto rig = switchtest::rigOf({switchtest::named("Core", "core.cfg")});
    EXPECT_EQ(SwitchExportModel::proposedName(*rig, "Ports"), "Stage - Ports.csv");
    EXPECT_EQ(SwitchExportModel::proposedName(*rig, SwitchExportModel::changesTitle), "Stage - Changes.csv");
    // A site name from a file never steers the panel elsewhere.
    const SwitchRig hostile(SwitchRig::Source::engage, "../etc/pass\nwd", {});
    // Traced through: the leading dots go, each slash becomes a hyphen and the line break a space,
    // so "../etc/pass\nwd" yields "-etc-pass wd".
    EXPECT_EQ(SwitchExportModel::proposedName(hostile, "Topology"), "-etc-pass wd - Topology.csv");
    // The panel asks for the half the rig lacks: a rig of configurations needs the tech-support
    // file, a drawing needs a folder of configurations.
    EXPECT_FALSE(SwitchExportModel::topologyTakesFolder(*rig));
    EXPECT_TRUE(SwitchExportModel::topologyTakesFolder(hostile));
    EXPECT_NE(SwitchExportModel::topologyMessage(*rig).text().find("tech-support file"), std::string::npos);
    EXPECT_NE(SwitchExportModel::topologyMessage(hostile).text().find("configurations"), std::string::npos);
}

TEST(SwitchShotsModel, ShotListForARigAndForADrawingAlone) {
    auto rig = switchtest::riverside();
    const auto shots = SwitchShotsModel::shots(*rig, std::nullopt, std::nullopt);
    // Nine views, then one device page and one search make eleven; positions 9 and 10 are used
    // below.
    ASSERT_EQ(shots.size(), 11u);
    std::vector<std::string> names;
    for (const auto& shot : shots) names.push_back(shot.name);
    EXPECT_EQ(names, (std::vector<std::string>{"switch-overview", "switch-vlans", "switch-multicast", "switch-av",
                                               "switch-management", "switch-links", "switch-topology", "switch-checks",
                                               "switch-compare", "switch-device", "switch-search"}));
    EXPECT_EQ(shots[9].selection.which, Case::device);
    EXPECT_EQ(shots[10], (SwitchShotsModel::Shot{"switch-search", SwitchItem::of(Case::vlans), "Dante"}));
    // The first optional replaces the default search text "Dante".
    EXPECT_EQ(SwitchShotsModel::shots(*rig, "Truck", std::nullopt)[10].search, "Truck");

    const auto alone = SwitchShotsModel::shots(*switchtest::engageAlone(), std::nullopt, std::nullopt);
    ASSERT_EQ(alone.size(), 2u);
    EXPECT_EQ(alone[0], (SwitchShotsModel::Shot{"switch-topology", SwitchItem::of(Case::topology), ""}));
    EXPECT_EQ(alone[1], (SwitchShotsModel::Shot{"switch-links", SwitchItem::of(Case::links), ""}));
}

TEST(SwitchShotsModel, SampleSwitchByNameElseMostConfiguredPorts) {
    auto rig = switchtest::riverside();
    const SwitchConfig* most = SwitchShotsModel::sampleSwitch(*rig, std::nullopt);
    ASSERT_NE(most, nullptr);
    for (const auto& sw : rig->switches()) EXPECT_LE(sw.configuredPorts().size(), most->configuredPorts().size());
    // Picks a switch that is surely not the default choice: the front one, or the back one if the
    // front is the default. This needs a rig of at least two switches.
    const SwitchConfig& other = &rig->switches().front() == most ? rig->switches().back() : rig->switches().front();
    EXPECT_EQ(SwitchShotsModel::sampleSwitch(*rig, other.name()), &other);
    // A file name is no display name when the switch has a system name.
    EXPECT_EQ(SwitchShotsModel::sampleSwitch(*rig, other.fileName), most);

    // Equal counts: the name that sorts first, whatever the rig's order.
    auto tie = switchtest::rigOf({switchtest::named("b", "1.cfg"), switchtest::named("a", "2.cfg"),
                                  switchtest::named("a", "3.cfg")});
    const SwitchConfig* chosen = SwitchShotsModel::sampleSwitch(*tie, std::nullopt);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->name(), "a");
    // A rig without switches has no sample, so callers must expect null.
    EXPECT_EQ(SwitchShotsModel::sampleSwitch(*switchtest::engageAlone(), std::nullopt), nullptr);
}
