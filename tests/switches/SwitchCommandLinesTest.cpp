/*
 * Covers the commands that follow the Current Configuration marker, from blocks through
 * switch-wide and interface lines to the per-VLAN multicast settings. Each test parses a short
 * command text and checks the fields it should fill. The tests also pin down where a line goes
 * when its shape doesn't fit: into a topic list, the port's own list or the config's general one.
 * Text from a block with no list of its own is kept with the block's title in front.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "switches/SwitchConfigParser.h"

using namespace rigmere;
using Numbers = std::vector<int64_t>;
using Texts = std::vector<std::string>;

namespace {

const std::string kBullets = "\u2022\u2022\u2022\u2022";

// Adds the marker that makes the text acceptable, so a test holds commands alone.
SwitchConfig read(const std::string& commands) {
    return SwitchConfigParser::parse("!Current Configuration:\n" + commands, "sw.cfg", std::nullopt);
}

// The reference points into c, so c must outlive it. With no ports at all, at() throws instead of
// reading past the end.
const SwitchPort& onlyPort(const SwitchConfig& c) {
    EXPECT_EQ(c.ports.size(), 1u);
    return c.ports.at(0);
}

}  // namespace

// Blocks of the command text.

TEST(SwitchCommandBlocks, UnclosedBlockTakesEveryLaterLine) {
    // Only an exit line closes an interface block. Until then even a line that would open another
    // block belongs to the open port, which is why no second port and no hostname appear.
    SwitchConfig c = read("interface 1/0/1\ninterface 1/0/2\nvlan database\nhostname \"x\"\n");
    const SwitchPort& p = onlyPort(c);
    EXPECT_EQ(p.id, "1/0/1");
    EXPECT_EQ(p.other, (Texts{"interface 1/0/2", "vlan database", "hostname \"x\""}));
    EXPECT_TRUE(c.hostname.empty());
}

TEST(SwitchCommandBlocks, ExitAndCommentLines) {
    // The first exit has nothing to close and is dropped. The comment is skipped, and the exit
    // with blanks around it closes the port.
    SwitchConfig c = read(
        "exit\n"
        "interface 1/0/1\n"
        "! a comment inside\n"
        "description \"a\"\n"
        "   exit   \n"
        "Exit\n");
    EXPECT_EQ(onlyPort(c).description, "a");
    EXPECT_TRUE(onlyPort(c).other.empty());
    // The word is compared exactly, so "Exit" is an unknown command and is kept.
    EXPECT_EQ(c.other, Texts{"Exit"});
}

TEST(SwitchCommandBlocks, VLANInterfaces) {
    SwitchConfig c = read(
        "interface vlan 010\n"
        "routing\n"
        "ip address 10.1.1.1 255.255.255.0\n"
        "description 'Dante primary'\n"
        "ipv6 mtu 1500\n"
        "mtu 1500\n"
        "ipv6 enable\n"
        "exit\n"
        "interface vlan 20\nip address dhcp\nexit\n"
        "interface vlan 30\nexit\n"
        "interface vlan 10 2\nexit\n"
        "interface vlan x\nexit\n");
    // The leading zero in 010 is dropped, and an interface block creates its VLAN even when it is
    // empty, as with 30.
    EXPECT_EQ(c.vlanIDs(), (Numbers{10, 20, 30}));
    EXPECT_EQ(c.vlan(10)->routingAddress, "10.1.1.1 255.255.255.0");
    EXPECT_EQ(c.vlan(10)->routingDescription, "Dante primary");
    // The word dhcp in place of an address is stored in capitals.
    EXPECT_EQ(c.vlan(20)->routingAddress, "DHCP");
    // The title shows the parsed number 10, not the written 010. The ipv6 mtu line is recognised,
    // while the plain mtu line is not and gets kept.
    EXPECT_EQ(c.other, (Texts{"interface vlan 10 \u203A mtu 1500", "interface vlan 10 \u203A ipv6 enable"}));
    // "10 2" and "x" aren't single VLAN numbers, so these two blocks become ports named by the
    // text after "interface".
    EXPECT_EQ(c.ports.size(), 2u);
    EXPECT_TRUE(c.port("vlan 10 2"));
    EXPECT_TRUE(c.port("vlan x"));
}

TEST(SwitchCommandBlocks, VLANDatabase) {
    SwitchConfig c = read(
        "vlan database\n"
        "vlan 1,10-12\n"
        "vlan name 10 \"Dante Primary\"\n"
        "vlan name 20 Unquoted\n"
        "vlan routing 10 1\n"
        "set igmp-plus 10,11\n"
        "set mld-plus 12\n"
        "set igmp 10\n"
        "vlan 1-99999999\n"
        "vlan association subnet 1\n"
        "exit\n");
    // VLAN 20 exists just because a name line mentions it.
    EXPECT_EQ(c.vlanIDs(), (Numbers{1, 10, 11, 12, 20}));
    EXPECT_EQ(c.vlan(10)->name, "Dante Primary");
    // The unquoted name isn't taken, but the VLAN is still created.
    EXPECT_EQ(c.vlan(20)->name, "");
    EXPECT_TRUE(c.vlan(10)->igmpPlus);
    EXPECT_TRUE(c.vlan(11)->igmpPlus);
    // The two plus settings are separate flags: 12 is in the mld-plus line and not in the
    // igmp-plus one.
    EXPECT_FALSE(c.vlan(12)->igmpPlus);
    EXPECT_TRUE(c.vlan(12)->mldPlus);
    EXPECT_TRUE(c.vlan(10)->igmpSnooping);
    // A range that is too large is refused as a whole, and its line is kept so that nothing gets
    // lost unseen.
    EXPECT_EQ(c.other, (Texts{"vlan 1-99999999", "vlan association subnet 1"}));
}

TEST(SwitchCommandBlocks, QoSMaps) {
    SwitchConfig c = read(
        "class-map match-all voice\n"
        "match ip dscp 46\n"
        "description x\n"
        "exit\n"
        "class-map voice\n"
        "policy-map p1 in\n"
        "class c1\n"
        "assign-queue 3\n"
        "exit\n"
        "mark x\n"
        "class c2\n"
        "exit\n"
        "exit\n"
        "policy-map \"p2\"\n"
        "exit\n");
    // A wrong size must stop the test here, because the next line indexes the vector.
    ASSERT_EQ(c.classes.size(), 1u);
    // The name is the word after match-all. "match" is cut from the front of a rule, while another
    // line is stored as it stands.
    EXPECT_EQ(c.classes[0], (SwitchClass{"voice", {"ip dscp 46", "description x"}}));
    // "class-map voice" has one word too few to open a block. If it opened one, it would swallow
    // the policy that follows.
    EXPECT_EQ(c.other, (Texts{"class-map voice", "mark x"}));
    ASSERT_EQ(c.policies.size(), 2u);
    // Blocks nest here: the first exit closes class c1, so "mark x" belongs to no class and is
    // kept. The last two exits close c2 and then the policy.
    EXPECT_EQ(c.policies[0], (SwitchPolicy{"p1", "in", {{"c1", {"assign-queue 3"}}, {"c2", {}}}}));
    // A policy name keeps its quotes, unlike the name of a DHCP pool, and the direction stays
    // empty when it is missing.
    EXPECT_EQ(c.policies[1], (SwitchPolicy{"\"p2\"", "", {}}));
}

TEST(SwitchCommandBlocks, PoolsStackAndKeptBlocks) {
    SwitchConfig c = read(
        "ip dhcp pool \"Crew Net\"\n"
        "network 10.0.0.0 255.255.255.0\n"
        "default-router 10.0.0.1\n"
        "lease 1 0 0\n"
        "dns-server 10.0.0.2 10.0.0.3\n"
        "domain-name x\n"
        "exit\n"
        "ip dhcp pool Crew\nexit\n"
        "stack\nmember 1 3\nmember 2 3\nstandby 2\nexit\n"
        "line console\nserial timeout 0\nexit\n"
        "line telnet\nexit\n"
        "router ospf\nexit\n"
        "router ospf 1\n"
        "ip access-list acl1\npermit any\nexit\n");
    ASSERT_EQ(c.dhcpPools.size(), 2u);
    EXPECT_EQ(c.dhcpPools[0], (SwitchDHCPPool{"Crew Net", "10.0.0.0 255.255.255.0", "10.0.0.1", "1 0 0",
                                               "10.0.0.2 10.0.0.3"}));
    // A pool without settings is still listed, under its unquoted name.
    EXPECT_EQ(c.dhcpPools[1].name, "Crew");
    EXPECT_EQ(c.stackMembers, (Texts{"1 3", "2 3"}));
    // The empty telnet and ospf blocks leave nothing behind. "router ospf 1" doesn't open a block,
    // otherwise the access list after it would be taken as its content.
    EXPECT_EQ(c.other, (Texts{"stack \u203A standby 2", "line console \u203A serial timeout 0", "router ospf 1",
                              "ip access-list acl1 \u203A permit any"}));
}

// Switch-wide lines.

TEST(SwitchGlobalLines, NamesUsersAndSNMP) {
    SwitchConfig c = read(
        "hostname core1\n"
        "snmp-server sysname \"FOH Core\"\n"
        "snmp-server location \"Rack 3\"\n"
        "SNMP-Server Contact \"Audio\"\n"
        "snmp-server user \"monitor\" DefaultRead auth-sha-key AuthKey123 priv-aes128-key PrivKey456\n"
        "snmp-server community public ro\n"
        "snmp-server community \"very secret\" rw\n"
        "snmp-server community x\n"
        "username \"admin\" password Hunter2 level 15\n"
        "username \"guest\" level\n"
        "username plain password p\n");
    EXPECT_EQ(c.hostname, "core1");
    EXPECT_EQ(c.sysname, "FOH Core");
    EXPECT_EQ(c.location, "Rack 3");
    // The snmp-server words match in any mix of upper and lower case.
    EXPECT_EQ(c.contact, "Audio");
    // The quoted name and the word after it are stored; the keys are left out and just counted.
    EXPECT_EQ(c.snmpUsers, (std::vector<SwitchConfig::SnmpUser>{{"monitor", "DefaultRead"}}));
    // The entries are the access words, never the communities. The third line has no access word
    // and gives an empty text.
    EXPECT_EQ(c.snmpCommunities, (Texts{"ro", "rw", ""}));
    // A user without quotes still gets an entry with an empty name, so the number of accounts
    // stays right. The line for guest has no password and adds nothing to the count below.
    EXPECT_EQ(c.users, (std::vector<SwitchConfig::User>{{"admin", "15"}, {"guest", ""}, {"", ""}}));
    // Two SNMP keys, three communities, two passwords.
    EXPECT_EQ(c.secretsMasked, 7);
    EXPECT_TRUE(c.other.empty());
}

TEST(SwitchGlobalLines, SpanningTreeIGMPAndQoS) {
    SwitchConfig c = read(
        "spanning-tree priority 4096\n"
        "spanning-tree priority high\n"
        "spanning-tree mst priority 1 8192\n"
        "Spanning-Tree MST Priority 2 x\n"
        "no spanning-tree bpdumigrationcheck all\n"
        "set igmp\n"
        "set igmp querier query-interval 60\n"
        "set igmp header-validation\n"
        "ipv6 mld snooping\n"
        "classofservice trust ip-dscp\n"
        "classofservice dot1p-mapping 1 x\n"
        "classofservice dot1p-mapping 5 2\n"
        "classofservice ip-dscp-mapping 46 3\n"
        "cos-queue strict 1 x 3\n"
        "ptp clock e2e-transparent\n");
    // The plain priority goes under instance 0 and the MST one under its own number.
    EXPECT_EQ(c.stpPriority, (std::map<int64_t, int64_t>{{0, 4096}, {1, 8192}}));
    // Lines with a value that isn't a number are kept in their original spelling, including
    // capitals.
    EXPECT_EQ(c.stpLines, (Texts{"spanning-tree priority high", "Spanning-Tree MST Priority 2 x",
                                 "no spanning-tree bpdumigrationcheck all"}));
    EXPECT_TRUE(c.igmpOn);
    // The interval line is a switch-wide setting, so its 60 must not be taken as a VLAN.
    EXPECT_EQ(c.querierInterval, 60);
    EXPECT_EQ(c.igmpLines, (Texts{"set igmp header-validation", "ipv6 mld snooping"}));
    EXPECT_EQ(c.trust, "ip-dscp");
    // The mapping with x is dropped without a trace, as the check on the other list below shows.
    EXPECT_EQ(c.dot1p, (std::map<int64_t, int64_t>{{5, 2}}));
    EXPECT_EQ(c.dscp, (std::map<int64_t, int64_t>{{46, 3}}));
    // A word that isn't a queue number is skipped and reading goes on, so "1 x 3" gives 1 and 3.
    EXPECT_EQ(c.cosQueueStrict, (Numbers{1, 3}));
    EXPECT_TRUE(c.ptpTransparent);
    EXPECT_TRUE(c.other.empty());

    // An unreadable interval leaves the field unset, which differs from an interval of 0.
    EXPECT_FALSE(read("set igmp querier query-interval x\n").querierInterval);
    // A later strict line replaces the earlier list; the two are not joined.
    EXPECT_EQ(read("cos-queue strict 1\ncos-queue strict 4 5\n").cosQueueStrict, (Numbers{4, 5}));
    EXPECT_EQ(read("Spanning-Tree Priority 4096\n").stpBridgePriority(), 4096);
}

// The switch writes a name with spaces in quotes; the name is what is inside
// them, once, so no sentence quotes it twice.
TEST(SwitchGlobalLines, LagNamesLoseTheQuotesTheSwitchWroteAroundThem) {
    const struct {
        const char* line;
        std::string name;
    } cases[] = {
        {"port-channel name lag 1 \"To-Stage\"\n", "To-Stage"},
        {"port-channel name lag 1 \"Stage left\"\n", "Stage left"},
        {"port-channel name lag 1 'Stage left'\n", "Stage left"},
        {"port-channel name lag 1 \"\"To-Stage\"\"\n", "\"To-Stage\""},  // only one pair goes
        {"port-channel name lag 1 \"half\n", "\"half"},
        {"port-channel name lag 1 \"\n", "\""},
        {"port-channel name lag 1 Stage Left\n", "Stage Left"},
    };
    // at() throws when no entry for LAG 1 was made, so a lost line can't pass as an empty name. A
    // single quote character is the tightest case: it is first and last at once, and must not be
    // taken for a pair.
    for (const auto& c : cases) EXPECT_EQ(read(c.line).lagNames.at(1), c.name) << c.line;
}

TEST(SwitchGlobalLines, ManagementTimeAndServices) {
    SwitchConfig c = read(
        "port-channel name lag 1 Stage Left\n"
        "port-channel name lag x y\n"
        "ip management vlan 1\n"
        "ip management source-interface vlan 10\n"
        "serviceport ip 192.168.0.239 255.255.255.0\n"
        "network parms 10.0.0.2 255.255.255.0 10.0.0.1\n"
        "ip default-gateway 10.0.0.1\n"
        "ip route 0.0.0.0 0.0.0.0 10.0.0.254\n"
        "ip http port 8080\n"
        "ip http port 8080 x\n"
        "ip http secure-port 8443\n"
        "ntp server 10.0.0.5 prefer\n"
        "no ntp server 10.0.0.6\n"
        "ntp broadcast client\n"
        "sntp unicast client poll-interval 6\n"
        "logging buffered\n"
        "no logging console\n"
        "service dhcp\n"
        "ip dhcp excluded-address 10.0.0.1 10.0.0.9\n"
        "clock timezone 1 minutes 0 zone \"CET\"\n"
        "clock timezone 2\n"
        "clock summer-time recurring EU\n"
        "switch 1 priority 5\n"
        "switch 1 priority\n");
    // "lag x" has no number to file the name under, so no entry is made.
    EXPECT_EQ(c.lagNames, (std::map<int64_t, std::string>{{1, "Stage Left"}}));
    EXPECT_EQ(c.managementVLAN, 1);
    // The VLAN was given without an address, so this stays empty while the VLAN itself is set.
    EXPECT_EQ(c.managementAddress, "");
    EXPECT_EQ(c.managementSource, "vlan 10");
    EXPECT_EQ(c.servicePort, "192.168.0.239 255.255.255.0");
    // All three parts of the network line stay together in one text; the gateway below has its own
    // field.
    EXPECT_EQ(c.networkParms, "10.0.0.2 255.255.255.0 10.0.0.1");
    EXPECT_EQ(c.defaultGateway, "10.0.0.1");
    EXPECT_EQ(c.routes, Texts{"0.0.0.0 0.0.0.0 10.0.0.254"});
    EXPECT_EQ(c.httpPort, "8080");
    EXPECT_EQ(c.httpsPort, "8443");
    EXPECT_EQ(c.ntpServers, Texts{"10.0.0.5 prefer"});
    // Removed servers get a separate list, so a "no" line isn't mistaken for a server in use.
    EXPECT_EQ(c.ntpRemoved, Texts{"10.0.0.6"});
    EXPECT_TRUE(c.ntpBroadcastClient);
    EXPECT_EQ(c.sntpLines, Texts{"sntp unicast client poll-interval 6"});
    EXPECT_EQ(c.logging, (Texts{"logging buffered", "no logging console"}));
    EXPECT_TRUE(c.dhcpServer);
    EXPECT_EQ(c.dhcpExcluded, Texts{"10.0.0.1 10.0.0.9"});
    // The second, shorter timezone line does not replace the first.
    EXPECT_EQ(c.timezone, "1 minutes 0 zone \"CET\"");
    EXPECT_EQ(c.summerTime, "recurring EU");
    // The line is reworded from "switch 1" to "unit 1" and filed with the stack members.
    EXPECT_EQ(c.stackMembers, Texts{"unit 1 priority 5"});
    // A port command with an extra word and a priority without a value are kept whole and change
    // no setting.
    EXPECT_EQ(c.other, (Texts{"ip http port 8080 x", "switch 1 priority"}));

    SwitchConfig withAddress = read("ip management vlan 1 10.0.0.2 255.255.255.0\nnetwork mgmt_vlan x\n");
    EXPECT_EQ(withAddress.managementAddress, "10.0.0.2 255.255.255.0");
    // The last line names no usable number, and the VLAN is expected unset even though the line
    // before it says 1.
    EXPECT_FALSE(withAddress.managementVLAN);
}

TEST(SwitchGlobalLines, KeptListsAreMaskedAndCounted) {
    SwitchConfig c = read(
        "sntp server 10.0.0.5 key 3\n"
        "logging host 10.0.0.7 password Logpass1\n"
        "spanning-tree mst configuration name x key StpKey9\n"
        "set igmp key IgmpKey7\n"
        "radius-server key RadiusKey1\n");
    // The word after key is masked whatever it looks like, even the single digit 3.
    EXPECT_EQ(c.sntpLines, Texts{"sntp server 10.0.0.5 key " + kBullets});
    EXPECT_EQ(c.logging, Texts{"logging host 10.0.0.7 password " + kBullets});
    EXPECT_EQ(c.stpLines, Texts{"spanning-tree mst configuration name x key " + kBullets});
    EXPECT_EQ(c.igmpLines, Texts{"set igmp key " + kBullets});
    EXPECT_EQ(c.other, Texts{"radius-server key " + kBullets});
    // The count covers the whole file: one secret from each of the five lists above.
    EXPECT_EQ(c.secretsMasked, 5);
}

// Interface lines.

TEST(SwitchInterfaceLines, ReadsEachShape) {
    SwitchConfig c = read(
        "interface 1/0/1\n"
        "description\n"
        "description 'Stage box'\n"
        "addport lag 2\n"
        "vlan participation include 1-3,5\n"
        "vlan participation include 4\n"
        "vlan participation exclude 7\n"
        "vlan participation auto 9\n"
        "vlan tagging 10,20\n"
        "vlan pvid 10\n"
        "vlan ingressfilter\n"
        "switchport mode trunk\n"
        "switchport access vlan 30\n"
        "switchport trunk native vlan 10\n"
        "switchport trunk allowed vlan 1,10\n"
        "switchport trunk allowed vlan 10-12\n"
        "ptp clock e2e-transparent\n"
        "service-policy in pm1\n"
        "cos-queue strict 6 x 7\n"
        "no storm-control broadcast\n"
        "no spanning-tree port mode\n"
        "spanning-tree edgeport\n"
        "speed 1000 full-duplex\n"
        "set igmp\n"
        "set igmp fast-leave\n"
        "ipv6 mtu 9000\n"
        "exit\n"
        "interface lag 2\nport-channel static\nexit\n");
    const SwitchPort& p = *c.port("1/0/1");
    EXPECT_EQ(p.description, "Stage box");
    EXPECT_EQ(p.lag, 2);
    // Repeated include lines add up in the order read: 1-3,5 gives 1, 2, 3, 5, and the next line
    // appends 4. The list is not sorted.
    EXPECT_EQ(p.include, (Numbers{1, 2, 3, 5, 4}));
    EXPECT_EQ(p.exclude, Numbers{7});
    EXPECT_EQ(p.autoVLANs, Numbers{9});
    EXPECT_EQ(p.tagging, (Numbers{10, 20}));
    EXPECT_EQ(p.pvid, 10);
    EXPECT_TRUE(p.ingressFilter);
    EXPECT_EQ(p.mode, "trunk");
    EXPECT_EQ(p.accessVLAN, 30);
    EXPECT_EQ(p.nativeVLAN, 10);
    // Here the later line replaces the earlier one, so VLAN 1 is gone, unlike with the include
    // lines.
    EXPECT_EQ(p.allowed, (Numbers{10, 11, 12}));
    EXPECT_TRUE(p.ptpTransparent);
    EXPECT_EQ(p.servicePolicy, "in pm1");
    EXPECT_EQ(p.cosQueueStrict, (Numbers{6, 7}));
    EXPECT_TRUE(p.stormBroadcastOff && p.stpOff && p.stpEdge);
    EXPECT_EQ(p.speed, "speed 1000 full-duplex");
    // A bare "set igmp" is recorded as "snooping"; with more words, the rest of the line is
    // stored.
    EXPECT_EQ(p.igmp, (Texts{"snooping", "fast-leave"}));
    // The description without text and the ipv6 mtu line are passed over and not kept.
    EXPECT_TRUE(p.other.empty());
    // A LAG is stored as a port too, with "lag 2" as its ID.
    EXPECT_TRUE(c.port("lag 2")->lagStatic);
    // No VLAN is created by the lists of a port.
    EXPECT_TRUE(c.vlans.empty());
}

TEST(SwitchInterfaceLines, LinesThatFitNoShapeAreKeptMasked) {
    // The block has no exit, so it ends with the text and its lines still count.
    SwitchConfig c = read(
        "interface 1/0/1\n"
        "addport lag x\n"
        "switchport trunk allowed vlan trunk\n"
        "switchport trunk allowed vlan 10,20 extra\n"
        "service-policy pm1\n"
        "cos-queue strict\n"
        "Description uplink\n"
        "port-channel  static\n"
        "vlan participation both 5\n"
        "vlan participation include 1-99999999\n"
        "dot1x password Dot1xPass\n"
        "auto-negotiate\n");
    const SwitchPort& p = onlyPort(c);
    EXPECT_FALSE(p.lag);
    // Neither a word in place of the list nor a word after it is accepted. The field stays unset,
    // which is not the same as an empty list.
    EXPECT_FALSE(p.allowed);
    EXPECT_TRUE(p.servicePolicy.empty());
    // The command is written with two spaces, and that is enough for it not to match.
    EXPECT_FALSE(p.lagStatic);
    EXPECT_TRUE(p.include.empty());
    EXPECT_EQ(p.speed, "auto-negotiate");
    // Matching is by exact case here, so "Description" is not a description. Kept lines retain
    // their spacing and order, and just the password is masked.
    EXPECT_EQ(p.other, (Texts{"addport lag x", "switchport trunk allowed vlan trunk",
                              "switchport trunk allowed vlan 10,20 extra", "service-policy pm1", "cos-queue strict",
                              "Description uplink", "port-channel  static", "vlan participation both 5",
                              "vlan participation include 1-99999999", "dot1x password " + kBullets}));
    EXPECT_EQ(c.secretsMasked, 1);
}

// VLAN multicast lines, switch-wide and in the VLAN database.

TEST(SwitchVLANMulticast, SetsPerVLANFields) {
    SwitchConfig c = read(
        "set igmp 10,20\n"
        "set igmp querier 10\n"
        "set igmp querier 30\n"
        "no set igmp querier 30\n"
        "set igmp querier 10 address 192.0.2.5\n"
        "set igmp fast-leave 20\n"
        "set igmp querier election participate 10\n"
        "no set igmp querier election participate 20\n"
        "set igmp maxresponse 10 x\n"
        "set igmp maxresponse 10 x\n"
        "set igmp mcrtrexpiretime 20 300\n");
    // Naming a VLAN in one of these lines creates it. VLAN 30 stays in the list even though its
    // querier is switched off again.
    EXPECT_EQ(c.vlanIDs(), (Numbers{10, 20, 30}));
    const SwitchVLAN& v10 = *c.vlan(10);
    const SwitchVLAN& v20 = *c.vlan(20);
    EXPECT_TRUE(v10.igmpSnooping && v20.igmpSnooping);
    EXPECT_TRUE(v10.querier);
    EXPECT_FALSE(c.vlan(30)->querier);
    EXPECT_EQ(v10.querierAddress, "192.0.2.5");
    EXPECT_TRUE(v20.fastLeave);
    // This field has three states: true for 10, false for 20 after the "no" line, and unset for
    // 30, which no election line names.
    EXPECT_EQ(v10.querierElection, true);
    EXPECT_EQ(v20.querierElection, false);
    EXPECT_FALSE(c.vlan(30)->querierElection);
    // Timer lines are stored without the VLAN number, and a repeated line is kept twice.
    EXPECT_EQ(v10.igmpTimers, (Texts{"maxresponse x", "maxresponse x"}));
    EXPECT_EQ(v20.igmpTimers, Texts{"mcrtrexpiretime 300"});
    EXPECT_TRUE(c.igmpLines.empty());
    // The address line leaves the flag as it was.
    EXPECT_FALSE(read("set igmp querier 10 address 192.0.2.5\n").vlan(10)->querier);
}

TEST(SwitchVLANMulticast, LinesItDoesNotTake) {
    // Neither shape takes these: the switch-wide reader files them instead.
    SwitchConfig c = read(
        "set igmp groupmembership-interval x 260\n"
        "set igmp mrouter 5\n"
        "set igmp querier query-interval 10 60\n"
        "Set igmp 10\n");
    // A line that is refused must not leave behind a VLAN from the numbers in it, such as 5, 10 or
    // 60.
    EXPECT_TRUE(c.vlans.empty());
    // The VLAN form needs the exact lower case, so "Set igmp 10" sets no flag on VLAN 10 and is
    // kept as a line.
    EXPECT_EQ(c.igmpLines, (Texts{"set igmp groupmembership-interval x 260", "set igmp mrouter 5",
                                  "set igmp querier query-interval 10 60", "Set igmp 10"}));
    SwitchConfig inDatabase = read("vlan database\nset igmp mrouter 5\nexit\n");
    // The same mrouter line inside the VLAN database ends up in the general list, not among the
    // IGMP lines.
    EXPECT_EQ(inDatabase.other, Texts{"set igmp mrouter 5"});
}
