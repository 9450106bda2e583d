#include <gtest/gtest.h>

#include <vector>

#include "../../../fixtures/preset/PresetGenerator.h"
#include "../PatchRig.h"
#include "preset/PresetIndex.h"
#include "preset/PresetParser.h"
#include "windows/dante/model/MapSheetRules.h"
#include "windows/sheet/model/SheetHitTest.h"

using namespace rigmere;
using patchrig::Feed;

namespace {

struct Map {
    PresetIndex index;
    MapLayout layout;
    Map(const std::vector<std::string>& names, const std::vector<Feed>& feeds)
        : index(patchrig::preset(names, feeds)), layout(index, MapMetrics::screen) {}
    const MapRect& frame(const std::string& name) const { return layout.node(name)->frame; }
};

void expectRect(const std::optional<MapRect>& r, double x0, double y0, double x1, double y1) {
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->minX(), x0);
    EXPECT_DOUBLE_EQ(r->minY(), y0);
    EXPECT_DOUBLE_EQ(r->maxX(), x1);
    EXPECT_DOUBLE_EQ(r->maxY(), y1);
}

}  // namespace

TEST(MapSheetRules, SelectionFramesTheBoxAndEverythingWiredToIt) {
    Map m({"A", "B", "C", "D", "Lone"}, {{"A", "B"}, {"B", "C"}, {"C", "D"}});
    const MapMetrics& mm = MapMetrics::screen;
    // B is wired to A and C, not to D.
    MapRect u = m.frame("A");
    for (const char* n : {"B", "C"}) {
        const MapRect& f = m.frame(n);
        u = {std::min(u.minX(), f.minX()), std::min(u.minY(), f.minY()), 0, 0};
    }
    const double x1 = std::max({m.frame("A").maxX(), m.frame("B").maxX(), m.frame("C").maxX()});
    const double y1 = std::max({m.frame("A").maxY(), m.frame("B").maxY(), m.frame("C").maxY()});
    expectRect(MapSheetRules::selectionRect(m.layout, "B"), u.minX() - 0.3 * mm.layerGap, u.minY() - mm.nodeGap,
               x1 + 0.3 * mm.layerGap, y1 + mm.nodeGap);
    EXPECT_LT(MapSheetRules::selectionRect(m.layout, "B")->maxX(), m.frame("D").maxX());

    // A device without wires frames itself only.
    const MapRect& lone = m.frame("Lone");
    expectRect(MapSheetRules::selectionRect(m.layout, "Lone"), lone.minX() - 48, lone.minY() - 30, lone.maxX() + 48,
               lone.maxY() + 30);

    EXPECT_FALSE(MapSheetRules::selectionRect(m.layout, std::nullopt));
    EXPECT_FALSE(MapSheetRules::selectionRect(m.layout, "Nobody"));
}

TEST(MapSheetRules, DoubleClickOpensABoxInTheFileElseTheWiresTransmitter) {
    Map m({"Console", "Amp"}, {{"Console", "Amp"}, {"Ghost", "Amp"}});
    ASSERT_FALSE(m.layout.node("Ghost")->inFile);
    EXPECT_EQ(MapSheetRules::opens(m.layout, "Amp", "Console"), "Amp");
    EXPECT_EQ(MapSheetRules::opens(m.layout, std::nullopt, "Console"), "Console");
    // An absent device's box does not open; a wire under the pointer does.
    EXPECT_EQ(MapSheetRules::opens(m.layout, "Ghost", "Ghost"), "Ghost");
    EXPECT_EQ(MapSheetRules::opens(m.layout, "Ghost", std::nullopt), std::nullopt);
    EXPECT_EQ(MapSheetRules::opens(m.layout, "Nobody", std::nullopt), std::nullopt);
    EXPECT_EQ(MapSheetRules::opens(m.layout, std::nullopt, std::nullopt), std::nullopt);
}

TEST(MapSheetRules, PreselectionPrefersTheBusiestOfTheLessWiredDevices) {
    // A chain: no device is wired to at most half of the three, so all
    // compete and the middle one, wired to both others, wins.
    Map chain({"A", "B", "C"}, {{"A", "B"}, {"B", "C"}});
    EXPECT_EQ(MapSheetRules::preselection(chain.layout), "B");

    // A hub wired to five devices and a separate pair: the hub is wired to
    // more than half and is passed over; the first other box in layout order wins.
    Map hub({"H", "L1", "L2", "L3", "L4", "L5", "P", "Q"},
            {{"H", "L1"}, {"H", "L2"}, {"H", "L3"}, {"H", "L4"}, {"H", "L5"}, {"P", "Q"}});
    std::optional<std::string> first;
    for (const MapNode& n : hub.layout.nodes())
        if (n.group >= 0 && n.id != "H") {
            first = n.id;
            break;
        }
    EXPECT_EQ(MapSheetRules::preselection(hub.layout), first);

    Map loose({"X", "Y"}, {});
    EXPECT_EQ(MapSheetRules::preselection(loose.layout), std::nullopt);
}

