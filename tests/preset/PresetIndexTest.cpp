/*
 * Builds small presets in code, wraps each in a PresetIndex and checks what the index derives from
 * it. A subscription's status comes first: the transmitter is looked up, then its channel label,
 * and only then does the live status count. Problem lists, feed counts and sources in use follow
 * from that status. The helpers below keep each preset down to the few fields a test is about.
 */
#include <gtest/gtest.h>

#include "SmallRig.h"
#include "preset/PresetIndex.h"

using namespace rigmere;
using rigmere::fixtures::smallRig;

namespace {

// Copies the names in list order, so one comparison checks both which devices are present and how
// they are sorted.
std::vector<std::string> names(const RefList<Device>& devices) {
    std::vector<std::string> out;
    for (const Device& d : devices) out.push_back(d.name);
    return out;
}

// Channel ids count up from 1 in label order, and an empty label still uses one: {"Kick", ""}
// gives channel 1 "Kick" and an unlabelled channel 2.
Device transmitter(std::string name, std::vector<std::string> labels) {
    Device d{.name = std::move(name)};
    int64_t id = 1;
    for (auto& label : labels) d.txChannels.emplace_back(id++, "audio", std::move(label));
    return d;
}

// Takes finished channels because the tests choose the id, source and live status of each one
// themselves.
Device receiver(std::string name, std::vector<RxChannel> channels) {
    Device d{.name = std::move(name)};
    d.rxChannels = std::move(channels);
    return d;
}

// Keeps the devices in the given order, which stands for file order; the duplicate-name test
// depends on it.
Preset presetOf(std::vector<Device> devices) {
    Preset p;
    p.devices = std::move(devices);
    return p;
}

}  // namespace

// A number with no status behind it, such as 4 or -1, gives an empty result instead of an invalid
// enum value. The statuses also have an order, starting with ok ahead of the problems compared
// here.
TEST(SubscriptionStatus, RawValuesOrderAndLabels) {
    EXPECT_EQ(subscriptionStatusFromRawValue(2), SubscriptionStatus::deviceMissing);
    EXPECT_FALSE(subscriptionStatusFromRawValue(4));
    EXPECT_FALSE(subscriptionStatusFromRawValue(-1));
    EXPECT_LT(SubscriptionStatus::ok, SubscriptionStatus::channelMissing);
    EXPECT_LT(SubscriptionStatus::deviceMissing, SubscriptionStatus::notConnected);
    EXPECT_EQ(label(SubscriptionStatus::ok), "");
    EXPECT_FALSE(isProblem(SubscriptionStatus::ok));
    EXPECT_TRUE(isProblem(SubscriptionStatus::notConnected));
}

// The receiver has no name at first, so its text falls back to the channel number, "7@Amp". Once
// rxName is set, the name takes the number's place.
TEST(Subscription, DerivedTexts) {
    Subscription s{"Amp", 7, "", "Stage", "Out 1", SubscriptionStatus::deviceMissing, ""};
    // The literal is split because a hex escape takes in every hex digit that follows: "\x1F7"
    // would be read as one oversized character.
    EXPECT_EQ(s.id(), "Amp\x1F" "7");
    EXPECT_EQ(s.receiverText(), "7@Amp");
    EXPECT_EQ(s.sourceText(), "Out 1@Stage");
    EXPECT_EQ(s.statusLabel(), "Transmitter absent when saved");
    // Any live status text means the network was observed, so the label speaks of the capture
    // instead of the save. The status itself stays deviceMissing.
    s.liveStatus = "NONE";
    EXPECT_EQ(s.statusLabel(), "Transmitter absent at capture");
    s.rxName = "Fill";
    EXPECT_EQ(s.receiverText(), "Fill@Amp");
}

// With nothing to index, lookups by name still answer: an unknown device gives a null pointer and
// an unknown source an empty feed list.
TEST(PresetIndex, EmptyPresetGivesEmptyIndex) {
    PresetIndex index{Preset{}};
    EXPECT_TRUE(index.devices().empty());
    EXPECT_TRUE(index.subscriptions().empty());
    EXPECT_TRUE(index.feedsByTx().empty());
    EXPECT_TRUE(index.problems().empty());
    EXPECT_EQ(index.stats(), PresetStats{});
    EXPECT_FALSE(index.network());
    EXPECT_EQ(index.device("x"), nullptr);
    EXPECT_TRUE(index.feeds("x", "y").empty());
    const Device stranger{.name = "x"};  // no device of the index
    // Lookups by device accept one the index does not hold and answer with zero counts, an empty
    // list or a null pointer.
    EXPECT_EQ(index.stats(stranger), DeviceStats{});
    EXPECT_TRUE(index.subscriptions(stranger).empty());
    EXPECT_EQ(index.subscription(stranger, 1), nullptr);
}

