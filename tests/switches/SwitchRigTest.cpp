/*
 * Checks how a rig orders its switches, how it finds links between them from port descriptions,
 * and how it words its findings. The builders make bare switches, VLANs and ports in memory,
 * rigOf() puts them in a rig, and texts() picks the findings of one area. A link arises when the
 * tag of a port's description equals the tag of another switch's name, and the findings on links
 * build on that. Sentences and their order are compared exactly, so a change of wording or sorting
 * shows up here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "switches/SwitchRig.h"

using namespace rigmere;
using Kind = SwitchRig::Check::Kind;

namespace {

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

// The VLANs given are both included and tagged. Tagging is copied from the member, not the
// parameter, because the parameter has already been moved from.
SwitchPort port(std::string id, std::string description, std::vector<int64_t> include = {}) {
    SwitchPort p;
    p.id = std::move(id);
    p.description = std::move(description);
    p.include = std::move(include);
    p.tagging = p.include;
    return p;
}

SwitchRig rigOf(std::vector<SwitchConfig> switches) {
    return SwitchRig(SwitchRig::Source::folder, "rig", std::move(switches));
}

// Gives each finding of one area as its kind, a bar and its sentence, in the order the rig reports
// them. The area must match exactly; a misspelt one yields an empty list.
std::vector<std::string> texts(const SwitchRig& rig, std::string_view area) {
    std::vector<std::string> out;
    for (const auto& c : rig.checks())
        if (c.area == area) out.push_back(std::string(SwitchRig::Check::kindWord(c.kind)) + "|" + c.text);
    return out;
}

}  // namespace

TEST(SwitchRig, OrdersSwitchesNaturallyAndStably) {
    auto a = sw("sw10"), b = sw("SW2"), c = sw("sw1"), d = sw("sw1");
    d.fileName = "second.cfg";
    SwitchRig rig = rigOf({a, b, c, d});
    std::vector<std::string> order;
    for (const auto& s : rig.switches()) order.push_back(s.name() + "@" + s.fileName);
    // Numbers compare by value and case is ignored, giving 1, 2, 10. The two switches named sw1
    // keep the order they were passed in; sorting by file name would have put second.cfg first.
    EXPECT_EQ(order, (std::vector<std::string>{"sw1@sw1.cfg", "sw1@second.cfg", "SW2@SW2.cfg", "sw10@sw10.cfg"}));
    EXPECT_EQ(SwitchRig::sourceTitle(SwitchRig::Source::folder), "Folder of switch configurations");
    EXPECT_EQ(SwitchRig::sourceFromTitle("Engage backup"), SwitchRig::Source::backup);
    // A source is found by its title in exact case only.
    EXPECT_FALSE(SwitchRig::sourceFromTitle("engage backup"));
}

TEST(SwitchRig, Tags) {
    // Leading spaces are skipped, the text is cut at the next space, the hyphen is dropped and the
    // rest is put in capitals.
    EXPECT_EQ(SwitchRig::tag("  core-sw 1"), "CORESW");
    EXPECT_EQ(SwitchRig::tag("Stage"), "STAGE");
    EXPECT_EQ(SwitchRig::tag("sw-core 1"), "SWCORE");
    EXPECT_EQ(SwitchRig::tag("SW_02 stage left"), "SW02");
    // Only the first word counts, so a description has to begin with the switch name to link to
    // it.
    EXPECT_EQ(SwitchRig::tag("Uplink to CORE"), "UPLINK");
    EXPECT_EQ(SwitchRig::tag(""), "");
    EXPECT_EQ(SwitchRig::tag("   "), "");
    // Letters outside ASCII are kept and capitalised too, here from C3 BC to C3 9C. A tab is
    // dropped like the hyphen and does not end the word, so the x after it stays.
    EXPECT_EQ(SwitchRig::tag("b\xC3\xBChne\tx"), "B\xC3\x9CHNEX");
}

TEST(SwitchRig, VlanIdsAndSwitchesWith) {
    auto a = sw("A"), b = sw("B");
    a.vlans = {vlan(1), vlan(10)};
    b.vlans = {vlan(1), vlan(20)};
    SwitchRig rig = rigOf({a, b});
    EXPECT_EQ(rig.vlanIDs(), (std::vector<int64_t>{1, 10, 20}));
    // Ids no switch accepts still count, once each, in order among the rest.
    b.vlans = {vlan(4095), vlan(-2), vlan(4096), vlan(0), vlan(70000), vlan(-2), vlan(4094), vlan(4096)};
    EXPECT_EQ(rigOf({a, b}).vlanIDs(), (std::vector<int64_t>{-2, 0, 1, 10, 4094, 4095, 4096, 70000}));
    auto with = rig.switchesWith(20);
    // An ASSERT, as the next line reads the first element.
    ASSERT_EQ(with.size(), 1u);
    EXPECT_EQ(with[0]->name(), "B");
    // With no switches there is nothing to link, and asking must still work.
    EXPECT_TRUE(rigOf({}).links().empty());
}

TEST(SwitchRig, LinksBothEndsOneEndAndLags) {
    auto alpha = sw("ALPHA"), bravo = sw("BRAVO");
    alpha.vlans = bravo.vlans = {vlan(1), vlan(10)};
    // Only the first port makes a link: the second names its own switch, and no switch has the tag
    // SW.
    alpha.ports = {port("0/1", "BRAVO", {1, 10}), port("0/2", "ALPHA self"), port("0/3", "SW")};
    bravo.ports = {port("0/5", "ALPHA uplink", {1})};
    auto links = rigOf({bravo, alpha}).links();
    // Two ports that name each other give two links, one from each side.
    ASSERT_EQ(links.size(), 2u);
    // The last two numbers are the places of the two switches in rig order. ALPHA is 0 although it
    // was passed second.
    EXPECT_EQ(links[0], (SwitchRig::Link{"ALPHA", "0/1", "BRAVO", "0/5", {1, 10}, std::vector<int64_t>{1}, 0, 1}));
    EXPECT_EQ(links[1], (SwitchRig::Link{"BRAVO", "0/5", "ALPHA", "0/1", {1}, std::vector<int64_t>{1, 10}, 1, 0}));
    // One end carries 1 and 10, the other only 1, so the two disagree.
    EXPECT_FALSE(links[0].agrees());

    // The hyphen joins the words into ALPHAUPLINK, which matches no switch, so BRAVO no longer
    // names ALPHA back.
    bravo.ports = {port("0/5", "ALPHA-uplink", {1})};
    links = rigOf({alpha, bravo}).links();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_FALSE(links[0].toPort);
    EXPECT_FALSE(links[0].toVLANs);
    // With no far port there are no VLANs to compare against, and a link like that counts as
    // agreeing.
    EXPECT_TRUE(links[0].agrees());

    // A LAG goes by its LAG name; without one, by its own description.
    auto core = sw("CORE-1"), edge = sw("edge");
    edge.ports = {port("lag 2", "ignored"), port("lag 3", "CORE-1 spare")};
    // The LAG name takes precedence over the port's own description. Its first word, CORE-1,
    // reduces to CORE1, the same tag as that of the switch.
    edge.lagNames[2] = "CORE-1 trunk";
    links = rigOf({core, edge}).links();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].fromPort, "lag 2");
    EXPECT_EQ(links[1].fromPort, "lag 3");

    // Shared tag: the first switch in rig order keeps it.
    auto s1 = sw("Stage 1"), s2 = sw("Stage 2");
    // Both names reduce to STAGE, which belongs to Stage 1. This description therefore points back
    // at its own switch and gives no link, while the one on Stage 2 leads to Stage 1.
    s1.ports = {port("0/1", "Stage 2")};
    s2.ports = {port("0/1", "Stage uplink")};
    links = rigOf({s2, s1}).links();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].from, "Stage 2");
    EXPECT_EQ(links[0].to, "Stage 1");
}

TEST(SwitchRig, EmptyRigHasOnlyTheRootFinding) {
    auto checks = rigOf({}).checks();
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].kind, Kind::worth);
    // The id of a finding is its area, a colon and its sentence, so rewording a finding also
    // changes its id.
    EXPECT_EQ(checks[0].id(),
              "Spanning tree:No switch in these files sets a spanning-tree bridge priority. The root bridge is then "
              "whichever bridge on the whole network has the lowest address, which can be a switch that is not in "
              "these files.");
}

TEST(SwitchRig, SpanningTreeChecks) {
    auto a = sw("A"), b = sw("B"), c = sw("C"), core = sw("CORE");
    a.stpPriority[0] = 4096;
    b.stpPriority[0] = 4096;
    c.stpPriority[0] = 8192;
    // Only the switches at the lowest value are named, in rig order and not as passed; C at 8192
    // stays out.
    EXPECT_EQ(texts(rigOf({c, b, a}), "Spanning tree"),
              (std::vector<std::string>{
                  "Worth a look|A and B share the lowest bridge priority, 4096: the lower address of the two "
                  "becomes the root."}));
    c.stpPriority[0] = 4096;
    EXPECT_EQ(texts(rigOf({a, b, c}), "Spanning tree")[0],
              "Worth a look|A and B and C share the lowest bridge priority, 4096: the lower address of the two "
              "becomes the root.");
    // Here a single switch sets a priority. That is enough to make it the likely root, and the
    // finding drops to a notice.
    core.stpPriority[0] = 32768;
    auto p3 = port("0/3", ""), p4 = port("0/4", "");
    p3.stpOff = p4.stpOff = true;
    core.ports = {p3, p4};
    auto other = sw("other");
    other.ports = {p3};
    // The priority finding comes first, then one finding for each switch with spanning tree off.
    // The wording follows the number of ports: "those ports" for two, "that port" for one.
    EXPECT_EQ(texts(rigOf({core, other}), "Spanning tree"),
              (std::vector<std::string>{
                  "Notice|CORE sets the lowest bridge priority, 32768, so it is the root unless another bridge on the "
                  "network is set lower.",
                  "Worth a look|CORE has spanning tree switched off on 0/3, 0/4: a loop through those ports is not "
                  "stopped.",
                  "Worth a look|other has spanning tree switched off on 0/3: a loop through that port is not "
                  "stopped."}));
}

TEST(SwitchRig, VlanNameChecks) {
    auto a = sw("A"), b = sw("B"), c = sw("C"), d = sw("D");
    a.vlans = {vlan(10, "Dante"), vlan(20, "Audio"), vlan(30, "Dante")};
    b.vlans = {vlan(10, "Dante"), vlan(20, "Video"), vlan(30)};
    c.vlans = {vlan(10, "DANTE"), vlan(20)};
    // Names differ by case alone, so Dante and DANTE are two. The name on more switches comes
    // first, and ties sort by text. A switch that gives VLAN 20 no name is listed but not counted,
    // hence 2 names. VLAN 30 is named on A and unnamed on B, which is no difference worth a
    // finding.
    EXPECT_EQ(texts(rigOf({a, b, c}), "VLANs"),
              (std::vector<std::string>{"Differs|VLAN 10 has 2 names: \"Dante\" on A, B; \"DANTE\" on C.",
                                        "Differs|VLAN 20 has 2 names: \"\" on C; \"Audio\" on A; \"Video\" on B."}));
    auto e = sw("E");
    d.vlans = e.vlans = {vlan(10, "Dante")};
    c.vlans = {vlan(10, "Dante")};
    auto f = sw("F");
    f.vlans = {vlan(10, "X")};
    // Four switches that agree are given as a number, where the two above were named.
    EXPECT_EQ(texts(rigOf({a, b, c, d, f}), "VLANs")[0],
              "Differs|VLAN 10 has 2 names: \"Dante\" on 4 switches; \"X\" on F.");
}

TEST(SwitchRig, IgmpChecks) {
    auto a = sw("A"), b = sw("B"), s = sw("S");
    a.vlans = {vlan(10)};
    a.vlans[0].igmpPlus = true;
    b.vlans = {vlan(10)};
    s.smart = true;
    s.model = "GS308E";
    s.vlans = {vlan(10)};
    // The port puts VLAN 10 to use on the smart switch, which the finding words as carrying it.
    s.ports = {port("g1", "", {10})};
    // The smart switch is left out of "the 2 switches that have it" and gets a finding of its own
    // instead.
    EXPECT_EQ(texts(rigOf({a, b, s}), "IGMP"),
              (std::vector<std::string>{
                  "Differs|IGMP-Plus is on for VLAN 10 on 1 of the 2 switches that have it; it is off on B.",
                  "Worth a look|S, a smart switch (GS308E), carries VLAN 10, which has IGMP-Plus on A; its file sets "
                  "no IGMP snooping.",
                  "Worth a look|IGMP-Plus is on for VLAN 10 and no switch in these files has any querier setting for "
                  "it. Whether a querier answers on it is not in these files."}));
    b.vlans[0].igmpPlus = true;
    b.vlans[0].querierElection = false;  // present but off still counts
    // With IGMP-Plus on everywhere, the difference between A and B is gone, and the smart switch's
    // finding gives a number where it named the only other switch before.
    EXPECT_EQ(texts(rigOf({a, b, s}), "IGMP"),
              (std::vector<std::string>{"Worth a look|S, a smart switch (GS308E), carries VLAN 10, which has IGMP-Plus "
                                        "on 2 other switches; its file sets no IGMP snooping."}));
    // One IGMP line in the smart switch's file is enough to silence its finding.
    s.igmpLines = {"ip igmp snooping"};
    EXPECT_TRUE(texts(rigOf({a, b, s}), "IGMP").empty());
}

TEST(SwitchRig, LinkChecks) {
    auto alpha = sw("ALPHA"), bravo = sw("BRAVO");
    alpha.vlans = bravo.vlans = {vlan(1), vlan(10)};
    alpha.ports = {port("0/1", "BRAVO", {1, 10}), port("0/2", "CHARLIE")};
    bravo.ports = {port("0/5", "ALPHA uplink", {1})};
    auto charlie = sw("CHARLIE");
    // A mismatch is reported from both ends, since each end makes a link of its own. CHARLIE has
    // no ports, so the link to it can only be noted and not checked.
    EXPECT_EQ(texts(rigOf({alpha, bravo, charlie}), "Links"),
              (std::vector<std::string>{
                  "Differs|ALPHA 0/1 and BRAVO 0/5 name each other but carry different VLANs: 1, 10 on one end, 1 "
                  "on the other.",
                  "Differs|BRAVO 0/5 and ALPHA 0/1 name each other but carry different VLANs: 1 on one end, 1, 10 "
                  "on the other.",
                  "Notice|ALPHA 0/2 is named for CHARLIE, and CHARLIE names no port or LAG back, so the far end "
                  "cannot be checked."}));
}

TEST(SwitchRig, FirmwareAddressAndQosChecks) {
    auto a = sw("A"), b = sw("B"), c = sw("C"), x = sw("X"), y = sw("Y");
    a.model = b.model = c.model = "M4250";
    a.firmware = b.firmware = "13.0.4.16";
    c.firmware = "13.0.4.26";
    x.model = y.model = "GS108";
    y.firmware = "2";
    a.managementAddress = "10.0.0.1";
    b.vlans = {vlan(1)};
    // The mask is cut off before comparing, so this address clashes with the management address of
    // A.
    b.vlans[0].routingAddress = "10.0.0.1 255.255.255.0";
    c.vlans = {vlan(1)};
    // The word DHCP is no address and takes no part in the comparison.
    c.vlans[0].routingAddress = "DHCP";
    x.networkParms = "10.0.0.10 255.0.0.0";
    y.networkParms = "10.0.0.10";
    x.managementAddress = "10.0.0.2";
    y.managementAddress = "10.0.0.2";
    a.trust = "ip-dscp";
    b.trust = "dot1p";
    a.dscp = {{46, 5}, {34, 4}};
    SwitchRig rig = rigOf({a, b, c, x, y});
    // Versions are compared among switches of one model only, and the models sort by text. X has
    // no firmware set and still forms a group, which comes first.
    EXPECT_EQ(texts(rig, "Firmware"),
              (std::vector<std::string>{
                  "Differs|The 2 GS108 switches run 2 firmware versions:  on X; 2 on Y.",
                  "Differs|The 3 M4250 switches run 2 firmware versions: 13.0.4.16 on A, B; 13.0.4.26 on C."}));
    EXPECT_EQ(texts(rig, "Addresses"),
              (std::vector<std::string>{
                  "Worth a look|10.0.0.1 is set on 2 switches: A, B. Two devices answering one address do not both "
                  "work.",
                  "Worth a look|10.0.0.10 is set on 2 switches: X, Y. Two devices answering one address do not both "
                  "work.",
                  "Worth a look|10.0.0.2 is set on 2 switches: X, Y. Two devices answering one address do not both "
                  "work."}));
    // The trust finding leaves out switches that set no trust, while the mapping finding counts
    // those without a mapping as a group of their own. The larger group comes first, and here all
    // four of its switches are named.
    EXPECT_EQ(texts(rig, "QoS"),
              (std::vector<std::string>{
                  "Differs|Switches trust different markings: dot1p on B; ip-dscp on A.",
                  "Differs|The DSCP-to-queue mapping differs: none set on B, C, X, Y; 34\u21924 46\u21925 on A."}));
    // Two files of one switch name sharing an address are one name.
    auto a2 = a;
    // The finding counts switch names, not files, so two files of A give one name and no clash.
    EXPECT_TRUE(texts(rigOf({a, a2}), "Addresses").empty());
}

// Two files of one host name and model are two switches to every finding
// that names a switch: each is named with its place among them, as the
// switch window's sidebar names it. Only the address finding goes by name.
TEST(SwitchRig, FindingsSayWhichSwitchOfAHostNameTheyAreAbout) {
    auto foh = sw("FOH"), spare = sw("FOH"), stage = sw("STAGE");
    spare.fileName = "FOH-spare.cfg";
    foh.model = spare.model = "M4250";
    foh.firmware = "13.0.4.16";
    spare.firmware = "13.0.4.26";
    foh.stpPriority[0] = spare.stpPriority[0] = 4096;
    foh.managementAddress = spare.managementAddress = "10.0.0.1";
    foh.vlans = spare.vlans = stage.vlans = {vlan(1), vlan(10)};
    spare.ports = {port("0/1", "STAGE", {1, 10})};
    stage.ports = {port("0/9", "FOH uplink", {1})};
    // Sorting puts both FOH switches ahead of STAGE, and they keep the order given here. That
    // order decides which of them is 1 of 2.
    const SwitchRig rig = rigOf({stage, foh, spare});
    // The model and the place are added only when names repeat; STAGE stays bare in the sentences
    // below.
    const std::string first = "FOH \u00B7 M4250 \u00B7 1 of 2", second = "FOH \u00B7 M4250 \u00B7 2 of 2";
    struct Case {
        const char* area;
        std::vector<std::string> texts;
    } cases[] = {
        {"Spanning tree",
         {"Worth a look|" + first + " and " + second +
          " share the lowest bridge priority, 4096: the lower address of the two becomes the root."}},
        {"Firmware",
         {"Differs|The 2 M4250 switches run 2 firmware versions: 13.0.4.16 on " + first + "; 13.0.4.26 on " + second +
          "."}},
        // The spare's port names the stage; the stage's names the first
        // switch of the name, which names nothing back. A port of one of
        // them is set apart from the place that ends its title.
        {"Links",
         {"Differs|" + second + " \u00B7 0/1 and STAGE 0/9 name each other but carry different VLANs: 1, 10 on one end, 1 "
                                "on the other.",
          "Notice|STAGE 0/9 is named for " + first + ", and " + first +
              " names no port or LAG back, so the far end cannot be checked."}},
        {"Addresses", {}},
    };
    for (const Case& c : cases) {
        // Names the area in a failure message, since the cases share one comparison.
        SCOPED_TRACE(c.area);
        EXPECT_EQ(texts(rig, c.area), c.texts);
    }
}

// A window shows each text of the files in a check's sentence through the
// step it passes; the lists keep the bytes.
TEST(SwitchRig, ChecksShowEachNameThroughTheStepGiven) {
    // The names hold a right-to-left override and a bell, characters that can upset a display and
    // that a step like this one may have to replace.
    auto a = sw("A\u202Egfc"), b = sw("B\a");
    a.stpPriority[0] = 4096;
    a.vlans = {vlan(20, "Sec\u202E")};
    b.vlans = {vlan(20, "Dante")};
    const SwitchRig rig = rigOf({a, b});
    // The brackets make visible which parts pass through the step: switch names and VLAN names do,
    // while numbers, quotation marks and fixed wording do not.
    const auto bracketed = [](std::string_view text) { return "[" + std::string(text) + "]"; };
    std::vector<std::string> shown, kept;
    for (const auto& c : rig.checks(bracketed)) shown.push_back(c.text);
    // Called without a step, the same findings come in the same order with the bytes of the names
    // unchanged.
    for (const auto& c : rig.checks()) kept.push_back(c.text);
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "[A\u202Egfc] sets the lowest bridge priority, 4096, so it is the root unless another bridge "
                         "on the network is set lower.",
                         "VLAN 20 has 2 names: \"[Dante]\" on [B\a]; \"[Sec\u202E]\" on [A\u202Egfc]."}));
    EXPECT_EQ(kept, (std::vector<std::string>{
                        "A\u202Egfc sets the lowest bridge priority, 4096, so it is the root unless another bridge on "
                        "the network is set lower.",
                        "VLAN 20 has 2 names: \"Dante\" on B\a; \"Sec\u202E\" on A\u202Egfc."}));
}
