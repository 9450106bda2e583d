/*
 * Runs the SVG walk on small bodies and checks the raw shapes it collects: switch nodes, cables,
 * port labels, canvas and view box. The static helpers that read numbers and translations are
 * tested first, because the later cases build on their rules. One run fills the walk's public
 * members, adding up enclosing translations on the way, and the tests inspect those members
 * afterwards. Names, kinds and positions are checked here, but no cable is matched to a switch at
 * this stage.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "switches/EngageWalk.h"

using namespace rigmere;
using EngageReader::Walk;
using Kind = Walk::Cable::Kind;

namespace {

// A failed run is recorded with the body that caused it, but the walk is still returned, so the
// caller's own checks run as well.
Walk walked(const std::string& body, const std::string& svgAttributes = "") {
    Walk walk;
    EXPECT_TRUE(walk.run("<svg" + svgAttributes + ">" + body + "</svg>")) << body;
    return walk;
}

// One switch group: the rectangle's transform and the label are the parts
// the cases vary.
std::string node(const std::string& groupTransform, const std::string& rect, const std::string& label) {
    return "<g class=\"topology-node\" transform=\"" + groupTransform + "\">" + rect + label + "</g>";
}

}  // namespace

TEST(EngageWalk, NumbersFollowThePattern) {
    struct Case {
        std::string text;
        std::vector<double> numbers;
    };
    // Separators are not needed between numbers: a sign or a second dot starts the next one, so
    // "10-5" gives 10 and -5, and "1.2.3" gives 1.2 and .3. A number that is out of range vanishes
    // from the list, which moves the later ones forward. Signs and dots without digits give
    // nothing.
    for (const auto& c : std::vector<Case>{
             {"M10,20 L-3.5e1 .5", {10, 20, -35, 0.5}},
             {"10-5", {10, -5}},
             {"1.2.3", {1.2, 0.3}},
             {"translate( 3 , 4 )", {3, 4}},
             {"5. 7e+2 8E-1", {5, 700, 0.8}},
             {"1e999 2 -1e999", {2}},  // out of range: left out
             {"- . abc", {}},
             {"", {}},
         }) {
        EXPECT_EQ(Walk::numbers(c.text), c.numbers) << c.text;
    }
}

TEST(EngageWalk, NumberAttributesAreReadWholeAndFinite) {
    struct Case {
        std::optional<std::string> text;
        double value;
    };
    // Unlike the list above, an attribute has to be a number from its first character to its last.
    // A unit, a surrounding space or a second sign makes the whole value 0, as do spelled-out
    // infinities and overflow, so callers get a finite number whatever the text.
    for (const auto& c : std::vector<Case>{
             {"12.5", 12.5}, {"-3", -3}, {"+5", 5}, {"5.", 5}, {".5", 0.5}, {"1e3", 1000},
             {"1200px", 0}, {"50%", 0}, {" 5", 0}, {"5 ", 0}, {"", 0}, {std::nullopt, 0},
             {"inf", 0}, {"nan", 0}, {"-infinity", 0}, {"1e999", 0}, {"0x10", 0}, {"+-5", 0}, {"--5", 0},
         }) {
        std::optional<std::string_view> attribute;
        // An absent attribute stays nullopt and an empty one becomes an empty view, so both forms
        // are tested.
        if (c.text) attribute = *c.text;
        EXPECT_EQ(Walk::number(attribute), c.value) << c.text.value_or("(absent)");
    }
}

TEST(EngageWalk, TranslationsItCanFollow) {
    struct Case {
        std::optional<std::string> transform;
        std::optional<EngagePoint> translation;
    };
    const std::optional<EngagePoint> none;
    // No value means the transform cannot be expressed as a shift, which differs from a shift of
    // zero. An absent or blank transform is a zero shift, and so is a rotation by 0 about some
    // centre. A missing second argument counts as 0, so translate(7) moves by 7,0. A matrix is
    // turned down even where its numbers amount to a plain shift, and a translation followed by
    // another transform is turned down as a whole.
    for (const auto& c : std::vector<Case>{
             {std::nullopt, EngagePoint{0, 0}},
             {"", EngagePoint{0, 0}},
             {" \n\t", EngagePoint{0, 0}},
             {"translate( 3 , 4 )", EngagePoint{3, 4}},
             {"translate(7)", EngagePoint{7, 0}},
             {"\n translate(5,6) ", EngagePoint{5, 6}},
             {"translate(1,2,3)", none},
             {"translate()", none},
             {"translate(5,6", none},
             {"translate(10 20) rotate(45)", none},
             {"rotate(0)", EngagePoint{0, 0}},
             {"rotate(0 10 10)", EngagePoint{0, 0}},
             {"rotate(90 10 10)", none},
             {"rotate()", none},
             {"scale(2)", none},
             {"matrix(1 0 0 1 5 5)", none},
         }) {
        std::optional<std::string_view> attribute;
        if (c.transform) attribute = *c.transform;
        EXPECT_EQ(Walk::translation(attribute), c.translation) << c.transform.value_or("(absent)");
    }
}

TEST(EngageWalk, CablePointsGoThroughEveryEnclosingTranslation) {
    Walk walk = walked(
        "<g transform=\"translate(100,0)\"><g transform=\"translate(5)\">"
        "<path class=\"topology-link\" d=\"M 10 20 C 30 40 50 60 70 80\" stroke=\"#C2C0C2\"/></g></g>");
    ASSERT_EQ(walk.cables.size(), 1u);
    const auto& cable = walk.cables[0];
    EXPECT_EQ(cable.kind, Kind::single);
    // The two groups shift x by 100 + 5, so 10 becomes 115 and 70 becomes 175, while y stays as
    // written. A curve's control points are kept in the list too, and ends() takes the first and
    // last points of it.
    EXPECT_EQ(cable.points, (std::vector<EngagePoint>{{115, 20}, {135, 40}, {155, 60}, {175, 80}}));
    EXPECT_EQ(cable.stroke, "#C2C0C2");
    ASSERT_TRUE(cable.ends());
    EXPECT_EQ(cable.ends()->first, (EngagePoint{115, 20}));
    EXPECT_EQ(cable.ends()->second, (EngagePoint{175, 80}));
}

TEST(EngageWalk, WhichCablesCanBeFollowed) {
    struct Case {
        std::string path;
        bool followable;
        size_t points;
    };
    // Points are made by pairing the path's numbers whatever the commands are, and a number left
    // over is dropped: "M10 20 H30" gives one point and an unused 30. Such a list can look sound
    // when it is not. With 1e999 left out, the last path pairs as 10,20 and 40,50 with 60 left
    // over, two points of which the second was never drawn. The followable flag is what marks
    // these paths as unusable.
    for (const auto& c : std::vector<Case>{
             {"<path class=\"topology-link\" d=\"M10 20 L30 40\"/>", true, 2},
             {"<path class=\"topology-link\" d=\"m10 20 l5 0\"/>", false, 2},
             {"<path class=\"topology-link\" d=\"M10 20 H30\"/>", false, 1},
             {"<path class=\"topology-link\" d=\"M10 20 L30 40 Z\"/>", false, 2},
             {"<path class=\"topology-link\" d=\"M10 20 L30\"/>", false, 1},
             {"<path class=\"topology-link\" d=\"M10 20\"/>", true, 1},  // followable, but it has no two ends
             {"<path class=\"topology-link\" transform=\"rotate(90 10 10)\" d=\"M10 20 L30 40\"/>", false, 2},
             {"<path class=\"topology-link\" transform=\"rotate(0)\" d=\"M10 20 L30 40\"/>", true, 2},
             {"<path class=\"topology-link\" d=\"M10 20 L1e999 40 L50 60\"/>", false, 2},
         }) {
        Walk walk = walked(c.path);
        ASSERT_EQ(walk.cables.size(), 1u) << c.path;
        EXPECT_EQ(walk.cables[0].followable, c.followable) << c.path;
        EXPECT_EQ(walk.cables[0].points.size(), c.points) << c.path;
        // ends() must give nothing unless the path can be followed and has at least two points, so
        // a caller cannot take a wrong point for a cable end.
        EXPECT_EQ(walk.cables[0].ends().has_value(), c.followable && c.points >= 2) << c.path;
    }
}

TEST(EngageWalk, CableKindsByClassAndPathsThatAreNoCable) {
    Walk walk = walked(
        "<path class=\"x topology-intersection-link-2 topology-link\" d=\"M0 0 L1 1\"/>"
        "<path class=\"topology-link topology-intersection-link-1\" d=\"M0 0 L1 1\"/>"
        "<path class=\"topology-link\" d=\"M0 0 L1 1\"/>"
        "<path class=\"topology-link\"/>"                 // no "d"
        "<path class=\"Topology-Link\" d=\"M0 0 L1 1\"/>"  // class names are case-sensitive
        "<path class=\"topology-link-x\" d=\"M0 0 L1 1\"/>"
        "<svg:path class=\"topology-link\" d=\"M0 0 L1 1\"/>");
    ASSERT_EQ(walk.cables.size(), 3u);
    EXPECT_EQ(walk.cables[0].kind, Kind::second);
    EXPECT_EQ(walk.cables[1].kind, Kind::first);
    EXPECT_EQ(walk.cables[2].kind, Kind::single);
    EXPECT_EQ(walk.cables[2].stroke, "");
}

TEST(EngageWalk, GroupsItCannotFollowTranslateTheirContentByNothing) {
    for (const std::string transform : {"translate(10 20) rotate(45)", "scale(2)"}) {
        Walk walk = walked("<g transform=\"translate(1000,0)\"><g transform=\"" + transform +
                           "\"><path class=\"topology-link\" d=\"M1 2 L3 4\"/></g></g>");
        ASSERT_EQ(walk.cables.size(), 1u);
        // An unusable group transform counts as a shift of zero and does not cancel the groups
        // around it: x=1 becomes 1001 through the outer group alone, with no scaling applied.
        EXPECT_EQ(walk.cables[0].points, (std::vector<EngagePoint>{{1001, 2}, {1003, 4}})) << transform;
    }
}

TEST(EngageWalk, SwitchBoxStandsAtItsTranslationAndNeedsAWidth) {
    Walk walk = walked(
        node("translate(100,50)", "<rect x=\"7\" y=\"9\" width=\"40\" height=\"20\"/>", "<text class=\"node-label\">A</text>") +
        node("translate(10,10)", "<rect transform=\"translate(2,3)\" width=\"-30\" height=\"20\"/>",
             "<text class=\"node-label\">B</text>") +
        node("translate(0,0)", "<rect transform=\"rotate(30)\" width=\"40\" height=\"20\"/>",
             "<text class=\"node-label\">C</text>") +
        node("", "<rect width=\"0\" height=\"20\"/>", "<text class=\"node-label\">D</text>") +
        node("", "<rect width=\"1200px\" height=\"20\"/>", "<text class=\"node-label\">E</text>"));
    ASSERT_EQ(walk.nodes.size(), 2u);
    EXPECT_EQ(walk.nodes[0].name, "A");
    EXPECT_EQ(walk.nodes[0].box, (EngageRect{100, 50, 40, 20}));
    EXPECT_EQ(walk.nodes[1].name, "B");  // a negative width is a width turned round
    EXPECT_EQ(walk.nodes[1].box, (EngageRect{12, 13, -30, 20}));
    // The box keeps its negative width, so the left edge is found from the far side: 12 - 30 =
    // -18.
    EXPECT_EQ(walk.nodes[1].box.minX(), -18);
}

TEST(EngageWalk, SwitchNamesKeepTheirInnerWhiteSpaceAndSkipCdata) {
    struct Case {
        std::string label;
        std::optional<std::string> name;  // none: the switch is not added
    };
    const std::string rect = "<rect width=\"40\" height=\"20\"/>";
    // Only the outer white space is trimmed, and that includes no-break and em spaces, so a label
    // made of those names no switch. Text from nested tspan elements and decoded entities is
    // joined in document order. When a group has two labels the later one wins, and a label whose
    // own transform cannot be followed is ignored.
    for (const auto& c : std::vector<Case>{
             {"<text class=\"node-label\">\n   Core  Switch\n 1 </text>", "Core  Switch\n 1"},
             {"<text class=\"node-label\"><tspan>Stage</tspan> <tspan>Left</tspan></text>", "Stage Left"},
             {"<text class=\"node-label\">A &amp; B &#x2013; C</text>", "A & B \u2013 C"},
             {"<text class=\"node-label\"><![CDATA[Hidden]]>Core</text>", "Core"},
             {"<text class=\"node-label\"><!-- note -->Core</text>", "Core"},
             {"<text class=\"node-label\"> \u00a0\u2003 </text>", std::nullopt},
             {"<text class=\"node-label\"></text>", std::nullopt},
             {"<text class=\"label\">Core</text>", std::nullopt},
             {"", std::nullopt},
             {"<text class=\"node-label\">Old</text><text class=\"node-label\">New</text>", "New"},
             {"<text class=\"node-label\" transform=\"scale(2)\">Core</text>", std::nullopt},
         }) {
        Walk walk = walked(node("", rect, c.label));
        if (c.name) {
            ASSERT_EQ(walk.nodes.size(), 1u) << c.label;
            EXPECT_EQ(walk.nodes[0].name, *c.name);
        } else {
            EXPECT_TRUE(walk.nodes.empty()) << c.label;
        }
    }
}

TEST(EngageWalk, SerialAndGreyFromTheFirstImageThatCarriesOne) {
    struct Case {
        std::string images;
        std::string serial;
        bool greyed;
    };
    // The serial number and the grey mark are taken from the same image, the first whose class
    // holds a serial number. A grey mark on another image has no effect, whether that image comes
    // later, as with A1, or earlier, as with C3. An empty remainder after "node-" is no serial
    // number.
    for (const auto& c : std::vector<Case>{
             {"<image class=\"node-switch node-switch-grey node-4XN1234567AB\"/>", "4XN1234567AB", true},
             {"<image class=\"node-switch node-4XN1234567AB\"/>", "4XN1234567AB", false},
             {"<image class=\"node-switch node-A1\"/><image class=\"node-B2 node-switch-grey\"/>", "A1", false},
             {"<image class=\"node-switch node-switch-grey\"/><image class=\"node-C3\"/>", "C3", false},
             {"<image class=\"node-\"/>", "", false},
             {"<image class=\"nodes-X\"/>", "", false},
         }) {
        Walk walk = walked(node("", c.images + "<rect width=\"40\" height=\"20\"/>", "<text class=\"node-label\">S</text>"));
        ASSERT_EQ(walk.nodes.size(), 1u) << c.images;
        EXPECT_EQ(walk.nodes[0].serial, c.serial) << c.images;
        EXPECT_EQ(walk.nodes[0].greyed, c.greyed) << c.images;
    }
}

TEST(EngageWalk, NestedSwitchGroupRestartsTheSwitch) {
    Walk walk = walked(
        "<g class=\"topology-node\"><rect width=\"40\" height=\"20\"/><text class=\"node-label\">Outer</text>"
        "<g class=\"topology-node-inner\"><rect width=\"10\" height=\"5\"/><text class=\"node-label\">Inner</text></g>"
        "</g>");
    // What the outer group had gathered gives way to the inner one, 40 by 20 to 10 by 5, and
    // closing both groups adds one switch and not two.
    ASSERT_EQ(walk.nodes.size(), 1u);
    EXPECT_EQ(walk.nodes[0].name, "Inner");
    EXPECT_EQ(walk.nodes[0].box, (EngageRect{0, 0, 10, 5}));
}

TEST(EngageWalk, CanvasAndViewBox) {
    struct Case {
        std::string attributes;
        EngageSize canvas;
        EngageRect viewBox;
    };
    // A view box needs four numbers and a positive width and height. Otherwise the canvas size
    // stands in for it from 0,0, which also discards an origin such as 10 10. The canvas follows
    // the rule for number attributes, so a width of "1200px" becomes 0 while the height is kept.
    for (const auto& c : std::vector<Case>{
             {" width=\"1200\" height=\"800\" viewBox=\"0 0 600 400\"", {1200, 800}, {0, 0, 600, 400}},
             {" width=\"1200px\" height=\"800\" viewBox=\"0,0,800,600\"", {0, 800}, {0, 0, 800, 600}},
             {" width=\"1200\" height=\"800\" viewBox=\"0 0 800\"", {1200, 800}, {0, 0, 1200, 800}},
             // A view box with no area is none.
             {" width=\"1200\" height=\"800\" viewBox=\"0 0 0 0\"", {1200, 800}, {0, 0, 1200, 800}},
             {" width=\"1200\" height=\"800\" viewBox=\"10 10 600 0\"", {1200, 800}, {0, 0, 1200, 800}},
             {" width=\"1200\" height=\"800\" viewBox=\"0 0 -600 400\"", {1200, 800}, {0, 0, 1200, 800}},
             {" viewBox=\"0 0 0 0\"", {0, 0}, {0, 0, 0, 0}},
             {" width=\"90\" height=\"60\"", {90, 60}, {0, 0, 90, 60}},
             {"", {0, 0}, {0, 0, 0, 0}},
         }) {
        Walk walk = walked("", c.attributes);
        EXPECT_EQ(walk.canvas, c.canvas) << c.attributes;
        EXPECT_EQ(walk.viewBox, c.viewBox) << c.attributes;
    }
    // A later "svg" element sets both again.
    Walk nested = walked("<svg width=\"5\" height=\"6\"/>", " width=\"1\" height=\"2\"");
    EXPECT_EQ(nested.canvas, (EngageSize{5, 6}));
}

TEST(EngageWalk, PortLabelsStandAtTheirTranslatedPoint) {
    Walk walk = walked(
        "<g transform=\"translate(10,20)\">"
        "<text class=\"topology-link-label\" transform=\"translate(1,2)\" x=\"3\" y=\"4\"> 5 </text>"
        "<text class=\"topology-link-label\" y=\"7\"><tspan>1</tspan><tspan>2</tspan></text>"
        "<text class=\"topology-link-label\" transform=\"rotate(15)\">9</text>"
        "</g>");
    // The rotated label is dropped, since its position cannot be followed. The first label's point
    // adds up group, own translation and own coordinates: 10 + 1 + 3 = 14 and 20 + 2 + 4 = 26. The
    // second has no x, which counts as 0, and its two tspan elements join into "12". The text is
    // trimmed but stays text here.
    ASSERT_EQ(walk.labels.size(), 2u);
    EXPECT_EQ(walk.labels[0], (Walk::Label{{14, 26}, "5"}));
    EXPECT_EQ(walk.labels[1], (Walk::Label{{10, 27}, "12"}));
}