TEST(PresetIndex, SmallRigStatusesFeedsAndCounts) {
    PresetIndex index{smallRig()};
    // Sorting ignores case and compares digit runs as numbers. Plain byte order would put "Stage
    // 10" ahead of "stage 2", both for the capital S and for the digit 1.
    EXPECT_EQ(names(index.devices()), (std::vector<std::string>{"B\u00FChne Monitor", "FOH-Console", "stage 2", "Stage 10"}));

    // Device order, then channel order; the unsubscribed "Spare" makes none.
    std::vector<std::pair<std::string, SubscriptionStatus>> statuses;
    for (const Subscription& s : index.subscriptions()) statuses.emplace_back(s.id(), s.status);
    using S = SubscriptionStatus;
    EXPECT_EQ(statuses, (std::vector<std::pair<std::string, S>>{
                            {"B\u00FChne Monitor\x1F" "1", S::ok},
                            {"B\u00FChne Monitor\x1F" "2", S::deviceMissing},  // only a channel named
                            {"FOH-Console\x1F" "1", S::ok},
                            {"FOH-Console\x1F" "2", S::channelMissing},  // "vox 1": labels match exactly
                            {"FOH-Console\x1F" "4", S::deviceMissing},
                            {"stage 2\x1F" "1", S::ok},
                            {"stage 2\x1F" "2", S::ok},
                            {"stage 2\x1F" "3", S::ok},
                            {"Stage 10\x1F" "1", S::ok},
                        }));
    // Two missing devices and one missing channel in the list above make three.
    EXPECT_EQ(index.problems().size(), 3u);

    const auto& vox = index.feeds("Stage 10", "Vox 1");
    ASSERT_EQ(vox.size(), 3u);
    EXPECT_EQ(vox[0].rxDevice, "B\u00FChne Monitor");
    EXPECT_EQ(vox[2].rxDevice, "stage 2");
    // Feeds are keyed by the label a subscription asks for, so lower-case "vox 1" has an entry of
    // its own although no channel carries that label.
    EXPECT_EQ(index.feedsByTx().count(PresetIndex::key("Stage 10", "vox 1")), 1u);
    EXPECT_EQ(index.subscriptions(*index.device("FOH-Console")).size(), 3u);
    EXPECT_EQ(index.subscription(*index.device("FOH-Console"), 4)->txDevice, "Playback-PC");
    EXPECT_EQ(index.subscription(*index.device("FOH-Console"), 3), nullptr);  // exists, not subscribed

    // Receivers can share a channel, so feedsOut may exceed txChannelsInUse. The 5 feeds here and
    // the 1 from FOH-Console are the six ok subscriptions; the other three of the nine are
    // problems.
    EXPECT_EQ(index.stats(*index.device("Stage 10")), (DeviceStats{.subscriptionsIn = 1, .feedsOut = 5, .txChannelsInUse = 3, .problems = 0}));
    EXPECT_EQ(index.stats(*index.device("FOH-Console")), (DeviceStats{.subscriptionsIn = 3, .feedsOut = 1, .txChannelsInUse = 1, .problems = 2}));
    EXPECT_EQ(index.stats(*index.device("B\u00FChne Monitor")), (DeviceStats{.subscriptionsIn = 2, .problems = 1}));

    const PresetStats& st = index.stats();
    EXPECT_EQ(st.devices, 4);
    EXPECT_EQ(st.txChannels, 7);
    EXPECT_EQ(st.rxChannels, 10);
    EXPECT_EQ(st.subscriptions, 9);
    EXPECT_EQ(st.problems, 3);
    // Three channels in use on Stage 10 plus one on FOH-Console.
    EXPECT_EQ(st.sourcesInUse, 4);
    EXPECT_EQ(st.sampleRates, (std::vector<std::pair<std::string, int64_t>>{{"48000", 3}, {"96000", 1}}));
    // Equal counts in code-point order, the empty text included.
    EXPECT_EQ(st.latencies, (std::vector<std::pair<std::string, int64_t>>{{"", 1}, {"1000", 1}, {"2000", 1}, {"250", 1}}));
    EXPECT_EQ(st.preferredLeaders, (std::vector<std::string>{"FOH-Console", "stage 2"}));
    // The empty name comes from the subscription that names a channel but no device.
    EXPECT_EQ(st.missingDevices, (std::vector<std::string>{"", "Playback-PC"}));
    EXPECT_EQ(st.multicastFlows, 2);
}

