#include <gtest/gtest.h>

#include "IntercomBuilders.h"
#include "intercom/IntercomIndex.h"

using namespace rigmere;
using namespace rigmere::testing;

namespace {

std::vector<std::string> codesOf(const IntercomIndex& index) {
    std::vector<std::string> out;
    for (const auto& department : index.departments()) out.push_back(department.code);
    return out;
}

}  // namespace

TEST(IntercomIndex, DepartmentCodeOfRoleNames) {
    for (auto [name, code] : std::vector<std::pair<std::string, std::string>>{
             {"SND A1", "SND"}, {"12 LX op", "LX"}, {"FS-CARP 2", "CARP"}, {"fs  vid", "VID"}, {"FSM Bob", "FSM"},
             {"FS", "FS"}, {"FS 1", "?"}, {"FS-", "?"}, {"4", "?"}, {"", "?"}, {"Ton-Bühne", "TON"},
             {"lx a", "LX"}, {"--", "?"}, {"Straße 1", "STRASSE"}, {"#3 Bühne", "BÜHNE"}}) {
        EXPECT_EQ(IntercomIndex::departmentOf(name), code) << name;
    }
}

TEST(IntercomIndex, EmptyConfiguration) {
    IntercomSystem system;
    system.channels = {channel(1), channel(2)};
    IntercomIndex index(system);
    EXPECT_TRUE(index.departments().empty());
    EXPECT_EQ(index.usualBehaviour(), "");
    EXPECT_EQ(index.usualBehaviourName(), "");
    EXPECT_TRUE(index.holders(1).empty());
    EXPECT_EQ(index.unusedChannels().size(), 2u);
    auto legend = index.legendKeys();
    EXPECT_FALSE(legend.latching || legend.nonLatching || legend.tally || legend.program);
}

TEST(IntercomIndex, DepartmentsInOrderWithTheCentralStationLast) {
    IntercomSystem system;
    system.roles = {role(1, "ZED 1"), role(2, "LX 1", "NEP"), role(3, "AUDIO 1"), role(4, "7"), role(5, "SND 1"),
                    role(6, "--"), role(7, "SP 1"), role(8, "lx a"), role(9, "LX b")};
    IntercomIndex index(system);
    EXPECT_EQ(codesOf(index), (std::vector<std::string>{"LX", "SND", "SP", "?", "AUDIO", "ZED", "Arcadia"}));
    EXPECT_EQ(index.department("SP")->words, "Spare");
    EXPECT_FALSE(index.department("LX")->words);
    EXPECT_EQ(index.department("?")->roles.size(), 2u);
    EXPECT_EQ(index.department("Arcadia")->roles[0].name, "LX 1");
    EXPECT_EQ(index.department("lx"), nullptr);

    // The configuration keeps its order, with departments filled in.
    EXPECT_EQ(index.system().roles[1].department, "Arcadia");
    EXPECT_EQ(index.system().roles[7].department, "LX");
    EXPECT_EQ(namesOf(index.roles()),
              (std::vector<std::string>{"lx a", "LX b", "SND 1", "SP 1", "--", "7", "AUDIO 1", "ZED 1", "LX 1"}));
    EXPECT_EQ(index.role(2)->department, "Arcadia");
    EXPECT_EQ(index.role(99), nullptr);
}

TEST(IntercomIndex, RolesInsideADepartmentByDeviceThenNaturalName) {
    IntercomSystem system;
    system.roles = {role(1, "LX Zed", "HBP-2X"), role(2, "LX Amy", "HKB-2X"), role(3, "LX A10", "XYZ"),
                    role(4, "LX Bob", "E-BP"),   role(5, "LX A2", "XYZ"),     role(6, "LX a2", "XYZ")};
    IntercomIndex index(system);
    EXPECT_EQ(namesOf(index.departments()[0].roles),
              (std::vector<std::string>{"LX Amy", "LX Zed", "LX Bob", "LX A2", "LX a2", "LX A10"}));
}

