/*
 * Builds small switch rigs in memory, turns them into the tables of the VLAN, multicast, AV and
 * management pages, and compares headings, notes and cells as text. The VLAN and multicast pages
 * work in two steps: a rows object is made from the rig, then a model filters those rows by a
 * query. The AV and management models take the rig and the query directly. The later tests cut
 * across pages, running one rig through several models to check that secrets stay out of the cells
 * and that text from a configuration is isolated before it joins other text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "SwitchModelData.h"
#include "switches/SwitchConfigParser.h"
#include "util/Text.h"
#include "windows/switches/model/SwitchAVModel.h"
#include "windows/switches/model/SwitchManagementModel.h"
#include "windows/switches/model/SwitchMulticastModel.h"
#include "windows/switches/model/SwitchPageModel.h"
#include "windows/switches/model/SwitchVLANsModel.h"

using namespace rigmere;
using switchtest::named;
using switchtest::plain;
using switchtest::rigOf;
using Rows = std::vector<std::vector<std::string>>;

namespace {

// The coverage rig leaves VLAN 30 without a name to get a blank name cell, and gives VLAN 40 its
// own number as its name.
SwitchVLAN vlan(int64_t id, std::string name = "") {
    SwitchVLAN v;
    v.id = id;
    v.name = std::move(name);
    return v;
}

// Mode and VLANs stay at the defaults of SwitchPort, and the coverage rig relies on that: its bare
// port "g1" counts as untagged in VLAN 1.
SwitchPort port(std::string id) {
    SwitchPort p;
    p.id = std::move(id);
    return p;
}

SwitchPort access(std::string id, int64_t vlanID) {
    SwitchPort p = port(std::move(id));
    p.mode = "access";
    p.accessVLAN = vlanID;
    return p;
}

// Returns a reference into the table, so the table must outlive its use. A missing row is recorded
// as a failure here, and the caller gets an empty row to compare, so the test goes on and reports
// the other rows too.
const StripedTable::Row& rowOf(const StripedTable& table, const std::string& first) {
    for (const auto& row : table.rows)
        if (row.at(0).text() == first) return row;
    // Static, because the function returns a reference and a local row would be gone by the time
    // the caller reads it.
    static const StripedTable::Row none;
    ADD_FAILURE() << "no row " << first << " in " << table.title;
    return none;
}

// Keeps the table's row order, so comparing a column with a list checks the sorting as well as
// which rows are there.
std::vector<std::string> column(const StripedTable& table, size_t index) {
    std::vector<std::string> out;
    for (const auto& row : table.rows) out.push_back(row.at(index).text());
    return out;
}

// Three switches: Alpha and Bravo share VLANs 10 and 20, Charlie has 10 and 40.
std::shared_ptr<const SwitchRig> coverageRig() {
    SwitchConfig a = named("Alpha", "a.cfg");
    // VLAN 10 has one spelling of its name across the rig, while VLAN 20 is "dante" here and
    // "Dante" on Bravo, which makes the table join both as "Dante / dante".
    a.vlans = {vlan(10, "Dante"), vlan(20, "dante"), vlan(30)};
    a.vlans[0].routingAddress = "10.10.0.1 255.255.255.0";
    // The second field is what the coverage table shows. Alpha and Bravo both give "dante" for
    // VLAN 10 and Charlie gives "AVB", so the cell reads "AVB, dante" with the repeat dropped.
    a.vlans[0].profile = SwitchAVProfile{"Dante", "dante", "#2f6fdf", {}};
    a.vlans[0].igmpPlus = true;
    a.vlans[1].igmpPlus = true;
    // Bravo sets MLD+ on VLAN 20 too, so each switch that defines the VLAN has it and the cell
    // says "On". IGMP+ is set here but not on Bravo, which gives "1 of 2".
    a.vlans[1].mldPlus = true;
    // Four members of LAG 1, their own access setting overruled by the LAG.
    for (int i = 1; i <= 4; ++i) {
        // If the members were counted by their own setting, VLAN 30 would show four untagged
        // ports; the expected count is 0.
        SwitchPort member = access("1/0/" + std::to_string(i), 30);
        member.lag = 1;
        a.ports.push_back(member);
    }
    SwitchPort lag1 = port("lag 1");
    lag1.mode = "hybrid";
    // VLAN 20 is listed twice on purpose: the LAG must still add one to the untagged count, not
    // two.
    lag1.hybridUntagged = {20, 20};
    lag1.hybridTagged = {10};
    a.ports.push_back(lag1);
    a.ports.push_back(access("lag 2", 10));  // no member port: not counted
    a.ports.push_back(access("1/0/5", 10));
    SwitchPort trunk = port("1/0/6");  // allows every VLAN, native 10
    trunk.mode = "trunk";
    trunk.nativeVLAN = 10;
    a.ports.push_back(trunk);

    SwitchConfig b = named("Bravo", "b.cfg");
    b.vlans = {vlan(10, "Dante"), vlan(20, "Dante")};
    b.vlans[0].profile = SwitchAVProfile{"Dante", "dante", "", {}};
    b.vlans[1].mldPlus = true;
    SwitchPort limited = port("0/1");
    limited.mode = "trunk";
    // A trunk that allows a VLAN does not make a row for it. Rows come from the VLANs the switches
    // define, so 99 here and VLAN 1 on Charlie's port stay out of the table.
    limited.allowed = std::vector<int64_t>{10, 20, 99};  // 99 is on no switch
    b.ports.push_back(limited);

    SwitchConfig c = named("Charlie", "c.cfg");
    c.vlans = {vlan(10), vlan(40, "40")};
    c.vlans[0].routingAddress = "DHCP";
    c.vlans[0].profile = SwitchAVProfile{"Video", "AVB", "", {}};
    c.ports.push_back(port("g1"));  // VLAN 1 untagged, which Charlie does not define
    return rigOf({a, b, c});
}

}  // namespace

// For VLAN 10 the untagged carriers are Alpha's 1/0/5 and the native VLAN of 1/0/6, and the tagged
// ones are lag 1 and Bravo's 0/1, hence "2" and "2". Counting the memberless lag 2 would make the
// untagged figure 3.
TEST(SwitchVLANsModel, CoverageNamesProfilesAndCarriers) {
    auto rig = coverageRig();
    const SwitchVLANRows rows(*rig);
    const SwitchVLANsModel model(rows, Query());
    EXPECT_EQ(model.heading.facts, "4 VLANs");
    EXPECT_EQ(model.table.note, "4 VLANs \u00B7 a LAG's ports are counted once, as the LAG; a LAG with no member port "
                                "is not counted");
    EXPECT_EQ(column(model.table, 0), (std::vector<std::string>{"10", "20", "30", "40"}));
    //                                  VLAN  Name            AV profile    Switches  IGMP+   MLD+  Untag Tag Routed on
    EXPECT_EQ(plain(rowOf(model.table, "10")), (std::vector<std::string>{"10", "Dante", "AVB, dante", "3 of 3", "1 of 3", "",
                                                                  "2", "2", "Alpha: 10.10.0.1 255.255.255.0; Charlie: DHCP"}));
    // The IGMP+ fraction is out of the switches that define the VLAN, two here, while the Switches
    // column is out of the whole rig, three.
    EXPECT_EQ(plain(rowOf(model.table, "20")),
              (std::vector<std::string>{"20", "Dante / dante", "", "2 of 3", "1 of 2", "On", "1", "2", ""}));
    // The LAG members' own access VLAN 30 does not count; the trunk tags it.
    EXPECT_EQ(plain(rowOf(model.table, "30")), (std::vector<std::string>{"30", "", "", "1 of 3", "", "", "0", "1", ""}));
    // A name equal to the number is still shown in this table's name column, whereas the multicast
    // page's VLAN label writes such a VLAN as "30", not "30 30".
    EXPECT_EQ(plain(rowOf(model.table, "40")), (std::vector<std::string>{"40", "40", "", "1 of 3", "", "", "0", "0", ""}));
}

TEST(SwitchVLANsModel, SearchKeepsMatchingRowsAndTheHeadingCountsAll) {
    auto rig = coverageRig();
    const SwitchVLANRows rows(*rig);
    // Charlie defines 10 and 40, but only 10 names Charlie (routed there).
    const SwitchVLANsModel charlie(rows, Query("charlie"));
    EXPECT_EQ(column(charlie.table, 0), (std::vector<std::string>{"10"}));
    EXPECT_EQ(charlie.table.query, Query("charlie"));
    const SwitchVLANsModel none(rows, Query("nowhere"));
    EXPECT_TRUE(none.table.rows.empty());
    EXPECT_EQ(none.table.empty, "No VLAN matches.");
    // Ten bytes, not ten characters: "0 VLANs " takes eight and the middle dot takes two in UTF-8.
    // The note counts the rows left by the search, while the heading keeps the rig's total.
    EXPECT_EQ(none.table.note.text().substr(0, 10), "0 VLANs \u00B7");
    EXPECT_EQ(none.heading.facts, "4 VLANs");
}

// The rows as the page's rule says, asking each switch for each VLAN and
// each carrier's membership; the index must give the same on real files.
TEST(SwitchVLANsModel, RowsAgreeWithTheDirectRuleOnTheShippedExamples) {
    for (const auto& rig : {switchtest::riverside(false), switchtest::riverside(true), switchtest::backup()}) {
        const SwitchVLANRows rows(*rig);
        const auto ids = rig->vlanIDs();
        // An ASSERT, since the loop below uses one index for both lists; it also relies on the
        // rows being in the order of vlanIDs().
        ASSERT_EQ(rows.rows().size(), ids.size());
        for (size_t i = 0; i < ids.size(); ++i) {
            const int64_t v = ids[i];
            int64_t untagged = 0, tagged = 0;
            std::vector<std::string> routed;
            for (const SwitchConfig* sw : rig->switchesWith(v)) {
                for (const SwitchPort* carrier : sw->carriers()) {
                    const auto m = sw->membership(*carrier);
                    // The comparison adds 0 or 1 per carrier, so a VLAN repeated in one carrier's
                    // list counts once.
                    untagged += std::count(m.untagged.begin(), m.untagged.end(), v) > 0;
                    tagged += std::count(m.tagged.begin(), m.tagged.end(), v) > 0;
                }
                // Dereferencing vlan(v) relies on switchesWith(v) giving switches that define v.
                if (!sw->vlan(v)->routingAddress.empty()) routed.push_back(sw->name() + ": " + sw->vlan(v)->routingAddress);
            }
            const auto& row = rows.rows()[i];
            EXPECT_EQ(row[0].text(), std::to_string(v));
            EXPECT_EQ(row[3].text(), std::to_string(rig->switchesWith(v).size()) + " of " +
                                  std::to_string(rig->switches().size()));
            EXPECT_EQ(row[6].text(), std::to_string(untagged)) << "VLAN " << v;
            EXPECT_EQ(row[7].text(), std::to_string(tagged)) << "VLAN " << v;
            EXPECT_EQ(row[8].text(), text::join(routed, "; "));
        }
    }
}

TEST(SwitchMulticastModel, SpanningTreeDefaultsAndInstances) {
    SwitchConfig a = named("Alpha", "a.cfg");
    // Instance 0 fills the bridge priority column and the others share the next one. They are
    // given as 2 then 1 here and must come out in ascending order.
    a.stpPriority = {{0, 4096}, {2, 8192}, {1, 12288}};
    a.stpLines = {"spanning-tree mode mst"};
    SwitchPort edge = port("1/0/9");
    edge.stpEdge = true;
    SwitchPort off = port("lag 1");
    off.stpOff = true;
    // The two flags are independent: a port that is both off and edge is listed in both columns,
    // so "lag 1" appears twice in Alpha's row.
    off.stpEdge = true;
    a.ports = {edge, off};
    SwitchConfig b = named("Bravo", "b.cfg");
    auto rig = rigOf({a, b});
    const SwitchMulticastRows rows(*rig);
    const SwitchMulticastModel model(rows, Query());
    EXPECT_EQ(model.heading.facts, "1 set a bridge priority");
    // Bravo sets nothing and still has a row, with words in place of a priority. The spanning-tree
    // table lists each switch, unlike the two IGMP and MLD tables, which leave out what sets
    // nothing.
    EXPECT_EQ(plain(model.spanningTree.rows),
              (Rows{{"Alpha", "4096", "MSTI 1: 12288; MSTI 2: 8192", "spanning-tree mode mst", "lag 1", "1/0/9, lag 1"},
                    {"Bravo", "Not set (the switch's default)", "", "", "", ""}}));
    EXPECT_EQ(model.spanningTree.empty, "None.");
    // Nothing set for multicast anywhere.
    EXPECT_TRUE(model.igmp.rows.empty());
    EXPECT_EQ(model.igmp.note, "0 VLAN settings \u00B7 a VLAN and switch with nothing set is left out");
    EXPECT_EQ(model.igmp.empty, "No switch sets IGMP or MLD for any VLAN.");
    EXPECT_TRUE(model.switchWide.rows.empty());
    EXPECT_EQ(model.switchWide.empty, "No switch sets IGMP or MLD switch-wide.");
    EXPECT_EQ(SwitchMulticastModel(SwitchMulticastRows(*rigOf({b})), Query()).heading.facts, "0 set a bridge priority");

    // An edge port's id keeps its switch's row; the other tables show their own empty texts.
    const SwitchMulticastModel byPort(rows, Query("1/0/9"));
    EXPECT_EQ(column(byPort.spanningTree, 0), (std::vector<std::string>{"Alpha"}));
    EXPECT_TRUE(byPort.igmp.rows.empty());
}

TEST(SwitchMulticastModel, VLANSettingsAndElectionTexts) {
    SwitchConfig a = named("Alpha", "a.cfg");
    a.vlans = {vlan(10, "Dante"), vlan(20, "Video"), vlan(30, "30"), vlan(40)};
    a.vlans[0].igmpSnooping = true;
    a.vlans[0].querier = true;
    a.vlans[0].querierAddress = "10.10.0.2";
    a.vlans[0].querierElection = true;
    a.vlans[0].igmpPlus = true;
    a.vlans[1].fastLeave = true;
    a.vlans[1].igmpTimers = {"", "ip igmp snooping groupmembership-interval 260"};
    // An explicit false differs from no setting. It gives VLAN 30 a row saying "Does not take
    // part", while Bravo's VLAN 10, where election is unset, has a blank cell.
    a.vlans[2].querierElection = false;
    // VLAN 40 sets nothing: no row.
    a.igmpOn = true;
    a.querierInterval = 60;
    a.igmpLines = {"ip mld snooping"};
    SwitchConfig b = named("Bravo", "b.cfg");
    b.vlans = {vlan(10, "Dante")};
    b.vlans[0].mldPlus = true;
    auto rig = rigOf({a, b});
    // The braces matter: with parentheses this line would declare a function with a pointer
    // parameter named rig. The rows object is a temporary that ends with this statement, so the
    // model must hold for itself whatever it shows later.
    const SwitchMulticastModel model{SwitchMulticastRows(*rig), Query()};
    EXPECT_EQ(plain(model.igmp.rows),
              (Rows{{"10 Dante", "Alpha", "On", "", "On", "On", "10.10.0.2", "Takes part", ""},
                    {"10 Dante", "Bravo", "", "On", "", "", "", "", ""},
                    {"20 Video", "Alpha", "", "", "", "", "", "", "fast-leave; ip igmp snooping groupmembership-interval 260"},
                    {"30", "Alpha", "", "", "", "", "", "Does not take part", ""}}));
    // The note counts pairs of VLAN and switch, not VLANs: VLAN 10 is set on Alpha and on Bravo,
    // so three VLANs give four rows.
    EXPECT_EQ(model.igmp.note, "4 VLAN settings \u00B7 a VLAN and switch with nothing set is left out");
    // Bravo sets nothing switch-wide: no row.
    EXPECT_EQ(plain(model.switchWide.rows), (Rows{{"Alpha", "On", "60 s", "ip mld snooping"}}));
    EXPECT_EQ(model.switchWide.note, "1 switch with something set");
    const SwitchMulticastModel bravo{SwitchMulticastRows(*rig), Query("bravo")};
    EXPECT_EQ(bravo.igmp.rows.size(), 1u);
    // The fifteenth character is the space after "setting", so this also checks that one row gets
    // the singular.
    EXPECT_EQ(bravo.igmp.note.text().substr(0, 15), "1 VLAN setting ");
}

// The pairs come out in ascending order of their first number whatever order they are written in,
// with two spaces between them.
TEST(SwitchAVModel, Pairs) {
    EXPECT_EQ(SwitchAVModel::pairs({{2, 5}, {0, 1}}), "0\u21921  2\u21925");
    EXPECT_EQ(SwitchAVModel::pairs({{46, 7}}), "46\u21927");
    EXPECT_EQ(SwitchAVModel::pairs({}), "");
}

TEST(SwitchAVModel, ProfilesQoSAndPTP) {
    SwitchConfig a = named("Alpha", "a.cfg");
    // The heading counts files that carry the block, not files with a profile: Alpha and Charlie
    // make "2 of 3", although only Alpha has a row in the profiles table.
    a.hasAVUI = true;
    a.vlans = {vlan(10, "Dante"), vlan(20)};
    a.vlans[0].profile = SwitchAVProfile{"Dante AV", "dante", "#2f6fdf", {"igmpSnooping", "qos"}};
    a.trust = "dscp";
    a.dscp = {{46, 7}, {8, 1}};
    a.cosQueueStrict = {7, 6};
    a.ports = {port("1/0/1"), port("1/0/2"), port("1/0/3"), port("lag 1")};
    // The policy cell names each policy once, in sorted order, and then counts the ports that have
    // any: voice, bulk and voice become "bulk, voice on 3 ports".
    a.ports[0].servicePolicy = "voice";
    a.ports[1].servicePolicy = "bulk";
    a.ports[2].servicePolicy = "voice";
    a.ports[1].ptpTransparent = true;
    a.ports[3].ptpTransparent = true;
    SwitchConfig b = named("Bravo", "b.cfg");  // sets nothing of QoS
    b.ptpTransparent = true;
    SwitchConfig c = named("Charlie", "c.cfg");
    c.hasAVUI = true;  // carries the block, but gives no VLAN a profile
    c.dot1p = {{2, 5}, {0, 1}};
    c.ports = {port("g1")};
    c.ports[0].servicePolicy = "one";
    auto rig = rigOf({a, b, c});
    const SwitchAVModel model(*rig, Query());
    EXPECT_EQ(model.heading.facts, "2 of 3 files carry AV profiles");
    EXPECT_EQ(plain(model.profiles.rows), (Rows{{"Alpha", "10 Dante", "Dante AV", "dante", "igmpSnooping, qos"}}));
    EXPECT_EQ(model.profiles.note, "1 VLAN \u00B7 from the AV UI block");
    EXPECT_FALSE(model.profiles.wraps);
    EXPECT_EQ(plain(model.qos.rows), (Rows{{"Alpha", "dscp", "", "8\u21921  46\u21927", "7 6", "bulk, voice on 3 ports"},
                                    {"Charlie", "", "0\u21921  2\u21925", "", "", "one on 1 ports"}}));
    // Transparent mode set for the whole switch and set on single ports go in separate columns.
    // Charlie sets neither and gets no row.
    EXPECT_EQ(plain(model.ptp.rows), (Rows{{"Alpha", "", "1/0/2, lag 1"}, {"Bravo", "On", ""}}));

    // An empty profiles table has two explanations. Charlie carries the block without a profile,
    // so the text speaks of no match; Bravo, below, carries no block, so the text says where the
    // block is found.
    const SwitchAVModel noProfile(*rigOf({c}), Query());
    EXPECT_TRUE(noProfile.profiles.rows.empty());
    EXPECT_EQ(noProfile.profiles.empty, "No profile matches.");
    const SwitchAVModel running(*rigOf({b}), Query());
    EXPECT_EQ(running.heading.facts, "0 of 1 files carry AV profiles");
    EXPECT_EQ(running.profiles.note, "0 VLANs \u00B7 from the AV UI block");
    EXPECT_EQ(running.profiles.empty, "None of these files carries the AV UI block: it is in a startup configuration "
                                      "(an Engage backup's), not in a running configuration.");
    EXPECT_TRUE(running.qos.rows.empty());
    EXPECT_EQ(running.qos.empty, "No switch sets QoS.");

    // A switch's name keeps only its own rows in every table.
    const SwitchAVModel bravo(*rig, Query("bravo"));
    EXPECT_TRUE(bravo.profiles.rows.empty());
    EXPECT_TRUE(bravo.qos.rows.empty());
    EXPECT_EQ(plain(bravo.ptp.rows), (Rows{{"Bravo", "On", ""}}));
}

TEST(SwitchAVModel, PolicyClassesGroupAcrossSwitches) {
    auto withPolicy = [](const std::string& name, const std::string& file) {
        SwitchConfig s = named(name, file);
        s.classes = {{"voice", {"match dscp ef"}}};
        // The class "undefined" has actions but no definition in the class list, so its match cell
        // stays blank and its row is kept. The policy "empty" has no classes and so yields no row.
        s.policies = {{"qos", "in", {{"voice", {"assign-queue 6"}}, {"undefined", {"mark-cosvalue 5"}}}},
                      {"empty", "", {}}};
        return s;
    };
    auto rig = rigOf({withPolicy("Alpha", "a.cfg"), withPolicy("Bravo", "b.cfg")});
    // Rows that agree in everything but the switch are merged, and the last cell says who has
    // them. Classes are sorted by name, so "undefined" comes before "voice" although the policy
    // lists it second.
    EXPECT_EQ(plain(SwitchAVModel(*rig, Query()).policies.rows),
              (Rows{{"qos (in)", "undefined", "", "mark-cosvalue 5", "All 2"},
                    {"qos (in)", "voice", "match dscp ef", "assign-queue 6", "All 2"}}));
    // "All" is measured against the whole rig. Charlie has no policy, so the same two switches are
    // now named one by one.
    auto three = rigOf({withPolicy("Alpha", "a.cfg"), withPolicy("Bravo", "b.cfg"), named("Charlie", "c.cfg")});
    const SwitchAVModel model(*three, Query());
    EXPECT_EQ(column(model.policies, 4), (std::vector<std::string>{"Alpha, Bravo", "Alpha, Bravo"}));
    // A cell holding "|" does not make two different classes one.
    SwitchConfig a = named("Alpha", "a.cfg");
    // Joined with "|", both switches' cells would give the same key: "p", "x|y", "" and "z" here,
    // "p", "x", "y|" and "z" on Bravo, each "p|x|y||z". Merging has to compare cell by cell.
    a.policies = {{"p", "", {{"x|y", {"z"}}}}};
    SwitchConfig b = named("Bravo", "b.cfg");
    b.classes = {{"x", {"y|"}}};
    b.policies = {{"p", "", {{"x", {"z"}}}}};
    EXPECT_EQ(plain(SwitchAVModel(*rigOf({a, b}), Query()).policies.rows),
              (Rows{{"p", "x", "y|", "z", "Bravo"}, {"p", "x|y", "", "z", "Alpha"}}));
    // "All 2" names no switch: the row stays only for another cell's match.
    EXPECT_TRUE(SwitchAVModel(*rig, Query("alpha")).policies.rows.empty());
    EXPECT_EQ(SwitchAVModel(*rig, Query("no-policy")).policies.empty, "No switch has a policy.");
}

TEST(SwitchManagementModel, NetworkAndAccessRows) {
    SwitchConfig a = named("Alpha", "a.cfg");
    a.managementVLAN = 99;
    a.managementAddress = "10.0.99.2";
    // Alpha has both kinds of address and shows managementAddress. Bravo has networkParms alone,
    // and that is what its address cell shows.
    a.networkParms = "10.0.99.9 255.255.255.0 10.0.99.1";
    a.defaultGateway = "10.0.99.1";
    a.routes = {"0.0.0.0 0.0.0.0 10.0.99.1", "10.1.0.0 255.255.0.0 10.0.99.254"};
    a.httpsPort = "8443";
    a.summerTime = "recurring EU";
    a.users = {{"admin", "15"}, {"guest", ""}};
    a.snmpUsers = {{"monitor", "DefaultRead"}, {"probe", ""}};
    a.snmpCommunities = {"ro", ""};
    a.ntpServers = {"10.0.0.5"};
    a.ntpBroadcastClient = true;
    a.sntpLines = {"sntp unicast client poll-interval 6"};
    a.logging = {"logging host 10.0.0.7", "logging buffered"};
    // The pools cell depends on this flag: Alpha has the server on and no pools, which reads "0
    // pools", while Bravo has a pool without the flag and its cell is blank.
    a.dhcpServer = true;
    a.secretsMasked = 2;
    SwitchConfig b = named("Bravo", "b.cfg");
    b.networkParms = "10.0.1.2 255.255.255.0 10.0.1.1";
    b.httpPort = "80";
    b.httpsPort = "443";
    b.timezone = "Europe/Berlin";
    b.summerTime = "recurring EU";
    b.dhcpPools = {SwitchDHCPPool{}};
    b.snmpCommunities = {"rw"};
    SwitchConfig c = named("Charlie", "c.cfg");
    c.secretsMasked = 5;
    auto rig = rigOf({a, b, c});
    const SwitchManagementModel model(*rig, Query());
    // The 7 is the sum over the rig, Alpha's 2 and Charlie's 5. With a total of 0, as for Bravo
    // alone further down, the sentence ends at "never shown" without a count.
    EXPECT_EQ(model.heading.subtitle, "How each switch is reached and who can reach it. Passwords, SNMP keys and "
                                      "community strings are never shown: these files hold 7.");
    EXPECT_EQ(model.heading.facts, "");
    EXPECT_EQ(plain(model.network.rows),
              (Rows{{"Alpha", "99", "10.0.99.2", "10.0.99.1", "0.0.0.0 0.0.0.0 10.0.99.1; 10.1.0.0 255.255.0.0 10.0.99.254",
                     "https 8443", "summer time recurring EU"},
                    {"Bravo", "", "10.0.1.2 255.255.255.0 10.0.1.1", "", "", "http 80, https 443",
                     "Europe/Berlin; summer time recurring EU"},
                    {"Charlie", "", "", "", "", "", ""}}));
    EXPECT_EQ(plain(model.access.rows),
              (Rows{{"Alpha", "admin (level 15), guest", "monitor (DefaultRead), probe", "2 communities (ro, ?)",
                     "10.0.0.5; broadcast client; sntp unicast client poll-interval 6",
                     "logging host 10.0.0.7; logging buffered", "0 pools"},
                    {"Bravo", "", "", "1 community (rw)", "", "", ""},
                    {"Charlie", "", "", "", "", "", ""}}));
    EXPECT_TRUE(model.network.wraps && model.access.wraps);

    EXPECT_EQ(SwitchManagementModel(*rigOf({b}), Query()).heading.subtitle,
              "How each switch is reached and who can reach it. Passwords, SNMP keys and community strings are never "
              "shown.");
    const SwitchManagementModel none(*rig, Query("nothing like it"));
    EXPECT_TRUE(none.network.rows.empty() && none.access.rows.empty());
    EXPECT_EQ(none.network.empty, "None.");
    EXPECT_EQ(none.access.empty, "None.");
    // Each table is filtered on its own cells: the gateway address keeps Alpha's network row but
    // does not bring its access row along.
    const SwitchManagementModel byGateway(*rig, Query("10.0.99.1"));
    EXPECT_EQ(column(byGateway.network, 0), (std::vector<std::string>{"Alpha"}));
    EXPECT_TRUE(byGateway.access.rows.empty());
}

// A file full of planted secrets ("Zq…"), one more in an NTP server line:
// no cell of any of these pages shows one, while the settings around them do.
TEST(SwitchSettingsPages, NoClearTextSecretInAnyCell) {
    std::ifstream in(std::string(RIGMERE_FIXTURES) + "/switches/planted-secrets.cfg", std::ios::binary);
    std::stringstream text;
    // Appended to the fixture so that a key also sits inside an NTP line, a setting whose address
    // is meant to be shown.
    text << in.rdbuf() << "ntp server 10.0.0.6 key 2 md5 ZqNtp19\n";
    auto rig = rigOf({SwitchConfigParser::parse(text.str(), "stage.cfg", std::nullopt)});
    const SwitchManagementModel management(*rig, Query());
    const SwitchAVModel av(*rig, Query());
    const SwitchMulticastModel multicast{SwitchMulticastRows(*rig), Query()};
    const SwitchVLANsModel vlans{SwitchVLANRows(*rig), Query()};
    // Holds pointers into the four models above, which must stay alive while the loop runs.
    std::vector<const StripedTable*> tables{&management.network, &management.access, &av.profiles, &av.qos,
                                             &av.policies, &av.ptp, &multicast.spanningTree, &multicast.igmp,
                                             &multicast.switchWide, &vlans.table};
    // Counts the cells looked at, because with empty tables the loop would check nothing and still
    // pass.
    size_t cells = 0;
    for (const StripedTable* table : tables)
        for (const auto& row : table->rows)
            for (const auto& cell : row) {
                ++cells;
                EXPECT_EQ(cell.text().find("Zq"), std::string::npos) << table->title << ": " << cell;
            }
    EXPECT_GT(cells, 0u);
    for (const auto* heading : {&management.heading, &av.heading, &multicast.heading, &vlans.heading})
        EXPECT_EQ(heading->subtitle.text().find("Zq"), std::string::npos);
    // The search for "Zq" would also pass if whole settings were dropped, so these lines check
    // that users, levels and the access of each community are still shown.
    EXPECT_EQ(management.access.rows.at(0).at(1).text(), "admin (level 15), ops (level 1)");
    EXPECT_EQ(management.access.rows.at(0).at(3).text(), "2 communities (ro, rw)");
    EXPECT_NE(management.heading.subtitle.text().find(": these files hold "), std::string::npos);
}

// A cell that holds several texts of the file, or our words around one,
// takes each text through the name step on its own: a right-to-left route
// or VLAN name is isolated, so it cannot pull the separators, the next
// route or the VLAN's number into its direction.
TEST(SwitchPages, EachTextOfTheFileInACellTakesTheNameStepOnItsOwn) {
    const std::string hebrew = "\u05E7\u05D5\u05E8 1";
    SwitchConfig a = named("Alpha", "a.cfg");
    a.routes = {hebrew, "0.0.0.0 10.0.0.1"};
    a.stpLines = {hebrew, "spanning-tree mode rstp"};
    a.vlans = {vlan(10, hebrew)};
    // Some multicast setting is needed here: a VLAN with nothing set gets no row, and the label
    // case below reads the first one.
    a.vlans[0].igmpPlus = true;
    const auto rig = rigOf({a});
    const ShownText name = ShownText::name(hebrew);
    // If the name step left this text as it was, the comparisons below could not tell whether a
    // page had applied it, so the test stops here in that case.
    ASSERT_NE(name.text(), hebrew);  // the step isolates it

    const SwitchManagementModel management(*rig, Query());
    const SwitchMulticastModel multicast{SwitchMulticastRows(*rig), Query()};
    const SwitchPageModel page(a, Query());
    const struct {
        const char* what;
        ShownText shown;
        ShownText expected;
    } cases[] = {
        {"routes", rowOf(management.network, "Alpha").at(4), name + "; " + ShownText::name("0.0.0.0 10.0.0.1")},
        {"spanning-tree lines", multicast.spanningTree.rows.at(0).at(3), name + "; spanning-tree mode rstp"},
        {"VLAN label", multicast.igmp.rows.at(0).at(0), "10 " + name},
        {"switch page's VLAN name", page.vlans.rows.at(0).at(1), name},
    };
    for (const auto& c : cases) EXPECT_EQ(c.shown, c.expected) << c.what;
}
