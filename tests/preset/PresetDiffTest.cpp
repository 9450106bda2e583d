/*
 * Checks PresetDiff::compare, which pairs the devices of an older and a newer preset and lists
 * their differences as Change rows with a summary of counts. Devices pair by deviceId first and by
 * name otherwise; a device left without a partner gives one Device row, while a paired one can
 * give rows for its rename, subscriptions, labels, settings, interfaces and flows. Tests build
 * presets with small helpers and compare the flattened rows, whose order is part of the result.
 * Settings and flows are compared as the texts shown, so a difference that does not alter the text
 * gives no row.
 */
#include <gtest/gtest.h>

#include "preset/PresetDiff.h"

namespace rigmere {
namespace {

Device device(std::string name, std::string deviceId = {}) {
    Device d;
    d.name = std::move(name);
    d.deviceId = std::move(deviceId);
    return d;
}

// Network 0 is reported as Primary, 1 as Secondary, and 7 as Network 7. The mode dynamic without
// an address reads as DHCP.
IPv4Config iface(int64_t network, std::string mode, std::string address, std::string netmask = {},
                 std::string gateway = {}) {
    return IPv4Config{network, std::move(mode), std::move(address), std::move(netmask), std::move(gateway), {}};
}

Preset preset(std::vector<Device> devices) {
    Preset p;
    p.devices = std::move(devices);
    return p;
}

// Rows as "Category|Kind|Device|Channel|Field|Before|After", the way the
// changes list shows them, so expectations read like the output.
std::vector<std::string> rows(const PresetDiff& diff) {
    std::vector<std::string> out;
    for (const Change& c : diff.changes)
        out.push_back(std::string(rawValue(c.category)) + "|" + std::string(rawValue(c.kind)) + "|" + c.device + "|" +
                      c.channel + "|" + c.field + "|" + c.before + "|" + c.after);
    return out;
}

using Rows = std::vector<std::string>;

TEST(ChangeKinds, RawValuesRoundTripExactlyAndOrderByDeclaration) {
    for (ChangeKind kind : allChangeKinds) EXPECT_EQ(changeKindFromRawValue(rawValue(kind)), kind);
    for (ChangeCategory category : allChangeCategories)
        EXPECT_EQ(changeCategoryFromRawValue(rawValue(category)), category);
    EXPECT_EQ(rawValue(ChangeCategory::txLabel), "Transmit label");
    EXPECT_EQ(rawValue(ChangeCategory::flow), "Transmit flow");
    for (const char* bad : {"added", "Added ", "", "Renamed\n"}) EXPECT_FALSE(changeKindFromRawValue(bad)) << bad;
    for (const char* bad : {"device", "Transmit Label", "Flow"}) EXPECT_FALSE(changeCategoryFromRawValue(bad)) << bad;
    EXPECT_LT(ChangeKind::added, ChangeKind::renamed);
    // The rows of one device follow this category order, with device first and flow last.
    EXPECT_LT(ChangeCategory::device, ChangeCategory::subscription);
    EXPECT_LT(ChangeCategory::network, ChangeCategory::flow);
}

TEST(PresetDiff, APresetComparedWithItselfHasNoChanges) {
    Device a = device("Stage Rack", "0001");
    a.txChannels = {TxChannel(1, "audio", "Kick"), TxChannel(2, "audio", "Snare")};
    a.rxChannels = {RxChannel(1, "audio", "In 1", "FOH", "Mix L")};
    a.interfaces = {iface(0, "static", "10.0.0.5", "255.255.255.0", "10.0.0.1")};
    a.txFlows = {TxFlow(1, "audio", {1, 2}, "4", "7", "2", "239.1.1.1", "5004")};
    a.redundancy = "true";
    Device b = device("FOH", "0002");
    Preset p = preset({a, b});
    PresetDiff diff = PresetDiff::compare(p, p);
    EXPECT_TRUE(diff.changes.empty());
    EXPECT_EQ(diff.summary, DiffSummary{});
    EXPECT_EQ(diff.summary.total(), 0);
}

TEST(PresetDiff, ARenameByDeviceIdIsOneRowAndLaterRowsCarryTheNewName) {
    Device before = device("Amp 1", "cafe");
    before.sampleRate = "48000";
    Device after = device("Amp Left", "cafe");
    after.sampleRate = "96000";
    PresetDiff diff = PresetDiff::compare(preset({before}), preset({after}));
    // The shared id pairs the two despite their names. The rate row is filed under Amp Left, and
    // the rates are shown as 48 kHz and 96 kHz, not as stored.
    EXPECT_EQ(rows(diff), (Rows{"Device|Renamed|Amp Left||Name|Amp 1|Amp Left",
                                "Setting|Changed|Amp Left||Sample rate|48 kHz|96 kHz"}));
    EXPECT_EQ(diff.summary.devicesRenamed, 1);
    EXPECT_EQ(diff.summary.settingsChanged, 1);
    EXPECT_EQ(diff.summary.total(), 2);
}

TEST(PresetDiff, PairingPrefersDeviceIdThenNameAndPairsEachOlderDeviceOnce) {
    // Two older devices share the id: each newer device of that id takes the
    // first of them not yet paired, X takes A and Y takes B. The newer A
    // (empty id) finds the older A already paired by id, so it is added.
    Preset older = preset({device("A", "id1"), device("B", "id1"), device("C")});
    Preset newer = preset({device("X", "id1"), device("Y", "id1"), device("A")});
    PresetDiff diff = PresetDiff::compare(older, newer);
    // An added device fills the after text and a removed one the before text; a device without
    // channels is described as 0 tx / 0 rx. The rows sort by device name: A, C, X, Y.
    EXPECT_EQ(rows(diff), (Rows{
                              "Device|Added|A||Device||0 tx / 0 rx",
                              "Device|Removed|C||Device|0 tx / 0 rx|",
                              "Device|Renamed|X||Name|A|X",
                              "Device|Renamed|Y||Name|B|Y",
                          }));
}

TEST(PresetDiff, AnOlderDeviceIsRemovedUnlessItselfPaired) {
    // Two older devices called Mixer and one newer: the newer pairs with the
    // first, and the second, never paired, is removed with its own text.
    Device first = device("Mixer");
    Device second = device("Mixer");
    // The model name marks the second Mixer, so Desk in the row's text proves which of the two was
    // left over.
    second.modelName = "Desk";
    PresetDiff diff = PresetDiff::compare(preset({first, second}), preset({device("Mixer")}));
    EXPECT_EQ(rows(diff), (Rows{"Device|Removed|Mixer||Device|Desk \u00B7 0 tx / 0 rx|"}));
}

TEST(PresetDiff, DescribesAddedAndRemovedDevices) {
    Device added = device("Stagebox");
    added.manufacturerName = "Acme";
    added.modelName = "SB16";
    added.txChannels = {TxChannel(1), TxChannel(2)};
    added.rxChannels = {RxChannel(1, "audio", "", "FOH", "L"), RxChannel(2)};
    added.interfaces = {iface(1, "", "10.1.0.9"), iface(0, "dynamic", "10.0.0.9")};
    Device removed = device("Old");
    removed.interfaces = {iface(0, "dynamic", "")};
    PresetDiff diff = PresetDiff::compare(preset({removed}), preset({added}));
    // The added box gives a single Device row; its channels and its subscription get no rows of
    // their own. One of its two receive channels has a source, hence 1 subscribed.
    EXPECT_EQ(rows(diff), (Rows{"Device|Removed|Old||Device|0 tx / 0 rx|",
                                "Device|Added|Stagebox||Device||Acme SB16 \u00B7 2 tx / 2 rx \u00B7 1 subscribed \u00B7 10.0.0.9"}));
    EXPECT_EQ(diff.summary.devicesAdded, 1);
    EXPECT_EQ(diff.summary.devicesRemoved, 1);
}

TEST(PresetDiff, ChannelRowsFollowTheirNumbersAndKinds) {
    Device before = device("Desk");
    // Two channels share number 2. The first one, Snare, matches the newer channel 2, and Dup
    // gives no label row, but the channel total still counts it: 3 before, 2 after.
    before.txChannels = {TxChannel(1, "audio", "Kick"), TxChannel(2, "audio", "Snare"), TxChannel(2, "audio", "Dup")};
    before.rxChannels = {RxChannel(1, "audio", "Vox", "Stage", "Out 1"), RxChannel(3, "audio", "Spare")};
    Device after = device("Desk");
    after.txChannels = {TxChannel(2, "audio", "Snare"), TxChannel(3, "audio", "")};
    after.rxChannels = {RxChannel(1, "audio", "Vox"), RxChannel(3, "audio", "Spare", "Stage", "Out 2"),
                        RxChannel(4, "audio", "New")};
    PresetDiff diff = PresetDiff::compare(preset({before}), preset({after}));
    EXPECT_EQ(rows(diff), (Rows{
                              "Subscription|Removed|Desk|Rx 1|Subscription \u00B7 Vox|Out 1@Stage|",
                              "Subscription|Added|Desk|Rx 3|Subscription \u00B7 Spare||Out 2@Stage",
                              "Transmit label|Removed|Desk|Tx 1|Transmit label|Kick|",
                              "Transmit label|Added|Desk|Tx 3|Transmit label||",
                              "Receive name|Added|Desk|Rx 4|Receive name||New",
                              "Setting|Changed|Desk||Receive channels|2|3",
                              "Setting|Changed|Desk||Transmit channels|3|2",
                          }));
    EXPECT_EQ(diff.changes[0].channelId, 1);
    EXPECT_EQ(diff.changes.back().channelId, std::nullopt);
    EXPECT_EQ(diff.summary.subsAdded, 1);
    EXPECT_EQ(diff.summary.subsRemoved, 1);
    // Added and removed labels count here too, and receive names with them: Tx 1, Tx 3 and Rx 4.
    EXPECT_EQ(diff.summary.labelsChanged, 3);
    EXPECT_EQ(diff.summary.settingsChanged, 2);
}

TEST(PresetDiff, SubscriptionFieldNamesTheChannelAndChangedSourcesAreChanged) {
    Device before = device("Desk");
    // Rx 5 loses its name, so its subscription field carries no name suffix: the suffix is taken
    // from the newer channel.
    before.rxChannels = {RxChannel(5, "audio", "Old name", "Stage", "Out 1"), RxChannel(6, "audio", "", "Stage", "A")};
    Device after = device("Desk");
    // Rx 6 keeps its source channel A but loses the device. A half-filled source still counts as a
    // subscription, so the row says changed, with A@ as the new text.
    after.rxChannels = {RxChannel(5, "audio", "", "Stage", "Out 2"), RxChannel(6, "audio", "", "", "A")};
    PresetDiff diff = PresetDiff::compare(preset({before}), preset({after}));
    EXPECT_EQ(rows(diff), (Rows{
                              "Subscription|Changed|Desk|Rx 5|Subscription|Out 1@Stage|Out 2@Stage",
                              "Subscription|Changed|Desk|Rx 6|Subscription|A@Stage|A@",
                              "Receive name|Changed|Desk|Rx 5|Receive name|Old name|",
                          }));
    EXPECT_EQ(diff.summary.subsChanged, 2);
}

TEST(PresetDiff, SettingsCompareTheirShownTextsInCodePointOrder) {
    Device before = device("Amp");
    // Unset and empty read alike, so neither the VLAN, which goes from unset to empty, nor
    // redundancy, which goes the other way, gives a row.
    before.switchVLAN = std::nullopt;
    before.redundancy = "";
    before.clockPullup = "";
    before.unicastLatency = "1000";
    before.encoding = "24";
    // The newer device leaves this at its default, which the row shows as a dash.
    before.rtp.interopMode = "on";
    before.clock.v1UnicastDelayRequests = "false";
    before.clock.v2DSCP = "46";  // not compared
    before.friendlyName = "x";   // not compared
    before.modelVersion = "4.1";
    Device after = device("Amp");
    after.switchVLAN = "";
    after.redundancy = std::nullopt;
    after.unicastLatency = "1000.0";  // still "1 ms"
    after.encoding = "32";
    after.clock.v1UnicastDelayRequests = "true";
    after.clock.v2DSCP = "0";
    after.friendlyName = "y";
    after.modelVersion = "9";
    // The version string wins over modelVersion, so 4.1 is compared with 4.1 and the 9 does not
    // show.
    after.modelVersionString = "4.1";
    PresetDiff diff = PresetDiff::compare(preset({before}), preset({after}));
    EXPECT_EQ(rows(diff), (Rows{
                              "Setting|Changed|Amp||AES67 mode|on|\u2014",
                              "Setting|Changed|Amp||Encoding|PCM 24|PCM 32",
                              "Setting|Changed|Amp||v1 unicast delay requests|No|Yes",
                          }));
}

TEST(PresetDiff, InterfacesCompareByNetworkNumber) {
    Device before = device("Amp");
    before.interfaces = {iface(0, "static", "10.0.0.5", "255.255.255.0", "0.0.0.0"),
                         iface(0, "static", "10.9.9.9"), iface(7, "dynamic", "")};
    Device after = device("Amp");
    after.interfaces = {iface(0, "static", "10.0.0.6", "255.255.255.0"), iface(1, "dynamic", "")};
    PresetDiff diff = PresetDiff::compare(preset({before}), preset({after}));
    // Rows of one device and category sort by field: "Network 7" first.
    EXPECT_EQ(rows(diff), (Rows{
                              "Network|Removed|Amp||Network 7|DHCP|",
                              "Network|Changed|Amp||Primary|10.0.0.5 (static) \u00B7 mask 255.255.255.0|"
                              "10.0.0.6 (static) \u00B7 mask 255.255.255.0",
                              "Network|Added|Amp||Secondary||DHCP",
                          }));
    EXPECT_EQ(diff.summary.networkChanged, 3);
}

TEST(PresetDiff, FlowsCompareOnlyThroughTheirDescription) {
    Device before = device("Desk");
    before.txChannels = {TxChannel(1, "audio", "Kick"), TxChannel(2, "audio", "")};
    // Channel 1 is written by its label Kick, channel 2 has an empty label and becomes #2, and
    // number 9 has no channel and becomes #9.
    before.txFlows = {TxFlow(1, "audio", {1, 2, 9}, "4", "100", "2", "239.1.1.1", "5004"),
                      TxFlow(2, "audio", {1}, "", "1"),
                      TxFlow(3)};  // empty description: counts as missing
    Device after = before;
    after.txFlows = {TxFlow(1, "audio", {1, 2, 9}, "4", "200", "2", "239.1.1.1", "5004"),  // only sessionId
                     TxFlow(2, "audio", {1, 2}, "", "1", "", "239.1.1.2"),
                     TxFlow(4, "audio", {}, "4", "", "2", "239.9.9.9")};
    PresetDiff diff = PresetDiff::compare(preset({before}), preset({after}));
    // Flow 1 differs in the session id, which the description leaves out, and flow 3 vanishes but
    // was empty before; neither gives a row. Flow 4 has no slots, so its text starts with the
    // arrow.
    EXPECT_EQ(rows(diff), (Rows{
                              "Transmit flow|Changed|Desk|Flow 2|Transmit flow|Kick|Kick, #2 \u2192 239.1.1.2",
                              "Transmit flow|Added|Desk|Flow 4|Transmit flow|| \u2192 239.9.9.9 (AES67)",
                          }));

    Device aes = before;
    aes.txFlows = {TxFlow(1, "audio", {1, 2, 9}, "4", "", "2", "239.1.1.1", "5004")};
    PresetDiff added = PresetDiff::compare(preset({device("Desk")}), preset({aes}));
    ASSERT_FALSE(added.changes.empty());
    // The new channels also give label rows, but flows are the last category, so the flow row is
    // at the back.
    EXPECT_EQ(added.changes.back().after, "Kick, #2, #9 \u2192 239.1.1.1:5004 (AES67)");
    EXPECT_EQ(added.summary.flowsChanged, 1);
}

TEST(PresetDiff, RowsGroupByDeviceInNaturalOrderThenCategoryChannelAndField) {
    auto rich = [](std::string name, std::string label, std::string rate) {
        Device d = device(std::move(name));
        d.sampleRate = rate;
        // The channels are listed as 10 then 2, so the expected order can only come from sorting
        // by number.
        d.txChannels = {TxChannel(10, "audio", label), TxChannel(2, "audio", label)};
        d.rxChannels = {RxChannel(1, "audio", label, "Src", label)};
        // The rate text doubles as the address, so that changing it also gives a Network row.
        d.interfaces = {iface(0, "", rate)};
        // The flow's own data stays the same; its row appears because the description names
        // channel 2 by its label, which goes from a to b.
        d.txFlows = {TxFlow(1, "audio", {2})};
        return d;
    };
    Preset older = preset({rich("Stage 10", "a", "48000"), rich("stage 2", "a", "48000"), rich("Stage 1", "a", "48000")});
    Preset newer = preset({rich("Stage 10", "b", "96000"), rich("stage 2", "b", "96000"), rich("Stage 1", "b", "96000")});
    PresetDiff diff = PresetDiff::compare(older, newer);
    std::vector<std::string> order;
    for (const Change& c : diff.changes) order.push_back(c.device + "/" + std::string(rawValue(c.category)) + "/" + c.channel);
    Rows perDevice = {"Subscription/Rx 1", "Transmit label/Tx 2", "Transmit label/Tx 10", "Receive name/Rx 1",
                      "Setting/", "Network/", "Transmit flow/Flow 1"};
    Rows expected;
    // Device names sort without regard to case and with digits read as numbers: 1, 2, 10.
    for (const char* name : {"Stage 1", "stage 2", "Stage 10"})
        for (const auto& row : perDevice) expected.push_back(std::string(name) + "/" + row);
    EXPECT_EQ(order, expected);
}

TEST(PresetDiff, NamesThatCompareTheSameKeepTheirCreationOrder) {
    // "amp" gains a flow (its row is created first); "Amp" was renamed (a
    // device row, created second). The names differ but compare the same,
    // so the category is not consulted and creation order stands.
    Device newerAmp = device("amp");
    newerAmp.txFlows = {TxFlow(1, "audio", {}, "", "", "", "239.1.1.1")};
    PresetDiff diff = PresetDiff::compare(preset({device("amp"), device("Amp0", "X")}),
                                          preset({newerAmp, device("Amp", "X")}));
    EXPECT_EQ(rows(diff), (Rows{"Transmit flow|Added|amp|Flow 1|Transmit flow|| \u2192 239.1.1.1",
                                "Device|Renamed|Amp||Name|Amp0|Amp"}));
}

TEST(PresetDiff, ChangesHashAndCompareOverAllFields) {
    Change a{0, ChangeCategory::setting, ChangeKind::changed, "Amp", std::nullopt, "", "Model", "A", "B"};
    Change b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<Change>{}(a), std::hash<Change>{}(b));
    // Channel 0 must differ from no channel at all, in equality and in the hash.
    b.channelId = 0;
    EXPECT_NE(a, b);
    EXPECT_NE(std::hash<Change>{}(a), std::hash<Change>{}(b));
}

}  // namespace
}  // namespace rigmere