TEST(IntercomIndex, UsualBehaviourCountsFreeSpeakChannelKeysOnly) {
    auto fs = [](int64_t id, std::vector<std::string> activations) {
        auto r = role(id, "SND " + std::to_string(id), "FSII-BP");
        for (auto& a : activations) r.keys.push_back(channelKey(1, "latching", false, a));
        r.keys.push_back(std::nullopt);
        return r;
    };
    IntercomSystem system;
    system.roles = {fs(1, {"talklisten", "talk", "talk"}), fs(2, {"talklisten", "talk", "talklisten"})};
    // Many more keys on other devices and of other kinds change nothing.
    auto helix = role(3, "SND H", "HBP-2X");
    for (int i = 0; i < 5; ++i) helix.keys.push_back(channelKey(1, "latching", false, "listen"));
    system.roles.push_back(helix);
    auto programs = fs(4, {});
    for (int i = 0; i < 5; ++i) programs.keys.push_back(keyOf(IntercomKey::Kind::program));
    system.roles.push_back(programs);

    IntercomIndex index(system);
    EXPECT_EQ(index.usualBehaviour(), "talk");  // three each; "talk" sorts first
    EXPECT_EQ(index.usualBehaviourName(), "Talk-Only");

    EXPECT_FALSE(index.behaviourShown(channelKey(1, "latching", false, "talk")));
    EXPECT_EQ(index.behaviourShown(channelKey(1, "latching", false, "listen")), "Listen-Only");
    EXPECT_FALSE(index.behaviourShown(channelKey(1, "latching", false, "")));
    auto program = programKey(1);
    program.activation = "listen";
    EXPECT_FALSE(index.behaviourShown(program));
}

TEST(IntercomIndex, HoldersUsesAndLines) {
    auto desk = role(1, "LX Desk", "HRM-4X", {channelKey(7), channelKey(8)});
    auto dimmer = role(2, "LX Dimmer", "HRM-4X", {programKey(7), channelKey(8)});
    auto other = role(3, "LX Other", "HRM-4X", {channelKey(9)});
    // Slot 0 is a program key, slot 3 a channel key: one row, slot 3, program.
    auto both = role(4, "SND Both", "HRM-4X", {programKey(7), std::nullopt, std::nullopt, channelKey(7)});
    auto only = role(5, "VID Only", "HRM-4X", {programKey(8)});
    auto repeat = role(6, "VID Twice", "HRM-4X",
                       {channelKey(5), std::nullopt,
                        keyOf(IntercomKey::Kind::call, {IntercomTarget::channel(5, "CH 5"), IntercomTarget::channel(5, "CH 5")})});
    auto panel = role(7, "Front", "NEP", {channelKey(8)});
    IntercomSystem system;
    system.channels = {channel(5), channel(7), channel(8), channel(9), channel(10)};
    system.roles = {desk, dimmer, other, both, only, repeat, panel};
    IntercomIndex index(system);

    auto h7 = index.holders(7);
    ASSERT_EQ(h7.size(), 2u);
    EXPECT_EQ(h7[0].department, "LX");
    ASSERT_EQ(h7[0].uses.size(), 2u);
    EXPECT_EQ(h7[0].uses[0].role->name, "LX Desk");
    EXPECT_EQ(h7[0].uses[1].slots, (std::vector<int64_t>{0}));
    EXPECT_FALSE(h7[0].all);
    EXPECT_FALSE(h7[1].all);  // the only role of its department
    EXPECT_EQ(index.holdersLine(7), "LX LX Desk, LX Dimmer (program) \u00B7 SND SND Both");

    auto u7 = index.uses(7);
    ASSERT_EQ(u7.size(), 3u);
    EXPECT_EQ(u7[0].slot, 0);
    EXPECT_FALSE(u7[0].program);
    EXPECT_FALSE(u7[1].slot);  // the program key alone
    EXPECT_TRUE(u7[1].program);
    EXPECT_EQ(u7[1].id(), "2-program");
    EXPECT_EQ(u7[2].department, "SND");
    EXPECT_EQ(u7[2].slot, 3);
    EXPECT_TRUE(u7[2].program);
    EXPECT_EQ(index.roleCount(7), 3);

    // Channel 8: the whole LX department holds it? No: LX Other does not.
    EXPECT_EQ(index.holdersLine(8), "LX LX Desk, LX Dimmer \u00B7 VID VID Only (program) \u00B7 Arcadia front panel");
    EXPECT_EQ(index.holders(5)[0].uses[0].slots, (std::vector<int64_t>{0, 2}));
    EXPECT_EQ(index.holdersLine(9), "LX LX Other");

    // Unknown channel numbers.
    EXPECT_TRUE(index.holders(42).empty());
    EXPECT_TRUE(index.uses(42).empty());
    EXPECT_EQ(index.roleCount(42), 0);
    EXPECT_EQ(index.holdersLine(42), "");
    EXPECT_EQ(index.channel(42), nullptr);
    EXPECT_EQ(index.channel(9)->name, "CH 9");
    EXPECT_EQ(index.holdersLine(10), "");

    ASSERT_EQ(index.unusedChannels().size(), 1u);
    EXPECT_EQ(index.unusedChannels()[0].id, 10);
}

