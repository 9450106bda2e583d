/*
 * These tests check the sentences and lists a snapshot derives from its raw fields, then the
 * address and time formatting and the lookup of live devices from a preset. Most of them fill a
 * snapshot by hand and compare the finished text, so a change in wording, separators or order
 * shows up here. Several tests alter one snapshot step by step, which means a later expectation
 * depends on the changes made above it. The small helpers keep the devices and events down to the
 * fields that the views under test read.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "live/LiveFmt.h"
#include "live/LiveModel.h"
#include "preset/PresetIndex.h"

using namespace rigmere;
using Json = nlohmann::json;

namespace {

// Expected as the first entry wherever the full list of empty lines is compared.
const std::string firstEmptyLine =
    "Dante Controller listed no devices when this was exported, so there are no devices, subscriptions or clock "
    "states to show.";

LiveDevice deviceWithGrandmaster(std::string name, std::string grandmaster, std::string mac = {}) {
    LiveDevice device{.name = std::move(name), .mac = std::move(mac)};
    device.clock.grandmasterUuid = std::move(grandmaster);
    return device;
}

void add(LiveSnapshot& snapshot, LiveDevice device) {
    snapshot.devices.push_back(std::move(device));
}

// Id, time and texts are fixed, because the views tested with these events depend on source and
// kind.
LogEvent event(std::string source, LogEvent::Kind kind) {
    return LogEvent(0, Instant{}, "INFO", "", "m", kind, std::move(source));
}

}  // namespace

TEST(LiveSnapshotViews, AnEmptySnapshot) {
    LiveSnapshot snapshot;
    EXPECT_TRUE(snapshot.isEmpty());
    EXPECT_EQ(snapshot.interfaceTitle(), "");
    EXPECT_EQ(snapshot.interfaceLine(), "\u2014");
    // Without a host the summary says "its Mac", and without a version or an interface name those
    // parts drop out.
    EXPECT_EQ(snapshot.summary(), "Dante Controller on its Mac");
    EXPECT_EQ(snapshot.leaderName(), "");
    EXPECT_EQ(snapshot.emptyLines(), (std::vector<std::string>{firstEmptyLine, "The event log holds no events."}));
    EXPECT_EQ(snapshot.problemEvents(), 0);
}

TEST(LiveSnapshotViews, InterfaceLineAndSummary) {
    struct Case {
        std::string port, status, mac;
        std::vector<std::string> addresses;
        std::string line;
    };
    // Only "active" and "inactive" yield a link clause; "unknown" yields none but still lets the
    // address through. An empty status hides the address as well, although the fifth case sets
    // one.
    const Case cases[] = {
        {"", "active", "", {}, "en7 \u00B7 link up \u00B7 no IPv4 address"},
        {"Thunderbolt Ethernet", "active", "", {"169.254.12.7", "192.168.1.20"},
         "en7 (Thunderbolt Ethernet) \u00B7 link up \u00B7 169.254.12.7, 192.168.1.20"},
        {"", "inactive", "", {}, "en7 \u00B7 no link \u00B7 no IPv4 address"},
        {"", "unknown", "00:1D:C1:0A:2B:3C", {"10.0.0.5"}, "en7 \u00B7 00:1D:C1:0A:2B:3C \u00B7 10.0.0.5"},
        {"", "", "00:1D:C1:0A:2B:3C", {"10.0.0.5"}, "en7 \u00B7 00:1D:C1:0A:2B:3C"},
        {"", "", "", {}, "en7"},
    };
    for (const auto& c : cases) {
        LiveSnapshot snapshot;
        snapshot.interfaceName = "en7";
        snapshot.interfacePort = c.port;
        snapshot.interfaceStatus = c.status;
        snapshot.interfaceMAC = c.mac;
        snapshot.interfaceAddresses = c.addresses;
        EXPECT_EQ(snapshot.interfaceLine(), c.line);
    }

    // Designated initializers must follow the declaration order of the members, so reordering
    // those of LiveSnapshot can break this line.
    LiveSnapshot snapshot{.controllerVersion = "4.11.2.6", .interfaceName = "en7", .host = "foh-mac"};
    EXPECT_EQ(snapshot.summary(), "Dante Controller 4.11.2.6 on foh-mac \u00B7 interface en7");
    EXPECT_EQ(snapshot.interfaceTitle(), "en7");
}

TEST(LiveSnapshotViews, EmptyLinesExplainTheInterfaceAndTheOtherInterfaces) {
    LiveSnapshot snapshot;
    snapshot.interfaceName = "en7";
    snapshot.interfacePort = "Thunderbolt Ethernet";
    snapshot.interfaceStatus = "inactive";
    snapshot.events.push_back(event("gateway", LogEvent::Kind::gateway));
    EXPECT_EQ(snapshot.emptyLines(),
              (std::vector<std::string>{
                  firstEmptyLine,
                  "Its Dante interface was en7 (Thunderbolt Ethernet), and that interface had no link and no IPv4 "
                  "address.",
                  "No interface on the Mac held an IPv4 address.",
                  // Gateway lines are no events of the event log.
                  "The event log holds no events."}));

    // Without a port name the brackets go too. The address changes the link sentence, and one
    // event from the "events" source removes the closing line about the empty log.
    snapshot.interfacePort.clear();
    snapshot.interfaceAddresses = {"169.254.12.7"};
    snapshot.otherInterfaces = {{"en0", "Wi-Fi", "192.168.1.20"}};
    snapshot.events.push_back(event("events", LogEvent::Kind::info));
    EXPECT_EQ(snapshot.emptyLines(),
              (std::vector<std::string>{firstEmptyLine,
                                        "Its Dante interface was en7, and that interface had no link; its address "
                                        "was 169.254.12.7.",
                                        "The only interface with an address was en0 (Wi-Fi) at 192.168.1.20."}));

    snapshot.interfaceStatus = "active";
    // A second entry turns the sentence about the only interface into a list separated by
    // semicolons.
    snapshot.otherInterfaces.push_back({"en1", "", "10.0.0.7"});
    EXPECT_EQ(snapshot.emptyLines()[1], "Its Dante interface was en7, link up at 169.254.12.7.");
    EXPECT_EQ(snapshot.emptyLines()[2],
              "Interfaces with an address: en0 (Wi-Fi) at 192.168.1.20; en1 at 10.0.0.7.");
    snapshot.interfaceAddresses.clear();
    EXPECT_EQ(snapshot.emptyLines()[1], "Its Dante interface was en7, link up, with no IPv4 address.");

    // Without a status, neither a status clause nor the other interfaces.
    snapshot.interfaceStatus.clear();
    EXPECT_EQ(snapshot.emptyLines(), (std::vector<std::string>{firstEmptyLine, "Its Dante interface was en7."}));
}

TEST(LiveSnapshotViews, LeaderIsTheMostReportedGrandmaster) {
    LiveSnapshot snapshot;
    // This address is reported three times and the next one only twice. D and E hold the runner-up
    // address themselves, yet neither is named: there is no falling back to the second most
    // reported.
    for (const char* name : {"A", "B", "C"}) add(snapshot, deviceWithGrandmaster(name, "001dc10a2b3c"));
    for (const char* name : {"D", "E"}) add(snapshot, deviceWithGrandmaster(name, "001DC1000001", "001DC1000001"));
    add(snapshot, deviceWithGrandmaster("F", ""));
    EXPECT_EQ(snapshot.leaderName(), "");  // nobody has the winning address

    LiveDevice leader{.name = "Console"};
    // The match is found on the second interface, so all of a device's interfaces count and not
    // just the first. The colons are ignored in the comparison.
    leader.interfaces = {LiveInterface{.mac = "11:22:33:44:55:66"}, LiveInterface{.index = 1, .mac = "00:1d:c1:0a:2b:3c"}};
    add(snapshot, leader);
    EXPECT_EQ(snapshot.leaderName(), "Console");

    // Two identities reported twice each: the first met (walking by name) wins.
    LiveSnapshot tie;
    // AAAA is the first to reach two reports, at a3, but BBBB was met first, at a1, and so wins
    // the tie. The z devices report no grandmaster and only supply the addresses, in lower case.
    add(tie, deviceWithGrandmaster("a1", "BBBB"));
    add(tie, deviceWithGrandmaster("a2", "AAAA"));
    add(tie, deviceWithGrandmaster("a3", "AAAA"));
    add(tie, deviceWithGrandmaster("a4", "BBBB"));
    add(tie, LiveDevice{.name = "z-a", .mac = "aaaa"});
    add(tie, LiveDevice{.name = "z-b", .mac = "bbbb"});
    EXPECT_EQ(tie.leaderName(), "z-b");
}

TEST(LiveSnapshotViews, OutOfSyncLinksAndProblemEvents) {
    LiveSnapshot snapshot;
    // The names differ in case and in the length of their number to test the order: plain text
    // order would put "Amp 10" before "amp 2".
    LiveDevice amp10{.name = "Amp 10"};
    amp10.interfaces = {LiveInterface{.index = 0, .up = false}, LiveInterface{.index = 1, .up = false}};
    LiveDevice amp2{.name = "amp 2"};
    amp2.interfaces = {LiveInterface{.index = 0, .linkSpeed = 100, .up = true},
                       LiveInterface{.index = 1, .up = false}};
    LiveDevice fast{.name = "Fast"};
    // An interface that is up with speed 0 must not be listed as slow.
    fast.interfaces = {LiveInterface{.linkSpeed = 1000, .up = true}, LiveInterface{.index = 1, .linkSpeed = 0, .up = true}};
    fast.clock.state = "DISCIPLINED";
    fast.clock.servo = "SYNC";
    for (auto* d : {&amp10, &amp2, &fast}) add(snapshot, *d);

    // The two amps have no clock state set, which counts as out of sync.
    EXPECT_EQ(snapshot.outOfSync(), (std::vector<std::string>{"amp 2", "Amp 10"}));
    // Ordered by device name first, then by interface within the device.
    EXPECT_EQ(snapshot.linksDown(), (std::vector<LiveSnapshot::LinkDown>{
                                        {"amp 2", "Secondary"}, {"Amp 10", "Primary"}, {"Amp 10", "Secondary"}}));
    EXPECT_EQ(snapshot.slowLinks(), (std::vector<LiveSnapshot::SlowLink>{{"amp 2", "Primary", 100}}));

    snapshot.events = {event("events", LogEvent::Kind::addressMismatch), event("events", LogEvent::Kind::info),
                       event("gateway", LogEvent::Kind::gateway), event("agent", LogEvent::Kind::error)};
    // The address mismatch and the agent's error count, so problems are not limited to the
    // "events" source.
    EXPECT_EQ(snapshot.problemEvents(), 2);
}

TEST(LiveFmt, Addresses) {
    // The function takes a pointer, with null standing for an absent value, hence the wrapper.
    auto ip = [](const Json& value) { return LiveFmt::ip(&value); };
    EXPECT_EQ(ip(Json{192, 168, 1, 20}), "192.168.1.20");
    EXPECT_EQ(ip(Json{0, 0, 0, 0}), "");
    EXPECT_EQ(ip(Json{10, 0, 1}), "");
    EXPECT_EQ(ip(Json("10.0.0.1")), "");
    EXPECT_EQ(LiveFmt::ip(nullptr), "");
    // An element that is not a number reads as 0 and does not void the address.
    EXPECT_EQ(ip(Json{10, "x", 0, 1}), "10.0.0.1");
    // Numbers are not held to 0 to 255. A fraction such as 1.5 reads as 0, while the whole 2.0
    // reads as 2.
    EXPECT_EQ(ip(Json{300, 1.5, -1, 2.0}), "300.0.-1.2");

    EXPECT_EQ(LiveFmt::mac("001dc10a2b3c"), "00:1D:C1:0A:2B:3C");
    EXPECT_EQ(LiveFmt::mac("00-1d-c1-0a-2b-3c"), "00:1D:C1:0A:2B:3C");
    // Only exactly twelve digits are regrouped; six or fourteen come back unchanged, separators
    // included.
    EXPECT_EQ(LiveFmt::mac("1d:c1:0a"), "1d:c1:0a");
    EXPECT_EQ(LiveFmt::mac("001dc10a2b3c00"), "001dc10a2b3c00");
}

TEST(LiveFmt, StampIsLocalTime) {
    // Tests run in Europe/Berlin: UTC+1 in March.
    EXPECT_EQ(LiveFmt::stamp(Instant{1709644029'000000}), "2024-03-05 14:07:09");
}

TEST(PresetIndexLive, LiveDeviceIsFoundByExactName) {
    Preset saved;
    saved.name = "P";
    EXPECT_FALSE(PresetIndex(saved).isSnapshot());
    saved.devices.push_back(Device{.name = "Rack"});
    // Without a live snapshot the lookup gives null, even for a device that is in the preset.
    EXPECT_EQ(PresetIndex(saved).liveDevice(saved.devices[0]), nullptr);

    Preset captured = saved;
    // An engaged but empty snapshot is enough to make the preset a snapshot.
    captured.live = LiveSnapshot{};
    captured.live->devices.push_back(LiveDevice{.name = "Rack", .mac = "01"});
    PresetIndex index(captured);
    EXPECT_TRUE(index.isSnapshot());
    ASSERT_NE(index.liveDevice(*index.device("Rack")), nullptr);
    EXPECT_EQ(index.liveDevice(*index.device("Rack"))->mac, "01");
    EXPECT_EQ(index.liveDevice(Device{.name = "rack"}), nullptr);
}
