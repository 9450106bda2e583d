/*
 * Builds small presets in memory, wraps them in a PresetIndex and checks what DevicePageModel
 * tells about one device: its facts, problems, receive, transmit and flow rows, and the mode it
 * opens in. A preset is edited first and then moved into the index, so device and live data must
 * be complete by then; network records come later, through setNetwork. The page is made from the
 * index and a device looked up in that same index. Mode, query, patchedOnly and sort order stay on
 * the page between checks, so the order of steps inside a test matters.
 */
#include "../../../fixtures/network/HandMatch.h"
#include "windows/dante/model/DevicePageModel.h"

#include <gtest/gtest.h>

#include "../PatchRig.h"

namespace rigmere {
namespace {

// Keeps order and duplicates, so comparing the result with a list checks the order of the facts as
// well as their presence.
std::vector<std::string> labels(const std::vector<Fact>& facts) {
    std::vector<std::string> out;
    for (const Fact& f : facts) out.push_back(f.label.text());
    return out;
}

std::string valueOf(const std::vector<Fact>& facts, const std::string& label) {
    for (const Fact& f : facts)
        if (f.label.text() == label) return f.value.text();
    return "<none>";
}

// Ids come out in row order, so one comparison covers both the filter and the sort.
std::vector<int64_t> rxIds(const std::vector<RxRow>& rows) {
    std::vector<int64_t> out;
    for (const RxRow& r : rows) out.push_back(r.id);
    return out;
}

// The facts shown for a device with neither a live record nor a network record, in page order. The
// counts further down build on these 8: live data adds 4 for 12, a network record 5 more for 17.
const std::vector<std::string> settingLabels = {"Type",   "Sample rate", "Encoding", "Latency",
                                                "Redundancy", "Switch VLAN", "Primary", "Secondary"};

TEST(DevicePage, SettingsFactsAndHeaderLabels) {
    // B subscribes to A and to Ghost. Ghost is not in the device list, which makes that
    // subscription the one problem counted below.
    Preset preset = patchrig::preset({"A", "B"}, {{"A", "B", 1}, {"Ghost", "B", 1}});
    // This refers into preset.devices, so every edit through it has to come before the preset is
    // moved into the index.
    Device& b = preset.devices[1];
    b.sampleRate = "48000";
    b.encoding = "24";
    b.unicastLatency = "1000";
    b.redundancy = "true";
    b.preferredMaster = "true";
    // Interface index 1 is the secondary. With no entry for index 0, Primary shows a dash.
    b.interfaces.push_back({1, "static", "10.0.1.5"});
    PresetIndex index(std::move(preset));

    // The query must not be empty here, or the isEmpty check on the facts would pass without
    // proving anything.
    DevicePageModel page(index, *index.device("B"), Query("Halden"));
    const auto facts = page.facts();
    EXPECT_EQ(labels(facts), settingLabels);
    // Empty values differ by fact: Type gives an empty string, while Switch VLAN and Primary give
    // a dash.
    EXPECT_EQ(valueOf(facts, "Type"), "");
    EXPECT_EQ(valueOf(facts, "Sample rate"), "48 kHz");
    EXPECT_EQ(valueOf(facts, "Encoding"), "PCM 24");
    // The stored latency is in microseconds: 1000 reads as 1 ms.
    EXPECT_EQ(valueOf(facts, "Latency"), "1 ms");
    EXPECT_EQ(valueOf(facts, "Redundancy"), "Yes");
    EXPECT_EQ(valueOf(facts, "Switch VLAN"), "—");
    EXPECT_EQ(valueOf(facts, "Primary"), "—");
    EXPECT_EQ(valueOf(facts, "Secondary"), "10.0.1.5 (static)");
    for (const Fact& f : facts) EXPECT_TRUE(f.query.isEmpty());  // the page query never marks a fact

    EXPECT_EQ(page.problemCount(), 1);
    EXPECT_EQ(page.problemsText(), "1 need attention");
    // ASSERT rather than EXPECT, because the next check reads element 0 and must not run on an
    // empty list.
    ASSERT_EQ(page.problems().size(), 1u);
    EXPECT_EQ(page.problems()[0].txDevice, "Ghost");
    EXPECT_TRUE(page.showsPreferredLeader());
    EXPECT_FALSE(page.clockWarning());  // no capture
    // A problem belongs to the receiving device. A has no subscriptions of its own, so its count
    // is 0 in the same preset.
    EXPECT_EQ(DevicePageModel(index, *index.device("A"), Query()).problemCount(), 0);
}

TEST(DevicePage, LiveAndNetworkFacts) {
    Preset preset = patchrig::preset({"A", "B"}, {{"A", "B", 1}});
    // The optional must hold a snapshot before devices are added through the arrow below.
    preset.live = LiveSnapshot{};
    LiveDevice live;
    live.name = "A";
    live.clock.state = "UNLOCKED";
    live.clock.servo = "NONE";
    live.clock.source = "INTERNAL";
    live.danteVersion = "4.2.1";
    LiveInterface primary;
    primary.index = 0;
    primary.mac = "00:1d:c1:aa:bb:cc";
    primary.up = true;
    primary.linkSpeed = 1000;
    LiveInterface secondary;
    // Nothing sets the link state of this interface, and its default reads as "Sec down".
    secondary.index = 1;
    live.interfaces = {primary, secondary};
    preset.live->devices.push_back(live);
    PresetIndex index(std::move(preset));

    DevicePageModel a(index, *index.device("A"), Query());
    auto facts = a.facts();
    // The 8 settings plus clock, links, firmware and MAC.
    EXPECT_EQ(facts.size(), 12u);
    // An INTERNAL source adds nothing to the label; compare "Unlocked · WORDCLOCK" further down.
    EXPECT_EQ(valueOf(facts, "Clock at capture"), "Unlocked");
    EXPECT_EQ(valueOf(facts, "Links"), "Pri 1G · Sec down");
    EXPECT_EQ(valueOf(facts, "Dante firmware"), "4.2.1");
    EXPECT_EQ(valueOf(facts, "MAC"), "00:1d:c1:aa:bb:cc");
    EXPECT_EQ(a.clockWarning(), "Unlocked at capture");
    // A snapshot without the device: the eight settings alone.
    EXPECT_EQ(labels(DevicePageModel(index, *index.device("B"), Query()).facts()), settingLabels);

    // Any source but INTERNAL follows the clock label.
    Preset other = patchrig::preset({"A"}, {});
    other.live = LiveSnapshot{};
    live.clock.source = "WORDCLOCK";
    live.interfaces.clear();
    // push_back copies, so the same LiveDevice can be changed and used again without touching the
    // first preset.
    other.live->devices.push_back(live);
    PresetIndex withSource(std::move(other));
    facts = DevicePageModel(withSource, *withSource.device("A"), Query()).facts();
    EXPECT_EQ(valueOf(facts, "Clock at capture"), "Unlocked · WORDCLOCK");
    // With no interfaces the links text is empty, but the MAC is a dash.
    EXPECT_EQ(valueOf(facts, "Links"), "");
    EXPECT_EQ(valueOf(facts, "MAC"), "—");

    // Network: a record placed beyond an uplink without ports, one with ports, one device unplaced.
    NetworkMatch match;
    NetworkInfo beyond;
    beyond.locatedNote = "seen past SW-2's uplink";
    // Goes through index.preset() because the local preset was moved from above.
    handmatch::put(match, index.preset(), "A", beyond);
    index.setNetwork(match);
    facts = DevicePageModel(index, *index.device("A"), Query()).facts();
    // 12 facts with live data, plus Switch, Port, VLAN, Live IP and Last seen.
    ASSERT_EQ(facts.size(), 17u);
    EXPECT_EQ(valueOf(facts, "Switch"), "beyond an uplink");
    EXPECT_EQ(valueOf(facts, "Port"), "—");
    EXPECT_EQ(valueOf(facts, "VLAN"), "—");
    EXPECT_EQ(valueOf(facts, "Live IP"), "—");
    EXPECT_EQ(valueOf(facts, "Last seen"), "—");
    // B has neither a live record nor a network record, so it keeps the 8 settings although the
    // index now holds a network.
    EXPECT_EQ(DevicePageModel(index, *index.device("B"), Query()).facts().size(), 8u);

    NetworkInfo placed;
    placed.ip = "10.0.0.9";
    // Designated initialisers must follow the declaration order of PortInfo; fields left out keep
    // their defaults.
    placed.ports = {PortInfo{.switchName = "SW-1", .port = 12, .speedMb = 1000},
                    PortInfo{.switchName = "SW-2", .port = 3, .vlan = "Dante", .beyond = true}};
    // A second put for the same device replaces what the page shows for it, as the values below
    // come from this record.
    handmatch::put(match, index.preset(), "A", placed);
    index.setNetwork(match);
    facts = DevicePageModel(index, *index.device("A"), Query()).facts();
    // Switch names just the port that is not beyond an uplink, while Port joins both with a slash.
    // The VLAN is found even though only the second port carries one.
    EXPECT_EQ(valueOf(facts, "Switch"), "SW-1");
    EXPECT_EQ(valueOf(facts, "Port"), "12 · 1G / beyond 3");
    EXPECT_EQ(valueOf(facts, "VLAN"), "Dante");
    EXPECT_EQ(valueOf(facts, "Live IP"), "10.0.0.9");
}

TEST(DevicePage, ReceiveRowsFilterSortAndOpen) {
    Preset preset = patchrig::preset({"A", "B"}, {{"A", "B", 2}, {"Ghost", "B", 1}});
    auto& rx = preset.devices[1].rxChannels;
    // Channel 4 has no subscription, so it is the row that patchedOnly hides.
    rx.emplace_back(4, "audio", "Spare");
    rx.emplace_back(12, "audio", "Talk", "", "Out 5");  // names a channel, no device
    PresetIndex index(std::move(preset));
    DevicePageModel page(index, *index.device("B"), Query());

    auto rows = page.rxRows();
    // patchedOnly starts out true. Channel 12 stays in because a channel name alone counts as
    // subscribed.
    EXPECT_EQ(rxIds(rows), (std::vector<int64_t>{1, 2, 3, 12}));
    EXPECT_EQ(rows[0].note, "");
    EXPECT_EQ(rows[2].note, "Transmitter absent when saved");
    EXPECT_EQ(rows[3].fromDevice, "");
    page.mode = DeviceMode::receive;
    // Channels 1, 2, 3 and 12 of the five.
    EXPECT_EQ(page.countText(), "4 of 5 subscribed");
    page.patchedOnly = false;
    EXPECT_EQ(rxIds(page.rxRows()), (std::vector<int64_t>{1, 2, 3, 4, 12}));

    page.setQuery(Query("12"));
    EXPECT_EQ(rxIds(page.rxRows()), (std::vector<int64_t>{12}));
    // Matching ignores case and covers the transmitter's name: "ghost" finds the row fed by
    // "Ghost".
    page.setQuery(Query("ghost"));
    EXPECT_EQ(rxIds(page.rxRows()), (std::vector<int64_t>{3}));
    page.setQuery(Query("nothing at all"));
    EXPECT_TRUE(page.rxRows().empty());
    // The query has to be cleared before sorting is checked, since the last one left no rows.
    page.setQuery(Query());

    page.sortReceiveBy(DevicePageModel::fromDevice);
    EXPECT_EQ(rxIds(page.rxRows()), (std::vector<int64_t>{4, 12, 1, 2, 3}));  // "" < "A" < "Ghost", plain order
    // Sorting by the same column again turns the direction round. Channel 3 is the only row from
    // Ghost, so it must now lead.
    page.sortReceiveBy(DevicePageModel::fromDevice);
    EXPECT_EQ(rxIds(page.rxRows()).front(), 3);

    EXPECT_EQ(page.rxToOpen(1), "A");
    // Takes a channel id, not a row position, and returns the transmitter's name even when that
    // device is not in the preset. A channel without a device and an unknown id both give no
    // value.
    EXPECT_EQ(page.rxToOpen(3), "Ghost");
    EXPECT_FALSE(page.rxToOpen(12));
    EXPECT_FALSE(page.rxToOpen(99));
}

TEST(DevicePage, TransmitAndFlowRows) {
    Preset preset = patchrig::preset({"A", "B", "C"}, {{"A", "B", 2}, {"A", "C", 1}});
    Device& a = preset.devices[0];
    a.txFlows.emplace_back(1, "audio", std::vector<int64_t>{1, 2}, "", "", "", "239.69.0.1", "5004");
    // Flow 2 carries channel 9, which A does not have, and no address; both gaps show in the flow
    // rows below.
    a.txFlows.emplace_back(2, "audio", std::vector<int64_t>{9});
    PresetIndex index(std::move(preset));
    DevicePageModel page(index, *index.device("A"), Query());

    auto tx = page.txRows();
    ASSERT_EQ(tx.size(), 2u);
    EXPECT_EQ(tx[0].to, "In 1@B, In 1@C");
    EXPECT_EQ(tx[1].feeds, 1);
    page.mode = DeviceMode::transmit;
    // 2 of the 8 channels feed something, with 3 subscriptions between them: Out 1 feeds B and C,
    // Out 2 feeds B. The same total gives "3 out" for the flow mode.
    EXPECT_EQ(page.countText(), "2 of 8 feeding 3");
    page.mode = DeviceMode::flow;
    EXPECT_EQ(page.countText(), "0 in · 3 out");
    page.mode = DeviceMode::details;
    EXPECT_EQ(page.countText(), "");

    page.patchedOnly = false;
    tx = page.txRows();
    ASSERT_EQ(tx.size(), 8u);
    EXPECT_EQ(tx[7].to, "");
    EXPECT_EQ(tx[7].feeds, 0);
    // The search also reads the destination text, ignoring case; only Out 1 reaches In 1@C.
    page.setQuery(Query("in 1@c"));
    EXPECT_EQ(page.txRows().size(), 1u);
    page.setQuery(Query("7"));  // the channel number, and the label "Out 7"
    EXPECT_EQ(page.txRows().size(), 1u);

    // Flows ignore the query.
    const auto flows = page.flowRows();
    // The query "7" is still set here, yet both flows remain.
    ASSERT_EQ(flows.size(), 2u);
    EXPECT_EQ(flows[0], (FlowRow{1, "Multicast", "Out 1, Out 2", "239.69.0.1:5004"}));
    EXPECT_EQ(flows[1].destination, "—");
    // A channel id with no matching transmit channel falls back to a hash sign and the number.
    EXPECT_EQ(flows[1].channels, "#9");
    page.mode = DeviceMode::flows;
    EXPECT_EQ(page.countText(), "2 multicast flows");
    EXPECT_TRUE(DevicePageModel(index, *index.device("B"), Query()).flowRows().empty());
}

TEST(DevicePage, ModesAndTheBox) {
    // The raw value differs from the enumerator's name, so "Flows" does not parse and "Multicast"
    // does.
    EXPECT_STREQ(rawValue(DeviceMode::flows), "Multicast");
    EXPECT_FALSE(deviceModeFromRawValue("Flows"));
    EXPECT_EQ(deviceModeFromRawValue("Multicast"), DeviceMode::flows);
    EXPECT_EQ(allDeviceModes[0], DeviceMode::flow);
    EXPECT_EQ(std::size(allDeviceModes), 5u);
    EXPECT_EQ(allDeviceModes[4], DeviceMode::details);

    PresetIndex index(patchrig::preset({"A"}, {}));
    DevicePageModel page(index, *index.device("A"), Query());
    for (DeviceMode mode : allDeviceModes) {
        page.mode = mode;
        EXPECT_EQ(page.patchedOnlyEnabled(), mode != DeviceMode::flows && mode != DeviceMode::details) << rawValue(mode);
        EXPECT_TRUE(page.patchedOnly);  // disabling does not change it
    }
}

TEST(DevicePage, FocusAndRenderCues) {
    PresetIndex index(patchrig::preset({"A", "B"}, {{"A", "B", 1}}));
    // One start condition and the page state expected after appear. focusLeft tells whether the
    // navigator still holds the request afterwards.
    struct Case {
        std::optional<Navigator::Focus> focus;
        RenderCue cue;
        DeviceMode mode;
        bool patchedOnly;
        std::optional<int64_t> focusTx;
        bool focusLeft;
    };
    // A focus on channel 5, which feeds nothing here, clears patchedOnly so that its row can show.
    // A focus for B is left for B's page. A plain text "flows" is not the flows cue. When focus
    // and cue are both given, the cue decides the mode but the focus is still used up.
    const Case cases[] = {
        {Navigator::Focus{"A", DeviceMode::transmit, 5}, {}, DeviceMode::transmit, false, 5, false},
        {Navigator::Focus{"A", DeviceMode::receive, {}}, {}, DeviceMode::receive, true, {}, false},
        {Navigator::Focus{"B", DeviceMode::receive, {}}, {}, DeviceMode::flow, true, {}, true},
        {{}, RenderCue::cue(RenderCue::Cue::transmit), DeviceMode::transmit, true, {}, false},
        {{}, RenderCue::cue(RenderCue::Cue::unused), DeviceMode::flow, false, {}, false},
        {{}, RenderCue::cue(RenderCue::Cue::flows), DeviceMode::flows, true, {}, false},
        {{}, RenderCue("flows"), DeviceMode::flow, true, {}, false},
        {Navigator::Focus{"A", DeviceMode::receive, {}}, RenderCue::cue(RenderCue::Cue::flows), DeviceMode::flows, true, {}, false},
    };
    for (const Case& c : cases) {
        // appear changes both the navigator and the page, so each case needs fresh ones.
        Navigator nav;
        nav.focus = c.focus;
        DevicePageModel page(index, *index.device("A"), Query());
        page.appear(nav, c.cue);
        EXPECT_EQ(page.mode, c.mode);
        EXPECT_EQ(page.patchedOnly, c.patchedOnly);
        EXPECT_EQ(page.focusTx, c.focusTx);
        EXPECT_EQ(nav.focus.has_value(), c.focusLeft);
    }
    DevicePageModel page(index, *index.device("A"), Query());
    page.focusTx = 3;
    // The selection key joins the device name with the channel number as text.
    EXPECT_EQ(page.initialSelectedTx(), PresetIndex::key("A", "3"));
}

}  // namespace
}  // namespace rigmere
