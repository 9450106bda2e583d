/*
 * Checks what the preset model types work out from their stored fields: display texts, yes-or-no
 * questions, lookups, equality and hashes, and the sentences of PresetError. Many of those fields
 * are plain strings, so the cases concentrate on empty text, letter case and zero addresses, where
 * a small change in matching would alter what is shown.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "preset/PresetError.h"
#include "preset/PresetModel.h"

using namespace rigmere;

// Only 0 and 1 have names of their own; any other number tested, negative included, is printed as
// it stands.
TEST(IPv4Config, RoleNames) {
    EXPECT_EQ(IPv4Config{.network = 0}.roleName(), "Primary");
    EXPECT_EQ(IPv4Config{.network = 1}.roleName(), "Secondary");
    EXPECT_EQ(IPv4Config{.network = 7}.roleName(), "Network 7");
    EXPECT_EQ(IPv4Config{.network = -1}.roleName(), "Network -1");
}

TEST(IPv4Config, Summary) {
    struct Case {
        std::string mode, address, expected;
    };
    // Without an address the mode stands alone: exactly "dynamic" becomes "DHCP", other text gets
    // a capital on each word, and an empty mode shows a dash. With an address the mode follows
    // unchanged in brackets, or is left out when empty.
    const Case cases[] = {
        {"dynamic", "", "DHCP"},
        {"Dynamic", "", "Dynamic"},
        {"STATIC IP", "", "Static Ip"},
        {"", "", "\u2014"},
        {"dynamic", "169.254.1.2", "169.254.1.2 (dynamic)"},
        {"", "10.0.0.5", "10.0.0.5"},
    };
    for (const auto& c : cases) {
        IPv4Config config{.mode = c.mode, .address = c.address};
        EXPECT_EQ(config.summary(), c.expected) << c.mode << "|" << c.address;
    }
}

// An all-zero gateway or DNS server is treated as not set and dropped, while an all-zero mask is
// still printed.
TEST(IPv4Config, DetailShowsZeroMaskButHidesZeroGatewayAndDns) {
    IPv4Config zeros{.mode = "static", .address = "10.0.0.5", .netmask = "0.0.0.0", .gateway = "0.0.0.0",
                     .dnsServer = "0.0.0.0"};
    EXPECT_EQ(zeros.detail(), "10.0.0.5 (static) \u00B7 mask 0.0.0.0");
    IPv4Config full{.mode = "static", .address = "10.0.0.5", .netmask = "255.255.255.0", .gateway = "10.0.0.1",
                    .dnsServer = "10.0.0.2"};
    EXPECT_EQ(full.detail(), "10.0.0.5 (static) \u00B7 mask 255.255.255.0 \u00B7 gw 10.0.0.1 \u00B7 dns 10.0.0.2");
}

// Naming a device is enough to be subscribed, even with no channel. The "@" then stays in front of
// the device, but an unsubscribed channel gives empty text without it.
TEST(RxChannel, SubscriptionAndSourceText) {
    RxChannel deviceOnly(1, "audio", "In 1", "Stage-Rack", "");
    EXPECT_TRUE(deviceOnly.isSubscribed());
    EXPECT_EQ(deviceOnly.sourceText(), "@Stage-Rack");
    RxChannel both(2, "audio", "In 2", "Stage-Rack", "Out 1");
    EXPECT_EQ(both.sourceText(), "Out 1@Stage-Rack");
    RxChannel none(3);
    EXPECT_FALSE(none.isSubscribed());
    EXPECT_EQ(none.sourceText(), "");
    EXPECT_EQ(none.mediaType, "audio");
}

// AES67 needs both conditions: clearing fpp or changing the transport type to "02" is each enough
// to make the flow plain Multicast. The copies change one field at a time to show this.
TEST(TxFlow, KindAndDestination) {
    TxFlow aes(1, "audio", {1, 2}, "4", "", "2", "239.69.0.1", "5004");
    EXPECT_EQ(aes.kind(), "AES67");
    EXPECT_EQ(aes.destination(), "239.69.0.1:5004");
    TxFlow noFpp = aes;
    noFpp.fpp = "";
    EXPECT_EQ(noFpp.kind(), "Multicast");
    TxFlow transport02 = aes;
    transport02.transportType = "02";
    EXPECT_EQ(transport02.kind(), "Multicast");
    TxFlow noPort = aes;
    noPort.destPort = "";
    EXPECT_EQ(noPort.destination(), "239.69.0.1");
    TxFlow bare(2);
    EXPECT_EQ(bare.destination(), "");
    EXPECT_EQ(bare.kind(), "Multicast");
}

TEST(Device, DerivedMembers) {
    Device d;
    d.manufacturerName = "Acme";
    EXPECT_EQ(d.makerAndModel(), "Acme");
    d.modelName = "Box 8";
    EXPECT_EQ(d.makerAndModel(), "Acme Box 8");
    d.manufacturerName = "";
    EXPECT_EQ(d.makerAndModel(), "Box 8");

    // Interfaces are found by network number, not position. Both are network 0, so the first is
    // the primary and there is no secondary.
    d.interfaces = {IPv4Config{.network = 0, .address = "a"}, IPv4Config{.network = 0, .address = "b"}};
    ASSERT_TRUE(d.primary());
    EXPECT_EQ(d.primary()->address, "a");
    EXPECT_FALSE(d.secondary());

    // Only the exact text "true" counts. Either field can make the device preferred, so each is
    // tried while the other holds something else.
    d.preferredMaster = "True";
    EXPECT_FALSE(d.isPreferredLeader());
    d.clockPriority.preferred = "true";
    EXPECT_TRUE(d.isPreferredLeader());
    d.clockPriority.preferred = "";
    d.preferredMaster = "true";
    EXPECT_TRUE(d.isPreferredLeader());

    // Channel 1 names a device and a label and channel 3 a label alone; both count, while the bare
    // channel 2 does not.
    d.rxChannels = {RxChannel(1, "audio", "", "X", "Y"), RxChannel(2), RxChannel(3, "audio", "", "", "Z")};
    EXPECT_EQ(d.subscribedRxCount(), 2);

    // Labels match by exact case, and the first of two equal labels wins, here id 4.
    d.txChannels = {TxChannel(4, "audio", "Vox"), TxChannel(5, "audio", "Vox"), TxChannel(6, "audio", "vox")};
    ASSERT_TRUE(d.txChannel("Vox"));
    EXPECT_EQ(d.txChannel("Vox")->id, 4);
    EXPECT_FALSE(d.txChannel("VOX"));
}

TEST(Device, EqualityCoversOrderAndOptionalPresence) {
    Device a;
    a.name = "Rack";
    a.captured = {"a", "b"};
    Device b = a;
    EXPECT_EQ(a, b);
    // Hash containers need this: equal devices with different hashes could both end up in one set.
    EXPECT_EQ(std::hash<Device>{}(a), std::hash<Device>{}(b));
    b.captured = {"b", "a"};
    EXPECT_NE(a, b);

    // A VLAN that is absent and one that is present but empty are different values, and the hash
    // is expected to tell them apart too.
    Device absent = a, empty = a;
    empty.switchVLAN = "";
    EXPECT_NE(absent, empty);
    EXPECT_NE(std::hash<Device>{}(absent), std::hash<Device>{}(empty));

    // The live status is part of a channel's value, so the same channel with and without it makes
    // the devices unequal.
    Device live = a;
    live.rxChannels = {RxChannel(1, "audio", "", "", "", "DYNAMIC")};
    Device saved = a;
    saved.rxChannels = {RxChannel(1)};
    EXPECT_NE(live, saved);

    std::unordered_set<Device> set{a, b, absent, empty};
    EXPECT_EQ(set.size(), 3u);  // a and absent are the same value
}

// The presence of a live snapshot decides, even one with no devices in it.
TEST(Preset, MomentVerb) {
    Preset saved;
    EXPECT_FALSE(saved.isSnapshot());
    EXPECT_EQ(saved.momentVerb(), "saved");
    Preset captured;
    captured.live = LiveSnapshot{};
    EXPECT_TRUE(captured.isSnapshot());
    EXPECT_EQ(captured.momentVerb(), "captured");
}

TEST(PresetError, Sentences) {
    auto notXML = PresetError::notXML("line 1, column 0: no element found");
    EXPECT_EQ(notXML.errorDescription(), "This file is not readable XML. line 1, column 0: no element found");
    EXPECT_EQ(notXML.kind(), PresetError::Case::notXML);
    auto notPreset = PresetError::notAPreset();
    EXPECT_STREQ(notPreset.what(),
                 "This XML is not a Dante Controller preset \u2014 there is no <preset> root holding <device> entries.");
    // Reads the message through the base type, as code handling any UserError would, and expects
    // the same sentence.
    const UserError& asUserError = notPreset;
    EXPECT_EQ(std::string(asUserError.what()), notPreset.errorDescription());
}

// The joined text keeps the names as stored; the shown text makes them fit for display. A control
// character becomes U+FFFD. A name with a right-to-left override is wrapped in U+2068 and U+2069,
// so the override cannot reorder the model name after it.
TEST(Device, MakerAndModelAsShownKeepEachNameToItself) {
    const struct {
        std::string maker, model, joined, shown;
    } cases[] = {
        {"Halden", "IO 8", "Halden IO 8", "Halden IO 8"},
        {"", "IO\a8", "IO\a8", "IO\uFFFD8"},
        {"Maker\u202Ex", "", "Maker\u202Ex", "\u2068Maker\u202Ex\u2069"},
        {"Maker\u202Ex", "Model", "Maker\u202Ex Model", "\u2068Maker\u202Ex\u2069 Model"},
    };
    for (const auto& c : cases) {
        Device d;
        d.manufacturerName = c.maker;
        d.modelName = c.model;
        EXPECT_EQ(d.makerAndModel(), c.joined) << c.joined;
        EXPECT_EQ(d.shownMakerAndModel(), c.shown) << c.joined;
    }
}