TEST(MapSheetRules, SummaryCountsDevicesWiresGroupsAndUnpatched) {
    Map one({"A", "B", "C", "Lone", "Spare"}, {{"A", "B"}, {"B", "C"}});
    EXPECT_EQ(MapSheetRules::summary(one.layout), "5 devices \u00B7 2 wires \u00B7 2 unpatched");
    Map two({"A", "B", "C", "D"}, {{"A", "B"}, {"C", "D"}, {"Ghost", "D"}});
    EXPECT_EQ(MapSheetRules::summary(two.layout), "4 devices \u00B7 3 wires \u00B7 2 groups \u00B7 0 unpatched");
    Map none({}, {});
    EXPECT_EQ(MapSheetRules::summary(none.layout), "0 devices \u00B7 0 wires \u00B7 0 unpatched");
}

namespace {

// The wire a whole drawing's hit list answers with: wires touching the
// selected box first, each part in layout order, the first within reach.
std::optional<size_t> wireAtSlowly(const MapLayout& map, MapPoint p, double tolerance,
                                   const std::optional<std::string>& selected) {
    std::vector<size_t> order;
    const bool selecting = selected && map.node(*selected);
    auto touching = [&](const MapEdge& e) { return selecting && (e.src == *selected || e.dst == *selected); };
    for (size_t i = 0; i < map.edges().size(); ++i)
        if (touching(map.edges()[i])) order.push_back(i);
    for (size_t i = 0; i < map.edges().size(); ++i)
        if (!touching(map.edges()[i])) order.push_back(i);
    for (size_t i : order)
        if (SheetHitTest::touches(map.path(map.edges()[i]), p, tolerance)) return i;
    return std::nullopt;
}

}  // namespace

TEST(MapSheetRules, WireAtAnswersAsTheWholeDrawingsHitList) {
    presetfixture::RigOptions options;
    options.devices = 40;
    options.channels = 16;
    options.hears = 6;
    const std::string xml = presetfixture::makePreset(options);
    const PresetIndex index{PresetParser::parse(std::string_view(xml), "rig.xml", std::nullopt)};
    const MapLayout map(index, MapMetrics::screen);
    ASSERT_GT(map.edges().size(), 100u);
    const std::string busy = map.nodes()[map.nodes().size() / 2].id;

    // Points on, beside and between wires: every stretch's ends, its middle
    // and 3 and 9 points off it, at the reach of zoom 1 and of zoom 0.2.
    std::vector<MapPoint> points;
    for (const MapEdge& e : map.edges()) {
        const std::vector<MapPoint> pts = map.path(e);
        for (size_t k = 1; k < pts.size(); ++k) {
            const MapPoint a = pts[k - 1], b = pts[k], mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
            for (MapPoint p : {a, mid, MapPoint{mid.x + 3, mid.y + 3}, MapPoint{mid.x - 9, mid.y + 9}})
                points.push_back(p);
        }
    }
    size_t answered = 0, touchingWon = 0;
    for (const std::optional<std::string>& selected :
         {std::optional<std::string>(), std::optional<std::string>(busy), std::optional<std::string>("Nobody")})
        for (const double tolerance : {SheetHitTest::tolerance(1), SheetHitTest::tolerance(0.2)})
            for (const MapPoint p : points) {
                const std::optional<size_t> expected = wireAtSlowly(map, p, tolerance, selected);
                ASSERT_EQ(MapSheetRules::wireAt(map, p, tolerance, selected), expected)
                    << "at " << p.x << "," << p.y << " reach " << tolerance << " selected " << selected.value_or("-");
                answered += expected.has_value();
                if (expected && selected == busy) {
                    const MapEdge& e = map.edges()[*expected];
                    const std::optional<size_t> unselected = wireAtSlowly(map, p, tolerance, std::nullopt);
                    touchingWon += (e.src == busy || e.dst == busy) && unselected != expected;
                }
            }
    EXPECT_GT(answered, points.size());
    EXPECT_GT(touchingWon, 0u);  // the selection reordered some answers
    EXPECT_FALSE(MapSheetRules::wireAt(map, MapPoint{-1000, -1000}, 5, std::nullopt));
}
