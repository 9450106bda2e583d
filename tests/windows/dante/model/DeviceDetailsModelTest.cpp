/*
 * Checks the sections of labelled rows that describe one device, from the preset's own settings
 * through the matched network system to the live figures of a snapshot. bare builds the common
 * preset; Placed adds a network match to it, and snapshot adds live devices. Sections are read by
 * position because two of them may be headed Network: 2 holds the device's own settings, 4 the
 * network system, and 5 the live figures when the snapshot has them, else the closing section.
 * Rows are mostly read by label.
 */
#include "../../../fixtures/network/HandMatch.h"
#include "windows/dante/model/DeviceDetailsModel.h"

#include <gtest/gtest.h>

#include <map>

#include "../PatchRig.h"

namespace rigmere {
namespace {

using DeviceDetailsModel::Row;
using DeviceDetailsModel::Section;

// The value of a labelled row, or "(absent)".
std::string value(const Section& section, const std::string& label) {
    // The first row with the label wins. A missing row gives (absent), so a test can tell it from
    // a row whose value is empty.
    for (const Row& row : section.rows)
        if (row.label.text() == label) return row.value.text();
    return "(absent)";
}

std::vector<std::string> headers(const std::vector<Section>& sections) {
    std::vector<std::string> out;
    for (const Section& s : sections) out.push_back(s.header.text());
    return out;
}

Preset bare() {
    // Desk is device 0 and hears one channel from Stage, which gives it eight transmit channels
    // and one receive channel.
    Preset preset = patchrig::preset({"Desk", "Stage"}, {{"Stage", "Desk"}});
    Device& d = preset.devices[0];
    // The first number is the interface's role: 0 is shown as Primary, 3 as Network 3. The second
    // interface has no address at all, so its row has just the way it is assigned.
    d.interfaces.push_back(IPv4Config{0, "static", "10.0.0.5", "255.255.255.0", "0.0.0.0", ""});
    d.interfaces.push_back(IPv4Config{3, "dynamic", "", "", "", ""});
    return preset;
}

TEST(DeviceDetailsModel, SavedPresetWithoutSystemShowsTwoNetworkSectionsAndDashes) {
    const PresetIndex index(bare());
    // A copy, so that its name can be emptied while the index keeps Desk as it was.
    Device device = *index.device("Desk");
    device.name = "";  // the name alone is shown without a dash
    const auto sections = DeviceDetailsModel::sections(index, device);
    EXPECT_EQ(headers(sections), (std::vector<std::string>{"Identity", "Audio", "Network", "Clock", "Network",
                                                           "Captured in this preset"}));
    const Section& identity = sections[0];
    ASSERT_EQ(identity.rows.size(), 8u);
    EXPECT_EQ(value(identity, "Name"), "");
    EXPECT_EQ(value(identity, "Friendly name"), "\u2014");
    EXPECT_EQ(value(identity, "Model version"), "\u2014");
    EXPECT_EQ(value(identity, "Manufacturer"), "Halden");

    const Section& audio = sections[1];
    EXPECT_EQ(value(audio, "Sample rate"), "\u2014");
    EXPECT_EQ(value(audio, "Transmit channels"), "8");
    EXPECT_EQ(value(audio, "Receive channels"), "1");
    EXPECT_EQ(value(audio, "External word clock"), "\u2014");

    // Interfaces in stored order by their role, then the four settings.
    const Section& network = sections[2];
    ASSERT_EQ(network.rows.size(), 6u);
    EXPECT_EQ(network.rows[0], (Row{"Primary", "10.0.0.5 (static) \u00B7 mask 255.255.255.0"}));
    EXPECT_EQ(network.rows[1], (Row{"Network 3", "DHCP"}));
    EXPECT_EQ(network.rows[2].label, "Redundancy");
    EXPECT_EQ(network.rows[5], (Row{"AES67 multicast prefix", "\u2014"}));

    EXPECT_EQ(sections[3].rows.size(), 9u);
    // A section without rows explains itself by its placeholder, here that there is no network
    // system.
    EXPECT_EQ(sections[4].rows.size(), 0u);
    EXPECT_EQ(sections[4].placeholder, DeviceDetailsModel::noSystem);
    EXPECT_EQ(sections[5].placeholder, "\u2014") << "nothing captured";
}

TEST(DeviceDetailsModel, SettingsFallBackAndPassUnknownTextsThrough) {
    Preset preset = bare();
    Device& d = preset.devices[0];
    d.modelVersion = "2.1";
    d.sampleRate = "48000";
    // Not a number, so the text is shown as it stands, unlike the sample rate, where 48000 becomes
    // 48 kHz.
    d.unicastLatency = "lots";
    // The clock priority's own preferred field is left unset, so the Preferred leader row has to
    // fall back to this one.
    d.preferredMaster = "TRUE";
    d.clockPriority.followerOnly = "false";
    d.captured = {"Device settings", "Subscriptions"};
    const PresetIndex index(std::move(preset));
    const auto sections = DeviceDetailsModel::sections(index, *index.device("Desk"));
    EXPECT_EQ(value(sections[0], "Model version"), "2.1");
    EXPECT_EQ(value(sections[1], "Sample rate"), "48 kHz");
    EXPECT_EQ(value(sections[1], "Latency"), "lots");
    EXPECT_EQ(value(sections[3], "Preferred leader"), "TRUE") << "yes/no is case-sensitive";
    EXPECT_EQ(value(sections[3], "Follower only"), "No");
    // What was captured has no rows either: the names are joined into the placeholder, and a dash
    // stands there when the list is empty.
    EXPECT_EQ(sections.back().placeholder, "Device settings, Subscriptions");
}

// A preset with a network system that places no device yet. Tests add entries to match and then
// call sections, which hands the match to the index before it builds anything.
struct Placed {
    Placed() : index(bare()) {
        auto source = std::make_shared<NetworkSource>();
        source->systemName = "FOH rig";
        match.source = source;
    }
    const std::vector<Section> sections(const char* device = "Desk") {
        // Done on every call, since a test may change the match between two calls, as the one
        // without ports does.
        index.setNetwork(match);
        return DeviceDetailsModel::sections(index, *index.device(device));
    }
    PresetIndex index;
    NetworkMatch match;
};

TEST(DeviceDetailsModel, SystemThatDoesNotPlaceTheDevice) {
    Placed p;
    const auto s = p.sections();
    // The system is named in the header even when it does not know the device; the placeholder
    // then says so in place of rows.
    EXPECT_EQ(s[4].header, "Network \u00B7 Portolan system FOH rig");
    EXPECT_EQ(s[4].placeholder, DeviceDetailsModel::notPlaced);
    EXPECT_TRUE(s[4].rows.empty());
}

TEST(DeviceDetailsModel, PlacedDeviceRows) {
    Placed p;
    NetworkInfo info;
    info.ip = "10.0.0.5";
    // The maker is given without a model, so the row has to end after Halden.
    info.maker = "Halden";
    info.liveSampleRate = 48000;
    info.liveBits = 24;
    info.liveLatencyUs = 1000;
    info.liveChannels = 16;
    // The first port supplies the Switch row. The last flag of the second one marks a port that is
    // reached beyond the first: it is introduced by that word, and its speed of 100 is left out.
    info.ports.push_back(PortInfo{"Core 1", "", 12, 1000});
    info.ports.push_back(PortInfo{"Edge B", "", 3, 100, "", false, true});
    // Three of eight labels drifted, and one of another device.
    for (int i = 1; i <= 8; ++i)
        info.liveTx.push_back({i, i == 2 || i == 5 || i == 7 ? "Live " + std::to_string(i) : "Out " + std::to_string(i)});
    handmatch::put(p.match, p.index.preset(), "Desk", info);
    NetworkInfo stage;
    // Stage's first label differs as well, to show that Desk's row lists Desk's own channels.
    stage.liveTx.push_back({1, "Other"});
    for (int i = 2; i <= 8; ++i) stage.liveTx.push_back({i, "Out " + std::to_string(i)});
    handmatch::put(p.match, p.index.preset(), "Stage", stage);

    const Section s = p.sections()[4];
    EXPECT_EQ(value(s, "Switch"), "Core 1");
    EXPECT_EQ(value(s, "Ports"), "Core 1 \u00B7 port 12 \u00B7 1G; beyond Edge B \u00B7 port 3");
    // The figures are put into words: 48000 is 48 kHz, and 1000 microseconds are 1 ms.
    EXPECT_EQ(value(s, "Live on the network"), "48 kHz \u00B7 PCM 24 \u00B7 1 ms \u00B7 16 channels");
    EXPECT_EQ(value(s, "Harvested as"), "Halden") << "no trailing blank";
    EXPECT_EQ(value(s, "Live address"), "10.0.0.5");
    EXPECT_EQ(value(s, "Hostname"), "\u2014");
    EXPECT_EQ(value(s, "First seen"), "\u2014");
    EXPECT_EQ(value(s, "Live labels differ"), "Tx 2: Live 2 \u00B7 Tx 5: Live 5 \u00B7 Tx 7: Live 7");
    EXPECT_EQ(s.rows.size(), 12u);
}

TEST(DeviceDetailsModel, PlacedDeviceWithoutPortsOrLiveFigures) {
    Placed p;
    NetworkInfo info;
    info.liveBits = 24;  // alone it makes no "Live on the network" row
    info.liveChannels = 1;
    handmatch::put(p.match, p.index.preset(), "Desk", info);
    Section s = p.sections()[4];
    EXPECT_EQ(value(s, "Switch"), "\u2014");
    EXPECT_EQ(value(s, "Ports"), "\u2014");
    // Rate and latency are not set, so their parts are left out rather than shown as dashes.
    EXPECT_EQ(value(s, "Live on the network"), "PCM 24 \u00B7 1 channels");
    EXPECT_EQ(value(s, "Harvested as"), "(absent)");
    EXPECT_EQ(value(s, "Live labels differ"), "(absent)");

    // With no channels, the 24 bits are the one figure left, and the whole row goes.
    info.liveChannels = 0;
    info.locatedNote = "under the stage";
    handmatch::put(p.match, p.index.preset(), "Desk", info);
    s = p.sections()[4];
    EXPECT_EQ(value(s, "Live on the network"), "(absent)");
    // With no port known, the note on where the device is stands in for the switch.
    EXPECT_EQ(value(s, "Switch"), "under the stage");
}

// A live Desk with one value for each wording: an empty clock source, one port off, one interface
// down with errors, no latency maximum and channel numbers out of order. The variants test starts
// from it and changes fields one at a time.
LiveDevice liveDesk() {
    LiveDevice live;
    live.name = "Desk";
    live.clock.state = "UNLOCKED";
    live.clock.servo = "NONE";
    live.clock.source = "";
    live.clock.leaderUuid = "001dc1aabbcc";
    live.clock.drift = -3;
    live.clock.maxDrift = 12;
    live.clock.ports = {LivePTPPort{1, 1, "MASTER", 0, true}, LivePTPPort{2, 2, "SLAVE", 0, false}};
    LiveInterface primary;
    primary.mac = "00:1d:c1:00:00:01";
    primary.up = true;
    primary.linkSpeed = 1000;
    LiveInterface third;
    // Counted from 0, so this interface is shown as Interface 3. It is never set up, which makes
    // its link read down.
    third.index = 2;
    third.mac = "00:1d:c1:00:00:03";
    third.txErrors = 2;
    live.interfaces = {primary, third};
    live.txFlows = 2;
    live.txMulticastFlows = 1;
    live.maxTxFlows = 32;
    live.rxFlows = 4;
    live.maxRxFlows = 32;
    live.danteVersion = "4.2.1";
    live.latencyMin = 250;
    live.latencyDefault = 1000;
    live.latencyMax = 0;
    live.locked = true;
    live.enrolled = true;
    live.adhoc = true;
    live.txDisabled = {5, 1, 3};
    return live;
}

// Builds the preset, adds live as Desk's record and returns Desk's sections. With leaderMac it
// also adds a record for Stage that has this address and names itself grandmaster, so that the
// leader Desk follows can be given a name.
std::vector<Section> snapshot(const LiveDevice& live, const std::string& leaderMac = "") {
    Preset preset = bare();
    preset.live = LiveSnapshot{};
    preset.live->devices.push_back(live);
    if (!leaderMac.empty()) {
        LiveDevice leader;
        leader.name = "Stage";
        leader.mac = leaderMac;
        leader.clock.grandmasterUuid = leaderMac;
        preset.live->devices.push_back(leader);
    }
    const PresetIndex index(std::move(preset));
    // The index ends with this function, while the tests go on reading the sections, so their
    // texts must not point into it.
    return DeviceDetailsModel::sections(index, *index.device("Desk"));
}

TEST(DeviceDetailsModel, LiveSectionOfASnapshot) {
    const auto sections = snapshot(liveDesk());
    // The live section comes just before the closing one, which makes seven, and the closing
    // header speaks of a snapshot.
    ASSERT_EQ(sections.size(), 7u);
    EXPECT_EQ(sections.back().header, "Held in this snapshot");
    const Section& s = sections[5];
    EXPECT_EQ(s.header, "Live at capture \u00B7 Dante Controller");
    EXPECT_EQ(value(s, "Clock"), "Unlocked \u00B7 source ") << "an empty source still adds its words";
    // The twelve digits are written as upper-case pairs. No record has this address, so no name
    // follows.
    EXPECT_EQ(value(s, "Follows"), "00:1D:C1:AA:BB:CC");
    EXPECT_EQ(value(s, "Drift"), "-3 of 12");
    // The last field of a port switches it off, and the state is written in lower case.
    EXPECT_EQ(value(s, "PTP ports"), "v1 master (off), v2 slave");
    EXPECT_EQ(value(s, "Primary link"), "1G \u00B7 00:1d:c1:00:00:01") << "no errors, no errors part";
    // One count other than zero is enough to show both, so the zero for rx appears as well.
    EXPECT_EQ(value(s, "Interface 3 link"), "down \u00B7 00:1d:c1:00:00:03 \u00B7 errors tx 2 rx 0");
    EXPECT_EQ(value(s, "Flows"), "2 tx (1 multicast) of 32 \u00B7 4 rx of 32");
    // Versions not given are dashes inside the row, because their places are fixed.
    EXPECT_EQ(value(s, "Versions"), "Dante 4.2.1 \u00B7 product \u2014 \u00B7 \u2014 \u00B7 API \u2014");
    EXPECT_EQ(value(s, "Latency range"), "\u2014") << "no maximum";
    EXPECT_EQ(value(s, "Lock"), "locked \u00B7 enrolled in a domain");
    // The stored order is 5, 1, 3; the row sorts the channels.
    EXPECT_EQ(value(s, "Transmit disabled"), "1, 3, 5");
    EXPECT_EQ(value(s, "Unresolved subscriptions"), "(absent)");
}

TEST(DeviceDetailsModel, LiveSectionVariants) {
    LiveDevice live = liveDesk();
    live.clock.source = "Internal";
    live.clock.preferred = true;
    live.clock.followerOnly = true;
    live.clock.ports.clear();
    live.latencyMax = 5000;
    live.locked = false;
    live.enrolled = false;
    live.adhoc = false;
    live.txDisabled.clear();
    // Two states, of which the unresolved one alone is counted below.
    live.rxStatus = {{1, "UNRESOLVED"}, {2, "DYNAMIC"}};
    // Hostile counts: either one shows the errors, and nothing overflows.
    live.interfaces[1].txErrors = INT64_MAX;
    live.interfaces[1].rxErrors = INT64_MAX;
    live.interfaces[0].txErrors = 0;
    live.interfaces[0].rxErrors = 7;
    // Stage's address is in upper case here while Desk stores its leader in lower case, so the
    // match has to ignore case for Stage to be named.
    const Section s = snapshot(live, "001DC1AABBCC")[5];
    EXPECT_EQ(value(s, "Clock"), "Unlocked \u00B7 source internal \u00B7 preferred \u00B7 follower only");
    EXPECT_EQ(value(s, "Follows"), "00:1D:C1:AA:BB:CC \u00B7 Stage");
    EXPECT_EQ(value(s, "PTP ports"), "") << "no ports: empty, not a dash";
    // Setting a maximum brings the row back, with each figure in the unit that suits it: 250 stays
    // in microseconds, and 5000 becomes 5 ms.
    EXPECT_EQ(value(s, "Latency range"), "250 \u00B5s \u2013 5 ms, default 1 ms");
    // Managed comes from adhoc being false. With adhoc true, as in the test above, the row says
    // nothing about it.
    EXPECT_EQ(value(s, "Lock"), "unlocked \u00B7 managed");
    EXPECT_EQ(value(s, "Transmit disabled"), "(absent)");
    EXPECT_EQ(value(s, "Unresolved subscriptions"), "1");
    EXPECT_EQ(value(s, "Primary link"), "1G \u00B7 00:1d:c1:00:00:01 \u00B7 errors tx 0 rx 7");
    EXPECT_EQ(value(s, "Interface 3 link"),
              "down \u00B7 00:1d:c1:00:00:03 \u00B7 errors tx 9223372036854775807 rx 9223372036854775807");

    live.clock.leaderUuid = "";
    // No leader at all gives a dash, not an empty address.
    EXPECT_EQ(value(snapshot(live)[5], "Follows"), "\u2014");
}

TEST(DeviceDetailsModel, SnapshotWithoutTheDeviceHasNoLiveSection) {
    LiveDevice other = liveDesk();
    // Live records are found by device name, so a renamed one belongs to nobody here. The preset
    // is still a snapshot, and the closing header says so.
    other.name = "Somebody else";
    const auto sections = snapshot(other);
    EXPECT_EQ(headers(sections), (std::vector<std::string>{"Identity", "Audio", "Network", "Clock", "Network",
                                                           "Held in this snapshot"}));
}

}  // namespace
}  // namespace rigmere