TEST(IntercomIndex, AllOfADepartmentNeedsMoreThanOneRole) {
    IntercomSystem system;
    system.channels = {channel(1), channel(2)};
    system.roles = {role(1, "SND a", "HRM-4X", {channelKey(1)}), role(2, "SND b", "HRM-4X", {channelKey(1)}),
                    role(3, "SND c", "HRM-4X", {channelKey(1), channelKey(2)}), role(4, "LX a", "HRM-4X", {channelKey(2)})};
    IntercomIndex index(system);
    EXPECT_TRUE(index.holders(1)[0].all);
    EXPECT_EQ(index.holdersLine(1), "SND all 3");
    EXPECT_FALSE(index.holders(2)[0].all);
    EXPECT_EQ(index.holdersLine(2), "LX LX a \u00B7 SND SND c");
}

TEST(IntercomIndex, ProgramInputsDoNotMakeHoldersAndChannelsUsedOnlyThereAreUnused) {
    auto r = role(1, "SND a");
    r.program = IntercomRoleProgram{true, "", {3}, {}};
    IntercomSystem system;
    system.channels = {channel(3)};
    system.roles = {r};
    IntercomIndex index(system);
    EXPECT_TRUE(index.holders(3).empty());
    EXPECT_EQ(index.unusedChannels().size(), 1u);
}

TEST(IntercomIndex, GPIOAndLogicInputs) {
    auto a = role(1, "SND a");
    a.gpio = {{"Cue", "opto", {"Talk to PL 1"}}, {"Spare", "relay", {}}};
    a.settings = {setting("logicInput2", "none"), setting("logicInput5", "talk"), setting("logicInput5Channel", "2"),
                  setting("logicInput5Mode", "0"), setting("logicInput5", "ignored"), setting("logicInput1", "")};
    auto b = role(2, "SND b");
    b.gpio = {{"Unused", "opto", {}}};
    b.settings = {setting("logicInput8", "call"), setting("logicInput8Enabled", "On")};
    IntercomSystem system;
    system.roles = {b, a};
    IntercomIndex index(system);

    auto gpio = index.gpioInUse();
    ASSERT_EQ(gpio.size(), 1u);
    EXPECT_EQ(gpio[0].role->name, "SND a");
    EXPECT_EQ(gpio[0].gpio.name, "Cue");
    EXPECT_EQ(index.rolesWithGPIO(), 2);

    auto inputs = index.logicInputs();
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs[0].role->name, "SND a");
    EXPECT_EQ(inputs[0].input, "Logic input 5");
    EXPECT_EQ(inputs[0].does, "talk \u00B7 channel 2");
    EXPECT_EQ(inputs[1].input, "Logic input 8");
    EXPECT_EQ(inputs[1].does, "call \u00B7 enabled On");
}

