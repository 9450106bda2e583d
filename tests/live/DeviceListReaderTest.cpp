/*
 * Checks how a JSON device list becomes a Preset together with the live snapshot attached to it.
 * Each case writes its input as raw text or as a Json value that is dumped to text, and small
 * helpers hand it to SupportParser::parseDevices. An accepted entry yields one record in
 * preset.devices and another at the same index in preset.live->devices, so a case can compare the
 * two. Refusals arrive as exceptions whose sentences are checked. The last case enters through
 * PresetParser instead, to fix which reader gets the text.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../fixtures/PeakMemory.h"
#include "live/JsonInput.h"
#include "live/SupportParser.h"
#include "preset/PresetParser.h"

using namespace rigmere;
using Json = nlohmann::json;

namespace {

const std::string notDevices = "This JSON is not the device list from a Dante Controller support-data export.";

Preset read(std::string_view text) {
    return SupportParser::parseDevices(std::as_bytes(std::span(text.data(), text.size())), "devices.json",
                                       Instant{42});
}

// The dumped string is a temporary that lives until the call returns, so the Preset must not keep
// views into it. dump() throws on invalid UTF-8, which means malformed bytes have to be tested
// through read().
Preset readList(const Json& list) { return read(std::string_view(list.dump())); }

// The one device of a list holding `entry` plus the name and media keys.
std::pair<Device, LiveDevice> readOne(Json entry) {
    // Fills in only what is absent, so a case can pass its own media. The reader would skip an
    // entry lacking either key. For readOne({}) the entry starts as null, and this assignment
    // turns it into an object.
    if (!entry.contains("name")) entry["name"] = "Rack";
    if (!entry.contains("media")) entry["media"] = nullptr;
    Preset preset = readList(Json::array({entry}));
    // ASSERT macros need a void function, so the counts are checked with EXPECT. On an empty list
    // at(0) then throws, which fails the test instead of reading past the end.
    EXPECT_EQ(preset.devices.size(), 1u);
    EXPECT_EQ(preset.live->devices.size(), 1u);
    return {preset.devices.at(0), preset.live->devices.at(0)};
}

// Gives the sentence of the exception, or a marker when the text was accepted, so an unexpected
// success shows up as a mismatch in the comparison.
std::string errorOf(std::string_view text) {
    try {
        read(text);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

Json audio(Json content) { return Json{{"audio", std::move(content)}}; }

}  // namespace

TEST(DeviceListReader, OuterShape) {
    struct Case {
        std::string text;
        std::string error;
    };
    // All of these are valid JSON. One element that is no object refuses the whole list, as the 3
    // after a good entry shows, and so does a non-empty list in which no entry has both a text
    // name and a media key.
    const Case refused[] = {
        {R"({"devices":[{"name":"A","media":{}}]})", notDevices},
        {"42", notDevices},
        {R"("devices")", notDevices},
        {R"([{"name":"A","media":{}}, 3])", notDevices},
        {R"([{"name":"A"}])", notDevices},
        {R"([{"name":3,"media":{}}])", notDevices},
        {R"([[{"name":"A","media":{}}]])", notDevices},
    };
    for (const auto& c : refused) EXPECT_EQ(errorOf(c.text), c.error) << c.text;

    // Text that is not JSON gets the parser's sentence, not the device-list one.
    for (const char* text : {"[{\"name\":", "[1,]", "not json", "", "[] []", "[\"\xFF\"]"}) {
        std::string error = errorOf(text);
        EXPECT_TRUE(error.starts_with("This file is not readable JSON. ")) << text << ": " << error;
    }
    // An unclosed string of 20,000 bytes: the parser's "last read" quotes it,
    // and the sentence bounds that quote.
    const std::string error = errorOf("[{\"name\":\"" + std::string(20000, 'x'));
    EXPECT_TRUE(error.starts_with("This file is not readable JSON. ")) << error;
    EXPECT_LT(error.size(), 400u) << error;

    // An empty array is accepted, unlike a non-empty one without devices, and still gets a live
    // snapshot with nothing in it.
    Preset empty = read("[]");
    EXPECT_EQ(empty.name, "Dante Controller snapshot");
    EXPECT_EQ(empty.version, "support-data");
    EXPECT_EQ(empty.fileName, "devices.json");
    EXPECT_EQ(empty.fileModified, Instant{42});
    EXPECT_TRUE(empty.devices.empty());
    ASSERT_TRUE(empty.live);
    EXPECT_TRUE(empty.live->isEmpty());
}

TEST(DeviceListReader, EntriesWithoutNameOrMediaAreSkippedAndLaterNamesWin) {
    // Of the five entries, the second has no media and the third has a number as its name, so both
    // are dropped. A null media counts as present, and an empty string counts as a name.
    Json list = Json::array({
        {{"name", "A"}, {"media", nullptr}, {"defaultName", "first"}},
        {{"name", "B"}},
        {{"name", 7}, {"media", {}}},
        {{"name", "A"}, {"media", nullptr}, {"instanceId", "aabbccddeeff0011/01"}},
        {{"name", ""}, {"media", nullptr}},
    });
    Preset preset = readList(list);
    ASSERT_EQ(preset.devices.size(), 3u);
    // Both entries named A survive as separate devices in list order; the later one neither
    // replaces the first nor merges with it.
    EXPECT_EQ(preset.devices[0].defaultName, "first");
    EXPECT_EQ(preset.devices[1].name, "A");
    EXPECT_EQ(preset.devices[2].name, "");
    // Each entry keeps its own live record, in list order, names repeated or not.
    ASSERT_EQ(preset.live->devices.size(), 3u);
    EXPECT_EQ(preset.live->devices[0].name, "A");
    EXPECT_EQ(preset.live->devices[0].mac, "");
    EXPECT_EQ(preset.live->devices[1].mac, "aabbccddeeff");
    EXPECT_EQ(preset.live->devices[2].name, "");
}

TEST(DeviceListReader, AMinimalEntryHasTheDefaults) {
    auto [device, live] = readOne({});
    EXPECT_TRUE(live.adhoc);
    EXPECT_FALSE(live.locked || live.enrolled);
    EXPECT_EQ(live.txFlows + live.rxFlows + live.maxTxFlows + live.maxRxFlows + live.txMulticastFlows, 0);
    EXPECT_EQ(live.clock, LiveClock{});
    // These hold no value, meaning that the entry said nothing. That differs from the text
    // "false", which other cases expect once the surrounding object exists.
    EXPECT_FALSE(device.redundancy || device.preferredMaster || device.externalWordClock || device.clockPullup ||
                 device.switchVLAN);
    EXPECT_TRUE(device.txChannels.empty() && device.rxChannels.empty() && device.txFlows.empty());
    EXPECT_EQ(device.unicastLatency, "");
    EXPECT_EQ(device.clock, ClockSettings{});
    EXPECT_EQ(device.captured,
              (std::vector<std::string>{"names", "subscriptions", "flows", "clocking", "addresses", "links", "versions"}));
}

TEST(DeviceListReader, IdentityAndInstanceId) {
    struct Case {
        std::string instance, deviceId, processId, mac;
    };
    // Leading slashes are skipped, then the first slash splits the device id from the process id,
    // and later slashes stay in the process id: a/b/c gives a and b/c. The address is the first
    // twelve characters of the device id, or all of it when shorter, so abc stays abc.
    const Case cases[] = {
        {"001dc1fffe0a2b3c/0000002a", "001dc1fffe0a2b3c", "0000002a", "001dc1fffe0a"},
        {"//abc", "abc", "", "abc"},
        {"a/b/c", "a", "b/c", "a"},
        {"abc/", "abc", "", "abc"},
    };
    for (const auto& c : cases) {
        auto [device, live] = readOne({{"instanceId", c.instance}});
        EXPECT_EQ(device.deviceId, c.deviceId) << c.instance;
        EXPECT_EQ(device.processId, c.processId) << c.instance;
        EXPECT_EQ(live.mac, c.mac) << c.instance;
    }

    // nlohmann reads a brace list as an object when each element is a pair led by a string, which
    // is how these entries are written. Lists of objects are spelled with Json::array to keep them
    // arrays.
    auto [device, live] = readOne({
        {"defaultName", "AVIO-0a2b3c"},
        {"manufacturer", {{"id", "0x1d"}, {"name", "Maker"}, {"modelId", "M1"}, {"modelName", "Model"},
                          {"modelVersion", "2"}, {"firmwareVersion", "3.4.5"}}},
        {"versions", {{"modelId", "_UX4"}, {"modelName", "Ultimo"}, {"swVersion", "4.2"}, {"apiVersion", 2}}},
    });
    EXPECT_EQ(device.defaultName, "AVIO-0a2b3c");
    EXPECT_EQ(device.makerAndModel(), "Maker Model");
    EXPECT_EQ(device.manufacturerId, "0x1d");
    EXPECT_EQ(device.modelId, "M1");
    EXPECT_EQ(device.modelVersion, "2");
    EXPECT_EQ(device.modelVersionString, "3.4.5");
    EXPECT_EQ(live.productFirmware, "3.4.5");
    EXPECT_EQ(device.deviceType, "_UX4");
    EXPECT_EQ(device.deviceTypeString, "Ultimo");
    EXPECT_EQ(live.platform, "Ultimo");
    EXPECT_EQ(live.danteVersion, "4.2");
    EXPECT_EQ(live.apiVersion, "");  // a number where text is expected
}

TEST(DeviceListReader, Interfaces) {
    Json items = Json::array({
        {{"static", true}, {"ipAddress", {10, 0, 0, 5}}, {"netmask", {255, 0, 0, 0}}, {"dnsServers", Json::array({{8, 8, 8, 8}, {1, 1, 1, 1}})},
         {"macAddress", "001dc10a2b3c"}, {"linkSpeed", 1000}, {"up", true}},
        {{"ipAddress", {0, 0, 0, 0}}, {"macAddress", "00:1d:c1:0a:2b:3d"}, {"defaultGateway", {10, 0, 0, 1}}},
    });
    auto [device, live] = readOne({{"interfaces", {{"mode", {{"enum", "REDUNDANT"}}}, {"items", items}}},
                                   {"interfaceStats", Json::array({{{"txUtilisation", 5}, {"rxErrors", 2}}})},
                                   {"instanceId", "ffffffffffffffff/1"}});
    EXPECT_EQ(device.redundancy, "true");
    EXPECT_EQ(live.interfaceMode, "REDUNDANT");
    ASSERT_EQ(device.interfaces.size(), 2u);
    EXPECT_EQ(device.interfaces[0], (IPv4Config{0, "static", "10.0.0.5", "255.0.0.0", "", "8.8.8.8"}));
    EXPECT_EQ(device.interfaces[1], (IPv4Config{1, "dynamic", "", "", "10.0.0.1", ""}));
    ASSERT_EQ(live.interfaces.size(), 2u);
    // Bare digits come out upper-cased with colons. The 5 and the 2 are the counters at index 0 of
    // interfaceStats, and counters that are not given stay 0.
    EXPECT_EQ(live.interfaces[0], (LiveInterface{0, "00:1D:C1:0A:2B:3C", "10.0.0.5", "255.0.0.0", "", true, 1000, true,
                                                 5, 0, 0, 2}));
    EXPECT_EQ(live.interfaces[1].txUtilisation + live.interfaces[1].rxErrors, 0);  // past the counters' end
    // The first interface's address wins over the instance id and is stored without colons, unlike
    // the interface's own form.
    EXPECT_EQ(live.mac, "001DC10A2B3C");

    // A short first address leaves the instance id's, even when a later one is full.
    items[0]["macAddress"] = "1d:c1:0a";
    auto [_, shortMac] = readOne({{"interfaces", {{"items", items}}}, {"instanceId", "ffffffffffffffff/1"}});
    EXPECT_EQ(shortMac.mac, "ffffffffffff");

    // The comparison with REDUNDANT is case-sensitive. Once interfaces is an object, a mode that
    // does not match gives the text "false" rather than no value.
    for (Json mode : {Json{{"enum", "redundant"}}, Json(nullptr)}) {
        auto [d, l] = readOne({{"interfaces", {{"mode", mode}}}});
        EXPECT_EQ(d.redundancy, "false");
    }
    // One non-object among the items reads as no items at all.
    auto [mixed, mixedLive] = readOne({{"interfaces", {{"items", Json::array({{{"up", true}}, "x"})}}}});
    EXPECT_TRUE(mixed.interfaces.empty());
    EXPECT_TRUE(mixedLive.interfaces.empty());
}

TEST(DeviceListReader, SettingsLocksAndVlans) {
    auto [device, live] = readOne({
        {"sampleRates", {{"current", 48000}, {"options", {44100, 48000}}}},
        {"encoding", {{"current", 24.0}, {"options", {16, "24"}}}},
        {"pullups", {{"current", "+0.1%"}}},
        {"props", {{"minRxLatency", 250}, {"defaultRxLatency", 1000}, {"maxRxLatency", 5000},
                   {"aes67PrefixV4", {239, 69, 0, 0}}}},
        {"interop", {{"aes67enabled", true}}},
        {"switchVlans", {{"current", 2}, {"configs", Json::array({{{"id", 1}, {"name", "One"}}, {{"id", 2}, {"name", "Two"}}})}}},
        {"lock", {{"locked", true}, {"enrolled", 1}}},
        {"adhoc", false},
    });
    EXPECT_EQ(device.sampleRate, "48000");
    EXPECT_EQ(live.sampleRateOptions, (std::vector<int64_t>{44100, 48000}));
    // 24.0 is a floating-point number with a whole value, so it is written without a fraction.
    EXPECT_EQ(device.encoding, "24");
    EXPECT_TRUE(live.encodingOptions.empty());  // one text among the numbers
    EXPECT_EQ(device.clockPullup, "+0.1%");
    EXPECT_EQ(live.latencyMin, 250);
    EXPECT_EQ(live.latencyDefault, 1000);
    EXPECT_EQ(live.latencyMax, 5000);
    EXPECT_EQ(device.rtp.aes67MulticastPrefix, "239.69.0.0");
    EXPECT_EQ(device.rtp.interopMode, "AES67");
    EXPECT_EQ(device.switchVLAN, "2");
    EXPECT_EQ(live.vlanName, "Two");
    EXPECT_TRUE(live.locked);
    // enrolled was the number 1; only a JSON boolean counts, so it reads as false.
    EXPECT_FALSE(live.enrolled);
    EXPECT_FALSE(live.adhoc);

    auto [textVlan, textVlanLive] = readOne({{"switchVlans", {{"current", "2"}, {"configs", Json::array({{{"id", 2}, {"name", "Two"}}})}}},
                                             {"pullups", {{"current", 1}}}});
    // A current given as text sets no VLAN, so no name is looked up even though configs has an
    // entry with id 2.
    EXPECT_FALSE(textVlan.switchVLAN);
    EXPECT_EQ(textVlanLive.vlanName, "");
    EXPECT_EQ(textVlan.clockPullup, "1");
}

TEST(DeviceListReader, Clock) {
    Json ports = Json::array({
        {{"id", 0}, {"ptpVersion", 1}, {"state", {{"enum", "MASTER"}}}, {"userDisabled", true}, {"v2MulticastTtl", 16}},
        {{"id", 1}, {"ptpVersion", 2}, {"state", {{"enum", "MASTER"}}}, {"networkIndex", 1}, {"linkDown", true}},
    });
    auto [device, live] = readOne({{"clocking",
                                    {{"state", {{"enum", "DISCIPLINED"}}},
                                     {"servoState", {{"enum", "SYNC"}}},
                                     {"source", {{"enum", "BNC"}}},
                                     {"preferred", true},
                                     {"drift", -12},
                                     {"maxDrift", 40},
                                     {"muteState", {{"value", 1}}},
                                     {"wordClockState", {{"enum", "LOCKED"}}},
                                     {"v1", {{"masterUuid", "m"}, {"gmUuid", "g"}, {"subdomainName", "_DFLT"}}},
                                     {"ports", ports},
                                     {"v2", {{"domainNumber", 65535}, {"dscp", 46}, {"priority1", 0}}}}}});
    const LiveClock& clock = live.clock;
    EXPECT_EQ(clock.state, "DISCIPLINED");
    EXPECT_TRUE(clock.inSync());
    EXPECT_EQ(clock.source, "BNC");
    EXPECT_TRUE(clock.preferred);
    EXPECT_FALSE(clock.followerOnly);
    EXPECT_EQ(clock.drift, -12);
    EXPECT_TRUE(clock.muted);
    EXPECT_EQ(clock.wordClock, "LOCKED");
    EXPECT_EQ(clock.leaderUuid, "m");
    EXPECT_EQ(clock.grandmasterUuid, "g");
    ASSERT_EQ(clock.ports.size(), 2u);
    EXPECT_EQ(clock.ports[0], (LivePTPPort{0, 1, "MASTER", 0, true, false}));
    EXPECT_EQ(clock.ports[1], (LivePTPPort{1, 2, "MASTER", 1, false, true}));
    EXPECT_EQ(device.preferredMaster, "true");
    EXPECT_EQ(device.clockPriority.preferred, "true");
    EXPECT_EQ(device.clockPriority.followerOnly, "false");
    EXPECT_EQ(device.externalWordClock, "true");
    EXPECT_EQ(device.clock.subdomain, "_DFLT");
    // The only version 1 port is disabled by the user, which switches version 1 off. The version 2
    // port has its link down, and that does not count against it.
    EXPECT_EQ(device.clock.v1Enabled, "false");
    EXPECT_EQ(device.clock.v2Enabled, "true");
    EXPECT_EQ(device.clock.multicastTTL, "16");
    // A domain number of 65535 is treated as not given and leaves the text empty.
    EXPECT_EQ(device.clock.v2DomainNumber, "");
    EXPECT_EQ(device.clock.v2DSCP, "46");
    EXPECT_EQ(device.clockPriority.v2Priority1, "0");
    EXPECT_EQ(device.clockPriority.v2Priority2, "");

    // A port without a version is version 1; no ports means neither version.
    auto [v1, v1Live] = readOne({{"clocking", {{"ports", Json::array({Json::object()})}, {"source", {{"enum", "INTERNAL"}}}}}});
    EXPECT_EQ(v1Live.clock.ports.at(0).version, 1);
    EXPECT_EQ(v1.clock.v1Enabled, "true");
    EXPECT_EQ(v1.externalWordClock, "false");
    auto [none, noneLive] = readOne({{"clocking", Json::object()}});
    EXPECT_EQ(none.clock.v1Enabled, "false");
    EXPECT_EQ(none.clock.v2Enabled, "false");
    // An empty clocking object is enough to give "false" here; with no clocking key at all there
    // is no value, as the minimal entry shows.
    EXPECT_EQ(none.preferredMaster, "false");
    EXPECT_EQ(none.externalWordClock, "false");
}

TEST(DeviceListReader, ChannelsAndSubscriptions) {
    Json tx = Json::array({{{"id", 3}, {"name", "C"}}, {{"id", 1}, {"name", "A"}, {"enabled", false}},
                           {{"id", 2}, {"name", "B"}, {"enabled", true}}, {{"id", 1}, {"name", "A2"}},
                           {{"name", "no id"}}, {{"id", "4"}}});
    Json rx = Json::array({
        {{"id", 2}, {"name", "In 2"}, {"subscription", "Out 1@Stage-Rack"}, {"subscriptionStatus", {{"enum", "DYNAMIC"}}},
         {"activeConnections", 1}, {"availableConnections", 4}},
        {{"id", 1}, {"name", "In 1"}, {"subscription", "a@b@c"}},
        {{"id", "3"}, {"subscription", "x@y"}},
        {{"id", 4}, {"subscription", "no at sign"}, {"subscriptionStatus", {{"enum", ""}}}},
        {{"id", 5}, {"subscription", "@"}, {"subscriptionStatus", {{"enum", "UNRESOLVED"}}}},
    });
    auto [device, live] = readOne({{"media", audio({{"txChannels", tx}, {"rxChannels", rx}})}});
    ASSERT_EQ(device.txChannels.size(), 4u);
    // Channels are sorted by id, and equal ids keep their list order, so A stays ahead of A2.
    EXPECT_EQ(device.txChannels[0], TxChannel(1, "audio", "A"));
    EXPECT_EQ(device.txChannels[1], TxChannel(1, "audio", "A2"));
    EXPECT_EQ(device.txChannels[2].label, "B");
    EXPECT_EQ(device.txChannels[3].label, "C");
    EXPECT_EQ(live.txDisabled, (std::set<int64_t>{1}));

    ASSERT_EQ(device.rxChannels.size(), 4u);
    // The split is at the last @, so a@b@c means channel a@b on device c.
    EXPECT_EQ(device.rxChannels[0], RxChannel(1, "audio", "In 1", "c", "a@b", ""));
    EXPECT_EQ(device.rxChannels[1], RxChannel(2, "audio", "In 2", "Stage-Rack", "Out 1", "DYNAMIC"));
    EXPECT_EQ(device.rxChannels[2], RxChannel(4, "audio", "", "", "", ""));
    EXPECT_EQ(device.rxChannels[3], RxChannel(5, "audio", "", "", "", "UNRESOLVED"));
    // An absent or empty status becomes NONE here, while the device's own channel keeps the empty
    // text. The channel whose id is the text "3" is missing from both.
    EXPECT_EQ(live.rxStatus, (std::map<int64_t, std::string>{{1, "NONE"}, {2, "DYNAMIC"}, {4, "NONE"}, {5, "UNRESOLVED"}}));
    EXPECT_EQ(live.rxConnections.at(2), (LiveDevice::Connections{1, 4}));
    EXPECT_EQ(live.rxConnections.at(1), (LiveDevice::Connections{0, 0}));
    EXPECT_EQ(live.subscribed(), 2);
    EXPECT_EQ(live.unresolved(), 1);

    // One text among the channel objects: no transmit channels at all.
    auto [mixed, _] = readOne({{"media", audio({{"txChannels", Json::array({{{"id", 1}}, "x"})}})}});
    EXPECT_TRUE(mixed.txChannels.empty());
}

TEST(DeviceListReader, FlowsAndLatency) {
    Json flows = Json::array({
        {{"id", 2}, {"multicast", true}, {"slots", {1, 0, 2, -1}}, {"fpp", 16}, {"sessionId", 5},
         {"transport", {{"enum", "DANTE_IP"}}}, {"addresses", Json::array({{{"host", {239, 255, 0, 1}}, {"port", 4321}}})}},
        {{"multicast", true}},
        {{"id", 1}, {"multicast", false}},
        {{"id", 1}, {"multicast", true}, {"sessionId", 0}, {"transport", {{"enum", "RTP"}}}, {"addresses", Json::array()}},
    });
    auto [device, live] = readOne({{"media", audio({{"txFlows", flows},
                                                    {"maxTxFlows", 32},
                                                    {"maxRxFlows", 16},
                                                    {"rxFlows", Json::array({{{"latency", 1000}}, {{"latency", 0}}, {{"latency", 250}}})}})}});
    // Counts the whole array, including the flow without an id. The multicast count leaves that
    // one out: three flows are marked multicast, but only two are counted.
    EXPECT_EQ(live.txFlows, 4);
    EXPECT_EQ(live.txMulticastFlows, 2);
    EXPECT_EQ(live.maxTxFlows, 32);
    EXPECT_EQ(live.maxRxFlows, 16);
    EXPECT_EQ(live.rxFlows, 3);
    ASSERT_EQ(device.txFlows.size(), 2u);
    // Sorted by id, so the last flow of the input comes first. A session id of 0 is written as
    // empty text, and RTP becomes "2" where DANTE_IP becomes "1".
    EXPECT_EQ(device.txFlows[0], TxFlow(1, "audio", {}, "", "", "2", "", ""));
    // Slots that are 0 or negative are dropped, so 1, 0, 2, -1 leaves 1 and 2.
    EXPECT_EQ(device.txFlows[1], TxFlow(2, "audio", {1, 2}, "16", "5", "1", "239.255.0.1", "4321"));
    EXPECT_EQ(device.unicastLatency, "1000");

    struct Case {
        Json rxFlows;
        int64_t defaultLatency;
        std::string latency;
    };
    // The default applies when no flow gives a usable latency: there are no flows, the latency is
    // 0, or it is text. If the default is 0 as well, the result is empty.
    const Case cases[] = {
        {Json::array(), 500, "500"},
        {Json::array({{{"latency", 0}}}), 0, ""},
        {Json::array({{{"latency", "2000"}}}), 250, "250"},
    };
    for (const auto& c : cases) {
        auto [d, l] = readOne({{"props", {{"defaultRxLatency", c.defaultLatency}}},
                               {"media", audio({{"rxFlows", c.rxFlows}})}});
        EXPECT_EQ(d.unicastLatency, c.latency) << c.rxFlows.dump();
    }
    // Without audio the default latency does not apply.
    auto [noAudio, _] = readOne({{"props", {{"defaultRxLatency", 500}}}, {"media", {{"video", {}}}}});
    EXPECT_EQ(noAudio.unicastLatency, "");
}

TEST(DeviceListReader, HostileDocumentsGiveASentence) {
    // Nesting far beyond any export, inside and outside an entry.
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_EQ(errorOf(deep), "This file is not readable JSON. It is nested deeper than 512 levels.");
    std::string deepEntry = R"([{"name":"A","media":)" + std::string(600, '[') + std::string(600, ']') + "}]";
    EXPECT_EQ(errorOf(deepEntry), "This file is not readable JSON. It is nested deeper than 512 levels.");
    // The outer array and the entry object use two levels, so 510 more make exactly 512, the
    // deepest nesting that is accepted.
    std::string justDeepEnough = R"([{"name":"A","media":)" + std::string(510, '[') + std::string(510, ']') + "}]";
    EXPECT_EQ(read(justDeepEnough).devices.size(), 1u);

    // Wrong types everywhere read as defaults.
    auto [device, live] = readOne({{"interfaces", "x"}, {"clocking", 3}, {"manufacturer", Json::array()},
                                   {"lock", true}, {"adhoc", "no"}, {"media", {{"audio", Json::array()}}},
                                   {"sampleRates", {{"current", nullptr}}}});
    EXPECT_TRUE(live.adhoc);
    EXPECT_FALSE(device.redundancy);
    EXPECT_EQ(device.sampleRate, "");

    // Numbers beyond 64 bits are not integers.
    auto [big, bigLive] = readOne({{"sampleRates", {{"current", 18446744073709551615ull}}},
                                   {"props", {{"maxRxLatency", 1e300}}}});
    // The first number is 2^64 - 1, which fits only an unsigned 64-bit type, so the bound is the
    // signed range. A text setting falls back to empty and a numeric one to 0.
    EXPECT_EQ(big.sampleRate, "");
    EXPECT_EQ(bigLive.latencyMax, 0);

    // A huge list of entries that are not devices is refused as a whole.
    std::string many = "[";
    for (int i = 0; i < 200000; ++i) many += i ? ",{}" : "{}";
    many += "]";
    EXPECT_EQ(errorOf(many), notDevices);
}

// What a list costs follows the devices it holds, not the number of its
// entries or the size of one entry's tree.
TEST(DeviceListReader, OversizedEntriesAndCountsAreBounded) {
    using memorytest::MiB;
    const std::string device = R"({"name":"Rack","media":null})";

    // One entry past the limit is refused by its length, before its tree is built.
    std::string huge = R"({"name":"Big","media":null,"x":")" + std::string(8 * MiB, 'x') + R"("})";
    // Entries are counted from 1, so the small device is entry 1. The run of x alone is 8 MiB, and
    // the keys around it push the entry over the limit. The readable device before it does not
    // save the list.
    EXPECT_EQ(errorOf("[" + device + "," + huge + "]"),
              "This device list is too large to read: its entry 2 is larger than 8 MiB.");

    // A megabyte of empty entries beside one device sets nothing aside per entry.
    std::string many = "[";
    // Each round adds three bytes, so about 350,000 empty entries are written. Each ends in a
    // comma, and the device appended afterwards completes the array.
    for (size_t i = 0; many.size() < MiB; ++i) many += "{},";
    many += device + "]";
    EXPECT_EQ(read(many).devices.size(), 1u);
    auto peak = memorytest::peakBytes([&] { read(many); });
    ASSERT_TRUE(peak);
    // Spread over some 350,000 entries, 16 MiB is about 48 bytes each, too little for a full
    // device record per entry.
    EXPECT_LT(*peak, 16 * MiB);
}

TEST(DeviceListReader, ThePresetReaderSendsJsonHere) {
    // The line break, blank and tab ahead of the bracket are skipped before the choice between
    // JSON and XML is made.
    Preset preset = PresetParser::parse(std::string_view("\r\n \t[{\"name\":\"A\",\"media\":{}}]"), "list.json",
                                        std::nullopt);
    EXPECT_TRUE(preset.isSnapshot());
    EXPECT_EQ(preset.devices.at(0).name, "A");
    // A byte-order mark is no blank: such text is read as XML, and fails so.
    try {
        PresetParser::parse(std::string_view("\xEF\xBB\xBF{}"), "list.json", std::nullopt);
        // Reached only if nothing was thrown. An exception of another type is not caught below and
        // fails the test as well.
        FAIL();
    } catch (const PresetError& e) {
        EXPECT_TRUE(std::string(e.what()).starts_with("This file is not readable XML."));
    }
}
