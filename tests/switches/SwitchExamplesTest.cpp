/*
 * Loads example switch configurations from disk and holds the parsed result against known values.
 * Each test goes through example(), which checks that the parser claims the text, parses it and
 * returns the configuration whose fields and per-port VLAN membership are then compared. The
 * counts and lists follow the contents of the example files, so an edit to one of those needs the
 * matching numbers changed here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "switches/SwitchConfigParser.h"
#include "switches/SwitchMembership.h"

using namespace rigmere;
using Numbers = std::vector<int64_t>;

namespace {

// The path climbs two levels from the fixtures folder. A file that cannot be opened leaves the
// data empty; the claim check does not stop the test, so the streamed name is what tells which
// example is at fault.
SwitchConfig example(const std::string& name) {
    std::ifstream in(std::string(RIGMERE_FIXTURES) + "/../../examples/" + name, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string data = buffer.str();
    EXPECT_TRUE(SwitchConfigParser::claims(data)) << name;
    return SwitchConfigParser::parse(data, name, std::nullopt);
}

}  // namespace

TEST(SwitchExamples, ManagedStageSwitch) {
    SwitchConfig c = example("switch-stage-managed.cfg");
    EXPECT_EQ(c.name(), "Stage Left SW1");
    EXPECT_EQ(c.modelTitle(), "NETGEAR M4250-26G4F-PoE+");
    EXPECT_EQ(c.vlanIDs(), (Numbers{10, 20, 30, 99}));
    EXPECT_EQ(c.ports.size(), 29u);
    // The LAG counts as a port of its own and comes last: 28 physical ports and one LAG make the
    // 29.
    EXPECT_EQ(c.ports.back().id, "lag 1");
    EXPECT_EQ(c.carriers().size(), 27u);  // 28 ports less the two LAG members, plus the LAG
    EXPECT_EQ(c.membership(*c.port("1/0/25")).pvid, 99);
    EXPECT_TRUE(c.membership(*c.port("1/0/25")).trunkAllowsAll);
    EXPECT_EQ(c.membership(*c.port("1/0/1")).tagged, (Numbers{20, 30}));
    EXPECT_EQ(c.stpBridgePriority(), 8192);
    EXPECT_EQ(c.secretsMasked, 5);  // two passwords, a community, two SNMP keys
    EXPECT_TRUE(c.other.size() >= 1u);
    SwitchMembership index(c);
    EXPECT_EQ(index.portsCarrying(30).size(), 13u);  // eight trunks, two access ports, the LAG and its members
}

TEST(SwitchExamples, AVUIBlockSwitch) {
    SwitchConfig c = example("switch-foh-avui.cfg");
    EXPECT_TRUE(c.hasAVUI);
    EXPECT_EQ(c.timezone, "Europe/London");
    EXPECT_EQ(c.vlanIDs(), (Numbers{1, 10, 20, 30, 40}));
    // This must be an ASSERT, since the next line dereferences the profile.
    ASSERT_TRUE(c.vlan(10)->profile);
    EXPECT_EQ(c.vlan(10)->profile->settings, (std::vector<std::string>{"igmpQuerier", "igmpSnooping", "ptp", "qos"}));
    EXPECT_EQ(c.vlan(40)->name, "");
    EXPECT_TRUE(c.vlan(20)->mldPlus);
    // Compared with false because the setting can also be absent, which is a different answer from
    // switched off.
    EXPECT_EQ(c.vlan(20)->querierElection, false);
    EXPECT_EQ(c.membership(*c.port("1/0/3")).untagged, Numbers{20});
    EXPECT_EQ(c.stackMembers, (std::vector<std::string>{"1 3", "unit 1 priority 1"}));
}

TEST(SwitchExamples, SmartSwitch) {
    SwitchConfig c = example("switch-monitor-smart.cfg");
    EXPECT_TRUE(c.smart);
    EXPECT_EQ(c.name(), "Monitor World");
    EXPECT_EQ(c.modelWords, "8-Port Gigabit Ethernet PoE+ Smart Managed Plus Switch");
    EXPECT_EQ(c.firmware, "1.0.1.4");
    EXPECT_EQ(c.membership(*c.port("g1")).untagged, Numbers{10});
    EXPECT_EQ(c.membership(*c.port("g8")).tagged, (Numbers{10, 30}));
    EXPECT_EQ(c.membership(*c.port("g8")).untagged, Numbers{1});
    EXPECT_EQ(c.secretsMasked, 2);
}