TEST(PresetIndex, LiveStatusDecidesWhetherAResolvedSubscriptionWorks) {
    struct Case {
        std::string liveStatus;
        SubscriptionStatus expected;
    };
    // An empty live status means nothing was observed, so a resolved subscription counts as ok.
    // Otherwise the text must be exactly "DYNAMIC" or "STATIC"; lower-case "dynamic" already
    // fails.
    const Case cases[] = {
        {"", SubscriptionStatus::ok},
        {"DYNAMIC", SubscriptionStatus::ok},
        {"STATIC", SubscriptionStatus::ok},
        {"NONE", SubscriptionStatus::notConnected},
        {"dynamic", SubscriptionStatus::notConnected},
        {"LINKING", SubscriptionStatus::notConnected},
    };
    for (const Case& c : cases) {
        // Device and label both resolve in each case, so the live status is the only thing that
        // can change the result.
        PresetIndex index{presetOf({transmitter("Tx", {"Out"}), receiver("Rx", {RxChannel(1, "audio", "In", "Tx", "Out", c.liveStatus)})})};
        ASSERT_EQ(index.subscriptions().size(), 1u);
        EXPECT_EQ(index.subscriptions()[0].status, c.expected) << c.liveStatus;
        EXPECT_EQ(index.subscriptions()[0].liveStatus, c.liveStatus);
    }
    // A missing transmitter stays missing whatever the network said.
    PresetIndex missing{presetOf({receiver("Rx", {RxChannel(1, "audio", "In", "Gone", "Out", "DYNAMIC")})})};
    EXPECT_EQ(missing.subscriptions()[0].status, SubscriptionStatus::deviceMissing);
    // The wording depends on a live status being present, not on its value: even "DYNAMIC" gives
    // the capture text.
    EXPECT_EQ(missing.subscriptions()[0].statusLabel(), "Transmitter absent at capture");
}

// Both subscriptions resolve but are not connected. The counts leave them out, while feeds() still
// lists them, so its size must not be used as the number of working feeds.
TEST(PresetIndex, OnlyWorkingSubscriptionsCountAsFeeds) {
    PresetIndex index{presetOf({transmitter("Tx", {"Out"}),
                                receiver("Rx", {RxChannel(1, "audio", "A", "Tx", "Out", "NONE"), RxChannel(2, "audio", "B", "Tx", "Out", "NONE")})})};
    EXPECT_EQ(index.stats(*index.device("Tx")).feedsOut, 0);
    EXPECT_EQ(index.stats(*index.device("Tx")).txChannelsInUse, 0);
    EXPECT_EQ(index.stats(*index.device("Rx")).problems, 2);
    EXPECT_EQ(index.feeds("Tx", "Out").size(), 2u);
    EXPECT_EQ(index.problems().size(), 2u);
    EXPECT_EQ(index.stats().sourcesInUse, 0);
}

TEST(PresetIndex, NaturalDeviceOrderAndDuplicateNames) {
    PresetIndex sorted{presetOf({Device{.name = "Stage 10"}, Device{.name = "stage 2"}, Device{.name = "Stage 1"}})};
    EXPECT_EQ(names(sorted.devices()), (std::vector<std::string>{"Stage 1", "stage 2", "Stage 10"}));

    Device first = receiver("Amp", {RxChannel(1, "audio", "L", "Tx", "Out")});
    first.modelName = "first";
    Device second = receiver("Amp", {RxChannel(1, "audio", "R", "Tx", "Out")});
    second.modelName = "second";
    // File order is Amp, Tx, Amp, so the second Amp is devices[2] of the preset, whatever its
    // place in the sorted list.
    PresetIndex dup{presetOf({first, transmitter("Tx", {"Out"}), second})};
    EXPECT_EQ(dup.device("Amp")->modelName, "first");  // a name resolves to the first of it in the file
    ASSERT_EQ(dup.subscriptions().size(), 2u);
    EXPECT_EQ(dup.subscriptions()[0].rxName, "L");
    EXPECT_EQ(dup.subscriptions()[1].rxName, "R");
    // Passing the device itself keeps two of the same name apart: each Amp gets its own single
    // channel, where a lookup by name would reach only the first.
    EXPECT_EQ(dup.subscriptions(dup.preset().devices[0]).size(), 1u);
    EXPECT_EQ(dup.subscriptions(dup.preset().devices[2])[0].rxName, "R");
    // Both Amps take the same channel, and each one counts as a feed.
    EXPECT_EQ(dup.stats(*dup.device("Tx")).feedsOut, 2);
}

// Five subscriptions name three missing devices, since "Rack 10" and the empty name each occur
// twice. The empty name sorts first, and 9 comes before 10 by value.
TEST(PresetIndex, MissingDevicesAreDistinctAndNaturallySorted) {
    PresetIndex index{presetOf({receiver("Rx", {RxChannel(1, "audio", "", "Rack 10", "a"), RxChannel(2, "audio", "", "Rack 9", "a"),
                                                RxChannel(3, "audio", "", "Rack 10", "b"), RxChannel(4, "audio", "", "", "c"),
                                                RxChannel(5, "audio", "", "", "d")})})};
    EXPECT_EQ(index.stats().missingDevices, (std::vector<std::string>{"", "Rack 9", "Rack 10"}));
}

