#include <gtest/gtest.h>

#include "../PatchRig.h"
#include "preset/PresetIndex.h"
#include "windows/dante/model/MapSheetRules.h"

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
