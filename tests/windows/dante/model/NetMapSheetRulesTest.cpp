/*
 * Checks the rules behind the network map's sheet: the area framed for a selected box, what a
 * double-click opens and the header's summary. Each test builds an index from a fixture rig, lays
 * the map out from the index and its network, and passes that layout to the rules. Expected
 * positions and most counts are read back from the layout, so the tests do not depend on exact
 * coordinates. Boxes are addressed by id, with "dev:" before a device's name and "sw:" before a
 * switch's.
 */
#include <gtest/gtest.h>

#include "../../../fixtures/network/NetMapRig.h"
#include "windows/dante/model/NetMapSheetRules.h"

using namespace rigmere;

namespace {

// Members are initialised in the order declared, and the layout's initialiser dereferences the
// index, so index has to stay first.
struct Net {
    std::unique_ptr<PresetIndex> index = netmapfixture::showRig().index();
    NetMapLayout layout{*index, *index->network(), NetMapMetrics::screen};
};

bool within(const MapRect& outer, const MapRect& inner) {
    // The edges are sums and differences of doubles, so a tiny slack keeps rounding from failing
    // boxes that exactly meet the border.
    const double e = 1e-9;
    return outer.minX() <= inner.minX() + e && outer.minY() <= inner.minY() + e && outer.maxX() + e >= inner.maxX() &&
           outer.maxY() + e >= inner.maxY();
}

}  // namespace

TEST(NetMapSheetRules, SelectionFramesTheBoxItsFarEndsAndItsBuses) {
    Net n;
    const auto r = NetMapSheetRules::selectionRect(n.layout, "dev:Console");
    ASSERT_TRUE(r);
    const NetMapMetrics& m = NetMapMetrics::screen;
    // Takes the margin off again: half a group gap left and right, one node gap above and below.
    // Whatever must be framed has to fit into this smaller rectangle, so a margin that is too thin
    // fails as well.
    MapRect inner{r->x + m.groupGap / 2, r->y + m.nodeGap, r->width - m.groupGap, r->height - 2 * m.nodeGap};
    EXPECT_TRUE(within(inner, n.layout.node("dev:Console")->frame));
    for (const NetLink& l : n.layout.links())
        if (l.from == "dev:Console") {
            EXPECT_TRUE(within(inner, n.layout.node(l.to)->frame)) << l.to;
        }
    // A bus ends at its target device; every point of its path must be framed, not just its ends.
    // Each point is tested as a box of size 1.
    for (const NetBus& bus : n.layout.buses())
        if (bus.target == "dev:Console") {
            for (const MapPoint& p : bus.path) EXPECT_TRUE(within(inner, {p.x, p.y, 1, 1}));
        }
    // Something the Console is not wired to stays outside.
    EXPECT_FALSE(within(*r, n.layout.node("dev:Amp 1")->frame));

    // No selection and an id that is not on the map both give no rectangle, so the caller must
    // check before using it.
    EXPECT_FALSE(NetMapSheetRules::selectionRect(n.layout, std::nullopt));
    EXPECT_FALSE(NetMapSheetRules::selectionRect(n.layout, "dev:Nobody"));
}

TEST(NetMapSheetRules, DoubleClickOpensDevicesNeverSwitches) {
    Net n;
    EXPECT_EQ(NetMapSheetRules::opens(n.layout, "dev:Console", std::nullopt), SidebarItem::device("Console"));
    // A switch box opens the device whose link passes there, if any.
    EXPECT_EQ(NetMapSheetRules::opens(n.layout, "sw:SW-A", std::nullopt), std::nullopt);
    // The second argument is the box under the pointer, the third the device end of the link
    // there. A switch box yields to the link that passes over it.
    EXPECT_EQ(NetMapSheetRules::opens(n.layout, "sw:SW-A", "dev:Stage Rack 1"), SidebarItem::device("Stage Rack 1"));
    // An uplink runs between switches: nothing opens.
    EXPECT_EQ(NetMapSheetRules::opens(n.layout, std::nullopt, "sw:SW-A"), std::nullopt);
    EXPECT_EQ(NetMapSheetRules::opens(n.layout, "nothing", "nothing"), std::nullopt);
}

