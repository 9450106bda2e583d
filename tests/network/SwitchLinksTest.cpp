/*
 * Builds small NetworkSource tables by hand and checks the links that uplinks() infers between
 * switches, plus the per-port queries. A switch is recognised behind a port when its own address
 * from switchMACs is among the addresses learned there. When several candidates qualify, the one
 * with fewer learned addresses is the nearer, and a tie decides nothing.
 */
#include <gtest/gtest.h>

#include "network/NetworkModel.h"

namespace rigmere {
namespace {

SwitchPortRecord record(std::string sw, int64_t port, std::vector<std::string> addresses, int64_t speed = 1000,
                        bool up = true) {
    return SwitchPortRecord{sw, "p" + std::to_string(port), port, speed, "1", up, std::move(addresses), 0, 0};
}

TEST(SwitchLinks, TwoSwitchesSeeingEachOther) {
    NetworkSource s;
    s.switchMACs = {{"X", "mx"}, {"Y", "my"}};
    s.switchPorts["X"] = {record("X", 1, {"d1"}), record("X", 25, {"my", "d2"}, 1000)};
    // The ends disagree on speed, 1000 at X and 10000 at Y, and the link carries 10000.
    s.switchPorts["Y"] = {record("Y", 49, {"mx", "d1"}, 10000)};
    auto links = s.uplinks();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0], (NetworkSource::Uplink{"X", 25, "p25", "Y", 49, "p49", 10000, "1"}));
    // The literal is split because a hex escape takes as many hex digits as follow, so 1F25 would
    // be read as one character.
    EXPECT_EQ(links[0].id(), "X\x1F" "25\x1FY\x1F" "49");
}

TEST(SwitchLinks, ChainPicksTheNearerSwitchAndTiesGiveNothing) {
    NetworkSource s;
    s.switchMACs = {{"X", "mx"}, {"Y", "my"}, {"Z", "mz"}};
    // X's port 1 sees both others. Y's port toward X learned one address and Z's learned two, so Y
    // is the neighbour and X gets no direct link to Z.
    s.switchPorts["X"] = {record("X", 1, {"my", "mz"})};
    s.switchPorts["Y"] = {record("Y", 2, {"mx"}), record("Y", 3, {"mz"})};
    s.switchPorts["Z"] = {record("Z", 4, {"my", "mx"})};
    auto links = s.uplinks();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0], (NetworkSource::Uplink{"X", 1, "p1", "Y", 2, "p2", 1000, "1"}));
    EXPECT_EQ(links[1], (NetworkSource::Uplink{"Y", 3, "p3", "Z", 4, "p4", 1000, "1"}));

    // Y's and Z's ports toward X learned as many addresses: X's port 1 decides nothing.
    s.switchPorts["Y"] = {record("Y", 2, {"mx", "mz"}), record("Y", 3, {"mz"})};
    links = s.uplinks();
    for (const auto& link : links) EXPECT_FALSE(link.a == "X" && link.aPort == 1);
}

TEST(SwitchLinks, FarPortAbsentOrDisagreeing) {
    NetworkSource s;
    s.switchMACs = {{"X", "mx"}, {"Y", "my"}};
    s.switchPorts["X"] = {record("X", 7, {"my"})};
    s.switchPorts["Y"] = {record("Y", 1, {"d"})};
    auto links = s.uplinks();
    ASSERT_EQ(links.size(), 1u);
    // Y has not learned mx, so its end stays port 0 with no name, and the speed is that of X's
    // port.
    EXPECT_EQ(links[0], (NetworkSource::Uplink{"X", 7, "p7", "Y", 0, "", 1000, "1"}));

    // The far side names another port of X: no link from port 7.
    s.switchPorts["Y"] = {record("Y", 1, {"mx"})};
    // Port 7 learned three addresses and port 8 one, so port 8 is X's end toward Y.
    s.switchPorts["X"] = {record("X", 7, {"my", "a", "b"}), record("X", 8, {"my"})};
    links = s.uplinks();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].aPort, 8);

    // A switch without its own MAC takes part in no link.
    NetworkSource anonymous;
    anonymous.switchMACs = {{"Y", "my"}};
    anonymous.switchPorts["X"] = {record("X", 7, {"my"})};
    anonymous.switchPorts["Y"] = {record("Y", 1, {"mx"})};
    EXPECT_TRUE(anonymous.uplinks().empty());
}

TEST(SwitchLinks, PortQueries) {
    NetworkSource s;
    s.switchMACs = {{"X", "mx"}, {"Y", "my"}};
    std::vector<std::string> forty;
    for (int i = 0; i < 40; ++i) forty.push_back("u" + std::to_string(i));
    s.switchPorts["X"] = {record("X", 1, {"e1", "e2"}), record("X", 2, {"e3", "o1", "my"}), record("X", 3, {"o2"}),
                          record("X", 24, forty), record("X", 25, {}, 10000), record("X", 26, {}, 1000),
                          record("X", 27, {}, 10000, false), record("X", 28, {"z"}, 10000)};
    // o1, o2 and z remain: the excluded ones, the switch MAC and the 40 on the uplink do not count.
    EXPECT_EQ(s.otherMACs("X", TextSet{"e1", "e2", "e3"}), 3);
    EXPECT_EQ(s.otherMACs("Nobody", {}), 0);
    // Port 25 is fast, up and has learned nothing. The next three each miss one of these: 26 is
    // slower, 27 is down, 28 has learned z.
    auto open = s.unresolvedUplinkPorts("X");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].port, 25);
    EXPECT_EQ(s.portRecord(PortInfo{"X", "", 3, 0, "", false, false, ""})->name, "p3");
    EXPECT_EQ(s.portRecord(PortInfo{"X", "", 99, 0, "", false, false, ""}), nullptr);
    EXPECT_EQ(s.portRecord(PortInfo{"Q", "", 3, 0, "", false, false, ""}), nullptr);
}

}  // namespace
}  // namespace rigmere
