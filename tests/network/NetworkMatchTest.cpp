/*
 * Tests how preset devices are paired with network records, and the checks worked out from that
 * pairing. Most tests fill the tables of a NetworkSource by hand, build a preset as XML through
 * the real parser, and wrap it in a PresetIndex. NetworkSource::match() then joins the two, and
 * the match is questioned with the same index. The tables must be filled before match() is called,
 * with names and ids as lower-case keys. The last test reads both sides from JSON instead, to
 * cover the reader's merging of interfaces.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../fixtures/live/SameNamedDevices.h"
#include "live/SupportParser.h"
#include "network/NetworkMatch.h"
#include "preset/PresetIndex.h"
#include "preset/PresetParser.h"

namespace rigmere {
namespace {

// Switch IP, VLAN and note stay empty. Ports are compared whole, so an expected port built here
// equals only one that has these three empty as well.
PortInfo portOn(std::string sw, int64_t number, int64_t speed = 1000, bool behind = false, bool beyond = false) {
    return PortInfo{std::move(sw), "", number, speed, "", behind, beyond, ""};
}

// The tests mostly use the mac field as a label that shows which record was found, such as
// "by-id". Lookup goes by the key of the table the record is filed under, so the label need not be
// an address.
NetworkInfo deviceAt(std::string mac, std::vector<PortInfo> ports) {
    NetworkInfo info;
    info.mac = std::move(mac);
    info.ports = std::move(ports);
    return info;
}

// A preset from compact device lines: name, device id, tx labels, rx subscriptions.
struct DeviceSpec {
    std::string name;
    std::string id;
    std::vector<std::string> tx;
    std::vector<std::pair<std::string, std::string>> rx;  // device, channel
    // Raw XML placed inside the device element before its channels, for settings without a field
    // here, such as default_name or samplerate.
    std::string extra;
};

// Texts go into the XML unescaped, so a spec must not contain characters such as & or <. Channels
// are numbered from 1 in list order, and receive channels are named in1, in2 and so on. An empty
// id leaves out the whole instance_id element, which gives a device without an id.
Preset presetOf(const std::vector<DeviceSpec>& specs) {
    std::string xml = "<?xml version=\"1.0\"?><preset version=\"2.1.0\"><name>T</name>";
    for (const DeviceSpec& d : specs) {
        xml += "<device><name>" + d.name + "</name>";
        if (!d.id.empty()) xml += "<instance_id><device_id>" + d.id + "</device_id></instance_id>";
        xml += d.extra;
        for (size_t i = 0; i < d.tx.size(); ++i)
            xml += "<txchannel danteId=\"" + std::to_string(i + 1) + "\"><label>" + d.tx[i] + "</label></txchannel>";
        for (size_t i = 0; i < d.rx.size(); ++i)
            xml += "<rxchannel danteId=\"" + std::to_string(i + 1) + "\"><name>in" + std::to_string(i + 1) +
                   "</name><subscribed_device>" + d.rx[i].first + "</subscribed_device><subscribed_channel>" +
                   d.rx[i].second + "</subscribed_channel></rxchannel>";
        xml += "</device>";
    }
    xml += "</preset>";
    return PresetParser::parse(std::string_view(xml), "t.xml", std::nullopt);
}

TEST(NetworkMatch, RecordLookupOrderAndPorts) {
    auto source = std::make_shared<NetworkSource>();
    source->systemName = "Rig";
    // Each record sits in one table only, so the label found proves which lookup step reached it.
    // The preset writes this id in upper case, and it must still find the lower-case key.
    source->byDeviceId["001dc1fffe000001"] = deviceAt("by-id", {});
    // Two has no record under its id. Its MAC address comes from the id 001dc1fffe000002 by
    // dropping the fffe in the middle, which gives 00:1d:c1:00:00:02.
    source->byMAC["00:1d:c1:00:00:02"] = deviceAt("by-mac", {portOn("A", 2)});
    source->byHostname["default-3"] = deviceAt("by-default-name", {});
    source->byDanteName["four"] = deviceAt("by-dante-name", {});
    source->byHostname["five"] = deviceAt("by-hostname", {portOn("B", 5)});
    // Primary and secondary ports come from the MAC table, not the record.
    source->portByMAC["00:1d:c1:00:00:06"] = portOn("A", 6);
    source->portByMAC["00:1d:c1:00:00:07"] = portOn("B", 7);
    // Eight's id 001dc10000080000 ends in 0000 instead of holding fffe, so its first twelve digits
    // are the address, ending in 08. The next address, ending in 09, is placed on the same port on
    // purpose.
    source->portByMAC["00:1d:c1:00:00:08"] = portOn("A", 8);
    source->portByMAC["00:1d:c1:00:00:09"] = portOn("A", 8);

    Preset preset = presetOf({
        {"One", "001DC1FFFE000001", {}, {}, ""},
        {"Two", "001dc1fffe000002", {}, {}, ""},
        {"Three", "", {}, {}, "<default_name>Default-3</default_name>"},
        {"FOUR", "", {}, {}, ""},
        {"Five", "", {}, {}, ""},
        {"Six", "001dc1fffe000006", {}, {}, ""},
        {"Eight", "001dc10000080000", {}, {}, ""},
    });
    PresetIndex index(std::move(preset));
    NetworkMatch match = NetworkSource::match(source, index.preset());
    auto at = [&](const char* name) -> const Device& { return *index.device(name); };
    EXPECT_EQ(match.info(index, at("One"))->mac, "by-id");
    EXPECT_EQ(match.info(index, at("Two"))->mac, "by-mac");
    EXPECT_EQ(match.info(index, at("Three"))->mac, "by-default-name");
    EXPECT_EQ(match.info(index, at("FOUR"))->mac, "by-dante-name");
    EXPECT_EQ(match.info(index, at("Five"))->mac, "by-hostname");
    EXPECT_EQ(match.matched(), 5u);
    // Unmatched names keep the order of the preset. A port known through the MAC table does not
    // count as a match, so Six is listed although portByMAC knows its address.
    EXPECT_EQ(match.unmatched, (std::vector<std::string>{"Six", "Eight"}));

    // Six is unmatched yet has a primary port through its MAC, and a secondary one above it.
    EXPECT_FALSE(match.port(index, at("Six")));
    EXPECT_FALSE(match.switchName(index, at("Six")));
    EXPECT_EQ(match.primaryPort(index, at("Six")), portOn("A", 6));
    // Six's own address ends in 06 and the one above it in 07. That address was seen on another
    // port, so it counts as the second interface.
    EXPECT_EQ(match.secondaryPort(index, at("Six")), portOn("B", 7));
    // The address above Eight's was seen on Eight's own port: no separate interface.
    EXPECT_EQ(match.primaryPort(index, at("Eight")), portOn("A", 8));
    EXPECT_FALSE(match.secondaryPort(index, at("Eight")));
    // Without a MAC port the primary port is the record's first port.
    EXPECT_EQ(match.primaryPort(index, at("Five")), portOn("B", 5));
    EXPECT_EQ(match.switchName(index, at("Two")), "A");

    Subscription s;
    s.txDevice = "Two";
    s.rxDevice = "Five";
    // Two is on A and Five on B, so the path names both switches. A path inside one switch gives
    // no text, and neither does one to a device without a switch name, such as Six.
    EXPECT_EQ(match.pathText(index, s), "A \u2192 B");
    s.rxDevice = "Two";
    EXPECT_EQ(match.pathText(index, s), "");
    s.rxDevice = "Six";
    EXPECT_EQ(match.pathText(index, s), "");

    // Looks a record up by name alone, with no preset device at hand, and ignores case: "Four"
    // reaches the key "four".
    EXPECT_EQ(match.absentDevice("Four")->mac, "by-dante-name");
    // This source lists no SwitchInfo at all. The two switches counted are A and B, which are
    // known only from ports.
    EXPECT_EQ(match.summary(), "Portolan system Rig \u00B7 5 of 7 devices placed \u00B7 2 switches");
}

TEST(NetworkChecks, LoadsCrossingsSlowPortsAndPairs) {
    auto source = std::make_shared<NetworkSource>();
    source->switches = {SwitchInfo{"a", "A", "10.0.0.2", "GS724T", ""}};
    source->byDanteName["stage 10"] = deviceAt("1", {portOn("A", 1)});
    // The one port that should be reported as slow: 100 Mb with channels running over it. Idle has
    // the same speed but carries no channels, and Amp's speed of 0 stands for unknown, so neither
    // is reported.
    source->byDanteName["stage 2"] = deviceAt("2", {portOn("A", 2, 100)});
    // Two direct ports on one switch make a pair. Desk also has two ports on B, but its second is
    // marked as behind another port and so does not count.
    source->byDanteName["stage 1"] = deviceAt("3", {portOn("A", 3), portOn("A", 4)});
    source->byDanteName["desk"] = deviceAt("4", {portOn("B", 1), portOn("B", 2, 1000, true)});
    source->byDanteName["amp"] = deviceAt("5", {portOn("B", 3, 0)});
    source->byDanteName["idle"] = deviceAt("6", {portOn("C", 1, 100)});
    Preset preset = presetOf({
        {"Stage 10", "", {"a", "b", "c"}, {}, ""},
        {"stage 2", "", {"x"}, {{"Desk", "m"}, {"Desk", "m"}, {"Desk", "m"}, {"Desk", "m"}}, ""},
        {"Stage 1", "", {"k"}, {}, ""},
        {"Desk", "", {"m"}, {{"Stage 10", "a"}, {"Stage 10", "b"}, {"Stage 1", "k"}, {"stage 2", "x"}, {"Stage 10", "gone"}}, ""},
        {"Amp", "", {}, {{"Desk", "m"}}, ""},
        {"Idle", "", {}, {}, ""},
        {"Loose", "", {}, {}, ""},
    });
    PresetIndex index(std::move(preset));
    NetworkMatch match = NetworkSource::match(source, index.preset());

    auto loads = match.switchLoads(index);
    // A, B and C each get an entry, C through Idle alone. Loose has no record and adds none.
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ(loads[0].name, "A");
    EXPECT_EQ(loads[0].ip, "10.0.0.2");
    EXPECT_EQ(loads[0].model, "GS724T");
    // Names sort by the value of their numbers and without regard to case: 1, 2, 10, where plain
    // text order would put "Stage 10" before "stage 2".
    EXPECT_EQ(loads[0].devices, (std::vector<std::string>{"Stage 1", "stage 2", "Stage 10"}));
    // In are the four feeds from Desk to stage 2. Out are a and b of Stage 10, k of Stage 1 and x
    // of stage 2. Desk's fifth subscription names the label "gone", which Stage 10 does not have,
    // so it is left out.
    EXPECT_EQ(loads[0].channelsIn, 4);
    EXPECT_EQ(loads[0].channelsOut, 4);
    EXPECT_EQ(loads[1].name, "B");
    // B is missing from the source's switch list. It still gets an entry from the ports that name
    // it, with an empty address.
    EXPECT_EQ(loads[1].ip, "");
    EXPECT_EQ(loads[1].devices, (std::vector<std::string>{"Amp", "Desk"}));

    // Four resolved A→B; four B→A into stage 2 (Desk to Amp stays on B); the missing channel is not counted.
    // Equal counts are ordered by the transmitters' switch.
    auto crossings = match.interSwitch(index);
    ASSERT_EQ(crossings.size(), 2u);
    EXPECT_EQ(crossings[0], (NetworkMatch::Crossing{"A", "B", 4}));
    EXPECT_EQ(crossings[1], (NetworkMatch::Crossing{"B", "A", 4}));

    auto slow = match.slowPorts(index);
    ASSERT_EQ(slow.size(), 1u);
    EXPECT_EQ(slow[0].device, "stage 2");
    EXPECT_EQ(slow[0].channels, 5);  // four in, one feed out

    auto pairs = match.sameSwitchPairs(index);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].device, "Stage 1");
    EXPECT_EQ(pairs[0].ports.size(), 2u);

    // A source without records must give empty results from each check rather than fail on missing
    // entries.
    NetworkMatch empty = NetworkSource::match(std::make_shared<NetworkSource>(), index.preset());
    EXPECT_TRUE(empty.switchLoads(index).empty());
    EXPECT_TRUE(empty.interSwitch(index).empty());
    EXPECT_TRUE(empty.slowPorts(index).empty());
    EXPECT_TRUE(empty.sameSwitchPairs(index).empty());
}

std::vector<LiveChannel> live(std::vector<std::pair<int64_t, std::string>> channels) {
    std::vector<LiveChannel> out;
    for (auto& [n, l] : channels) out.push_back(LiveChannel{n, l});
    return out;
}

TEST(NetworkChecks, LiveDrift) {
    auto source = std::make_shared<NetworkSource>();
    NetworkInfo eight = deviceAt("1", {});
    eight.liveTx = live({{1, "Kick"}, {2, "Snare"}, {3, "Tom"}, {4, "a"}, {5, "b"}, {6, "c"}, {7, "d"}, {8, "e"}});
    eight.liveSampleRate = 96000;
    // A live latency of 0 means no reading, so it must not be reported against the preset's 1000.
    eight.liveLatencyUs = 0;
    eight.liveBits = 24;
    source->byDanteName["same count"] = eight;
    NetworkInfo few = deviceAt("2", {});
    // Four live labels face six preset channels, so position cannot be relied on. A label is
    // compared by the number it starts with: live channel 4, "2 Snare Bottom", is held against
    // preset channel 2.
    few.liveTx = live({{1, "01 Kick"}, {2, "2 Snare"}, {3, "Vox"}, {4, "2 Snare Bottom"}});
    source->byDanteName["fewer live"] = few;
    NetworkInfo many = deviceAt("3", {});
    // Three live labels against two preset channels. More live labels than the preset has channels
    // marks the whole device as unreliable, which is reported apart from the drift rows.
    many.liveTx = live({{1, "a"}, {2, "b"}, {3, "c"}});
    source->byDanteName["more live"] = many;
    source->byDanteName["no live"] = deviceAt("4", {});

    const std::string settings = "<samplerate>48000</samplerate><unicast_latency>1000</unicast_latency><encoding>24</encoding>";
    Preset preset = presetOf({
        {"Same Count", "", {"Kick", "Snare", "Toms", "a", "b", "c", "d", "e"}, {}, settings},
        {"Fewer Live", "", {"Kick", "Snare", "Vox", "x", "y", "z"}, {}, "<samplerate>48 kHz</samplerate>"},
        {"More Live", "", {"a", "b"}, {}, ""},
        {"No Live", "", {"q"}, {}, ""},
    });
    PresetIndex index(std::move(preset));
    NetworkMatch match = NetworkSource::match(source, index.preset());

    EXPECT_EQ(match.unreliableLiveLabels(index), (std::vector<NetworkMatch::UnreliableLabels>{{"More Live", 3, 2, "More Live"}}));
    auto drift = match.labelDrift(index);
    // Fewer Live: channel 1 against "01 Kick", channel 2 against both "2 Snare" labels (the longer shown); Vox ignored.
    ASSERT_EQ(drift.size(), 3u);
    // The preset's label comes first, then the live one. Rows are ordered by device name here, not
    // by the preset, where Same Count stands first.
    EXPECT_EQ(drift[0], (NetworkMatch::LabelDrift{"Fewer Live", 1, "Kick", "01 Kick", "Fewer Live"}));
    EXPECT_EQ(drift[1], (NetworkMatch::LabelDrift{"Fewer Live", 2, "Snare", "2 Snare Bottom", "Fewer Live"}));
    EXPECT_EQ(drift[2], (NetworkMatch::LabelDrift{"Same Count", 3, "Toms", "Tom", "Same Count"}));
    // The id joins device and channel with the control character 1F. The literal is split in two
    // because a hex escape takes in every hex digit after it: written as one, "\x1F3" would be a
    // single escape.
    EXPECT_EQ(drift[2].id(), "Same Count\x1F" "3");

    auto settingsDrift = match.settingsDrift(index);
    ASSERT_EQ(settingsDrift.size(), 1u) << "latency 0 and equal encoding give no rows; '48 kHz' is not a plain number";
    EXPECT_EQ(settingsDrift[0], (NetworkMatch::SettingDrift{"Same Count", "Sample rate", "48 kHz", "96 kHz", "Same Count"}));
}

// Two devices of one name, "Twin": each is looked up as itself. A record one
// of them finds by its own id, MAC address or host name is never given to the
// other by the name alone; where only the name tells, the first takes it.
TEST(NetworkMatch, EachDeviceOfANameIsLookedUpAsItself) {
    // Says where a twin's own record is filed. With byNameOnly the twin has no record of its own,
    // and the Dante name is its only way to one.
    enum class Found { byId, byMAC, byHostName, byNameOnly };
    struct Case {
        const char* what;
        Found first, second;
        std::vector<std::string> records;  // per Twin in file order, "" when unmatched
        bool nameFindsOtherInterface = false;  // of the device found first
    } cases[] = {
        {"the first by its id, the second by the name only", Found::byId, Found::byNameOnly, {"own-1", ""}},
        {"the first by its MAC address", Found::byMAC, Found::byNameOnly, {"own-1", ""}},
        {"the first by its host name", Found::byHostName, Found::byNameOnly, {"own-1", ""}},
        {"the second by its host name, the first by the name only", Found::byNameOnly, Found::byHostName, {"", "own-2"}},
        {"each by its own id", Found::byId, Found::byId, {"own-1", "own-2"}},
        {"both by the name only", Found::byNameOnly, Found::byNameOnly, {"by-name", ""}},
        {"the name finds the first's other interface", Found::byMAC, Found::byNameOnly, {"own-1", ""}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto source = std::make_shared<NetworkSource>();
        std::vector<DeviceSpec> specs{{"Desk", "", {"Mix"}, {}, ""}};
        int n = 0;
        for (Found found : {c.first, c.second}) {
            ++n;
            const std::string digit = std::to_string(n);
            // The digit ties everything of one twin together. Twin 1 has the id 001dc1fffe000001,
            // so its MAC address ends in 01, its default name is twin-1, and its own record
            // carries port 11.
            DeviceSpec twin{"Twin", "001dc1fffe00000" + digit, {"Out"}, {{"Desk", "Mix"}}, ""};
            twin.extra = "<default_name>twin-" + digit + "</default_name>";
            // The record the monitor has of this one, one above its own MAC
            // address (its secondary interface), on a port of its own.
            NetworkInfo own = deviceAt("own-" + digit, {portOn("SW", 10 + n)});
            own.danteName = "Twin";
            if (found == Found::byId) source->byDeviceId["001dc1fffe00000" + digit] = own;
            if (found == Found::byMAC) source->byMAC["00:1d:c1:00:00:0" + digit] = own;
            if (found == Found::byHostName) source->byHostname["twin-" + digit] = own;
            // An own record is also filed under the shared name, so the other twin's lookup by
            // name runs into it and has to turn it down. When both twins have own records, the
            // second replaces the first here, and the first must still be found by its id.
            if (found != Found::byNameOnly) source->byDanteName["twin"] = own;
            specs.push_back(twin);
        }
        if (c.nameFindsOtherInterface) {
            NetworkInfo other = deviceAt("own-1-secondary", {portOn("SW", 30)});
            other.danteName = "twin";
            // Replaces own-1 under the shared name with the record of another interface. The
            // second twin must not receive this one either, although it differs from the record
            // the first twin found.
            source->byDanteName["twin"] = other;
        }
        // Only here does the name lead to a record that neither twin can claim by id, address or
        // host name. The first twin takes it, and the second goes without.
        if (c.first == Found::byNameOnly && c.second == Found::byNameOnly) {
            NetworkInfo byName = deviceAt("by-name", {portOn("SW", 20)});
            byName.danteName = "Twin";
            source->byDanteName["twin"] = byName;
        }
        source->byDanteName["desk"] = deviceAt("desk", {portOn("CORE", 1)});
        // Each twin's own MAC address was seen on a port of its own.
        source->portByMAC["00:1d:c1:00:00:01"] = portOn("SW", 1);
        source->portByMAC["00:1d:c1:00:00:02"] = portOn("SW", 2);

        PresetIndex index(presetOf(specs));
        NetworkMatch match = NetworkSource::match(source, index.preset());
        std::vector<std::string> records;
        std::vector<std::string> unmatched;
        for (size_t ordinal = 0; ordinal < 2; ++ordinal) {
            const Device& twin = *index.device("Twin", ordinal);
            auto info = match.info(index, twin);
            records.push_back(info ? info->mac : "");
            if (!info) unmatched.push_back("Twin");
            // The expected ports are 1 and 2 from portByMAC, not 11 and 12 from the own records.
            // This holds for an unmatched twin too, since its address is known from the preset.
            EXPECT_EQ(match.primaryPort(index, twin), portOn("SW", static_cast<int64_t>(ordinal) + 1))
                << "a device's own MAC address places it";
            // Unlike primaryPort(), port() depends on the record alone, so an unmatched twin has
            // none.
            EXPECT_EQ(match.port(index, twin), info ? info->port() : std::nullopt);
        }
        EXPECT_EQ(records, c.records);
        EXPECT_EQ(match.unmatched, unmatched);
        // The three devices are Desk and both twins. Desk is found in each case.
        EXPECT_EQ(match.matched(), 3u - unmatched.size());

        // A subscription's path runs to its own receiver's switch.
        for (size_t ordinal = 0; ordinal < 2; ++ordinal) {
            // Both twins subscribe to the same Desk channel under the same device name, so names
            // cannot tell the two subscriptions apart. The index has to give each twin its own.
            const Subscription& in = index.subscriptions(*index.device("Twin", ordinal)).front();
            EXPECT_EQ(match.pathText(index, in), c.records[ordinal].empty() ? "" : "CORE \u2192 SW");
        }
    }
}

// A system file pools the ports of every interface of one Dante name. Two
// devices of that name, each found by its own MAC address, keep their own
// ports; one device's second interface still adds its port to that device.
TEST(NetworkMatch, DevicesOfOneDanteNameKeepTheirOwnPorts) {
    const std::string json = samenamed::supportDevices();
    // The parser is given a view of the text's bytes, so the string is kept in a local variable
    // that outlives the call.
    PresetIndex index(SupportParser::parseDevices(std::as_bytes(std::span<const char>(json.data(), json.size())),
                                                  "devices.json", std::nullopt));
    const PortInfo stage14{"STAGE-SW1", "10.0.0.2", 14, 1000, "", false, false, ""};
    const PortInfo foh15{"FOH-SW1", "10.0.0.3", 15, 100, "", false, false, ""};
    const PortInfo foh3{"FOH-SW1", "10.0.0.3", 3, 1000, "", false, false, ""};
    struct Case {
        const char* what;
        // These two flags shape the system file: whether it has a record for the second "Amp 10",
        // and whether the first one has a second interface.
        bool d80Record, d20Secondary;
        std::vector<PortInfo> d20, d80;  // the ports of each "Amp 10"'s record
        std::string d80Mac;              // "" when unmatched
    } cases[] = {
        {"a record for each", true, false, {stage14}, {foh15}, "00:1d:c1:00:00:11"},
        {"the D 20:4L with two interfaces beside the D 80:4L", true, true, {foh3, stage14}, {foh15},
         "00:1d:c1:00:00:11"},
        {"the D 20:4L with two interfaces, no record of the D 80:4L", false, true, {foh3, stage14}, {}, ""},
        {"no record of the D 80:4L", false, false, {stage14}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string system = samenamed::ampsSystemJson(c.d80Record, c.d20Secondary);
        NetworkMatch match = NetworkSource::match(NetworkSource::read(system, "system.json"), index.preset());
        // Ordinals follow the order of the devices in the file. Both are called "Amp 10", so the
        // name alone could not select the second.
        const Device& d20 = *index.device("Amp 10", 0);
        const Device& d80 = *index.device("Amp 10", 1);
        auto d20Info = match.info(index, d20);
        ASSERT_TRUE(d20Info);
        // Address and IP stay those of the D 20:4L's own interface even when the port of its
        // second interface has been added to the list.
        EXPECT_EQ(d20Info->mac, "00:1d:c1:00:00:10");
        EXPECT_EQ(d20Info->ip, "192.168.20.31");
        EXPECT_EQ(d20Info->ports, c.d20);
        auto d80Info = match.info(index, d80);
        EXPECT_EQ(d80Info ? d80Info->mac : "", c.d80Mac);
        EXPECT_EQ(d80Info ? d80Info->ports : std::vector<PortInfo>{}, c.d80);
        // The first port in the list decides the switch. With two interfaces that is foh3, so the
        // D 20:4L then reports FOH-SW1 instead of STAGE-SW1.
        EXPECT_EQ(match.switchName(index, d20), c.d20.front().switchName);
        EXPECT_EQ(match.switchName(index, d80),
                  c.d80.empty() ? std::nullopt : std::optional<std::string>(c.d80.front().switchName));
    }
}

}  // namespace
}  // namespace rigmere