TEST(IntercomIndex, ProgramSources) {
    auto stage = role(1, "SND Stage Left", "HRM-4X");
    stage.program = IntercomRoleProgram{true, "", {3, 99}, {"Dante 4"}};
    auto labelled = role(2, "SND Desk", "HRM-4X", {channelKey(3)});
    labelled.program = IntercomRoleProgram{false, "Walk-in", {3}, {}};
    auto helix = role(3, "SND Helix", "HBP-2X", {channelKey(3)});
    auto wireless = role(4, "SND Wireless", "FSII-BP", {channelKey(3), channelKey(4)});
    auto portKey = role(5, "LX Port", "E-BP", {keyOf(IntercomKey::Kind::channel, {IntercomTarget::port("PGM 1 In")})});
    auto otherPort = role(6, "LX Other", "HRM-4X", {keyOf(IntercomKey::Kind::channel, {IntercomTarget::port("PGM 10")})});
    // Holds a number no channel has, to which the station input is assigned too.
    auto ghost = role(7, "SND Ghost", "HRM-4X", {channelKey(99)});

    IntercomSystem system;
    system.channels = {channel(3, "Show"), channel(4, "Music")};
    system.roles = {stage, labelled, helix, wireless, portKey, otherPort, ghost};
    IntercomHardwarePort pgm;
    pgm.kind = "PGM";
    pgm.name = "PGM 1";
    pgm.channel = "Music";
    IntercomHardwarePort labelledPort = pgm;
    labelledPort.name = "PGM 2";
    labelledPort.label = "Band";
    labelledPort.channel = "";
    IntercomHardwarePort twoWire;
    twoWire.kind = "2W";
    twoWire.name = "2W 1";
    system.hardwarePorts = {pgm, twoWire, labelledPort};
    IntercomIndex index(system);

    auto sources = index.programSources();
    ASSERT_EQ(sources.size(), 4u);
    // Role order: LX Port, LX Other, then SND Desk, SND Stage Left, SND Helix, SND Wireless.
    EXPECT_EQ(sources[0].name, "Walk-in");
    EXPECT_TRUE(sources[0].named);
    EXPECT_FALSE(sources[0].on);
    EXPECT_TRUE(sources[0].heardBy.empty());

    EXPECT_EQ(sources[1].name, "SND Stage Left program input");
    EXPECT_FALSE(sources[1].named);
    EXPECT_EQ(sources[1].kind, IntercomProgramSource::Kind::stationInput);
    EXPECT_EQ(sources[1].role->id, 1);
    EXPECT_EQ(sources[1].channels, (std::vector<std::string>{"Show", "Dante 4"}));
    EXPECT_EQ(namesOf(sources[1].heardBy), (std::vector<std::string>{"SND Desk", "SND Ghost", "SND Helix"}));
    EXPECT_TRUE(index.holders(99).empty());
    EXPECT_EQ(index.holdersLine(99), "");

    EXPECT_EQ(sources[2].kind, IntercomProgramSource::Kind::basePort);
    EXPECT_EQ(sources[2].name, "PGM 1");
    EXPECT_EQ(sources[2].port, "PGM 1");
    EXPECT_TRUE(sources[2].on);
    EXPECT_EQ(sources[2].channels, (std::vector<std::string>{"Music"}));
    EXPECT_EQ(namesOf(sources[2].heardBy), (std::vector<std::string>{"LX Port", "SND Wireless"}));

    EXPECT_EQ(sources[3].name, "Band");
    EXPECT_TRUE(sources[3].named);
    EXPECT_TRUE(sources[3].channels.empty());
    EXPECT_TRUE(sources[3].heardBy.empty());
}

TEST(IntercomIndex, ProgramKeysAndDeviceCounts) {
    auto a = role(1, "SND a", "FSII-BP", {channelKey(1), std::nullopt, std::nullopt, std::nullopt, programKey(1)});
    a.keys[4]->targets.push_back(IntercomTarget::unknown("x"));
    auto b = role(2, "LX b", "XYZ", {keyOf(IntercomKey::Kind::program)});
    auto c = role(3, "Panel", "NEP");
    auto d = role(4, "LX d", "FSII-BP");
    IntercomSystem system;
    system.channels = {channel(1)};
    system.roles = {c, a, b, d};
    IntercomIndex index(system);

    auto keys = index.programKeys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].role->name, "LX b");
    EXPECT_EQ(keys[0].key, "Program");
    EXPECT_EQ(keys[0].takes, "Nothing set");
    EXPECT_EQ(keys[1].takes, "CH 1 + x");

    auto counts = index.deviceCounts();
    ASSERT_EQ(counts.size(), 3u);
    EXPECT_EQ(counts[0].device, IntercomDevice("FSII-BP"));
    EXPECT_EQ(counts[0].count, 2);
    EXPECT_EQ(counts[1].device, IntercomDevice("XYZ"));
    EXPECT_EQ(counts[2].device, IntercomDevice("NEP"));
}

