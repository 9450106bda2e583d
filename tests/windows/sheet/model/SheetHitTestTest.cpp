/*
 * Checks how a point picks a box or a wire. Boxes are tested by containment, wires by distance to
 * their segments within a reach that depends on the zoom. Both searches return the index of the
 * first match in list order, or nothing, so the caller's order decides what lies on top.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "windows/sheet/model/SheetHitTest.h"

using namespace rigmere;
using namespace rigmere::SheetHitTest;

TEST(SheetHitTest, BoxesHoldTheirLowerEdgesButNotTheirUpperOnes) {
    const MapRect r{10, 20, 100, 50};
    EXPECT_TRUE(contains(r, {10, 20}));
    EXPECT_TRUE(contains(r, {109.999, 69.999}));
    // Leaving out the upper edges means that two boxes side by side never both claim the edge they
    // share.
    EXPECT_FALSE(contains(r, {110, 40}));
    EXPECT_FALSE(contains(r, {50, 70}));
    EXPECT_FALSE(contains(r, {9.999, 40}));
}

TEST(SheetHitTest, WiresAreWithinFiveScreenPointsAtAnyZoom) {
    const std::vector<MapPoint> wire{{0, 0}, {100, 0}, {100, 100}};
    const struct {
        double scale, reach;
    } cases[] = {{1, 5}, {0.5, 10}, {4, 1.25}, {0.2, 25}};
    for (const auto& c : cases) {
        // The reach is 5 / scale in sheet points, so it stays 5 points on screen: 25 at scale 0.2.
        EXPECT_DOUBLE_EQ(tolerance(c.scale), c.reach);
        EXPECT_TRUE(touches(wire, {50, c.reach}, tolerance(c.scale))) << c.scale;
        EXPECT_FALSE(touches(wire, {50, c.reach + 0.01}, tolerance(c.scale))) << c.scale;
        EXPECT_TRUE(touches(wire, {100 + c.reach, 50}, tolerance(c.scale))) << c.scale;
    }
    // Past a segment's end the distance is to the end point.
    EXPECT_DOUBLE_EQ(segmentDistance({103, 4}, {0, 0}, {100, 0}), 5);
    EXPECT_DOUBLE_EQ(segmentDistance({-3, -4}, {0, 0}, {100, 0}), 5);
}

TEST(SheetHitTest, AZeroLengthSegmentIsItsPointAndALonePointIsNoWire) {
    EXPECT_DOUBLE_EQ(segmentDistance({3, 4}, {0, 0}, {0, 0}), 5);
    // Two equal points still make a segment, whose length of zero must not be divided by.
    EXPECT_TRUE(touches({{0, 0}, {0, 0}}, {3, 4}, 5));
    EXPECT_FALSE(touches({{0, 0}, {0, 0}}, {3, 4.1}, 5));
    EXPECT_FALSE(touches({{0, 0}}, {0, 0}, 5));
    EXPECT_FALSE(touches({}, {0, 0}, 5));
}

TEST(SheetHitTest, TheFirstListedEntryWinsEvenWhenALaterOneIsCloser) {
    const std::vector<std::pair<MapRect, std::string>> boxes{
        {{0, 0, 50, 50}, "under"}, {{10, 10, 20, 20}, "inner"}, {{100, 0, 50, 50}, "apart"}};
    EXPECT_EQ(firstBox(boxes, {15, 15}), 0u);
    EXPECT_EQ(firstBox(boxes, {120, 10}), 2u);
    EXPECT_FALSE(firstBox(boxes, {60, 10}));

    const std::vector<std::vector<MapPoint>> wires{{{0, 4}, {100, 4}}, {{0, 1}, {100, 1}}, {{0, 50}, {100, 50}}};
    auto points = [](const std::vector<MapPoint>& w) -> const std::vector<MapPoint>& { return w; };
    // Both wires are within reach, at distances 4 and 1, and the earlier one is taken.
    EXPECT_EQ(firstWire(wires, points, {50, 0}, 5), 0u);  // the second passes closer
    EXPECT_EQ(firstWire(wires, points, {50, 48}, 5), 2u);
    EXPECT_FALSE(firstWire(wires, points, {50, 30}, 5));
}
