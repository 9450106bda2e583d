/*
 * Checks how a drawn network topology is set against the switch configurations of a rig. The
 * builders in the anonymous namespace make both sides in memory, so the tests of the comparison
 * hand EngageComparison::compare() a topology and a rig and then read its links, switch rows,
 * undrawn links and serial number differences. A drawn link carries switch names and bare port
 * numbers, so names have to be matched to configurations and numbers turned into port IDs before a
 * link can get its verdict and notes. The helpers for numbers, serials and port IDs are tested
 * first, then link ends and notes, then the matching of switches that share a name. Tests share no
 * state, and several flatten results to strings so that order is checked too.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "switches/EngageComparison.h"

using namespace rigmere;
using Verdict = EngageLinkCheck::Verdict;

namespace {

// A port in access mode carries the one VLAN given, and belongs to no LAG unless a number is
// passed.
SwitchPort accessPort(std::string id, std::string description, int64_t vlan, std::optional<int64_t> lag = {}) {
    SwitchPort p;
    p.id = std::move(id);
    p.description = std::move(description);
    p.mode = "access";
    p.accessVLAN = vlan;
    p.lag = lag;
    return p;
}

// An empty description stands for a port nobody named, which the comparison remarks on, so a test
// that wants no notes has to name its ports or their LAG.
SwitchPort trunkPort(std::string id, std::string description, std::vector<int64_t> allowed,
                     std::optional<int64_t> lag = {}) {
    SwitchPort p;
    p.id = std::move(id);
    p.description = std::move(description);
    p.mode = "trunk";
    p.allowed = std::move(allowed);
    p.lag = lag;
    return p;
}

// Without a file name the configuration gets its own name plus ".cfg", such as "Core.cfg". That
// form yields no serial number, so a switch built this way has one only if the test sets it.
SwitchConfig sw(std::string name, std::vector<SwitchPort> ports, std::string fileName = {}) {
    SwitchConfig c;
    c.sysname = std::move(name);
    // The sysname has to be set before this line: name was moved from above, and the default file
    // name is built from the member instead.
    c.fileName = fileName.empty() ? c.sysname + ".cfg" : std::move(fileName);
    c.ports = std::move(ports);
    // These are the VLANs that the ports in these tests carry, so each one a port allows is also
    // defined on its switch.
    for (int64_t v : {1, 10, 20}) {
        SwitchVLAN vlan;
        vlan.id = v;
        c.vlans.push_back(vlan);
    }
    return c;
}

// Ports 1/0/1 to 1/0/4 of a switch, all trunks of VLANs 1 and 10 unless given.
std::vector<SwitchPort> fourPorts(std::vector<SwitchPort> overrides = {}) {
    std::vector<SwitchPort> ports;
    for (int i = 1; i <= 4; ++i) ports.push_back(trunkPort("1/0/" + std::to_string(i), "", {1, 10}));
    // An override replaces the whole port of the same ID, VLANs and LAG included. One whose ID is
    // not among the four is dropped without a word, so a test that needs 1/0/7 or a LAG interface
    // pushes it onto the ports afterwards. If two overrides share an ID, the later wins.
    for (auto& o : overrides)
        for (auto& p : ports)
            if (p.id == o.id) p = o;
    return ports;
}

// Each drawn switch gets the same rectangle. That does no harm here, because links refer to their
// ends by name and not by position.
EngageSwitch drawnSwitch(std::string name, std::string serial = {}, bool greyed = false) {
    return {std::move(name), std::move(serial), greyed, {0, 0, 100, 40}};
}

// A link finds its switches by their drawn names, so the names in links must be spelled exactly as
// in switches, shortened ones included.
EngageTopology topologyOf(std::vector<EngageSwitch> switches, std::vector<EngageLink> links) {
    EngageTopology t;
    t.switches = std::move(switches);
    t.links = std::move(links);
    return t;
}

// The order of the configurations is kept as given, which matters where several share a name and
// nothing else tells them apart.
SwitchRig rigOf(std::vector<SwitchConfig> switches) {
    return SwitchRig(SwitchRig::Source::folder, "rig", std::move(switches));
}

}  // namespace

// The three helpers are pure functions of their arguments, so they are tested by tables without
// building a topology.
TEST(EngageComparison, TrailingNumbersSerialsAndPortIDs) {
    EXPECT_EQ(EngageComparison::trailingNumber("1/0/12"), 12);
    EXPECT_EQ(EngageComparison::trailingNumber("g7"), 7);
    EXPECT_EQ(EngageComparison::trailingNumber("lag"), std::nullopt);
    EXPECT_EQ(EngageComparison::trailingNumber(""), std::nullopt);
    // Twenty nines exceed the largest 64-bit signed integer, which has nineteen digits. The result
    // must be no number, not a wrapped or clamped one.
    EXPECT_EQ(EngageComparison::trailingNumber("x99999999999999999999"), std::nullopt);

    struct SerialCase {
        std::string file;
        std::optional<std::string> serial;
    };
    // The serial is the last dash-separated part of a name that starts with "StartupConfig-" and
    // ends in ".cfg". Both of those are case-sensitive, and so is the serial, which must be in
    // capitals and digits. Ten and twelve characters are accepted here, seven are not.
    for (const auto& c : std::vector<SerialCase>{
             {"StartupConfig-GS724TP-4XN1234567AB.cfg", "4XN1234567AB"},
             {"StartupConfig-XXXX-ABCDEFGH12.cfg", "ABCDEFGH12"},
             {"StartupConfig-GS724TP-4XN1234567AB.CFG", std::nullopt},
             {"StartupConfig-GS724TP-4xn1234567ab.cfg", std::nullopt},
             {"StartupConfig-GS724TP-ABC1234.cfg", std::nullopt},  // seven characters
             {"startupconfig-GS724TP-4XN1234567AB.cfg", std::nullopt},
             {"Core-4XN1234567AB.cfg", std::nullopt},
         })
        EXPECT_EQ(EngageComparison::serial(c.file), c.serial) << c.file;

    struct PortCase {
        std::vector<std::string> ids;
        int64_t number;
        std::string id;
    };
    // A number picks the one port whose ID ends in it: 2 gives 1/0/2. If no port does, the number
    // replaces the one at the end of the first port's ID, so 9 beside 0/1 gives 0/9. If several
    // ports fit, or the first has no number to replace, the answer is the plain "port N", since a
    // guess could name the wrong port.
    for (const auto& c : std::vector<PortCase>{
             {{"1/0/1", "1/0/2", "lag 1"}, 2, "1/0/2"},
             {{"1/0/5", "2/0/5"}, 5, "port 5"},  // a stack: two ports end in 5
             {{"0/1", "0/2"}, 9, "0/9"},         // not configured, shaped like the first port
             {{"g1", "g2"}, 14, "g14"},
             {{"ge", "1/0/2"}, 7, "port 7"},     // the first port has no number to replace
             {{"lag 7"}, 7, "port 7"},            // LAG interfaces are no candidates
             {{}, 3, "port 3"},
         }) {
        SwitchConfig config;
        for (const auto& id : c.ids) config.ports.push_back(trunkPort(id, "", {}));
        EXPECT_EQ(EngageComparison::portID(c.number, config), c.id) << c.number;
    }
}

// A drawn name that ends in "..." is matched by the part before the dots. With two candidates the
// end must stay unmatched, because choosing either could check the cable against the wrong switch.
TEST(EngageComparison, FindsShortenedNamesOnlyWhenOneConfigurationFits) {
    EngageLink link{"Core", "Stage-Left-Sw...", {{1, 1}}, {"#9443C4"}};
    auto topology = topologyOf({drawnSwitch("Core"), drawnSwitch("Stage-Left-Sw...")}, {link});
    // Only "Stage-Left-Switch" begins with "Stage-Left-Sw", so the end takes the configuration's
    // full name and keeps the shortened one in drawn.
    auto one = EngageComparison::compare(topology, rigOf({sw("Core", fourPorts()), sw("Stage-Left-Switch", fourPorts())}));
    ASSERT_EQ(one.links.size(), 1u);
    EXPECT_TRUE(one.links[0].b.inConfigs);
    EXPECT_EQ(one.links[0].b.name, "Stage-Left-Switch");
    EXPECT_EQ(one.links[0].b.drawn, "Stage-Left-Sw...");

    // "Stage-Left-Sw2" begins with the same letters, so now two configurations fit and neither is
    // taken.
    auto two = EngageComparison::compare(
        topology, rigOf({sw("Core", fourPorts()), sw("Stage-Left-Switch", fourPorts()), sw("Stage-Left-Sw2", fourPorts())}));
    EXPECT_EQ(two.links[0].verdict, Verdict::missing);
    EXPECT_FALSE(two.links[0].b.inConfigs);
    // With no configuration to give the ID its shape, port number 1 can only be worded as "port
    // 1".
    EXPECT_EQ(two.links[0].b.ports, (std::vector<std::string>{"port 1"}));
}

// Each case: a drawing of Core and Edge joined by one link, the two
// configurations, and the verdict and notes the link gets.
TEST(EngageComparison, LinkVerdictsAndNotes) {
    struct Case {
        std::string what;
        EngageLink link;
        std::vector<SwitchPort> core;  // overrides of Core's four trunk ports
        std::vector<SwitchPort> edge;
        std::map<int64_t, std::string> coreLags;
        Verdict verdict;
        std::vector<std::string> notes;
    };
    // Each pair is one cable: the port number at Core, then the one at Edge. So {1, 3} joins Core
    // 1/0/1 to Edge 1/0/3, and the second link adds a cable from 1/0/2 to 1/0/4. The LAG notes
    // arise only with that second link, as one cable needs no LAG.
    const EngageLink one{"Core", "Edge", {{1, 3}}, {""}};
    const EngageLink two{"Core", "Edge", {{1, 3}, {2, 4}}, {"#9443C4"}};
    // Notes and verdict are separate: a port with no name, or with a name no switch of the rig
    // bears, leaves a note while the link still agrees. A name that points to another switch of
    // the rig, unequal VLANs, or cables not bundled at one end make it differ.
    std::vector<Case> cases = {
        {"named both ways", one, {trunkPort("1/0/1", "Edge uplink", {1, 10})},
         {trunkPort("1/0/3", "CORE", {1, 10})}, {}, Verdict::agrees, {}},
        {"named by neither end", one, {}, {}, {}, Verdict::agrees, {"Neither end is named in its configuration."}},
        {"named at one end", one, {trunkPort("1/0/1", "Edge", {1, 10})}, {}, {}, Verdict::agrees,
         {"Edge 1/0/3 is not named in its configuration."}},
        {"named for a switch of the rig", one, {trunkPort("1/0/1", "Spare uplink", {1, 10})},
         {trunkPort("1/0/3", "Core", {1, 10})}, {}, Verdict::differs,
         {"Core 1/0/1 is named \"Spare uplink\", for Spare, and Engage drew its cable to Edge."}},
        {"named for nothing the rig knows", one, {trunkPort("1/0/1", "Patch panel A", {1, 10})},
         {trunkPort("1/0/3", "Core", {1, 10})}, {}, Verdict::agrees, {"Core 1/0/1 is named \"Patch panel A\"."}},
        {"different VLANs on one cable", one, {trunkPort("1/0/1", "Edge", {1, 10, 20})},
         {trunkPort("1/0/3", "Core", {1, 10})}, {}, Verdict::differs,
         {"The cable from Core 1/0/1 to Edge 1/0/3 carries different VLANs at its two ends: 1, 10, 20 and 1, 10."}},
        {"two cables in one named LAG", two,
         {trunkPort("1/0/1", "", {1, 10}, 1), trunkPort("1/0/2", "", {1, 10}, 1)},
         {trunkPort("1/0/3", "Core", {1, 10}, 2), trunkPort("1/0/4", "Core", {1, 10}, 2)}, {{1, "Edge trunk"}},
         Verdict::agrees, {}},
        {"two cables, one port outside the LAG", two,
         {trunkPort("1/0/1", "Edge", {1, 10}, 1), trunkPort("1/0/2", "Edge", {1, 10})},
         {trunkPort("1/0/3", "Core", {1, 10}, 2), trunkPort("1/0/4", "Core", {1, 10}, 2)}, {},
         Verdict::differs,
         {"Engage drew two cables; at Core they are not one LAG (1/0/1 lag 1, 1/0/2 no LAG)."}},
        {"two cables, neither in a LAG", two, {trunkPort("1/0/1", "Edge", {1, 10}), trunkPort("1/0/2", "Edge", {1, 10})},
         {trunkPort("1/0/3", "Core", {1, 10}, 2), trunkPort("1/0/4", "Core", {1, 10}, 2)}, {}, Verdict::differs,
         {"Engage drew two cables; at Core they are not one LAG (1/0/1 and 1/0/2, neither in a LAG)."}},
        {"a LAG whose name holds a comma", two,
         {trunkPort("1/0/1", "", {1, 10}, 1), trunkPort("1/0/2", "", {1, 10}, 1)},
         {trunkPort("1/0/3", "Core", {1, 10}, 2), trunkPort("1/0/4", "Core", {1, 10}, 2)}, {{1, "Edge, trunk"}},
         Verdict::differs, {"Engage drew two cables; at Core they are not one LAG (lag 1 Edge, trunk)."}},
        {"unnamed ports, the other end named", two, {},
         {trunkPort("1/0/3", "Core", {1, 10}, 2), trunkPort("1/0/4", "Core", {1, 10}, 2)}, {}, Verdict::differs,
         {"Engage drew two cables; at Core they are not one LAG (1/0/1 and 1/0/2, neither in a LAG).",
          "Core 1/0/1 and 1/0/2 are not named in its configuration."}},
    };
    for (const auto& c : cases) {
        SwitchConfig core = sw("Core", fourPorts(c.core));
        core.lagNames = c.coreLags;
        // The LAG interface itself is left unnamed, so in "two cables in one named LAG" the name
        // "Edge trunk" can only come from lagNames, and it is enough to name both member ports.
        if (!c.coreLags.empty()) core.ports.push_back(trunkPort("lag 1", "", {1, 10}));
        SwitchConfig edge = sw("Edge", fourPorts(c.edge));
        // Edge has this named LAG in every case, even where no port belongs to it. In "named by
        // neither end" port 1/0/3 is outside lag 2, so the LAG's name must not count for it.
        edge.ports.push_back(trunkPort("lag 2", "Core", {1, 10}));
        // Spare is in the rig but not in the drawing. It must be there for "Spare uplink" to be
        // recognised as another switch's name; without it that description would be treated like
        // "Patch panel A".
        auto result = EngageComparison::compare(topologyOf({drawnSwitch("Core"), drawnSwitch("Edge")}, {c.link}),
                                                rigOf({core, edge, sw("Spare", fourPorts())}));
        // The check stops the test here if the count is wrong, since indexing an empty list below
        // would be undefined behaviour.
        ASSERT_EQ(result.links.size(), 1u) << c.what;
        EXPECT_EQ(result.links[0].verdict, c.verdict) << c.what;
        EXPECT_EQ(result.links[0].notes, c.notes) << c.what;
    }
}

// Covers what a link end reports about itself: ports and VLANs cable by cable, then the LAG, label
// and combined VLANs for the end as a whole.
TEST(EngageComparison, EndDetails) {
    SwitchConfig core = sw("Core", fourPorts({trunkPort("1/0/1", "Edge A", {1, 10}, 1),
                                              trunkPort("1/0/2", "Edge B", {1, 20}, 1)}));
    core.lagNames = {{1, "Uplink"}};
    // The third cable repeats the first, to show that the lists per cable keep one entry for each
    // drawn cable.
    EngageLink link{"Core", "Edge", {{1, 3}, {2, 4}, {1, 3}}, {""}};
    auto result = EngageComparison::compare(topologyOf({drawnSwitch("Core"), drawnSwitch("Edge")}, {link}),
                                            rigOf({core, sw("Edge", fourPorts())}));
    const EngageEnd& a = result.links[0].a;
    EXPECT_EQ(a.ports, (std::vector<std::string>{"1/0/1", "1/0/2", "1/0/1"}));  // repeats kept
    EXPECT_EQ(a.lag, "lag 1 Uplink");
    // The LAG's name is the label, ahead of the members' own descriptions "Edge A" and "Edge B".
    EXPECT_EQ(a.label, "Uplink");
    EXPECT_EQ(a.portVLANs, (std::vector<std::vector<int64_t>>{{1, 10}, {1, 20}, {1, 10}}));
    // This is the union over the cables, sorted and without repeats: {1, 10}, {1, 20} and {1, 10}
    // give 1, 10, 20.
    EXPECT_EQ(a.vlans, (std::vector<int64_t>{1, 10, 20}));

    // A drawn port the configuration does not have is a port with no settings.
    SwitchConfig bare = sw("Bare", {accessPort("0/1", "Edge", 10)});
    // Bare has only port 0/1, so number 9 takes its shape and becomes 0/9.
    EngageLink far{"Bare", "Edge", {{9, 1}}, {""}};
    auto r2 = EngageComparison::compare(topologyOf({drawnSwitch("Bare"), drawnSwitch("Edge")}, {far}),
                                        rigOf({bare, sw("Edge", fourPorts())}));
    EXPECT_EQ(r2.links[0].a.ports, (std::vector<std::string>{"0/9"}));
    EXPECT_EQ(r2.links[0].a.label, "");
    // The port falls back to VLAN 1 alone. It takes the shape of its ID from 0/1 but neither that
    // port's VLAN 10 nor its description.
    EXPECT_EQ(r2.links[0].a.portVLANs, (std::vector<std::vector<int64_t>>{{1}}));
}

// Once an end has no configuration, the link is missing and the checks on names, VLANs and LAGs
// add no notes. Core's 1/0/1 is named "Nobody" and carries another VLAN than 1/0/2 to prove that
// neither is mentioned.
TEST(EngageComparison, MissingEndsGetOnlyTheirRemarks) {
    EngageLink link{"Ghost", "Core", {{1, 1}, {2, 2}}, {""}};
    auto result = EngageComparison::compare(
        topologyOf({drawnSwitch("Core"), drawnSwitch("Ghost", "S1", true)}, {link}),
        rigOf({sw("Core", fourPorts({trunkPort("1/0/1", "Nobody", {20})}))}));
    ASSERT_EQ(result.links.size(), 1u);
    EXPECT_EQ(result.links[0].verdict, Verdict::missing);
    EXPECT_EQ(result.links[0].notes,
              (std::vector<std::string>{"Ghost is not in these configurations; Engage drew it greyed out."}));
    EXPECT_EQ(result.links[0].a.ports, (std::vector<std::string>{"port 1", "port 2"}));
    EXPECT_EQ(EngageLinkCheck::verdictWord(Verdict::missing), "Not in the configurations");
    // Words are read back with their exact capitals, so "agrees" in small letters is no verdict.
    EXPECT_EQ(EngageLinkCheck::verdictFromWord("Agrees"), Verdict::agrees);
    EXPECT_EQ(EngageLinkCheck::verdictFromWord("agrees"), std::nullopt);

    // No configurations at all: every link is missing, every drawn switch unmatched.
    auto empty = EngageComparison::compare(topologyOf({drawnSwitch("Core"), drawnSwitch("Ghost")}, {link}), rigOf({}));
    EXPECT_EQ(empty.links[0].verdict, Verdict::missing);
    // The notes follow the ends of the link, Ghost and then Core, not the order of the drawn
    // switches. Ghost is not greyed in this drawing, so its note lacks the remark seen above.
    EXPECT_EQ(empty.links[0].notes, (std::vector<std::string>{"Ghost is not in these configurations.",
                                                              "Core is not in these configurations."}));
    EXPECT_TRUE(empty.notDrawn.empty());
    EXPECT_TRUE(empty.serialsDiffer.empty());
    ASSERT_EQ(empty.switches.size(), 2u);
    EXPECT_EQ(empty.switches[1].status, "Not in these configurations");
}

// A window words the notes with each text of the files through its step, so
// an override in a drawn name turns nothing beyond it; the lists keep the
// files' bytes.
TEST(EngageComparison, NotesQuoteTheFilesTextsAsTheyAreShown) {
    // The name holds U+202E, the right-to-left override, which would reverse the display of the
    // text after it unless it is isolated.
    const std::string amp = "AMP-\u202ERACK.exe";
    EngageLink link{amp, "Core", {{1, 1}}, {""}};
    const auto topology = topologyOf({drawnSwitch("Core"), drawnSwitch(amp)}, {link});
    const auto rig = rigOf({sw("Core", fourPorts())});
    // Brackets stand in for a window's own isolation, so the expected note shows exactly which
    // part went through the step.
    const auto isolated = [](std::string_view text) { return "[" + std::string(text) + "]"; };
    EXPECT_EQ(EngageComparison::compare(topology, rig, isolated).links[0].notes,
              (std::vector<std::string>{"[" + amp + "] is not in these configurations."}));
    // Without the step the name goes into the note unchanged, override character included.
    EXPECT_EQ(EngageComparison::compare(topology, rig).links[0].notes,
              (std::vector<std::string>{amp + " is not in these configurations."}));
}

// Looks from the other side: ports and LAGs whose names point to a switch of the rig, but which no
// drawn cable uses.
TEST(EngageComparison, LinksNamedButNotDrawn) {
    SwitchConfig core = sw("Core", fourPorts({trunkPort("1/0/1", "Edge", {1, 10}), trunkPort("1/0/2", "Stage", {1, 10})}));
    // The two members are unnamed and only the LAG interface below is named for Edge, so the link
    // is reported once, under lag 3, with its members given in the reason. lag 4 has no members,
    // which needs a different wording.
    core.ports.push_back(trunkPort("1/0/7", "", {1}, 3));
    core.ports.push_back(trunkPort("1/0/8", "", {1}, 3));
    core.ports.push_back(trunkPort("lag 3", "Edge", {1}));
    core.ports.push_back(trunkPort("lag 4", "Stage", {1}));
    SwitchConfig edge = sw("Edge", fourPorts({trunkPort("1/0/3", "Core", {1, 10})}));
    SwitchConfig stage = sw("Stage", fourPorts());
    // This cable accounts for the named ports Core 1/0/1 and Edge 1/0/3, so neither may appear in
    // the rows. It does not excuse lag 3, although that is named for Edge as well: the check is
    // made by port, not by pair of switches.
    EngageLink drawnLink{"Core", "Edge", {{1, 3}}, {""}};
    auto result = EngageComparison::compare(
        topologyOf({drawnSwitch("Core"), drawnSwitch("Edge"), drawnSwitch("Stage", "", true)}, {drawnLink}),
        rigOf({core, edge, stage}));
    std::vector<std::string> rows;
    for (const auto& n : result.notDrawn) rows.push_back(n.switchName + "|" + n.port + "|" + n.namedFor + "|" + n.why);
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "Core|1/0/2|Stage|Engage drew no cable on 1/0/2; Engage drew Stage greyed out.",
                        "Core|lag 3|Edge|Engage drew no cable on 1/0/7 or 1/0/8.",
                        "Core|lag 4|Stage|it has no member ports, and Engage drew no cable for it; Engage drew Stage "
                        "greyed out.",
                    }));
}

// A row is made for each drawn switch and for each configuration left over. The serial comes from
// the file name for Core and from the configuration itself for sw10.
TEST(EngageComparison, SwitchRowsAndSerialNumbers) {
    SwitchConfig byFile = sw("Core", fourPorts(), "StartupConfig-XXXX-ABCDEFGH12.cfg");
    SwitchConfig byText = sw("sw10", fourPorts());
    byText.serial = "CONFIGURED1";
    SwitchConfig notDrawn = sw("Spare", fourPorts());
    auto result = EngageComparison::compare(
        topologyOf({drawnSwitch("sw10", "DRAWN0001"), drawnSwitch("Core", "ABCDEFGH12"), drawnSwitch("sw2", "", true)},
                   {}),
        rigOf({byFile, byText, notDrawn}));
    std::vector<std::string> rows;
    for (const auto& r : result.switches)
        rows.push_back(r.drawn + "|" + r.serial + "|" + (r.greyed ? "grey" : "") + "|" + r.configuration + "|" +
                       r.status);
    // Drawn switches are sorted with numbers compared by value, so sw2 comes before sw10 although
    // it was drawn after it. The configuration that was not drawn comes last, its drawn fields
    // empty.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "Core|ABCDEFGH12||Core|In both",
                        "sw2||grey||Not in these configurations",
                        "sw10|DRAWN0001||sw10|In both by name; its configuration is of serial number CONFIGURED1",
                        "|||Spare|Not in Engage's drawing",
                    }));
    ASSERT_EQ(result.serialsDiffer.size(), 1u);
    // sw10 is still matched, by its name, so unequal serials do not undo the match; they are
    // reported here. Core's serials are equal and add no entry.
    EXPECT_EQ(result.serialsDiffer[0], (EngageComparison::SerialDiffers{"sw10", "DRAWN0001", "CONFIGURED1"}));
}

// A configuration that has been matched is used up. Otherwise two drawn switches of one name could
// both stand beside the same configuration and hide that the other is absent.
TEST(EngageComparison, EachConfigurationStandsBesideOneDrawnSwitch) {
    auto stage = [](std::string serial) {
        SwitchConfig c = sw("Stage", fourPorts());
        c.serial = std::move(serial);
        return c;
    };
    // In each case the serials settle which pairs belong together. S2 drawn without its
    // configuration stays unmatched and is not paired by name with the one already taken by S1, so
    // no serial difference arises either.
    struct Case {
        const char* what;
        std::vector<EngageSwitch> drawn;
        std::vector<SwitchConfig> configs;
        std::vector<std::string> rows;
        size_t serialsDiffer;
    } cases[] = {
        {"two of one name drawn and configured",
         {drawnSwitch("Stage", "S1"), drawnSwitch("Stage", "S2")},
         {stage("S1"), stage("S2")},
         {"Stage|S1||Stage|In both", "Stage|S2||Stage|In both"},
         0},
        {"two configured, one drawn",
         {drawnSwitch("Stage", "S1")},
         {stage("S1"), stage("S2")},
         {"Stage|S1||Stage|In both", "|||Stage|Not in Engage's drawing"},
         0},
        {"two drawn, one configured",
         {drawnSwitch("Stage", "S1"), drawnSwitch("Stage", "S2")},
         {stage("S1")},
         {"Stage|S1||Stage|In both", "Stage|S2|||Not in these configurations"},
         0},
    };
    for (const Case& c : cases) {
        // The trace adds the case's description to any failure inside the loop, as the
        // expectations do not print it themselves.
        SCOPED_TRACE(c.what);
        auto result = EngageComparison::compare(topologyOf(c.drawn, {}), rigOf(c.configs));
        std::vector<std::string> rows;
        for (const auto& r : result.switches)
            rows.push_back(r.drawn + "|" + r.serial + "|" + (r.greyed ? "grey" : "") + "|" + r.configuration + "|" +
                           r.status);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(result.serialsDiffer.size(), c.serialsDiffer);
    }
}

// A switch and its spare share a host name, and a folder reads them in the
// order of their file names, which says nothing of which is which. The
// drawn FOH-SW1 is matched to its own configuration: by serial number (the
// configuration's, or its file name's), then by how many drawn cables its
// ports agree with, then in order.
TEST(EngageComparison, ADrawnSwitchIsMatchedToItsOwnConfiguration) {
    // The main's 1/0/1 feeds STAGE-SW1 and its 1/0/2 LX-SW1, as drawn; the
    // spare's copy names them the other way round.
    const auto foh = [](const std::string& file, bool main, const std::string& serial = {}) {
        SwitchConfig c = sw("FOH-SW1",
                            fourPorts({trunkPort("1/0/1", main ? "STAGE-SW1 feed" : "LX-SW1 feed", {1, 10}),
                                       trunkPort("1/0/2", main ? "LX-SW1 feed" : "STAGE-SW1 feed", {1, 10})}),
                            file);
        // All these configurations have the same host name, so the key is set to the file name; it
        // alone shows in the results which one was chosen.
        c.key = file;
        c.serial = serial;
        return c;
    };
    // The far switches name FOH-SW1 on 1/0/1, which fits the main and the spare alike. Whether a
    // cable agrees therefore depends on the FOH-SW1 configuration chosen.
    const auto fed = [](const std::string& name) {
        return sw(name, fourPorts({trunkPort("1/0/1", "FOH-SW1 uplink", {1, 10})}));
    };
    // The first cable joins FOH-SW1 1/0/2 to LX-SW1 1/0/1, the second FOH-SW1 1/0/1 to STAGE-SW1
    // 1/0/1. The main's names agree with both cables and the spare's with neither, so by cables
    // the main wins two to none, wherever it stands in the rig.
    const std::vector<EngageLink> cables{{"FOH-SW1", "LX-SW1", {{2, 1}}, {""}},
                                         {"FOH-SW1", "STAGE-SW1", {{1, 1}}, {""}}};
    const std::string mainSerial = "6LM2025A0117", spareSerial = "5LM2025A0042";
    struct Case {
        const char* what;
        std::vector<SwitchConfig> fohs;  // in the rig's order
        std::string drawnSerial;
        std::string beside;  // the file of the configuration beside the drawn FOH-SW1
        std::vector<Verdict> verdicts;
        // A configuration that was not chosen has no drawn cables, so both of its named ports are
        // listed and its file appears twice. With three of one name, two are left over, which
        // makes four entries.
        std::vector<std::string> notDrawn;  // the files whose named links Engage did not draw
        size_t serialsDiffer = 0;
    } cases[] = {
        {"plain names, the spare's first", {foh("FOH-SW1-spare.cfg", false), foh("FOH-SW1.cfg", true)}, "",
         "FOH-SW1.cfg", {Verdict::agrees, Verdict::agrees}, {"FOH-SW1-spare.cfg", "FOH-SW1-spare.cfg"}},
        {"plain names, the main's first", {foh("a-main.cfg", true), foh("b-spare.cfg", false)}, "", "a-main.cfg",
         {Verdict::agrees, Verdict::agrees}, {"b-spare.cfg", "b-spare.cfg"}},
        {"Engage's names, the drawing giving the main's serial",
         {foh("StartupConfig-M4250-" + spareSerial + ".cfg", false),
          foh("StartupConfig-M4250-" + mainSerial + ".cfg", true)},
         mainSerial, "StartupConfig-M4250-" + mainSerial + ".cfg", {Verdict::agrees, Verdict::agrees},
         {"StartupConfig-M4250-" + spareSerial + ".cfg", "StartupConfig-M4250-" + spareSerial + ".cfg"}},
        {"the serial first, even where the cables agree with the other",
         {foh("a-main.cfg", true, mainSerial), foh("b-spare.cfg", false, spareSerial)}, spareSerial, "b-spare.cfg",
         {Verdict::differs, Verdict::differs}, {"a-main.cfg", "a-main.cfg"}},
        {"a drawing with no serial, the configurations with theirs",
         {foh("FOH-SW1-spare.cfg", false, spareSerial), foh("FOH-SW1.cfg", true, mainSerial)}, "", "FOH-SW1.cfg",
         {Verdict::agrees, Verdict::agrees}, {"FOH-SW1-spare.cfg", "FOH-SW1-spare.cfg"}, 1},
        {"three of one name, the main's last",
         {foh("FOH-SW1-a.cfg", false), foh("FOH-SW1-b.cfg", false), foh("FOH-SW1-c.cfg", true)}, "",
         "FOH-SW1-c.cfg", {Verdict::agrees, Verdict::agrees},
         {"FOH-SW1-a.cfg", "FOH-SW1-a.cfg", "FOH-SW1-b.cfg", "FOH-SW1-b.cfg"}},
        {"two copies alike: in order", {foh("FOH-SW1-b.cfg", true), foh("FOH-SW1-a.cfg", true)}, "",
         "FOH-SW1-b.cfg", {Verdict::agrees, Verdict::agrees}, {"FOH-SW1-a.cfg", "FOH-SW1-a.cfg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The two far switches are added after the FOH-SW1 configurations, whose order among
        // themselves must stay as the case gives it for the last case, where order decides.
        std::vector<SwitchConfig> configs = c.fohs;
        configs.push_back(fed("LX-SW1"));
        configs.push_back(fed("STAGE-SW1"));
        const EngageComparison result = EngageComparison::compare(
            topologyOf({drawnSwitch("FOH-SW1", c.drawnSerial), drawnSwitch("LX-SW1"), drawnSwitch("STAGE-SW1")},
                       cables),
            rigOf(configs));
        // front() on an empty list is undefined behaviour, so the test has to stop here if there
        // are no rows.
        ASSERT_FALSE(result.switches.empty());
        EXPECT_EQ(result.switches.front().drawn, "FOH-SW1");
        EXPECT_EQ(result.switches.front().configurationKey, c.beside);
        std::vector<Verdict> verdicts;
        for (const auto& link : result.links) {
            verdicts.push_back(link.verdict);
            // The links must use the same configuration as the switch row; if each were matched on
            // its own, a verdict could describe the spare while the row shows the main.
            EXPECT_EQ(link.a.key, c.beside) << link.id();
        }
        EXPECT_EQ(verdicts, c.verdicts);
        std::vector<std::string> notDrawn;
        for (const auto& entry : result.notDrawn) notDrawn.push_back(entry.switchKey);
        EXPECT_EQ(notDrawn, c.notDrawn);
        EXPECT_EQ(result.serialsDiffer.size(), c.serialsDiffer);
    }
}
