/*
 * Feeds drawings to the reader, as generated archives or as small hand-written SVG bodies, and
 * checks the switches, links and unread cables that come back. The hand-written cases place boxes,
 * cable paths and port labels at exact coordinates to pin the tolerances used when a cable end is
 * matched to a switch and a label to that end. A cable that cannot be resolved is expected as a
 * sentence in the unread list, while an archive whose drawing has no named switch is expected to
 * throw. Further tests cover how cables pair and sort into links, the bounds of the content, and a
 * drawing attached to a rig.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../fixtures/switches/EngageGenerator.h"
#include "switches/EngageReader.h"
#include "switches/SwitchFile.h"

using namespace rigmere;
using namespace rigmere::engagetest;

namespace {

std::span<const std::byte> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::byte*>(s.data()), s.size()};
}

ZipReader zipOf(const ziptest::ZipBuilder& builder) {
    std::string data = builder.build();
    return ZipReader(bytesOf(data));
}

// Hand-placed shapes for the geometry cases, with no enclosing translation.
std::string box(const std::string& name, double x, double y, double w = 40, double h = 20) {
    // The rectangle is placed by a transform because the reader ignores a rectangle's own x and y;
    // EngageWalkTest pins that.
    return "<g class=\"topology-node\"><rect transform=\"translate(" + num(x) + "," + num(y) + ")\" width=\"" +
           num(w) + "\" height=\"" + num(h) + "\"/><text class=\"node-label\">" + name + "</text></g>";
}
std::string path(const std::string& d, const std::string& cls = "topology-link", const std::string& stroke = "") {
    // An empty stroke leaves the attribute out altogether, so these cables carry no colour.
    return "<path class=\"" + cls + "\" d=\"" + d + "\"" + (stroke.empty() ? "" : " stroke=\"" + stroke + "\"") + "/>";
}
std::string label(double x, double y, const std::string& text) {
    return "<text class=\"topology-link-label\" x=\"" + num(x) + "\" y=\"" + num(y) + "\">" + text + "</text>";
}
// The svg element has no size and no enclosing translation, so the coordinates in a body are the
// ones the reader works with.
EngageTopology drawing(const std::string& body) { return EngageReader::read("<svg>" + body + "</svg>"); }

// Core (0,0)-(40,20) above Stage (0,100)-(40,120); a cable from Core's
// bottom edge at x=10 to Stage's top edge at x=10, labelled 1 and 2.
const std::string kCoreStage = box("Core", 0, 0) + box("Stage", 0, 100);

// Returns the exception's message, or "no error" when the call succeeds, so that a missing
// exception shows up as a plain text mismatch.
std::string errorOf(auto&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

const std::string kNoSwitch =
    "This is NETGEAR Engage's tech-support file, and Rigmere finds no switch in its topology drawing.";

}  // namespace

TEST(EngageReader, ReadsAGeneratedTechSupportFile) {
    TopologyDrawing d;
    // Stage Right is added as greyed but with an empty serial number, which sets up the check on
    // the grey flag below.
    d.add({"Core", "4XN0000000AA", false, 400, 0})
        .add({"Stage Left", "4XN0000000BB", false, 100, 200})
        .add({"Stage Right", "", true, 700, 200})
        .cable(0, "1", 1, "24")
        .cable(0, "2", 2, "48", CableKind::single, "#c2c0c2");
    EngageTopology t = EngageReader::read(zipOf(techSupport("Hall A", d.svg())));
    EXPECT_EQ(t.site, "Hall A");
    EXPECT_EQ(t.drawn, "2024-05-17 14:03:59");
    EXPECT_EQ(t.svg, d.svg());
    EXPECT_EQ(t.canvas, (EngageSize{1200, 800}));
    EXPECT_EQ(t.viewBox, (EngageRect{0, 0, 1200, 800}));
    ASSERT_EQ(t.switches.size(), 3u);
    // Core was added at 400,0 and is expected at 420,30: the generated drawing shifts its content
    // by 20 and 30, and the reader has to add that shift to the box.
    EXPECT_EQ(t.switches[0], (EngageSwitch{"Core", "4XN0000000AA", false, {420, 30, 120, 40}}));
    // Grey is read with the serial number: an image without one says neither.
    EXPECT_EQ(t.switches[2].greyed, false);
    EXPECT_EQ(t.switches[2].serial, "");
    ASSERT_EQ(t.links.size(), 2u);
    EXPECT_EQ(t.links[0].id(), "Core:1 - Stage Left:24");
    EXPECT_EQ(t.links[1].id(), "Core:2 - Stage Right:48");
    EXPECT_EQ(t.links[1].colours, (std::vector<std::string>{"#c2c0c2"}));
    EXPECT_TRUE(t.unread.empty());

    SwitchRig rig = SwitchFile::rigFromEngage(zipOf(techSupport("Hall A", d.svg())), "support.zip");
    EXPECT_EQ(rig.source(), SwitchRig::Source::engage);
    EXPECT_EQ(rig.name(), "Hall A");
    // A drawing brings no configurations with it, so the rig has no switches of its own and holds
    // only the topology.
    EXPECT_TRUE(rig.switches().empty());
    ASSERT_TRUE(rig.engage());
    EXPECT_EQ(*rig.engage(), t);
    EXPECT_TRUE(SwitchFile::isEngageTechSupport(zipOf(techSupport("Hall A", d.svg()))));
}

TEST(EngageReader, SiteNameAndDateFromTheEntryNames) {
    const std::string svg = "<svg>" + box("A", 0, 0) + "</svg>";
    struct Case {
        ziptest::ZipBuilder zip;
        std::string site, drawn, rigName;
    };
    std::vector<Case> cases;
    cases.push_back({techSupport("Hall A", svg), "Hall A", "2024-05-17 14:03:59", "Hall A"});
    // Two stamped copies now lie under site/, and the 2025 one is expected to win. It is both the
    // later date and the entry added last, so this case does not tell those two rules apart.
    cases.push_back({techSupport("Hall A", svg).stored("site/Hall A_2025-01-02_03-04-05_1.zip", "x"), "Hall A",
                     "2025-01-02 03:04:05", "Hall A"});
    // The empty third argument leaves out the default stamped copy, and a copy without a stamp
    // gives no date.
    cases.push_back({techSupport("Hall A", svg, "").stored("site/Hall A.zip", "x"), "Hall A", "", "Hall A"});
    // Only copies under site/ count, and the pattern wants the whole stamp.
    cases.push_back({techSupport("Hall A", svg, "")
                         .stored("other/x_2024-05-17_14-03-59_1.zip", "x")
                         .stored("site/x_2024-05-17_14-03_1.zip", "x"),
                     "Hall A", "", "Hall A"});
    // With nothing in front of _topology.svg the site is empty, and the rig's name falls back to
    // the archive's file name without its extension, "support".
    cases.push_back({ziptest::ZipBuilder().stored("site/_topology.svg", svg), "", "", "support"});
    for (auto& c : cases) {
        ZipReader zip = zipOf(c.zip);
        EngageTopology t = EngageReader::read(zip);
        EXPECT_EQ(t.site, c.site);
        EXPECT_EQ(t.drawn, c.drawn) << c.site;
        EXPECT_EQ(SwitchFile::rigFromEngage(zip, "support.zip").name(), c.rigName);
    }
}

TEST(EngageReader, CableEndsMeetOnlyTopAndBottomEdges) {
    struct Case {
        std::string d;
        std::string result;  // the link's id, or the reason it is unread
    };
    // Labels 7 and 8 sit exactly on the middles of the side edges. The cable drawn between those
    // points could find its port numbers, so it can fail only because side edges do not count.
    const std::string labels = label(10, 17, "1") + label(10, 103, "2") + label(0, 10, "7") + label(40, 110, "8");
    for (const auto& c : std::vector<Case>{
             {"M10 20 L10 100", "Core:1 - Stage:2"},
             {"M10 20.9 L10 99.1", "Core:1 - Stage:2"},        // within a unit of the edges
             {"M10 21.1 L10 100", "a cable with an end on no switch"},
             {"M10 -1.1 L10 100", "a cable with an end on no switch"},
             {"M10 -0.9 L10 100", "Core:1 - Stage:2"},         // just above the top edge counts too
             {"M40.009 20 L10 100", "a cable from Core to Stage with no port number at an end"},
             {"M40.02 20 L10 100", "a cable with an end on no switch"},
             {"M0 10 L40 110", "a cable with an end on no switch"},  // the middles of the side edges
             {"M10 20 L10 20", "a cable with an end on no switch"},  // both ends on one switch
             {"M10 100 L10 20", "Core:1 - Stage:2"},                 // drawn the other way round
         }) {
        // Each case draws one cable, so exactly one link or one unread entry must come out.
        // Vertically an end may miss an edge by up to a unit: Core's bottom edge is at 20, so 20.9
        // is accepted and 21.1 is not. Sideways the slack is far smaller, as 40.009 passes against
        // the right edge at 40 while 40.02 fails. At 40.009 the end is on Core, but label 1 at
        // x=10 is too far across to belong to it.
        EngageTopology t = drawing(kCoreStage + labels + path(c.d));
        std::string result = t.links.empty() ? (t.unread.empty() ? "nothing" : t.unread[0]) : t.links[0].id();
        EXPECT_EQ(result, c.result) << c.d;
        EXPECT_EQ(t.links.size() + t.unread.size(), 1u) << c.d;
    }
}

TEST(EngageReader, PortLabelsNearestTheEnd) {
    struct Case {
        std::string labels;
        std::string result;
    };
    const std::string stage = label(10, 103, "2");
    // The cable leaves Core at 10,20 and Stage's label is fixed, so the cases vary only what
    // stands near Core's end. Labels at 19 and 21 are both one unit away, and the first in the
    // document is taken. The vertical reach is Core's height of 20 plus 1.5, which a label at -1.5
    // uses up in full. The nearest label is chosen before its text is read as a number: the empty
    // label at 18 beats the "4" at 12, and the cable stays unread. A number too large to hold
    // counts as no number.
    for (const auto& c : std::vector<Case>{
             {label(10, 19, "5") + label(10, 21, "6"), "Core:5 - Stage:2"},   // equally near: the first
             {label(10, 21, "6") + label(10, 19, "5"), "Core:6 - Stage:2"},
             {label(10, 15, "5") + label(10, 21, "6"), "Core:6 - Stage:2"},   // nearer wins
             {label(10.01, 18, "5"), "Core:5 - Stage:2"},                      // a hundredth sideways
             {label(10.02, 18, "5"), "a cable from Core to Stage with no port number at an end"},
             {label(10, -1.5, "5"), "Core:5 - Stage:2"},                       // the switch's height and 1.5 beyond
             {label(10, 21.5, "5"), "Core:5 - Stage:2"},
             {label(10, 21.6, "5"), "a cable from Core to Stage with no port number at an end"},
             {label(10, 18, "Gi3"), "a cable from Core to Stage with no port number at an end"},
             {label(10, 18, "+7"), "Core:7 - Stage:2"},
             {label(10, 18, "-7"), "Core:-7 - Stage:2"},
             {label(10, 18, "99999999999999999999"), "a cable from Core to Stage with no port number at an end"},
             {label(10, 18, "") + label(10, 12, "4"), "a cable from Core to Stage with no port number at an end"},
         }) {
        EngageTopology t = drawing(kCoreStage + stage + c.labels + path("M10 20 L10 100"));
        std::string result = t.links.empty() ? t.unread.at(0) : t.links[0].id();
        EXPECT_EQ(result, c.result) << c.labels;
    }
}

TEST(EngageReader, SwitchesThatCannotBeToldApart) {
    const std::string labels = label(10, 17, "1") + label(10, 103, "2");
    // Overlapping rectangles at the end.
    EngageTopology overlap = drawing(kCoreStage + box("Extra", 5, 5, 40, 15) + labels + path("M10 20 L10 100"));
    EXPECT_TRUE(overlap.links.empty());
    EXPECT_EQ(overlap.unread, (std::vector<std::string>{"a cable with an end on no switch"}));

    // Two drawn switches of one name: a cable between them joins one name to itself.
    EngageTopology twins = drawing(box("Core", 0, 0) + box("Core", 0, 100) + labels + path("M10 20 L10 100"));
    EXPECT_EQ(twins.unread, (std::vector<std::string>{"a cable with an end on no switch"}));
    ASSERT_TRUE(twins.drawnSwitch("Core"));
    // Looking up a repeated name gives the first switch drawn, and the lookup is case-sensitive.
    EXPECT_EQ(twins.drawnSwitch("Core"), &twins.switches[0]);
    EXPECT_EQ(twins.drawnSwitch("core"), nullptr);
}

TEST(EngageReader, ParallelCablesPairIntoOneLink) {
    // Stage is drawn above Core, so the first cable runs Stage 2 to Core 48.
    TopologyDrawing d(0, 0);
    d.add({"Stage", "", false, 0, 0}).add({"Core", "", false, 0, 200});
    // The second cable is given from Core to Stage, against the first, so pairing must not depend
    // on the direction of drawing. The link is turned so that the name sorting first is side a,
    // and its cables are ordered by that side's port, putting 47 before 48. The colour both cables
    // share is kept once.
    d.cable(0, "2", 1, "48", CableKind::first, "#9443C4").cable(1, "47", 0, "1", CableKind::second, "#9443C4");
    EngageTopology t = EngageReader::read(d.svg());
    ASSERT_EQ(t.links.size(), 1u);
    EXPECT_EQ(t.links[0].a, "Core");
    EXPECT_EQ(t.links[0].b, "Stage");
    EXPECT_EQ(t.links[0].cables, (std::vector<EngageCable>{{47, 1}, {48, 2}}));
    EXPECT_EQ(t.links[0].colours, (std::vector<std::string>{"#9443C4"}));
    EXPECT_EQ(t.links[0].id(), "Core:47,48 - Stage:1,2");

    // Different strokes are both kept, in text order; unmatched halves stand alone.
    TopologyDrawing e(0, 0);
    e.add({"A", "", false, 0, 0}).add({"B", "", false, 0, 200}).add({"C", "", false, 300, 200});
    // The first two cables are two halves between A and B and join. The other two are also a first
    // and a second half, but they connect different pairs of switches, so each becomes a link of
    // its own.
    e.cable(0, "3", 1, "4", CableKind::first, "red").cable(0, "5", 1, "6", CableKind::second, "#C2C0C2");
    e.cable(0, "7", 2, "8", CableKind::first).cable(1, "9", 2, "10", CableKind::second);
    EngageTopology u = EngageReader::read(e.svg());
    ASSERT_EQ(u.links.size(), 3u);
    EXPECT_EQ(u.links[0].id(), "A:3,5 - B:4,6");
    // Text order puts "#" before letters, so the hex colour precedes "red" although red was drawn
    // first.
    EXPECT_EQ(u.links[0].colours, (std::vector<std::string>{"#C2C0C2", "red"}));
    EXPECT_EQ(u.links[1].id(), "A:7 - C:8");
    EXPECT_EQ(u.links[2].id(), "B:9 - C:10");
}

TEST(EngageReader, LinksAreOrderedByNamesThenFirstPort) {
    TopologyDrawing d(0, 0);
    d.add({"Stage", "", false, 0, 200}).add({"Core", "", false, 0, 0}).add({"Access", "", false, 300, 0});
    d.cable(1, "12", 0, "1").cable(1, "5", 0, "2").cable(2, "9", 1, "3");
    EngageTopology t = EngageReader::read(d.svg());
    std::vector<std::string> ids;
    for (const auto& link : t.links) ids.push_back(link.id());
    // Ports compare as numbers: Core:5 comes before Core:12, while as text "12" would come first.
    EXPECT_EQ(ids, (std::vector<std::string>{"Access:9 - Core:3", "Core:5 - Stage:2", "Core:12 - Stage:1"}));
}

TEST(EngageReader, ContentFramesEverythingRead) {
    EXPECT_EQ(drawing("").content, (EngageRect{0, 0, 0, 0}));
    // The frame ends 8 units beyond what was read: the box's right edge at 140 gives 86.2 + 61.8 =
    // 148, and its bottom at 70 gives 42 + 36 = 78. On the left the content starts at 94.2, which
    // is 5.8 beyond the side of the box.
    EngageRect one = drawing(box("AB", 100, 50, 40, 20)).content;
    EXPECT_DOUBLE_EQ(one.x, 86.2);
    EXPECT_DOUBLE_EQ(one.y, 42);
    EXPECT_DOUBLE_EQ(one.width, 61.8);
    EXPECT_DOUBLE_EQ(one.height, 36);
    // An unreadable cable and a lone label count as well; a point extends it.
    EngageRect all = drawing(box("AB", 100, 50, 40, 20) + path("m300 10 l1 1") + label(0, 200, "x")).content;
    // The lone label at 0,200 reaches 3 units to the left and 1 below its point; the 8 is the
    // margin again.
    EXPECT_DOUBLE_EQ(all.minX(), -3 - 8);
    EXPECT_DOUBLE_EQ(all.maxX(), 300 + 8);
    EXPECT_DOUBLE_EQ(all.minY(), 1 - 8);  // the relative path's numbers are points all the same
    EXPECT_DOUBLE_EQ(all.maxY(), 201 + 8);
}

TEST(EngageReader, DrawingWithoutNamedSwitches) {
    TopologyDrawing d(0, 0);
    d.add({"Core", "", false, 0, 0}).add({"Stage", "", false, 0, 200}).cable(0, "1", 1, "2");
    std::string svg = d.svg();
    for (const std::string name : {"Core", "Stage"}) {
        // Only the name is erased and its indentation stays, which leaves labels holding nothing
        // but white space.
        size_t at = svg.find("    " + name + "\n");
        svg.erase(at + 4, name.size());
    }
    // Reading the bare SVG tolerates a drawing without switches and reports its cable as unread.
    // Reading the same drawing from an archive throws, and only the start of that message is
    // compared.
    EngageTopology t = EngageReader::read(svg);
    EXPECT_TRUE(t.switches.empty());
    EXPECT_TRUE(t.links.empty());
    EXPECT_EQ(t.unread, (std::vector<std::string>{"a cable with an end on no switch"}));
    EXPECT_EQ(errorOf([&] { EngageReader::read(zipOf(techSupport("Main", svg))); }).substr(0, kNoSwitch.size()),
              kNoSwitch);
}

TEST(EngageReader, ColourWords) {
    struct Case {
        std::string stroke, word;
    };
    // Known hex colours match in either case. Other text comes back unchanged, including a known
    // colour with a space in front of it.
    for (const auto& c : std::vector<Case>{{"#9443C4", "purple"}, {"#9443c4", "purple"}, {"#c2c0c2", "grey"},
                                           {"#C2C0C2", "grey"}, {"red", "red"}, {"", ""}, {" #9443C4", " #9443C4"}})
        EXPECT_EQ(EngageTopology::colourWord(c.stroke), c.word) << c.stroke;
}

TEST(EngageReader, AttachedDrawingKeepsTheRigsSource) {
    SwitchConfig c;
    c.sysname = "core";
    SwitchRig folder(SwitchRig::Source::folder, "rig", {c});
    // Attaching a drawing returns a new rig and leaves the first without one; attaching nullopt
    // gives a rig with the drawing removed. The switches and the source carry over.
    SwitchRig with = folder.with(drawing(box("A", 0, 0)));
    EXPECT_EQ(with.source(), SwitchRig::Source::folder);
    ASSERT_TRUE(with.engage());
    EXPECT_EQ(with.engage()->switches.size(), 1u);
    EXPECT_FALSE(folder.engage());
    EXPECT_FALSE(with.with(std::nullopt).engage());
    EXPECT_EQ(with.switches().size(), 1u);
}
