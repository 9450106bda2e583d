/*
 * Checks how the settings of a switch turn into names, VLAN membership, port lists, lookups, error
 * sentences and hashes. The tests build SwitchConfig and SwitchPort objects field by field, so no
 * configuration text is parsed here. SwitchPort::membership works from the port's own fields and a
 * list of VLAN ids handed to it, while SwitchConfig::membership first follows a port to its LAG.
 * SwitchMembership holds the same answers for a whole switch, and one test holds it to the
 * port-by-port results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "switches/SwitchConfig.h"
#include "switches/SwitchMembership.h"

using namespace rigmere;
using Numbers = std::vector<int64_t>;

namespace {

SwitchPort makePort(std::string id) {
    SwitchPort p;
    p.id = std::move(id);
    return p;
}

// The VLANs keep the order of ids, which lets a test address VLAN 10 as vlans[1].
SwitchConfig switchWithVLANs(const Numbers& ids) {
    SwitchConfig c;
    for (int64_t id : ids) {
        SwitchVLAN v;
        v.id = id;
        c.vlans.push_back(v);
    }
    return c;
}

}  // namespace

// The fields are filled from the weakest source to the strongest without clearing the earlier
// ones, so each later check also proves precedence: sysname beats hostname, and hostname beats the
// file name.
TEST(SwitchConfigModel, NameAndTitle) {
    SwitchConfig c;
    c.fileName = "core-sw1.cfg";
    EXPECT_EQ(c.name(), "core-sw1");
    // Just the last extension is cut: "backup.2024.txt" gives "backup.2024".
    c.fileName = "backup.2024.txt";
    EXPECT_EQ(c.name(), "backup.2024");
    // A leading dot does not start an extension; cutting there would leave an empty name.
    c.fileName = ".hidden";
    EXPECT_EQ(c.name(), ".hidden");
    // The dot lies before the slash, in the folder part, so nothing is cut. A plain search for the
    // last dot would give "dir".
    c.fileName = "dir.v2/plain";
    EXPECT_EQ(c.name(), "dir.v2/plain");
    c.hostname = "host";
    EXPECT_EQ(c.name(), "host");
    c.sysname = "Stage Left";
    EXPECT_EQ(c.name(), "Stage Left");

    EXPECT_EQ(c.modelTitle(), "NETGEAR switch");
    c.model = "M4250-26G4F-PoE+";
    EXPECT_EQ(c.modelTitle(), "NETGEAR M4250-26G4F-PoE+");
}

TEST(SwitchConfigModel, ParticipationMembership) {
    // These ports have no mode, so membership comes from the participation lists. The switch's
    // VLAN list is passed empty to show that it adds nothing here.
    auto members = [](Numbers include, Numbers exclude, Numbers autoVLANs, Numbers tagging) {
        SwitchPort p;
        p.include = include;
        p.exclude = exclude;
        p.autoVLANs = autoVLANs;
        p.tagging = tagging;
        return p.membership({});
    };
    SwitchPort::Membership bare = members({}, {}, {}, {});
    EXPECT_EQ(bare.untagged, Numbers{1});
    EXPECT_TRUE(bare.tagged.empty());
    EXPECT_EQ(bare.pvid, 1);
    EXPECT_FALSE(bare.trunkAllowsAll);

    // VLAN 1 is a member by default and leaves when it is excluded or set to auto. Naming it in
    // both include and exclude keeps it.
    EXPECT_TRUE(members({}, {1}, {}, {}).untagged.empty());
    EXPECT_EQ(members({1}, {1}, {}, {}).untagged, Numbers{1});
    EXPECT_TRUE(members({}, {}, {1}, {}).untagged.empty());
    // Default VLAN 1 joins the included 30, 10 and 20, and the exclusion takes 20 out again,
    // unlike VLAN 1 above. Tagging moves 30 to the tagged list; 99 is tagged but not a member, so
    // it shows up in neither list. Results come back sorted.
    auto mixed = members({30, 10, 20}, {20}, {}, {30, 99});
    EXPECT_EQ(mixed.untagged, (Numbers{1, 10}));
    EXPECT_EQ(mixed.tagged, Numbers{30});
}

TEST(SwitchConfigModel, AccessHybridTrunkMembership) {
    SwitchPort access;
    access.mode = "access";
    // An access port without a VLAN of its own falls back to VLAN 1.
    EXPECT_EQ(access.membership({}).untagged, Numbers{1});
    access.accessVLAN = 20;
    EXPECT_EQ(access.membership({}).untagged, Numbers{20});
    EXPECT_EQ(access.membership({}).pvid, 20);

    SwitchPort hybrid;
    hybrid.mode = "hybrid";
    // Both lists are given out of order to show that membership sorts them. The pvid stays 1
    // because nothing sets another, even though 20 is listed first.
    hybrid.hybridUntagged = {20, 1};
    hybrid.hybridTagged = {30, 10};
    auto h = hybrid.membership({});
    EXPECT_EQ(h.untagged, (Numbers{1, 20}));
    EXPECT_EQ(h.tagged, (Numbers{10, 30}));
    EXPECT_EQ(h.pvid, 1);

    SwitchPort trunk;
    trunk.mode = "trunk";
    // Without an allowed list a trunk carries the VLANs passed in: from {30, 10, 1} the default
    // native VLAN 1 goes untagged and 10 and 30 go tagged.
    auto all = trunk.membership({30, 10, 1});
    EXPECT_EQ(all.untagged, Numbers{1});
    EXPECT_EQ(all.tagged, (Numbers{10, 30}));
    EXPECT_TRUE(all.trunkAllowsAll);
    trunk.nativeVLAN = 10;
    // An explicit list ends the allow-all state. VLAN 1 exists on the switch but is not listed, so
    // it drops out, and native VLAN 10 goes untagged.
    trunk.allowed = Numbers{10, 30};
    auto listed = trunk.membership({1, 10, 30});
    EXPECT_EQ(listed.untagged, Numbers{10});
    EXPECT_EQ(listed.tagged, Numbers{30});
    EXPECT_FALSE(listed.trunkAllowsAll);
    // Native VLAN 10 is no longer allowed, so nothing is untagged, yet the pvid still reports 10.
    // VLAN 30 stays tagged although the switch list is empty: an explicit list is not cut down to
    // the switch's VLANs.
    trunk.allowed = Numbers{30};
    auto without = trunk.membership({});
    EXPECT_TRUE(without.untagged.empty());
    EXPECT_EQ(without.tagged, Numbers{30});
    EXPECT_EQ(without.pvid, 10);
}

TEST(SwitchConfigModel, LAGsCarriersAndConfiguredPorts) {
    SwitchConfig c = switchWithVLANs({1, 10});
    c.ports = {makePort("1/0/1"), makePort("1/0/2"), makePort("1/0/3"), makePort("lag 2"), makePort("lag 3"),
               makePort("lag x")};
    c.ports[0].lag = 2;
    c.ports[1].description = "uplink";
    c.ports[3].mode = "trunk";
    c.ports[2].lag = 9;  // names a LAG the switch lacks
    c.ports[2].mode = "access";
    c.ports[2].accessVLAN = 10;

    // A member of LAG 2 reads its membership from lag 2; one of a missing LAG keeps its own.
    EXPECT_EQ(&c.effectivePort(c.ports[0]), &c.ports[3]);
    // Port 1/0/1 sets no mode, so this answer can come only from lag 2. The address checks around
    // it show that effectivePort returns the element inside c.ports, which a resize of that vector
    // would invalidate.
    EXPECT_TRUE(c.membership(c.ports[0]).trunkAllowsAll);
    EXPECT_EQ(&c.effectivePort(c.ports[2]), &c.ports[2]);
    EXPECT_EQ(c.membership(c.ports[2]).untagged, Numbers{10});

    // Ports 1/0/1 and 1/0/3 drop out because they name a LAG, even though LAG 9 does not exist and
    // 1/0/3 keeps its own membership. An idle lag 3 and the unnumbered "lag x" are left out too.
    std::vector<std::string> carriers;
    for (const SwitchPort* p : c.carriers()) carriers.push_back(p->id);
    EXPECT_EQ(carriers, (std::vector<std::string>{"1/0/2", "lag 2"}));

    // Unlike carriers, this list keeps LAG members: a LAG number alone makes 1/0/1 count as
    // configured.
    std::vector<std::string> configured;
    for (const SwitchPort* p : c.configuredPorts()) configured.push_back(p->id);
    EXPECT_EQ(configured, (std::vector<std::string>{"1/0/1", "1/0/2", "1/0/3", "lag 2"}));
    // The name is stored on the switch, not on the port, yet it is enough to make lag 3
    // configured.
    c.lagNames[3] = "Stage";
    configured.clear();
    for (const SwitchPort* p : c.configuredPorts()) configured.push_back(p->id);
    EXPECT_EQ(configured, (std::vector<std::string>{"1/0/1", "1/0/2", "1/0/3", "lag 2", "lag 3"}));
}

TEST(SwitchConfigModel, LookupsAndBridgePriority) {
    SwitchConfig c = switchWithVLANs({1, 10});
    c.ports = {makePort("1/0/1")};
    EXPECT_EQ(c.vlanIDs(), (Numbers{1, 10}));
    EXPECT_EQ(c.vlan(10), &c.vlans[1]);
    EXPECT_EQ(c.vlan(11), nullptr);
    EXPECT_EQ(c.port("1/0/1"), &c.ports[0]);
    // The whole id must match, so "1/0/1" does not answer for "1/0/10".
    EXPECT_EQ(c.port("1/0/10"), nullptr);
    // The bridge priority is read from key 0; a value under key 1 alone leaves it unset.
    c.stpPriority[1] = 8192;
    EXPECT_FALSE(c.stpBridgePriority());
    c.stpPriority[0] = 4096;
    EXPECT_EQ(c.stpBridgePriority(), 4096);
}

TEST(SwitchConfigModel, ErrorSentences) {
    EXPECT_STREQ(SwitchConfigError::notAConfig().what(),
                 "This is not a NETGEAR switch configuration: it does not begin with \"!Current Configuration\" or "
                 "\"!AVUI Configuration\".");
    EXPECT_STREQ(SwitchConfigError::emptyFolder("").what(), "This folder holds no NETGEAR switch configuration.");
    EXPECT_STREQ(SwitchConfigError::emptyFolder("Skipped a.txt.").what(),
                 "This folder holds no NETGEAR switch configuration. Skipped a.txt.");
    EXPECT_STREQ(SwitchConfigError::unreadable("x").what(), "The switch configurations could not be read: x");
    EXPECT_EQ(SwitchConfigError::engageTechSupport().kind(), SwitchConfigError::Kind::engageTechSupport);
    const UserError& asUserError = SwitchConfigError::notAConfig();
    EXPECT_NE(std::string(asUserError.what()).find("NETGEAR"), std::string::npos);
}

TEST(SwitchMembershipIndex, AgreesWithPortMembership) {
    SwitchConfig c = switchWithVLANs({1, 10, 20, 30});
    // One port for each route to membership: access, allow-all trunk, LAG member, participation
    // lists, and a LAG with an explicit allowed list.
    c.ports = {makePort("1/0/1"), makePort("1/0/2"), makePort("1/0/3"), makePort("1/0/4"), makePort("lag 1")};
    c.ports[0].mode = "access";
    c.ports[0].accessVLAN = 20;
    c.ports[1].mode = "trunk";
    c.ports[1].nativeVLAN = 10;
    c.ports[2].lag = 1;
    c.ports[3].include = {30};
    c.ports[3].tagging = {30};
    c.ports[4].mode = "trunk";
    c.ports[4].allowed = Numbers{1, 30};

    SwitchMembership index(c);
    // ASSERT stops the test here, since the loop below would otherwise ask the index about
    // positions it does not hold.
    ASSERT_EQ(index.portCount(), c.ports.size());
    for (size_t p = 0; p < c.ports.size(); ++p) {
        auto expected = c.membership(c.ports[p]);
        // VLAN 40 is neither on the switch nor on a port, so both sides must answer no, even for
        // the allow-all trunk.
        for (int64_t v : {1, 10, 20, 30, 40}) {
            bool untagged = std::find(expected.untagged.begin(), expected.untagged.end(), v) != expected.untagged.end();
            bool tagged = std::find(expected.tagged.begin(), expected.tagged.end(), v) != expected.tagged.end();
            EXPECT_EQ(index.untagged(p, v), untagged) << c.ports[p].id << " vlan " << v;
            EXPECT_EQ(index.tagged(p, v), tagged) << c.ports[p].id << " vlan " << v;
        }
        EXPECT_EQ(index.pvid(p), expected.pvid);
        EXPECT_EQ(index.trunkAllowsAll(p), expected.trunkAllowsAll);
    }
    // Results are positions in c.ports, not port ids. Position 0 is an access port on VLAN 20;
    // position 2 carries 30 through lag 1.
    EXPECT_EQ(index.portsCarrying(30), (std::vector<size_t>{1, 2, 3, 4}));
    EXPECT_FALSE(index.carries(99, 1));
}

TEST(SwitchConfigModel, HashesFollowEquality) {
    SwitchPort a = makePort("1/0/1");
    a.allowed = Numbers{10};
    SwitchPort b = a;
    EXPECT_EQ(std::hash<SwitchPort>{}(a), std::hash<SwitchPort>{}(b));
    b.allowed = Numbers{};
    EXPECT_NE(a, b);
    // Unequal values may share a hash in general, so this asks for more than std::hash promises:
    // the allowed list has to feed the hash.
    EXPECT_NE(std::hash<SwitchPort>{}(a), std::hash<SwitchPort>{}(b));

    SwitchVLAN v;
    v.id = 10;
    v.profile = SwitchAVProfile{"Dante", "", "", {"qos"}};
    SwitchVLAN w = v;
    EXPECT_EQ(std::hash<SwitchVLAN>{}(v), std::hash<SwitchVLAN>{}(w));
    // False differs from unset here, so equality must tell the two apart.
    w.querierElection = false;
    EXPECT_NE(v, w);

    // Policies that differ only in their actions are unequal yet hash alike.
    SwitchPolicy p{"p1", "in", {{"c1", {"assign-queue 3"}}}};
    SwitchPolicy q{"p1", "in", {{"c1", {"assign-queue 4"}}}};
    EXPECT_NE(p, q);
    EXPECT_EQ(std::hash<SwitchPolicy>{}(p), std::hash<SwitchPolicy>{}(q));
}
