/*
 * Feeds small made-up texts to SwitchConfigParser::parse and compares fields of the SwitchConfig
 * it returns. Two forms are covered: the AVUI comment block in front of a managed switch's
 * commands, and text that opens with a SYSTEM CONFIG FILE marker. The helpers add the marker lines
 * and hand over plain strings, so no file is read. Broken AVUI lines are expected to vanish, while
 * commands that fit nothing are expected in a list of kept lines, with secrets replaced by bullets
 * and counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "switches/SwitchConfigParser.h"

using namespace rigmere;
using Numbers = std::vector<int64_t>;
using Texts = std::vector<std::string>;

namespace {

// The mask has a fixed length, so it doesn't reveal how long the secret was: StpSecret and
// ClockKey differ in length and both become these four bullets.
const std::string kBullets = "\u2022\u2022\u2022\u2022";

// The block sits directly before the next marker, so it must end with a newline; without one, its
// last line and the marker would run together.
SwitchConfig readAVUI(const std::string& block, const std::string& commands = "") {
    return SwitchConfigParser::parse("!AVUI Configuration\n" + block + "!Current Configuration:\n" + commands, "av.cfg",
                                     std::nullopt);
}

// Adds just the BEGIN marker. A test that wants the END marker has to put it in its own text.
SwitchConfig readSmart(const std::string& text) {
    return SwitchConfigParser::parse("SYSTEM CONFIG FILE ::= BEGIN\n" + text, "smart.cfg", std::nullopt);
}

}  // namespace

// The vlan tags bound what is read: VLAN 5 stands before the opening tag and VLAN 60 after the
// closing one, and neither may show up.
TEST(SwitchAVUIBlock, ProfilesByVLAN) {
    SwitchConfig c = readAVUI(
        "!vlan:{\"vlanId\":5,\"profileName\":\"Before\"}\n"
        "!<vlan>\n"
        "!vlan:{\"vlanId\":10,\"profileName\":\"P\",\"config\":{\"b\":true,\"a\":true,\"c\":false,\"d\":1,\"e\":2}}\n"
        "!vlan:{\"vlanId\":20,\"profileName\":\"Old\"}\n"
        "!  vlan:{\"vlanId\":25,\"profileName\":\"Spaced\"} \t\n"
        "  !vlan:{\"vlanId\":26}\n"
        "!vlan:{\"vlanId\":20,\"profileName\":\"New\",\"profileType\":\"Dante\",\"color\":\"#ff0000\",\"config\":\"x\"}\n"
        "!vlan:{\"vlanId\":\"30\",\"profileName\":\"Quoted id\"}\n"
        "!vlan:{\"vlanId\":40.9,\"config\":[true]}\n"
        "!vlan:{\"vlanId\":1e300}\n"
        "!vlan:{\"vlanId\":50,\n"
        "!vlan: no brace\n"
        "!</vlan>\n"
        "!vlan:{\"vlanId\":60}\n",
        "vlan database\nvlan 10\nexit\n");
    EXPECT_TRUE(c.hasAVUI);
    // Only a leading "!" is removed before trimming, so the VLAN 26 line stays unread.
    EXPECT_EQ(c.vlanIDs(), (Numbers{10, 20, 25, 40}));
    // Spaces between "!" and "vlan:" and blanks after the closing brace do no harm, unlike spaces
    // in front of the "!".
    EXPECT_EQ(c.vlan(25)->profile->name, "Spaced");
    // The flags are the names whose value is true or 1, so c (false) and e (2) drop out. They come
    // out sorted, a before b, although the file has b first.
    EXPECT_EQ(*c.vlan(10)->profile, (SwitchAVProfile{"P", "", "", {"a", "b", "d"}}));
    // VLAN 20 has two profile lines and the later one wins. Its config is a string instead of an
    // object, which costs the flags but not the rest of the profile.
    EXPECT_EQ(*c.vlan(20)->profile, (SwitchAVProfile{"New", "Dante", "#ff0000", {}}));
    // The ID 40.9 is cut to 40, whereas the quoted "30" and the out-of-range 1e300 give no VLAN. A
    // config array gives no flags, so the profile exists but is empty.
    EXPECT_EQ(*c.vlan(40)->profile, (SwitchAVProfile{}));
    // The unclosed JSON and the line without a brace are dropped silently, because comment lines
    // aren't commands worth keeping in this list.
    EXPECT_TRUE(c.other.empty());
}

TEST(SwitchAVUIBlock, TimeZoneComesFirst) {
    SwitchConfig c = readAVUI(
        "!{\"switchConfig\":{\"clock\":{\"timezone\":\"Europe/Berlin\"}}}\n"
        "!{\"switchConfig\":{\"clock\":{\"timezone\":7}}}\n"
        "!{\"switchConfig\":{\"clock\":{}}}\n"
        "!{\"switchConfig\":[}\n"
        "!<vlan>\n!</vlan>\n",
        "clock timezone 1 minutes 0\n");
    // The zone from the AVUI block outranks the clock command that follows it. The later lines
    // with a number, no zone or broken JSON must not clear it either.
    EXPECT_EQ(c.timezone, "Europe/Berlin");
    // An opening tag followed at once by the closing one is valid and creates nothing.
    EXPECT_TRUE(c.vlans.empty());
    EXPECT_TRUE(c.hasAVUI);
}

TEST(SwitchSmartFile, HeaderAndModelWords) {
    SwitchConfig c = readSmart(
        "!Model: GS308EP\n"
        "!System Description: NETGEAR GS308EP 8-Port PoE Smart Switch (GS308EP)\n"
        "!\n"
        "!Firmware Version: 1.0.1.4 build 12\n"
        "!Loader Version: 1.0.0.2\n"
        "!System Name: first\n"
        "!System Name: second\n"
        "!MAC Address: 00:11:22:33:44:55\n"
        "!Serial Number: 5AB12345\n"
        "!System Up Time: 1 day\n"
        "!Unknown Key: x\n"
        "hostname-like-line\n"
        "!Serial Number: later\n"
        "system name \"Stage Box\"\n"
        "SYSTEM CONFIG FILE ::= END\n");
    EXPECT_TRUE(c.smart);
    EXPECT_EQ(c.model, "GS308EP");
    // The maker and model in front and the model in brackets at the end are cut off, leaving the
    // words between them.
    EXPECT_EQ(c.modelWords, "8-Port PoE Smart Switch");
    // Just the first word of the firmware value counts, so "build 12" is dropped.
    EXPECT_EQ(c.firmware, "1.0.1.4");
    EXPECT_EQ(c.bootcode, "1.0.0.2");
    // The system name command overrides both names from the header.
    EXPECT_EQ(c.sysname, "Stage Box");
    EXPECT_EQ(c.mac, "00:11:22:33:44:55");
    // The second serial number comes after the first command-like line and must not replace the
    // one from the header.
    EXPECT_EQ(c.serial, "5AB12345");
    EXPECT_EQ(c.upTime, "1 day");
    // The unknown header key, the bare "!" and the END marker leave no trace here; a line without
    // "!" that fits no command is kept.
    EXPECT_EQ(c.other, Texts{"hostname-like-line"});

    // Two markers with nothing between them still make an acceptable file, so the result is an
    // empty config and no exception.
    SwitchConfig markersOnly = readSmart("SYSTEM CONFIG FILE ::= END\n");
    EXPECT_TRUE(markersOnly.smart);
    EXPECT_TRUE(markersOnly.other.empty() && markersOnly.model.empty() && markersOnly.vlans.empty());
    SwitchConfig noCommands = readSmart("!Model: X\n!System Description: NETGEAR X words (X)\n");
    // The description isn't always shortened: with the model X it stays whole, although X stands
    // in both places.
    EXPECT_EQ(noCommands.modelWords, "NETGEAR X words (X)");
    EXPECT_EQ(readSmart("!System Name: first\nsystem name later\n").sysname, "later");
}

// Later firmware (6.0.10.14) writes the verb before the VLAN list; both
// orders mean the same.
TEST(SwitchSmartFile, HybridLinesInEitherWordOrder) {
    SwitchConfig c = readSmart(
        "interface g1\n"
        " switchport hybrid allowed vlan add 111 untagged\n"
        " switchport hybrid allowed vlan remove 1\n"
        "interface g2\n"
        " switchport hybrid allowed vlan add 10-11 tagged\n"
        " switchport hybrid allowed vlan 11 add untagged\n"
        "interface g3\n"
        " switchport hybrid allowed vlan add x untagged\n"
        " switchport hybrid allowed vlan remove 1 tagged\n");
    const SwitchPort& g1 = *c.port("g1");
    EXPECT_EQ(g1.mode, "hybrid");
    // A hybrid port starts with VLAN 1 untagged, so adding 111 and removing 1 leaves 111 alone.
    EXPECT_EQ(g1.hybridUntagged, Numbers{111});
    EXPECT_TRUE(g1.hybridTagged.empty());
    const SwitchPort& g2 = *c.port("g2");
    // The untagged list starts as 1. VLANs 10 and 11 are first added tagged, then 11 is added
    // untagged, which moves it out of the tagged list; a VLAN must not be in both.
    EXPECT_EQ(g2.hybridUntagged, (Numbers{1, 11}));
    EXPECT_EQ(g2.hybridTagged, Numbers{10});
    const SwitchPort& g3 = *c.port("g3");
    // A hybrid line that can't be read must not switch the port to hybrid mode either, so the mode
    // stays empty and both lines are kept.
    EXPECT_TRUE(g3.mode.empty());
    EXPECT_EQ(g3.other, (Texts{"switchport hybrid allowed vlan add x untagged",
                               "switchport hybrid allowed vlan remove 1 tagged"}));
}

TEST(SwitchSmartFile, CommandsAndBlocks) {
    SwitchConfig c = readSmart(
        "  indented before any block\n"
        "vlan database\n"
        "vlan 10\n"
        " name \"Dante\"\n"
        " private-vlan x\n"
        "vlan 20\n"
        "\tname Unquoted\n"
        "interface g1\n"
        " description \"Stage\"\n"
        " switchport hybrid allowed vlan 10-11 add tagged\n"
        " switchport hybrid allowed vlan 1,10 remove\n"
        " switchport hybrid pvid 20\n"
        " speed auto\n"
        "interface g2\n"
        " switchport hybrid allowed vlan 20 add tagged\n"
        " switchport hybrid allowed vlan 20 add untagged\n"
        "interface g3\n"
        " switchport hybrid pvid x\n"
        " switchport hybrid allowed vlan 5 add\n"
        " switchport hybrid allowed vlan add 5\n"
        "spanning-tree mst configuration\n"
        " name region password StpSecret\n"
        "spanning-tree mst 1 priority 8192\n"
        "spanning-tree priority 4096\n"
        "spanning-tree mst 2 priority x\n"
        "ip address 10.0.0.3 mask 255.255.255.0\n"
        "ip default-gateway 10.0.0.1\n"
        "system location 'Rack 2'\n"
        "system contact Audio\n"
        "username \"admin\" password Smart1Pass\n"
        "snmp user \"mon\" group \"grp\" auth-md5-key SnmpKey1\n"
        "snmp user \"mon\" group \"grp\" auth-md5-key SnmpKey1\n"
        "snmp community \"Secret Community\" ro\n"
        "snmp community x\n"
        "sntp server host 10.0.0.5\n"
        "sntp client mode unicast\n"
        "clock timezone key ClockKey\n"
        "ip igmp snooping\n"
        "exit\n");
    // VLAN 11 is named by a port's list but has no entry here, as those lists don't create VLANs.
    EXPECT_EQ(c.vlanIDs(), (Numbers{10, 20}));
    EXPECT_EQ(c.vlan(10)->name, "Dante");
    // In a VLAN block the name is taken from quotes, so an unquoted one leaves the field empty.
    EXPECT_EQ(c.vlan(20)->name, "");
    const SwitchPort& g1 = *c.port("g1");
    EXPECT_EQ(g1.description, "Stage");
    EXPECT_EQ(g1.mode, "hybrid");
    EXPECT_TRUE(g1.hybridUntagged.empty());
    // Removal works on both lists at once: 1 leaves the untagged list, 10 leaves the tagged list,
    // and 11 remains.
    EXPECT_EQ(g1.hybridTagged, Numbers{11});
    EXPECT_EQ(g1.pvid, 20);
    EXPECT_EQ(g1.other, Texts{"speed auto"});
    const SwitchPort& g2 = *c.port("g2");
    EXPECT_EQ(g2.hybridUntagged, (Numbers{1, 20}));
    EXPECT_TRUE(g2.hybridTagged.empty());
    const SwitchPort& g3 = *c.port("g3");
    // An invalid pvid and an add without tagged or untagged at the end don't count as hybrid
    // settings.
    EXPECT_TRUE(g3.mode.empty());
    EXPECT_EQ(g3.other, (Texts{"switchport hybrid pvid x", "switchport hybrid allowed vlan 5 add",
                               "switchport hybrid allowed vlan add 5"}));
    // The priority without an instance is stored under 0, beside the numbered MST instances.
    EXPECT_EQ(c.stpPriority, (std::map<int64_t, int64_t>{{0, 4096}, {1, 8192}}));
    // A line from the MST block gets the block's name in front, so it can still be understood
    // outside the block.
    EXPECT_EQ(c.stpLines, (Texts{"mst configuration name region password " + kBullets, "spanning-tree mst 2 priority x"}));
    EXPECT_EQ(c.managementAddress, "10.0.0.3 255.255.255.0");
    EXPECT_EQ(c.defaultGateway, "10.0.0.1");
    EXPECT_EQ(c.location, "Rack 2");
    EXPECT_EQ(c.contact, "Audio");
    EXPECT_EQ(c.users, (std::vector<SwitchConfig::User>{{"admin", ""}}));
    // The repeated user line gives one entry, yet the keys of both lines count as masked below.
    EXPECT_EQ(c.snmpUsers, (std::vector<SwitchConfig::SnmpUser>{{"mon", "grp"}}));
    // The community string itself is never expected here, just the access word after it, or an
    // empty text when there is none.
    EXPECT_EQ(c.snmpCommunities, (Texts{"ro", ""}));
    EXPECT_EQ(c.ntpServers, Texts{"10.0.0.5"});
    EXPECT_EQ(c.sntpLines, (Texts{"sntp client mode unicast", "clock timezone key " + kBullets}));
    EXPECT_EQ(c.igmpLines, Texts{"ip igmp snooping"});
    // In this format "vlan database" and "exit" are ordinary lines and are kept; they don't open
    // or close a block. A line from a VLAN block is kept with its VLAN in front.
    EXPECT_EQ(c.other, (Texts{"indented before any block", "vlan database", "vlan 10: private-vlan x", "exit"}));
    // password in the MST block, one password, two SNMP keys, two communities, one clock key.
    EXPECT_EQ(c.secretsMasked, 7);
}

TEST(SwitchSmartFile, CarriageReturnLineFeedFiles) {
    // A carriage return left at a line's end would become part of the model and serial and make
    // these comparisons fail.
    SwitchConfig c = readSmart("!Model: GS108T\r\n!Serial Number: S1\r\nvlan 5\r\n name \"A\"\r\n");
    EXPECT_EQ(c.model, "GS108T");
    EXPECT_EQ(c.serial, "S1");
    EXPECT_EQ(c.vlan(5)->name, "A");
}