TEST(NetMapSheetRules, SummaryCountsSwitchesDevicesUplinksAndUnplaced) {
    Net n;
    // The numbers come from the layout itself, so this checks the wording and the order of the
    // counts, not the counting.
    const std::string expected = std::to_string(n.layout.switchCount()) + " switches \u00B7 " +
                                 std::to_string(n.layout.deviceCount()) + " devices \u00B7 " +
                                 std::to_string(n.layout.uplinkCount()) + " uplinks \u00B7 " +
                                 std::to_string(n.layout.unplaced().size()) + " not placed";
    EXPECT_EQ(NetMapSheetRules::summary(n.layout).text(), expected);
    EXPECT_NE(n.layout.unplaced().size(), 0u);  // Spare is nowhere

    netmapfixture::Rig placed;
    placed.addSwitch("SW", "GS-48", "10.0.0.2", "m");
    // The id is the hardware address of the port row below, 00:1d:c1:00:00:01, with fffe between
    // its two halves.
    placed.addDevice("Only").deviceId = "001dc1fffe000001";
    placed.addPortRow("SW", 1, "GigabitEthernet1/0/1", {"00:1d:c1:00:00:01"});
    placed.seen("Only", netmapfixture::port("SW", 1));
    auto index = placed.index();
    NetMapLayout layout(*index, *index->network(), NetMapMetrics::screen);
    const std::string summary = NetMapSheetRules::summary(layout).text();
    // A count of zero is still written out and not left off.
    EXPECT_TRUE(summary.ends_with(" \u00B7 0 not placed")) << summary;
}

// Two devices of one name are two boxes, each its own device's: its model,
// its port, and a double-click on it or its link opens that very device. The
// header counts the boxes drawn.
TEST(NetMapSheetRules, EachDeviceOfANameIsABoxOfItsOwn) {
    auto index = netmapfixture::twinRig().index();
    const NetMapLayout layout(*index, *index->network(), NetMapMetrics::screen);
    const NetNode* big = layout.node("dev:Twin");
    // The second device of a name has the byte 0x1F and its number after the name in its id. The
    // "1" is added separately because "\x1F1" would be read as one longer escape.
    const NetNode* small = layout.node(std::string("dev:Twin\x1F") + "1");
    ASSERT_TRUE(big && small);
    EXPECT_EQ(big->subtitle, "Halden Big");
    EXPECT_EQ(small->subtitle, "Halden Small");
    // The detail starts with the port number, which shows that each twin got its own port and not
    // that of its namesake.
    EXPECT_EQ(big->detail, "1 \u00B7 1G");
    EXPECT_EQ(small->detail, "2 \u00B7 1G");

    std::vector<MapRect> boxes;
    for (const NetNode& n : layout.nodes())
        if (!n.isSwitch) boxes.push_back(n.frame);
    ASSERT_EQ(boxes.size(), 3u);
    // Compares each pair once. Two boxes overlap only if they do so both across and down; the
    // strict comparisons let boxes touch.
    for (size_t a = 0; a < boxes.size(); ++a)
        for (size_t b = a + 1; b < boxes.size(); ++b)
            EXPECT_FALSE(boxes[a].minX() < boxes[b].maxX() && boxes[b].minX() < boxes[a].maxX() &&
                         boxes[a].minY() < boxes[b].maxY() && boxes[b].minY() < boxes[a].maxY())
                << "boxes " << a << " and " << b << " overlap";
    // The summary has no singular form, hence "1 switches". Both twins count, which makes three
    // devices.
    EXPECT_EQ(NetMapSheetRules::summary(layout), "1 switches \u00B7 3 devices \u00B7 0 uplinks \u00B7 0 not placed");
    EXPECT_EQ(layout.switchNode("SW-A")->detail, "3 DANTE");

    EXPECT_EQ(NetMapSheetRules::opens(layout, big->id, std::nullopt), SidebarItem::device("Twin"));
    EXPECT_EQ(NetMapSheetRules::opens(layout, small->id, std::nullopt), SidebarItem::device("Twin", 1));
    // The link carries the box id with its number, so even over a switch box the second twin opens
    // and not the first.
    EXPECT_EQ(NetMapSheetRules::opens(layout, "sw:SW-A", small->id), SidebarItem::device("Twin", 1));
}
