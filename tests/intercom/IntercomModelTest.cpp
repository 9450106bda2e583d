/*
 * Pins down the small rules of the intercom model: default values, the words shown for a value,
 * the conversion from raw text, and equality with hashing. The tests build values directly, partly
 * with the shared builders, and call one accessor at a time, so they need no order among
 * themselves. Several conversions match by exact case and return no value for text they do not
 * know. Equality and hashing have to agree, because the types are also kept in unordered sets.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "IntercomBuilders.h"
#include "intercom/IntercomSystem.h"

using namespace rigmere;
using namespace rigmere::testing;

TEST(IntercomSystem, DefaultsAndMoment) {
    IntercomSystem system;
    EXPECT_EQ(system.maker, "Clear-Com");
    EXPECT_EQ(system.product, "Arcadia");
    EXPECT_EQ(system.productTitle(), "Clear-Com Arcadia");
    EXPECT_FALSE(system.moment());

    // The file's modification time is a fallback: once saved is set below, it wins although
    // fileModified is still there.
    system.fileModified = Instant{1'000'000};
    EXPECT_EQ(system.moment(), Instant{1'000'000});
    system.saved = Instant{2'000'000};
    EXPECT_EQ(system.moment(), Instant{2'000'000});
}

TEST(IntercomRole, DefaultsAndNamingOfKeys) {
    IntercomRole r;
    EXPECT_EQ(r.device, IntercomDevice::other(""));
    EXPECT_TRUE(r.keys.empty());
    EXPECT_FALSE(r.program);
    // Six keys is the threshold: five are not enough for namesItsKeys().
    r.keys.resize(5);
    EXPECT_FALSE(r.namesItsKeys());
    r.keys.resize(6);
    EXPECT_TRUE(r.namesItsKeys());
}

TEST(IntercomKey, NamesKindsAndLatching) {
    IntercomKey empty;
    EXPECT_EQ(empty.kind, IntercomKey::Kind::empty);
    EXPECT_EQ(empty.names(), "");

    // Target names are joined with " + " in the order in which the targets were given.
    IntercomKey key = keyOf(IntercomKey::Kind::channel,
                            {IntercomTarget::channel(1, "PL 1"), IntercomTarget::role("Stage")});
    EXPECT_EQ(key.names(), "PL 1 + Stage");

    key.talkMode = "latching";
    EXPECT_TRUE(key.isLatching());
    // The talk mode is compared as it stands, with neither case folding nor trimming, so a capital
    // or a leading blank makes the key non-latching.
    key.talkMode = "Latching";
    EXPECT_FALSE(key.isLatching());
    key.talkMode = " latching";
    EXPECT_FALSE(key.isLatching());

    EXPECT_EQ(IntercomKey::kindFromRaw("channel"), IntercomKey::Kind::channel);
    EXPECT_EQ(IntercomKey::kindFromRaw("unknown"), IntercomKey::Kind::unknown);
    EXPECT_FALSE(IntercomKey::kindFromRaw("Channel"));
    EXPECT_EQ(IntercomKey::rawValue(IntercomKey::Kind::reply), "reply");
}

TEST(IntercomTarget, ChannelIdAndEquality) {
    EXPECT_EQ(IntercomTarget::channel(4, "PL 4").channelId(), 4);
    auto port = IntercomTarget::port("PGM 1");
    EXPECT_FALSE(port.channelId());
    EXPECT_EQ(port.name(), "PGM 1");
    // The kind of target takes part in equality, so a port and a role of the same name differ. For
    // channels the id counts as well as the name.
    EXPECT_NE(IntercomTarget::port("X"), IntercomTarget::role("X"));
    EXPECT_EQ(IntercomTarget::channel(2, "B"), IntercomTarget::channel(2, "B"));
    EXPECT_NE(IntercomTarget::channel(2, "B"), IntercomTarget::channel(3, "B"));
}

TEST(IntercomRoleGPIO, KindWords) {
    IntercomRoleGPIO gpio;
    // Only the exact words "opto" and "relay" are translated; the other two inputs come back
    // unchanged, the empty one included.
    for (auto [kind, words] : std::vector<std::pair<std::string, std::string>>{
             {"opto", "Input"}, {"relay", "Relay"}, {"Opto", "Opto"}, {"", ""}}) {
        gpio.kind = kind;
        EXPECT_EQ(gpio.kindWords(), words) << kind;
    }
}

TEST(IntercomSettingGroup, RawValuesAndTitles) {
    // Raw values run from 0 to 6 without a gap, and a number outside that range gives no value
    // instead of falling back to the "other" group.
    EXPECT_EQ(settingGroupFromRaw(0), IntercomSettingGroup::microphone);
    EXPECT_EQ(settingGroupFromRaw(6), IntercomSettingGroup::other);
    EXPECT_FALSE(settingGroupFromRaw(7));
    EXPECT_FALSE(settingGroupFromRaw(-1));
    ASSERT_EQ(allSettingGroups().size(), 7u);
    EXPECT_EQ(allSettingGroups().front(), IntercomSettingGroup::microphone);
    EXPECT_EQ(allSettingGroups().back(), IntercomSettingGroup::other);
    EXPECT_EQ(title(IntercomSettingGroup::program), "Program and stage announce");
    EXPECT_EQ(title(IntercomSettingGroup::panel), "Display, keys and menus");
    EXPECT_EQ(title(IntercomSettingGroup::other), "Other settings");
}

TEST(IntercomProgramSource, IdentityAndWhereItComesIn) {
    // Station input is the default kind, which is why only the role is set here. The id joins the
    // kind's raw text with the role's id or the port's name, so changing a raw text changes the
    // ids too.
    IntercomProgramSource station;
    station.role = role(12, "Stage Left");
    EXPECT_EQ(station.id(), "Station program input-12");
    EXPECT_EQ(station.comesIn(), "Stage Left's rear program input");

    IntercomProgramSource port;
    port.kind = IntercomProgramSource::Kind::basePort;
    port.port = "PGM 1";
    EXPECT_EQ(port.id(), "Base station port-PGM 1");
    EXPECT_EQ(port.comesIn(), "The base station's PGM 1 port");
    EXPECT_TRUE(port.on);

    EXPECT_EQ(IntercomProgramSource::kindFromRaw("Base station port"), IntercomProgramSource::Kind::basePort);
    EXPECT_FALSE(IntercomProgramSource::kindFromRaw("base station port"));
}

TEST(IntercomChannelUse, IdAndKey) {
    IntercomChannelUse use;
    // Slots count from zero, so slot 3 is the fourth entry. The lookup has to check the range on
    // both sides, since 7 and -1 must yield no key, and then allow for an empty entry such as slot
    // 1. A use without a slot stands for the program and says so in its id.
    use.role = role(12, "A", "HRM-4X", {channelKey(1), std::nullopt, channelKey(2), channelKey(3)});
    use.slot = 3;
    EXPECT_EQ(use.id(), "12-3");
    EXPECT_EQ(use.key(), channelKey(3));
    use.slot = 1;
    EXPECT_FALSE(use.key());  // the slot holds no key
    use.slot = 7;
    EXPECT_FALSE(use.key());
    use.slot = -1;
    EXPECT_FALSE(use.key());
    use.slot.reset();
    EXPECT_EQ(use.id(), "12-program");
    EXPECT_FALSE(use.key());
}

TEST(IntercomOddSetting, Text) {
    IntercomOddSetting odd{"Desk", "Sidetone", "3", "5"};
    EXPECT_EQ(odd.text(), "Desk (Sidetone 3, the others 5)");
    // Without a usual value there is nothing to compare with, so the text leaves out the role's
    // own value too.
    odd.usual.reset();
    EXPECT_EQ(odd.text(), "Desk (Sidetone is set differently from the others)");
}

TEST(IntercomDevice, KindsFromTypeCodes) {
    struct Case {
        std::string code;
        IntercomDevice::Kind kind;
        bool wireless;
        bool helixNet;
    };
    using K = IntercomDevice::Kind;
    // Type codes match by exact case, and an unmatched code becomes the kind "other". isHelixNet()
    // can still be true for that kind: "HXII-BP" and "HMS-4X" have it, "XYZ" does not. The central
    // station is neither wireless nor HelixNet.
    for (const auto& c : std::vector<Case>{
             {"HRM-4X", K::remoteStation, false, true},
             {"HKB-2X", K::speakerStation, false, true},
             {"HBP-2X", K::helixBeltpack, false, true},
             {"FSII-BP", K::freeSpeakBeltpack, true, false},
             {"E-BP", K::edgeBeltpack, true, false},
             {"NEP", K::centralStation, false, false},
             {"hrm-4x", K::other, false, false},
             {"", K::other, false, false},
             {"HXII-BP", K::other, false, true},
             {"HMS-4X", K::other, false, true},
             {"XYZ", K::other, false, false},
         }) {
        IntercomDevice device(c.code);
        EXPECT_EQ(device.kind, c.kind) << c.code;
        EXPECT_EQ(device.isWireless(), c.wireless) << c.code;
        EXPECT_EQ(device.isHelixNet(), c.helixNet) << c.code;
    }
    EXPECT_EQ(IntercomDevice("hrm-4x").code, "hrm-4x");
    EXPECT_EQ(IntercomDevice("NEP"), IntercomDevice::known(IntercomDevice::Kind::centralStation));
    // Unmatched devices are told apart by their code. One made through other() differs from the
    // recognised device even when both carry the code "HRM-4X", because the kind counts as well.
    EXPECT_NE(IntercomDevice("XYZ"), IntercomDevice("XY"));
    EXPECT_NE(IntercomDevice::other("HRM-4X"), IntercomDevice("HRM-4X"));

    std::unordered_set<IntercomDevice> set{IntercomDevice("XYZ"), IntercomDevice("XYZ"), IntercomDevice("NEP")};
    EXPECT_EQ(set.size(), 2u);
}

TEST(IntercomChannel, PortUseText) {
    // Talking and listening is the normal case and adds no remark, nor does an empty mode. Other
    // modes are lowercased only for display, so "talk-listen" misses the exact comparison and gets
    // the remark.
    for (auto [mode, text] : std::vector<std::pair<std::string, std::string>>{
             {"Talk-Listen", "Port A"}, {"", "Port A"}, {"Listen", "Port A (Listen only)"},
             {"talk-listen", "Port A (talk-listen only)"}}) {
        EXPECT_EQ((IntercomPortUse{"Port A", mode}.text()), text) << mode;
    }
}

TEST(IntercomTransceiver, ConnectionAndPlaces) {
    IntercomTransceiver t;
    t.transport = "E1";
    t.e1Line = 2;
    EXPECT_EQ(t.connection(), "E1");  // a line without a position
    t.e1Position = 4;
    EXPECT_EQ(t.connection(), "E1 line 2, position 4");
    EXPECT_EQ(IntercomTransceiver::places({t}), "line 2 position 4");

    t.transport = "ip";
    EXPECT_FALSE(t.isIP());
    t.transport = "IP";
    EXPECT_TRUE(t.isIP());

    auto at = [](std::optional<int64_t> line, std::optional<int64_t> position) {
        IntercomTransceiver x;
        x.e1Line = line;
        x.e1Position = position;
        return x;
    };
    EXPECT_EQ(IntercomTransceiver::places({at(1, 3), at(2, 5), at(1, 1), at(1, 2)}),
              "line 1 positions 1, 2 and 3, line 2 position 5");
    EXPECT_EQ(IntercomTransceiver::places({}), "");
    // A missing line is written as 0 and sorts first, and a repeated position is listed twice, not
    // merged.
    EXPECT_EQ(IntercomTransceiver::places({at(std::nullopt, 7), at(1, 2), at(1, 2)}),
              "line 0 position 7, line 1 positions 2 and 2");
}

TEST(IntercomGPIO, NameAndKind) {
    IntercomGPIO gpio;
    gpio.output = true;
    gpio.number = 3;
    EXPECT_EQ(gpio.name(), "GPO 3");
    EXPECT_EQ(gpio.kind(), "Output");
    gpio.output = false;
    EXPECT_EQ(gpio.name(), "GPI 3");
    EXPECT_EQ(gpio.kind(), "Input");
}

TEST(IntercomModel, EqualValuesHashEqually) {
    // The third event differs only in the capital of "Talk", so it stays a separate entry and the
    // set holds two.
    std::unordered_set<IntercomEvent> events{{"a", "PL1", "", "talk"}, {"a", "PL1", "", "talk"}, {"a", "PL1", "", "Talk"}};
    EXPECT_EQ(events.size(), 2u);
    std::unordered_set<IntercomTarget> targets{IntercomTarget::port("X"), IntercomTarget::role("X"),
                                               IntercomTarget::port("X"), IntercomTarget::channel(1, "X")};
    EXPECT_EQ(targets.size(), 3u);
    std::unordered_set<IntercomPortUse> uses{{"A", "Talk"}, {"A", "Talk"}, {"A", "Listen"}};
    EXPECT_EQ(uses.size(), 2u);
    // The usual value belongs to a setting's identity: the two plain settings merge, and the one
    // with usual "4" stays apart.
    auto usual = setting("micGain", "3");
    usual.usual = "4";
    std::unordered_set<IntercomSetting> settings{setting("micGain", "3"), setting("micGain", "3"), usual};
    EXPECT_EQ(settings.size(), 2u);
}