TEST(IntercomIndex, LegendKeysSpreadOverChannels) {
    IntercomSystem system;
    // Non-latching untallied keys: four on channel 3, two on channel 9.
    // Latching untallied keys: three on channel 3, one on channel 5.
    auto r = role(1, "SND a");
    for (int i = 0; i < 2; ++i) r.keys.push_back(channelKey(9, "non-latching", false, "n9"));
    for (int i = 0; i < 4; ++i) r.keys.push_back(channelKey(3, "non-latching", false, "n3-" + std::to_string(i)));
    for (int i = 0; i < 3; ++i) r.keys.push_back(channelKey(3, "latching", false, "l3-" + std::to_string(i)));
    r.keys.push_back(channelKey(5, "latching", false, "l5"));
    // Keys with two targets are never candidates.
    auto two = keyOf(IntercomKey::Kind::program, {IntercomTarget::channel(1, "a"), IntercomTarget::channel(2, "b")});
    r.keys.push_back(two);
    system.roles = {r};
    IntercomIndex index(system);
    auto legend = index.legendKeys();
    ASSERT_TRUE(legend.nonLatching);
    EXPECT_EQ(legend.nonLatching->activation, "n3-0");
    EXPECT_FALSE(legend.tally);
    EXPECT_FALSE(legend.program);
    ASSERT_TRUE(legend.latching);
    EXPECT_EQ(legend.latching->activation, "l5");

    // With every latching key on channel 3, the used channel is taken again.
    system.roles[0].keys.pop_back();
    system.roles[0].keys.pop_back();
    IntercomIndex again(system);
    EXPECT_EQ(again.legendKeys().latching->activation, "l3-0");
}

TEST(IntercomIndex, LegendKeysFallBackToSecondPicks) {
    IntercomSystem system;
    auto r = role(1, "SND a");
    r.keys = {channelKey(2, "non-latching", true, "tallied"), channelKey(4, "momentary", true, "tally-any"),
              programKey(6), channelKey(4, "latching", true, "latched-tally")};
    system.roles = {r};
    IntercomIndex index(system);
    auto legend = index.legendKeys();
    EXPECT_EQ(legend.nonLatching->activation, "tallied");        // second pick: tally allowed
    EXPECT_EQ(legend.tally->activation, "latched-tally");        // first pick: latching tally
    EXPECT_EQ(legend.program->targets[0].id, 6);
    EXPECT_EQ(legend.latching->activation, "latched-tally");     // second pick
}

TEST(IntercomIndex, Search) {
    auto r = role(1, "SND Bühne", "FSII-BP", {channelKey(3), std::nullopt});
    r.units = {"BP 12"};
    IntercomSystem system;
    system.roles = {r};
    IntercomIndex index(system);
    const auto& indexed = index.roles()[0];
    for (auto [query, expected] : std::vector<std::pair<std::string, bool>>{
             {"", true}, {"  \t ", true}, {"buhne", true}, {"BÜHNE", true}, {"freespeak", true}, {"snd", true},
             {"bp 12", true}, {"ch 3", true}, {"  ch 3 ", true}, {"nothing", false}}) {
        EXPECT_EQ(index.matches(indexed, Query(query)), expected) << query;
    }

    IntercomChannel c{12, "Show", {{"2W 1", "Talk-Listen"}}};
    EXPECT_TRUE(index.matches(c, Query("show"), ""));
    EXPECT_TRUE(index.matches(c, Query("cue"), "Cue light"));
    EXPECT_TRUE(index.matches(c, Query("2w"), ""));
    EXPECT_FALSE(index.matches(c, Query("12"), ""));  // the number is not searched

    IntercomTransceiver t;
    t.name = "Antenna";
    t.transport = "E1";
    t.e1Line = 1;
    t.e1Position = 2;
    EXPECT_TRUE(index.matches(t, Query("line 1, position 2")));
    EXPECT_FALSE(index.matches(t, Query("IP")));

    IntercomHardwarePort port;
    port.name = "4W 1";
    port.label = "Truck";
    EXPECT_TRUE(index.matches(port, Query("truck")));
    EXPECT_FALSE(index.matches(port, Query("PL")));
}
