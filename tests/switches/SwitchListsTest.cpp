/*
 * Checks the CSV lists and the JSON dump made from a rig, comparing headers, rows and key trees
 * with the expected text. Small builders make switches, VLANs and ports in memory, rigOf() wraps
 * them in a rig, and body() cuts off the header so that a test compares rows alone. The switch
 * from lagSwitch() serves several tests, which adjust their own copy of it. Topology rows come
 * either from a drawing alone or from a drawing held against the configurations of the same rig.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "switches/SwitchCsv.h"
#include "switches/SwitchDump.h"
#include "switches/SwitchLinksWords.h"

using namespace rigmere;

namespace {

// The UTF-8 byte order mark that each CSV document begins with, ahead of its header.
const std::string bom = "\xEF\xBB\xBF";

// The file name follows from the switch name, so CORE becomes CORE.cfg. That value comes back in
// the File column of the settings list and as the key in the dump.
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

SwitchRig rigOf(std::vector<SwitchConfig> switches, std::vector<std::string> skipped = {}) {
    return SwitchRig(SwitchRig::Source::backup, "rig", std::move(switches), std::move(skipped));
}

// The lines of a CSV document after its header, without their CR LF.
std::vector<std::string> body(const std::string& csv) {
    // Relies on every line, the last one included, ending in CR LF, and on no field holding such a
    // break. For "h\r\nx\r\n" the start is 3, the end is found at 4, "x" is kept, and the next
    // start, 6, equals the size and stops the loop.
    std::vector<std::string> lines;
    size_t start = csv.find("\r\n") + 2;
    while (start < csv.size()) {
        size_t end = csv.find("\r\n", start);
        lines.push_back(csv.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

using Lines = std::vector<std::string>;

// A switch with a LAG whose interface carries the settings, a trunk that
// allows every VLAN, and one that allows two.
SwitchConfig lagSwitch() {
    auto s = sw("CORE");
    s.vlans = {vlan(1), vlan(10, "Dante"), vlan(20)};
    s.lagNames = {{1, "Uplink"}};
    auto lag = port("lag 1");
    lag.mode = "trunk";
    lag.nativeVLAN = 10;
    // With VLAN 10 native and 10 and 20 allowed, the LAG leaves 10 untagged and tags 20.
    lag.allowed = std::vector<int64_t>{10, 20};
    lag.ptpTransparent = true;
    lag.stormBroadcastOff = true;
    auto a = port("1/0/1");
    // The members have no mode or VLANs of their own, so whatever membership the lists show for
    // them must come through the LAG.
    a.lag = 1;
    a.description = "To stage";
    auto b = port("1/0/2");
    b.lag = 1;
    b.stpOff = true;
    auto all = port("1/0/3");
    // No allowed list is set on this trunk, which is how it comes to carry every VLAN.
    all.mode = "trunk";
    all.igmp = {"fast-leave", "snooping"};
    all.other = {"mtu 9216", "lldp \u2022\u2022\u2022\u2022"};
    all.servicePolicy = "dante";
    all.speed = "speed auto 10G";
    auto idle = port("1/0/4");  // no setting: not listed, not a VLAN's port either unless it carries one
    s.ports = {a, b, all, idle, lag};
    return s;
}

}  // namespace

TEST(SwitchLists, KindsAreTheCommandLineWords) {
    EXPECT_EQ(switchCSVKindFromRawValue("ports"), SwitchCSVKind::ports);
    EXPECT_EQ(switchCSVKindFromRawValue("topology"), SwitchCSVKind::topology);
    // A kind is found only by its whole word in exact case, without surrounding spaces.
    for (const char* word : {"Ports", "port", " ports", "", "changes"}) EXPECT_FALSE(switchCSVKindFromRawValue(word));
    // Each kind must come back from its own word, so a new kind needs both directions filled in.
    for (SwitchCSVKind kind : allSwitchCSVKinds) EXPECT_EQ(switchCSVKindFromRawValue(rawValue(kind)), kind);
    EXPECT_EQ(title(SwitchCSVKind::vlans), "VLANs");
    EXPECT_EQ(switchConfigurationLists.size(), 4u);
}

TEST(SwitchLists, EmptyRigGivesHeadersAndTheOneCheck) {
    SwitchRig rig = rigOf({});
    // Without switches the lists still give their header line, so a reader can always rely on the
    // columns. The same holds for the VLAN, settings and topology lists below.
    EXPECT_EQ(CSV::switches(SwitchCSVKind::ports, rig),
              bom + "Switch,Port,Description,LAG,Untagged,Tagged,PVID,PTP transparent clock,Broadcast storm control,"
                    "Spanning tree,Service policy,Speed,IGMP,Other lines\r\n");
    EXPECT_EQ(CSV::switches(SwitchCSVKind::vlans, rig),
              bom + "Switch,VLAN,Name,AV profile,Routing address,IGMP snooping,IGMP-Plus,MLD-Plus,Querier,Querier "
                    "address,Querier election,Untagged ports,Tagged ports\r\n");
    EXPECT_EQ(CSV::switches(SwitchCSVKind::settings, rig),
              bom + "Switch,Model,Firmware,Location,Management VLAN,Management address,Default gateway,Routes,Bridge "
                    "priority,QoS trust,DSCP to queue,Users,SNMP users,SNMP communities,NTP servers,Logging,DHCP "
                    "server,File\r\n");
    EXPECT_EQ(CSV::switches(SwitchCSVKind::topology, rig),
              bom + "Switch A,Ports A,Switch B,Ports B,Cables,Drawn,In the configurations,LAG A,Named A,VLANs A,LAG "
                    "B,Named B,VLANs B,Notes\r\n");
    // This list has a row even for an empty rig, because the absence of a bridge priority is
    // itself a finding. The sentence contains a comma, hence the quotes around the field.
    EXPECT_EQ(body(CSV::switches(SwitchCSVKind::checks, rig)),
              (Lines{"Worth a look,Spanning tree,\"No switch in these files sets a spanning-tree bridge priority. The "
                     "root bridge is then whichever bridge on the whole network has the lowest address, which can "
                     "be a switch that is not in these files.\""}));
}

TEST(SwitchLists, PortsReadMembershipAndPTPThroughTheLAGButStormAndSTPFromThePort) {
    // The LAG's membership and PTP setting show on both members, but its storm control stays on
    // its own row, and spanning tree is off only for 1/0/2, which sets it. On 1/0/3, a trunk
    // without a native VLAN, 1 is untagged and the tagged column says All. Port 1/0/4 has nothing
    // set and gets no row.
    EXPECT_EQ(body(CSV::switchPorts(rigOf({lagSwitch()}))),
              (Lines{
                  "CORE,1/0/1,To stage,lag 1 Uplink,10,20,10,On,,,,,,",
                  "CORE,1/0/2,,lag 1 Uplink,10,20,10,On,,Off,,,,",
                  "CORE,1/0/3,,,1,All,1,,,,dante,speed auto 10G,fast-leave; snooping,mtu 9216; lldp \u2022\u2022\u2022\u2022",
                  "CORE,lag 1,,Uplink,10,20,10,On,Off,,,,,",
              }));
}

TEST(SwitchLists, VLANsListTheCarriersThatTagOrLeaveThemUntagged) {
    auto s = lagSwitch();
    // The index counts positions, not VLAN ids: position 1 is VLAN 10 and position 2 is VLAN 20.
    s.vlans[1].profile = SwitchAVProfile{"Dante", "audio", "#e0413f", {}};
    s.vlans[1].igmpSnooping = s.vlans[1].igmpPlus = s.vlans[1].querier = true;
    s.vlans[1].querierAddress = "10.10.0.1";
    s.vlans[1].querierElection = true;
    // The election has three states: on reads as taking part, off as not taking part, and unset,
    // as for VLAN 1, leaves the column blank.
    s.vlans[2].querierElection = false;
    s.vlans[2].routingAddress = "10.20.0.1 255.255.255.0";
    // Members are no carriers: only the LAG interface and the other ports are listed.
    EXPECT_EQ(body(CSV::switchVLANs(rigOf({s}))),
              (Lines{
                  "CORE,1,,,,,,,,,,1/0/3 1/0/4,",
                  "CORE,10,Dante,Dante (audio),,On,On,,On,10.10.0.1,Takes part,lag 1,1/0/3",
                  "CORE,20,,,10.20.0.1 255.255.255.0,,,,,,Does not take part,,1/0/3 lag 1",
              }));
}

TEST(SwitchLists, SettingsWordTheSwitchWideFields) {
    auto s = sw("CORE");
    s.model = "M4250-26G4F-PoE+";
    s.firmware = "13.0.4.26";
    s.managementVLAN = 99;
    s.managementAddress = "10.99.0.10";
    s.routes = {"10.200.0.0 255.255.0.0 10.99.0.254", "0.0.0.0 0.0.0.0 10.99.0.1"};
    // The column shows the priority stored under 0, which is 4096, and leaves out the one under 1.
    s.stpPriority = {{1, 8192}, {0, 4096}};
    // The row lists the mappings by DSCP value, 46 before 48, although they are written here the
    // other way round.
    s.dscp = {{48, 6}, {46, 5}};
    s.users = {{"admin", "15"}, {"guest", ""}};
    s.snmpUsers = {{"monitor", "DefaultRead"}};
    s.snmpCommunities = {"ro", "rw", ""};
    s.ntpServers = {"10.99.0.5", "10.99.0.6"};
    s.logging = {"logging buffered"};
    s.dhcpServer = true;
    auto bare = sw("EDGE");
    // A space alone does not make a field quoted; in the row above, the commas of the communities
    // field do.
    bare.fileName = "edge 1.cfg";
    EXPECT_EQ(body(CSV::switchSettings(rigOf({s, bare}))),
              (Lines{
                  "CORE,M4250-26G4F-PoE+,13.0.4.26,,99,10.99.0.10,,10.200.0.0 255.255.0.0 10.99.0.254; 0.0.0.0 "
                  "0.0.0.0 10.99.0.1,4096,,46\u21925 48\u21926,admin (level 15); guest,monitor "
                  "(DefaultRead),\"3 (ro, rw, )\",10.99.0.5; 10.99.0.6,logging buffered,On,CORE.cfg",
                  "EDGE,,,,,,,,,,,,,,,,,edge 1.cfg",
              }));
}

TEST(SwitchLists, ChecksListKindAreaAndSentence) {
    auto a = sw("A"), b = sw("B");
    a.stpPriority = {{0, 4096}};
    b.stpPriority = {{0, 4096}};
    a.trust = "ip-dscp";
    b.trust = "dot1p";
    // The first sentence contains commas and is quoted; the second separates its groups with a
    // semicolon and stands bare.
    EXPECT_EQ(body(CSV::switchChecks(rigOf({a, b}))),
              (Lines{"Worth a look,Spanning tree,\"A and B share the lowest bridge priority, 4096: the lower address of "
                     "the two becomes the root.\"",
                     "Differs,QoS,Switches trust different markings: dot1p on B; ip-dscp on A."}));
}

TEST(SwitchDump, KeyTreeOfASwitch) {
    auto s = lagSwitch();
    s.model = "M4250";
    s.serial = "4XN1234567AB";
    s.hasAVUI = true;
    s.vlans[1].profile = SwitchAVProfile{"Dante", "audio", "#e0413f", {}};
    s.vlans[1].querierElection = false;
    s.stpPriority = {{0, 4096}};
    s.dot1p = {{5, 2}};
    s.users = {{"admin", "15"}};
    s.snmpUsers = {{"monitor", "DefaultRead"}};
    s.snmpCommunities = {"ro", "rw"};
    s.managementVLAN = 99;
    // The name is passed twice to show that the dump keeps a repeated skipped file instead of
    // folding the two into one.
    std::string text = SwitchDump::json(rigOf({s}, {"notes.txt", "notes.txt"}));
    // Every slash is escaped, keys included; read back the key is whole again.
    EXPECT_NE(text.find("\"1\\/0\\/1\""), std::string::npos);
    // The plain form must not occur anywhere in the raw text, so a slash left unescaped in any of
    // the keys would be found here.
    EXPECT_EQ(text.find("1/0/1"), std::string::npos);
    EXPECT_EQ(text.back(), '}');
    auto json = nlohmann::json::parse(text);
    EXPECT_EQ(json["source"], "Engage backup");
    EXPECT_EQ(json["skipped"], (nlohmann::json{"notes.txt", "notes.txt"}));
    // The engage key exists only when a drawing is attached to the rig.
    EXPECT_FALSE(json.contains("engage"));
    const auto& core = json["switches"]["CORE.cfg"];
    EXPECT_EQ(core["name"], "CORE");
    EXPECT_EQ(core["av_ui"], true);
    EXPECT_EQ(core["serial"], "4XN1234567AB");
    // JSON keys are strings, so LAG, queue and priority numbers appear as "1", "5" and "0" while
    // their values stay numbers.
    EXPECT_EQ(core["lag_names"], (nlohmann::json{{"1", "Uplink"}}));
    EXPECT_EQ(core["stp_priority"], (nlohmann::json{{"0", 4096}}));
    EXPECT_EQ(core["dot1p"], (nlohmann::json{{"5", 2}}));
    EXPECT_EQ(core["dscp"], nlohmann::json::object());
    EXPECT_EQ(core["management_vlan"], 99);
    // Only the names are dumped; the access levels of the users and the groups of the SNMP users
    // are left out.
    EXPECT_EQ(core["users"], (nlohmann::json{"admin"}));
    EXPECT_EQ(core["snmp_users"], (nlohmann::json{"monitor"}));
    // Communities are given as a count, which keeps the strings themselves out of the dump.
    EXPECT_EQ(core["communities"], 2);
    // The profile's second field, audio, goes under profile, and its first, Dante, under
    // profile_name.
    EXPECT_EQ(core["vlans"]["10"],
              (nlohmann::json{{"name", "Dante"}, {"snooping", false}, {"igmp_plus", false}, {"mld_plus", false},
                              {"querier", false}, {"querier_address", ""}, {"querier_election", false},
                              {"routing", ""}, {"profile", "audio"}, {"profile_name", "Dante"}}));
    // An election that was never set is null, distinct from the false on VLAN 10.
    EXPECT_EQ(core["vlans"]["20"]["querier_election"], nullptr);
    EXPECT_EQ(core["vlans"]["20"]["profile"], "");
    // A member reads its membership through the LAG, its PTP flag from itself.
    EXPECT_EQ(core["ports"]["1/0/1"],
              (nlohmann::json{{"description", "To stage"}, {"lag", 1}, {"untagged", {10}}, {"tagged", {20}},
                              {"pvid", 10}, {"ptp", false}, {"stp_off", false}, {"storm_off", false}}));
    EXPECT_EQ(core["ports"]["1/0/4"]["lag"], nullptr);
    // A trunk that allows all shows its tagged list, without the flag.
    EXPECT_EQ(core["ports"]["1/0/3"]["tagged"], (nlohmann::json{10, 20}));
    // The dump holds the idle port and the LAG as well, where the CSV list of ports leaves the
    // idle one out.
    EXPECT_EQ(core["ports"].size(), 5u);
}

TEST(SwitchDump, SwitchesOfOneFileNameAreAllKept) {
    // A backup's folders may each hold a startup-config.cfg; keyed by the
    // name alone all but one would be lost.
    std::vector<SwitchConfig> switches;
    // Added out of order, so that the keys checked below depend on the rig's sorting and not on
    // the order of insertion.
    for (std::string name : {"C", "A", "B"}) {
        auto s = sw(name);
        s.fileName = "startup-config.cfg";
        switches.push_back(s);
    }
    auto clash = sw("D");
    clash.fileName = "startup-config.cfg (2)";  // a file that really has the key a repeat would take
    switches.push_back(clash);
    auto json = nlohmann::json::parse(SwitchDump::json(rigOf(switches)));
    const auto& keyed = json["switches"];
    ASSERT_EQ(keyed.size(), 4u);
    // Rig order decides which repeat is which.
    EXPECT_EQ(keyed["startup-config.cfg"]["name"], "A");
    // A takes the plain name. The next free repeat would be (2), but that is D's real file name,
    // so B moves on to (3) and C to (4).
    EXPECT_EQ(keyed["startup-config.cfg (3)"]["name"], "B");
    EXPECT_EQ(keyed["startup-config.cfg (4)"]["name"], "C");
    EXPECT_EQ(keyed["startup-config.cfg (2)"]["name"], "D");
    // The same rig always gives the same bytes.
    EXPECT_EQ(SwitchDump::json(rigOf(switches)), SwitchDump::json(rigOf(switches)));
}

namespace {

// Each cable is a pair of ports, first the one on a and then the one on b: {1, 47} joins port 1 of
// a to port 47 of b.
EngageLink drawnLink(std::string a, std::string b, std::vector<EngageCable> cables, std::vector<std::string> colours) {
    EngageLink link;
    link.a = std::move(a);
    link.b = std::move(b);
    link.cables = std::move(cables);
    link.colours = std::move(colours);
    return link;
}

}  // namespace

TEST(SwitchLists, TopologyOfADrawingAloneAndHeldAgainstConfigurations) {
    EngageTopology drawing;
    drawing.links = {drawnLink("CORE", "STAGE", {{1, 47}, {2, 48}}, {"#9443c4", "red"}),
                     drawnLink("CORE", "TRUCK", {{5, 9}}, {""})};
    const std::string header = bom +
                               "Switch A,Ports A,Switch B,Ports B,Cables,Drawn,In the configurations,LAG A,Named A,"
                               "VLANs A,LAG B,Named B,VLANs B,Notes\r\n";
    // With neither a drawing nor a rig the result is the header alone.
    EXPECT_EQ(CSV::switchTopology(nullptr, nullptr), header);
    // The cable pairs are split over the two port columns, so {1, 47} and {2, 48} read as "1 2"
    // and "47 48". A colour code becomes a word and a colour that is already a word stays as it
    // is.
    EXPECT_EQ(body(CSV::switchTopology(&drawing, nullptr)),
              (Lines{"CORE,1 2,STAGE,47 48,2,\"purple, red\",,,,,,,,", "CORE,5,TRUCK,9,1,,,,,,,,,"}));

    // CORE is configured; STAGE and TRUCK are not. CORE's port 0/3 names
    // TRUCK, where nothing was drawn.
    auto core = sw("CORE");
    core.vlans = {vlan(1)};
    auto p1 = port("0/1"), p2 = port("0/2"), p3 = port("0/3"), p5 = port("0/5");
    // This description makes a second claim about TRUCK, on a port the drawing leaves empty.
    p3.description = "TRUCK spare";
    core.ports = {p1, p2, p3, p5};
    auto truck = sw("TRUCK");
    auto back = port("0/9");
    back.description = "CORE";
    truck.ports = {back};
    SwitchRig rig = rigOf({core, truck}).with(drawing);
    // Drawn numbers are matched to port ids where a configuration exists: 5 becomes 0/5 on CORE
    // and 9 becomes 0/9 on TRUCK. STAGE has no configuration to look them up in, so its ends stay
    // "port 47" and "port 48". A port that is named but not drawn follows as a row without a cable
    // count.
    EXPECT_EQ(body(CSV::switches(SwitchCSVKind::topology, rig)),
              (Lines{"CORE,0/1 0/2,STAGE,port 47 port 48,2,\"purple, red\",Not in the configurations,,,1,,,,"
                     "STAGE is not in these configurations.",
                     // Only TRUCK's end is named: a remark, so the link still agrees.
                     "CORE,0/5,TRUCK,0/9,1,,Agrees,,,1,,CORE,1,CORE 0/5 is not named in its configuration.",
                     "CORE,0/3,TRUCK,,,,\"Named, not drawn\",,,,,,,Engage drew no cable on 0/3."}));
    // A rig of the drawing alone has no configurations to hold it against.
    SwitchRig drawingOnly = SwitchRig(SwitchRig::Source::engage, "site", {}).with(drawing);
    EXPECT_EQ(CSV::switches(SwitchCSVKind::topology, drawingOnly), CSV::switchTopology(&drawing, nullptr));
}

TEST(SwitchLists, DrawnColoursInWords) {
    // Codes are looked up without regard to case, which is why #9443C4 here and #9443c4 in the
    // test above are both purple. A word that is no code passes through.
    EXPECT_EQ(SwitchLinksView::drawn({"#9443C4", "#c2c0c2", "teal"}), "purple, grey, teal");
    EXPECT_EQ(SwitchLinksView::drawn({""}), "");
    EXPECT_EQ(SwitchLinksView::drawn({}), "");
}

TEST(SwitchDump, CarriesTheDrawingWhenOneIsAttached) {
    EngageTopology drawing;
    drawing.site = "Hall A";
    drawing.drawn = "2024-05-17 14:03:59";
    drawing.switches = {EngageSwitch{"CORE", "4XN1234567AB", false, {}}, EngageSwitch{"STAGE", "", true, {}}};
    drawing.links = {drawnLink("CORE", "STAGE", {{1, 47}, {2, 48}}, {"#9443C4"})};
    drawing.unread = {"a cable with an end on no switch", "a cable whose path Rigmere cannot follow"};
    auto json = nlohmann::json::parse(SwitchDump::json(SwitchRig(SwitchRig::Source::engage, "Hall A", {}).with(drawing)));
    EXPECT_EQ(json["source"], "Engage tech-support file");
    // A rig without configurations still has the switches key, holding an empty object.
    EXPECT_EQ(json["switches"], nlohmann::json::object());
    // The key of a link is put together from both names and their port lists. The two port arrays
    // run in parallel, so the first of each belong to one cable, and colours keep the code as
    // drawn instead of the word used in the CSV. Of the unread parts only the number, 2, is given.
    EXPECT_EQ(json["engage"],
              (nlohmann::json{{"site", "Hall A"},
                              {"drawn", "2024-05-17 14:03:59"},
                              {"switches",
                               {{"CORE", {{"serial", "4XN1234567AB"}, {"greyed", false}}},
                                {"STAGE", {{"serial", ""}, {"greyed", true}}}}},
                              {"links",
                               {{"CORE:1,2 - STAGE:47,48",
                                 {{"a", "CORE"}, {"b", "STAGE"}, {"a_ports", {1, 2}}, {"b_ports", {47, 48}},
                                  {"colours", {"#9443C4"}}}}}},
                              {"unread", 2}}));
}
