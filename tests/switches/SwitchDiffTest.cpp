/*
 * Checks which changes SwitchDiff reports between two switches or two rigs, and how they are
 * worded and ordered. A rig comparison first pairs switches by name, then compares each pair field
 * by field; tests of single fields skip the pairing and hand over two switches directly. Each
 * SwitchChange is flattened to one text row, so an expected list fixes the kind, the wording and
 * the order at once. The last test turns changes into CSV text instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "switches/SwitchCsv.h"
#include "switches/SwitchDiff.h"

using namespace rigmere;

namespace {

// The name is what pairs two switches across rigs, so two calls with the same name give an older
// and a newer state of one switch.
SwitchConfig sw(const std::string& name) {
    SwitchConfig c;
    c.sysname = name;
    c.fileName = name + ".cfg";
    return c;
}

SwitchVLAN vlan(int64_t id, std::string name = {}) {
    SwitchVLAN v;
    v.id = id;
    v.name = std::move(name);
    return v;
}

SwitchPort port(std::string id) {
    SwitchPort p;
    p.id = std::move(id);
    return p;
}

SwitchRig rigOf(std::vector<SwitchConfig> switches) {
    return SwitchRig(SwitchRig::Source::folder, "rig", std::move(switches));
}

// "Kind|switch|area|what|before|after", one per row.
std::vector<std::string> rows(const std::vector<SwitchChange>& changes) {
    // Rows keep the order of the changes, so a comparison with an expected list also fails when
    // only the order is wrong.
    std::vector<std::string> out;
    for (const auto& c : changes) out.push_back(c.id());
    return out;
}

// Goes straight to the comparison of two switches, so these rows never report a whole switch as
// added or removed.
std::vector<std::string> rows(const SwitchConfig& older, const SwitchConfig& newer) {
    return rows(SwitchDiff::compare(older, newer));
}

using Lines = std::vector<std::string>;

}  // namespace

TEST(SwitchDiff, PairsSwitchesByNameAndOrdersRemovedAddedThenPaired) {
    auto a = sw("ALPHA"), b = sw("BRAVO"), c = sw("CHARLIE");
    auto b2 = b;
    b2.firmware = "2.0";
    auto renamed = sw("DELTA");
    // A rig compared with itself gives nothing.
    EXPECT_TRUE(SwitchDiff::compare(rigOf({a, b, c}), rigOf({a, b, c})).empty());
    // Two empty rigs are a valid input and give no rows.
    EXPECT_TRUE(SwitchDiff::compare(rigOf({}), rigOf({})).empty());
    // The rig lists BRAVO first, but the added switches come out sorted by name.
    EXPECT_EQ(rows(SwitchDiff::compare(rigOf({}), rigOf({b, a}))),
              (Lines{"Added|ALPHA|Switch|ALPHA||", "Added|BRAVO|Switch|BRAVO||"}));
    // A renamed switch is one removed and one added switch, nothing compared.
    EXPECT_EQ(rows(SwitchDiff::compare(rigOf({a, b, c}), rigOf({renamed, b2, c}))),
              (Lines{"Removed|ALPHA|Switch|ALPHA||", "Added|DELTA|Switch|DELTA||", "Added|BRAVO|Switch|Firmware||2.0"}));
    // Switches of one name pair equal ones first: the older switch meets its
    // unchanged copy wherever the newer rig lists it, and the other newer
    // one is added; a second older one is removed, and a rig compared with
    // itself or with only the second changed shows just that.
    auto twin = b2;
    // With its firmware cleared, twin differs from b in its file name alone and still counts as
    // the unchanged copy. So b pairs with twin, although b2 is listed first, and b2 is the one
    // reported as added.
    twin.fileName = "other.cfg";
    twin.firmware = "";
    EXPECT_EQ(rows(SwitchDiff::compare(rigOf({b}), rigOf({b2, twin}))), (Lines{"Added|BRAVO|Switch|BRAVO||"}));
    auto oldTwin = b;
    oldTwin.firmware = "1.0";
    EXPECT_EQ(rows(SwitchDiff::compare(rigOf({b, oldTwin}), rigOf({b}))), (Lines{"Removed|BRAVO|Switch|BRAVO||"}));
    EXPECT_EQ(rows(SwitchDiff::compare(rigOf({a, b, oldTwin}), rigOf({a, b, oldTwin}))), Lines{});
    auto newTwin = oldTwin;
    // Of the two older switches, b meets its equal first. That leaves firmware 1.0 facing 1.1,
    // which is reported as a change rather than as one removal and one addition.
    newTwin.firmware = "1.1";
    EXPECT_EQ(rows(SwitchDiff::compare(rigOf({b, oldTwin}), rigOf({b, newTwin}))),
              (Lines{"Changed|BRAVO|Switch|Firmware|1.0|1.1"}));
    EXPECT_EQ(SwitchChange::kindFromWord("Removed"), SwitchChange::Kind::removed);
    // The word must match in case as well; anything else gives an empty result.
    EXPECT_FALSE(SwitchChange::kindFromWord("removed"));
}

TEST(SwitchDiff, SwitchFieldsFollowTheKindRule) {
    auto older = sw("S"), newer = sw("S");
    // The kind follows from which side is empty: both set and different is Changed, only the older
    // set is Removed, only the newer set is Added. An empty string counts as not set.
    older.model = "M4250";
    newer.model = "M4300";
    older.firmware = "13.0.4.16";  // set to none: removed
    newer.location = "Stage";      // none to set: added
    EXPECT_EQ(rows(older, newer), (Lines{"Changed|S|Switch|Model|M4250|M4300", "Removed|S|Switch|Firmware|13.0.4.16|",
                                         "Added|S|Switch|Location||Stage"}));
}

TEST(SwitchDiff, VLANsAddedRemovedAndTheirComparedFields) {
    auto older = sw("S"), newer = sw("S");
    // Rows run through the ids of both sides in one ascending pass, so the removed VLAN 20 lands
    // between the changes of VLANs 10 and 30 instead of in a block of its own.
    older.vlans = {vlan(10, "Dante"), vlan(20, "20"), vlan(30, "Old")};
    auto v10 = vlan(10, "Dante");
    v10.igmpSnooping = true;
    // False is a setting of its own, not the lack of one, so it is reported as Added with its own
    // wording.
    v10.querierElection = false;
    v10.fastLeave = true;  // not compared
    // The row shows the name and the kind, "Dante (audio)"; the colour does not appear.
    v10.profile = SwitchAVProfile{"Dante", "audio", "#ff0000", {}};
    auto v30 = vlan(30, "Old");
    v30.routingDescription = "not compared";
    // The timers change here as well, yet no row is expected for them.
    v30.igmpTimers = {"maxresponse 5"};
    // An unnamed VLAN is shown by its id with an empty After column; a named one adds the name to
    // the id and repeats it in After.
    newer.vlans = {v10, v30, vlan(40), vlan(50, "Video")};
    // Index 2 is VLAN 30. Its newer copy lacks both settings, so each gives a Removed row.
    older.vlans[2].igmpPlus = true;
    older.vlans[2].querierAddress = "10.0.0.1";
    EXPECT_EQ(rows(older, newer), (Lines{
                                      "Added|S|IGMP|VLAN 10 snooping||On",
                                      "Added|S|IGMP|VLAN 10 querier election||Does not take part",
                                      "Added|S|VLAN|VLAN 10 AV profile||Dante (audio)",
                                      // A VLAN named its own id shows as the id alone.
                                      "Removed|S|VLAN|20|20|",
                                      "Removed|S|IGMP|VLAN 30 IGMP-Plus|On|",
                                      "Removed|S|IGMP|VLAN 30 querier address|10.0.0.1|",
                                      "Added|S|VLAN|40||",
                                      "Added|S|VLAN|50 Video||Video",
                                  }));
}

TEST(SwitchDiff, PortsAreWordedThroughTheirLAGAndComparedKeyByKey) {
    auto older = sw("S"), newer = sw("S");
    older.vlans = newer.vlans = {vlan(1), vlan(10)};
    // VLAN 20 is added on the newer side alone, which widens each trunk that allows all VLANs
    // without a change to the port itself.
    newer.vlans.push_back(vlan(20));
    auto p1 = port("1/0/1");
    p1.include = {10};
    auto p1b = p1;
    p1b.description = "Stage box";
    auto member = port("1/0/2");
    // The member is the same object on both sides, so its tagged row can come only from resolving
    // it through lag 1.
    member.lag = 1;
    auto lag = port("lag 1");
    // With native VLAN 1 untagged, the older VLANs {1, 10} leave 10 tagged and the newer {1, 10,
    // 20} leave 10 and 20.
    lag.mode = "trunk";  // allows every VLAN of its switch
    older.ports = {p1, member, lag};
    // LAG names are kept on the switch, but the change is reported under the port "lag 1".
    newer.lagNames = {{1, "Uplink"}};
    auto lagNew = lag;
    lagNew.stpOff = true;
    lagNew.speed = "speed auto 10G";
    // A port that exists only on the newer side gets no row of its own. Each of its set keys gives
    // an Added row: untagged 10, pvid 10 and the clock setting.
    auto p9 = port("1/0/9");
    p9.mode = "access";
    p9.accessVLAN = 10;
    p9.ptpTransparent = true;
    // Port 1/0/9 stands after lag 1 in the list and in the rows, so the comparison does not sort
    // ports by id.
    newer.ports = {p1b, member, lagNew, p9};
    EXPECT_EQ(rows(older, newer), (Lines{
                                      "Added|S|VLAN|20||",
                                      "Added|S|Port|1/0/1 description||Stage box",
                                      // The member carries its LAG's VLANs, which grew with the switch.
                                      "Changed|S|Port|1/0/2 tagged|10|10, 20",
                                      "Added|S|Port|lag 1 lag name||Uplink",
                                      "Changed|S|Port|lag 1 tagged|10|10, 20",
                                      "Added|S|Port|lag 1 spanning tree||Off",
                                      "Added|S|Port|lag 1 speed||speed auto 10G",
                                      "Added|S|Port|1/0/9 untagged||10",
                                      "Added|S|Port|1/0/9 pvid||10",
                                      "Added|S|Port|1/0/9 ptp transparent clock||On",
                                  }));
}

TEST(SwitchDiff, SwitchWideSectionsAndOtherLines) {
    auto older = sw("S"), newer = sw("S");
    // Key 0 holds the bridge priority, and its loss gives the Removed row. Key 1 goes from 8192 to
    // 4096 without a row.
    older.stpPriority = {{0, 4096}, {1, 8192}};
    newer.stpPriority = {{1, 4096}};
    newer.stpLines = {"spanning-tree mode rstp"};
    // Command lines are joined with "; " and plain names and addresses with ", ", so a whole list
    // fits in one row.
    newer.igmpLines = {"set igmp", "set igmp header-validation"};
    older.querierInterval = 60;
    newer.querierInterval = 125;
    newer.trust = "ip-dscp";
    older.dot1p = {{5, 2}};
    // A queue map becomes one text of key and value pairs in key order, so 34 comes before 46
    // although it was entered second.
    newer.dscp = {{46, 5}, {34, 4}};
    // Policies are shown by name; their direction is not part of the row.
    newer.policies = {SwitchPolicy{"dante", "in", {}}, SwitchPolicy{"video", "", {}}};
    newer.managementAddress = "10.0.0.2";
    older.managementVLAN = 99;
    newer.routes = {"0.0.0.0 0.0.0.0 10.0.0.1"};
    older.users = {{"admin", "15"}, {"tech", "1"}};
    newer.users = {{"admin", "1"}, {"tech", "1"}};  // levels are not compared
    // The row shows the user's name and leaves out the second value, "DefaultRead".
    newer.snmpUsers = {{"monitor", "DefaultRead"}};
    older.ntpServers = {"10.0.0.5"};
    // A changed list is reported whole on both sides, not as the one server that was added.
    newer.ntpServers = {"10.0.0.5", "10.0.0.6"};
    newer.logging = {"logging buffered", "logging host 10.0.0.7"};
    // The remaining lines are compared by content and count, not by position: "moved" and "line
    // kept" swap places without a row, while the two copies of "twice" give two. An edited line
    // has nothing to pair it with its old text, so it shows as one removed and one added line,
    // with the text in the What column.
    older.other = {"line kept", "moved", "edited old", "twice", "twice"};
    newer.other = {"moved", "line kept", "edited new"};
    EXPECT_EQ(rows(older, newer), (Lines{
                                      "Removed|S|Spanning tree|Bridge priority|4096|",
                                      "Added|S|Spanning tree|Other lines||spanning-tree mode rstp",
                                      "Added|S|IGMP|Switch-wide lines||set igmp; set igmp header-validation",
                                      "Changed|S|IGMP|Querier interval|60|125",
                                      "Added|S|QoS|Trust||ip-dscp",
                                      "Removed|S|QoS|802.1p to queue|5\u21922|",
                                      "Added|S|QoS|DSCP to queue||34\u21924 46\u21925",
                                      "Added|S|QoS|Policies||dante, video",
                                      "Added|S|Management|Management address||10.0.0.2",
                                      "Removed|S|Management|Management VLAN|99|",
                                      "Added|S|Management|Routes||0.0.0.0 0.0.0.0 10.0.0.1",
                                      "Added|S|Management|SNMP users||monitor",
                                      "Changed|S|Management|NTP servers|10.0.0.5|10.0.0.5, 10.0.0.6",
                                      "Added|S|Management|Logging||logging buffered; logging host 10.0.0.7",
                                      "Removed|S|Other line|edited old||",
                                      "Removed|S|Other line|twice||",
                                      "Removed|S|Other line|twice||",
                                      "Added|S|Other line|edited new||",
                                  }));
}

TEST(SwitchDiff, ChangesListIsOneLinePerRowInOrder) {
    std::vector<SwitchChange> changes = {
        {SwitchChange::Kind::changed, "S", "Port", "1/0/1 description", "Stage, left", "Stage \"right\""},
        {SwitchChange::Kind::added, "T", "Switch", "T", "", ""}};
    // The text starts with a UTF-8 byte order mark and ends its rows with CRLF. Fields that hold a
    // comma or a quote are wrapped in quotes, and inner quotes are doubled; the others stay bare.
    EXPECT_EQ(CSV::switchChanges(changes),
              "\xEF\xBB\xBFSwitch,Area,What,Change,Before,After\r\n"
              "S,Port,1/0/1 description,Changed,\"Stage, left\",\"Stage \"\"right\"\"\"\r\n"
              "T,Switch,T,Added,,\r\n");
    // An empty list still gives the header row, so the output is never an empty text.
    EXPECT_EQ(CSV::switchChanges({}), "\xEF\xBB\xBFSwitch,Area,What,Change,Before,After\r\n");
}