namespace rigmere {
namespace {

// The lists keep the files' bytes; a page shows each name of a row through
// the label step on its own, so a name's override cannot turn the "@", the
// " · " or the other name beside it.
TEST(PresetDiff, RowsAlsoCarryTheirTextsAsShownEachNameOnItsOwn) {
    // The name holds a control character and a right-to-left override. As shown, the first becomes
    // U+FFFD, while the override stays and is enclosed by the isolate marks U+2068 and U+2069,
    // which stop its effect at the end of the name.
    const std::string evil = "Out\a-\u202Egfc";
    const std::string shownEvil = "\u2068Out\uFFFD-\u202Egfc\u2069";
    Device older = device("Amp", "0001");
    older.rxChannels = {RxChannel(1, "audio", "In\u202E1", "FOH\u202Ex", evil)};
    Device newer = older;
    newer.rxChannels = {RxChannel(1, "audio", "In\u202E1", "FOH", "Out 2")};
    Device added = device("New\u202Ebox", "0002");
    added.manufacturerName = "Maker\u202Em";
    added.modelName = "Model";
    const PresetDiff diff = PresetDiff::compare(preset({older}), preset({newer, added}));
    ASSERT_EQ(diff.changes.size(), 2u);
    const Change& sub = diff.changes[0];
    EXPECT_EQ(sub.before, evil + "@FOH\u202Ex");
    // Each name is enclosed apart, and the @ stands between the two pairs of marks. Plain names
    // such as Out 2 and FOH get no marks.
    EXPECT_EQ(sub.shownBefore, shownEvil + "@\u2068FOH\u202Ex\u2069");
    EXPECT_EQ(sub.shownAfter, "Out 2@FOH");
    EXPECT_EQ(sub.field, "Subscription \u00B7 In\u202E1");
    EXPECT_EQ(sub.shownField, "Subscription \u00B7 \u2068In\u202E1\u2069");
    const Change& device = diff.changes[1];
    EXPECT_EQ(device.after, "Maker\u202Em Model \u00B7 0 tx / 0 rx");
    // The maker needs the marks and the model does not, so they are shown as separate names
    // although the plain text joins them with a space.
    EXPECT_EQ(device.shownAfter, "\u2068Maker\u202Em\u2069 Model \u00B7 0 tx / 0 rx");
}

}  // namespace
}  // namespace rigmere
