/*
 * Checks the overview built from a preset: its title lines, number tiles, captioned facts, and the
 * notice that stands in for them when an export is empty. The tests fill a Preset, move it into a
 * PresetIndex and hand that to OverviewModel::build, so whatever the preset or the network
 * contributes has to be set before the build. A live snapshot or a network match changes which
 * tiles and facts appear, and whole lists are compared to pin their order as well.
 */
#include "../../../fixtures/network/HandMatch.h"
#include "windows/dante/model/OverviewModel.h"

#include <gtest/gtest.h>

#include <memory>

#include "../PatchRig.h"

namespace rigmere {
namespace {

using Tone = OverviewModel::Tone;

// Reduces the facts to their caption texts in model order, so one comparison catches a missing,
// extra or moved row.
std::vector<std::string> captions(const OverviewModel& model) {
    std::vector<std::string> list;
    for (const auto& fact : model.facts) list.push_back(fact.caption.text());
    return list;
}

std::vector<std::string> labels(const OverviewModel& model) {
    std::vector<std::string> list;
    for (const auto& tile : model.tiles) list.push_back(tile.label.text());
    return list;
}

// The result refers into the model, so the model must outlive it. The first fact with the caption
// wins. When there is none, the test is marked failed but goes on, and the caller compares against
// the placeholder.
const OverviewModel::Fact& fact(const OverviewModel& model, const std::string& caption) {
    for (const auto& f : model.facts)
        if (f.caption.text() == caption) return f;
    // Static, because the returned reference must stay valid after the function ends.
    static const OverviewModel::Fact none{"missing", "", Tone::ink};
    ADD_FAILURE() << "no fact " << caption;
    return none;
}

// Makes a captured device with one interface. Clock state and servo are set together or both left
// at their defaults, and the snapshot test expects a device left so to count as out of sync. A
// speed of 1000 draws no remark in the Links fact, while 100 is listed as "at 100 Mb".
LiveDevice liveDevice(const std::string& name, bool inSync, bool primaryUp, int64_t speed = 1000) {
    LiveDevice device;
    device.name = name;
    if (inSync) {
        device.clock.state = "DISCIPLINED";
        device.clock.servo = "SYNC";
    }
    LiveInterface primary;
    // Index 0 is the interface that the Links fact calls "primary", as in "down: B primary".
    primary.index = 0;
    primary.up = primaryUp;
    primary.linkSpeed = speed;
    device.interfaces.push_back(primary);
    return device;
}

TEST(OverviewModel, TitleLines) {
    struct Case {
        std::string name, version;
        bool snapshot;
        std::string title, subtitle;
    };
    const std::vector<Case> cases = {
        {"Festival", "2.1.0", false, "Festival", "show.xml · saved — · preset format 2.1.0"},
        {"", "", false, "Untitled preset", "show.xml · saved —"},
        {"Live", "", true, "Live", "show.xml · Dante Controller on its Mac · captured —"},
    };
    for (const Case& c : cases) {
        Preset preset = patchrig::preset({"A"}, {});
        preset.name = c.name;
        preset.version = c.version;
        preset.fileName = "show.xml";
        // A snapshot without content is enough: its presence alone switches the subtitle's
        // wording.
        if (c.snapshot) preset.live = LiveSnapshot{};
        PresetIndex index(std::move(preset));
        const auto model = OverviewModel::build(index);
        EXPECT_EQ(model.title.text(), c.title);
        // substr counts bytes and "·" takes two in UTF-8, so for the snapshot case the comparison
        // ends just after "Dante Controller o". The plain cases are compared in full below.
        EXPECT_EQ(model.subtitle.text().substr(0, 30), c.subtitle.substr(0, 30)) << model.subtitle;
        if (!c.snapshot) {
            EXPECT_EQ(model.subtitle.text(), c.subtitle);
        }
    }
}

TEST(OverviewModel, PlainPresetTilesAndFacts) {
    // The number in a link counts channels: 2 from A to B and 1 from Ghost to C make the 3
    // subscriptions of the tile. Ghost is not among the devices, so its subscription is the 1
    // under "Need attention" and its name fills "Absent when saved".
    Preset preset = patchrig::preset({"A", "B", "C"}, {{"A", "B", 2}, {"Ghost", "C", 1}});
    preset.devices[0].sampleRate = "48000";
    preset.devices[1].sampleRate = "48000";
    preset.devices[2].sampleRate = "96000";
    PresetIndex index(std::move(preset));
    const auto model = OverviewModel::build(index);
    EXPECT_FALSE(model.emptyExport);
    EXPECT_FALSE(model.showNetwork);
    EXPECT_EQ(model.tiles, (std::vector<OverviewModel::Tile>{{"3", "Devices", false, false},
                                                             {"3", "Subscriptions", false, false},
                                                             {"1", "Need attention", true, false},
                                                             {"0", "Preferred leaders", false, false},
                                                             {"0", "Multicast flows", false, false}}));
    // attentionTile is an index into tiles, so it has to move along if a tile is inserted ahead of
    // that one.
    EXPECT_EQ(model.tiles[model.attentionTile].label, "Need attention");
    EXPECT_TRUE(model.attentionOpens);
    EXPECT_EQ(captions(model),
              (std::vector<std::string>{"Sample rates", "Latencies", "Preferred leader", "Absent when saved", "Network"}));
    EXPECT_EQ(fact(model, "Sample rates").value, "48 kHz (2), 96 kHz (1)");
    EXPECT_EQ(fact(model, "Preferred leader").value, "None set");
    EXPECT_EQ(fact(model, "Absent when saved").value, "Ghost — named by subscriptions");
    EXPECT_EQ(fact(model, "Absent when saved").tone, Tone::warn);
    EXPECT_EQ(fact(model, "Network").tone, Tone::secondary);
    EXPECT_EQ(fact(model, "Network").value,
              "No Portolan system places these devices — File ▸ Import Portolan System… to add one");
}

TEST(OverviewModel, NoProblemsAndLeaderCounts) {
    struct Case {
        int leaders;
        bool warn;
        std::string facts;
    };
    // No leader or one leader is fine; from two on the tile warns, and the fact names them in file
    // order.
    for (const Case& c : std::vector<Case>{{0, false, "None set"}, {1, false, "A"}, {2, true, "A, B"}}) {
        Preset preset = patchrig::preset({"A", "B"}, {{"A", "B", 1}});
        // Marks the first c.leaders devices, so a case may not ask for more than the two the
        // preset holds.
        for (int i = 0; i < c.leaders; ++i) preset.devices[size_t(i)].preferredMaster = "true";
        PresetIndex index(std::move(preset));
        const auto model = OverviewModel::build(index);
        EXPECT_EQ(model.tiles[2], (OverviewModel::Tile{"0", "Need attention", false, false}));
        EXPECT_FALSE(model.attentionOpens);
        EXPECT_EQ(model.tiles[3].value.text(), std::to_string(c.leaders));
        EXPECT_EQ(model.tiles[3].warn, c.warn);
        EXPECT_EQ(fact(model, "Preferred leader").value.text(), c.facts);
        // No tallies at all leave the rows empty.
        EXPECT_EQ(fact(model, "Sample rates").value.empty(), index.stats().sampleRates.empty());
    }
}

TEST(OverviewModel, SnapshotTilesAndFacts) {
    Preset preset = patchrig::preset({"A", "B", "C"}, {{"Ghost", "A", 1}});
    LiveSnapshot live;
    // A is healthy, B has neither clock sync nor link, and C is in sync on a 100 Mb link. B alone
    // therefore gives the 1 in "Out of sync" and in "Links down"; C's slow link is not counted
    // there but still turns up in the Links fact.
    live.devices.push_back(liveDevice("A", true, true));
    live.devices.push_back(liveDevice("B", false, false));
    live.devices.push_back(liveDevice("C", true, true, 100));
    preset.live = live;
    PresetIndex index(std::move(preset));
    const auto model = OverviewModel::build(index);
    EXPECT_EQ(labels(model), (std::vector<std::string>{"Devices", "Subscriptions", "Need attention",
                                                       "Preferred leaders", "Multicast flows", "Clock leader",
                                                       "Out of sync", "Links down", "Alarms logged"}));
    EXPECT_EQ(model.tiles[5], (OverviewModel::Tile{"—", "Clock leader", false, true}));
    EXPECT_EQ(model.tiles[6], (OverviewModel::Tile{"1", "Out of sync", true, false}));
    EXPECT_EQ(model.tiles[7], (OverviewModel::Tile{"1", "Links down", true, false}));
    EXPECT_EQ(model.tiles[8], (OverviewModel::Tile{"0", "Alarms logged", false, false}));
    EXPECT_EQ(captions(model), (std::vector<std::string>{"Sample rates", "Latencies", "Preferred leader",
                                                         "Dante interface", "Clock at capture", "Links",
                                                         "Absent at capture", "Network"}));
    EXPECT_EQ(fact(model, "Clock at capture").value, "leader unknown · out of sync: B");
    EXPECT_EQ(fact(model, "Clock at capture").tone, Tone::warn);
    EXPECT_EQ(fact(model, "Links").value, "down: B primary · at 100 Mb: C");
    EXPECT_EQ(fact(model, "Links").tone, Tone::warn);
    EXPECT_EQ(fact(model, "Dante interface").tone, Tone::ink);
}

TEST(OverviewModel, SnapshotAllWellAndInactiveInterface) {
    Preset preset = patchrig::preset({"A"}, {});
    LiveSnapshot live;
    live.devices.push_back(liveDevice("A", true, true));
    // Clock and link are good here, so the warning on the interface fact comes from the "inactive"
    // status. The test before leaves both interface fields unset and gets the normal ink tone.
    live.interfaceName = "en7";
    live.interfaceStatus = "inactive";
    preset.live = live;
    PresetIndex index(std::move(preset));
    const auto model = OverviewModel::build(index);
    EXPECT_EQ(fact(model, "Clock at capture").value, "leader unknown · every other device in sync");
    EXPECT_EQ(fact(model, "Clock at capture").tone, Tone::ink);
    EXPECT_EQ(fact(model, "Links").value, "all up");
    EXPECT_EQ(fact(model, "Dante interface").tone, Tone::warn);
}

TEST(OverviewModel, EmptyExportShowsOnlyTheNotice) {
    Preset preset = patchrig::preset({}, {});
    preset.live = LiveSnapshot{};
    PresetIndex index(std::move(preset));
    const auto model = OverviewModel::build(index);
    EXPECT_TRUE(model.emptyExport);
    EXPECT_TRUE(model.tiles.empty());
    EXPECT_TRUE(model.facts.empty());
    // Keeps the comparison below from passing on two empty lists.
    EXPECT_FALSE(model.noticeLines.empty());
    std::vector<std::string> lines;
    for (const ShownText& line : model.noticeLines) lines.push_back(line.text());
    EXPECT_EQ(lines, index.live()->emptyLines());
}

TEST(OverviewModel, NetworkMatchAddsSwitchesAndPlacement) {
    // The index is built first because the match is filled in against the index's own preset.
    PresetIndex index(patchrig::preset({"A", "B"}, {{"Ghost", "A", 1}}));
    auto source = std::make_shared<NetworkSource>();
    source->systemName = "Hall";
    NetworkMatch match;
    match.source = source;
    NetworkInfo a;
    a.ip = "10.0.0.5";
    a.ports.push_back(PortInfo{"SW-1", "", 3, 1000, "", false, false, ""});
    handmatch::put(match, index.preset(), "A", a);
    match.unmatched = {"B"};
    // Has to come before the build, which finds the network through the index. The match is not
    // moved, since the expectations below still call it.
    index.setNetwork(match);
    const auto model = OverviewModel::build(index);
    EXPECT_TRUE(model.showNetwork);
    EXPECT_EQ(model.tiles.back().label, "Switches");
    // The expected count and summary are taken from the match, so this checks that the model
    // passes them on, not what they say.
    EXPECT_EQ(model.tiles.back().value.text(), std::to_string(match.switchLoads(index).size()));
    EXPECT_EQ(fact(model, "Network").value.text(), match.summary() + " · not placed: B");
    EXPECT_EQ(fact(model, "Network").tone, Tone::ink);
    // Ghost is unknown to the system: no placement after its name.
    EXPECT_EQ(fact(model, "Absent when saved").value, "Ghost — named by subscriptions");
}

}  // namespace
}  // namespace rigmere