// The larger count leads, so "48000" with 2 comes first. The two rates with 1 are tied and go by
// text, which puts the empty rate ahead of "96000".
TEST(PresetIndex, TallyCountsThenOrdersByText) {
    PresetIndex index{presetOf({Device{.name = "a", .sampleRate = "48000"}, Device{.name = "b", .sampleRate = "96000"},
                                Device{.name = "c", .sampleRate = ""}, Device{.name = "d", .sampleRate = "48000"}})};
    EXPECT_EQ(index.stats().sampleRates, (std::vector<std::pair<std::string, int64_t>>{{"48000", 2}, {"", 1}, {"96000", 1}}));
}

// A slot shows its channel's label, or "#" and the id when there is none to show. Channel 2 exists
// with an empty label and channel 9 does not exist, yet both fall back the same way.
TEST(PresetIndex, FlowChannelsNamesEachSlot) {
    Device d = transmitter("Tx", {"Kick", ""});
    EXPECT_EQ(PresetIndex::flowChannels(d, TxFlow(1, "audio", {1, 2, 9})), "Kick, #2, #9");
    EXPECT_EQ(PresetIndex::flowChannels(d, TxFlow(2)), "");
}

// A second setNetwork does not merge: "x" is gone afterwards. An attached but empty match still
// differs from having none, which network() reports as empty.
TEST(PresetIndex, NetworkIsAttachedAfterwardsAndReplacedWhole) {
    PresetIndex index{smallRig()};
    NetworkMatch match;
    match.unmatched = {"x"};
    index.setNetwork(match);
    ASSERT_TRUE(index.network());
    EXPECT_EQ(index.network()->unmatched.size(), 1u);
    index.setNetwork(NetworkMatch{});
    EXPECT_TRUE(index.network()->unmatched.empty());
}

TEST(PresetIndex, LiveMembersReadThePresetsSnapshot) {
    PresetIndex saved{smallRig()};
    EXPECT_FALSE(saved.isSnapshot());
    EXPECT_EQ(saved.liveDevice(*saved.device("Stage 10")), nullptr);

    Preset p = smallRig();
    p.live = LiveSnapshot{};
    p.live->devices.push_back(LiveDevice{.name = "Stage 10", .mac = "00:1D:C1:0B:00:10"});
    // The snapshot is put into the preset before the index is built from it.
    PresetIndex live{p};
    EXPECT_TRUE(live.isSnapshot());
    ASSERT_NE(live.liveDevice(*live.device("Stage 10")), nullptr);
    EXPECT_EQ(live.liveDevice(*live.device("Stage 10"))->mac, "00:1D:C1:0B:00:10");
    // Unlike the sort order, this lookup is case-sensitive, so "stage 10" does not find "Stage
    // 10".
    EXPECT_EQ(live.liveDevice(Device{.name = "stage 10"}), nullptr);
}

TEST(PresetIndex, AnEmptyLabelFeedsNobody) {
    // Tx has two unlabelled channels; a subscription naming Tx but no
    // channel resolves to neither of them.
    PresetIndex index{presetOf({transmitter("Tx", {"", "Out", ""}),
                                receiver("Rx", {RxChannel(1, "audio", "A", "Tx", ""), RxChannel(2, "audio", "B", "Tx", "Out"),
                                                RxChannel(3, "audio", "C", "Gone", "")})})};
    ASSERT_EQ(index.subscriptions().size(), 3u);
    // The device is found but the blank label is not matched with its blank channels, so the
    // channel is what counts as missing.
    EXPECT_EQ(index.subscriptions()[0].status, SubscriptionStatus::channelMissing);
    EXPECT_EQ(index.subscriptions()[1].status, SubscriptionStatus::ok);
    EXPECT_EQ(index.subscriptions()[2].status, SubscriptionStatus::deviceMissing);
    EXPECT_TRUE(index.feeds("Tx", "").empty());
    EXPECT_EQ(index.feeds("Tx", "Out").size(), 1u);
    // Only "Out" is in use; the two unlabelled channels add nothing to either count.
    EXPECT_EQ(index.stats(*index.device("Tx")), (DeviceStats{.subscriptionsIn = 0, .feedsOut = 1, .txChannelsInUse = 1, .problems = 0}));
    EXPECT_EQ(index.stats(*index.device("Rx")).problems, 2);
    EXPECT_EQ(index.stats().sourcesInUse, 1);
}
