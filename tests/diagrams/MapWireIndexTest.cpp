/*
 * Checks a map's wire index against plain scans over generated rigs: what the index answers must
 * equal what looking at every stretch gives. layouts() builds the maps, and path() turns an edge
 * into the points that the scans and the probes walk. One test compares wires met by rectangles,
 * the next compares vertical stretches crossed by horizontal ones, and the last covers lookup by
 * id and a map without wires. Wires are identified throughout by their position in edges().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../fixtures/preset/PresetGenerator.h"
#include "diagrams/layout/MapLayout.h"
#include "diagrams/layout/MapWireIndex.h"
#include "preset/PresetIndex.h"
#include "preset/PresetParser.h"

using namespace rigmere;

namespace {

// The index is held on the heap so that its address, from which the map was built, survives moving
// a Laid into the vector. Declared before the map, it is also destroyed after it.
struct Laid {
    std::string name;
    std::unique_ptr<PresetIndex> index;
    std::unique_ptr<MapLayout> map;
};

// Generated rigs of three shapes: the festival's own patch, and rigs with
// every receive channel subscribed hearing 4 and 12 other devices (their
// wires run back across the map as well as forward).
std::vector<Laid> layouts() {
    std::vector<Laid> out;
    struct Shape {
        const char* name;
        int devices, channels, hears;
    };
    for (const Shape s : {Shape{"festival", 36, 16, 0}, Shape{"rig-like", 60, 8, 4}, Shape{"dense", 40, 16, 12}}) {
        presetfixture::RigOptions options;
        options.devices = s.devices;
        options.channels = s.channels;
        options.hears = s.hears;
        const std::string xml = presetfixture::makePreset(options);
        Laid laid{s.name, std::make_unique<PresetIndex>(PresetParser::parse(std::string_view(xml), "rig.xml",
                                                                             std::nullopt)),
                  nullptr};
        laid.map = std::make_unique<MapLayout>(*laid.index, MapMetrics::screen);
        out.push_back(std::move(laid));
    }
    return out;
}

// The ports are not among the waypoints, so n waypoints give n + 1 stretches, and a wire without
// waypoints still has one.
std::vector<MapPoint> path(const MapEdge& e) {
    std::vector<MapPoint> pts{e.srcPort};
    pts.insert(pts.end(), e.waypoints.begin(), e.waypoints.end());
    pts.push_back(e.dstPort);
    return pts;
}

// Every wire with a stretch whose bounds meet r, edges included, found by
// looking at every stretch.
std::vector<int> meetingSlowly(const MapLayout& map, const MapRect& r) {
    // Filled in ascending wire order. The test compares whole vectors, so the index must return
    // the same order.
    std::vector<int> out;
    for (size_t i = 0; i < map.edges().size(); ++i) {
        const std::vector<MapPoint> pts = path(map.edges()[i]);
        for (size_t k = 1; k < pts.size(); ++k) {
            const MapPoint a = pts[k - 1], b = pts[k];
            // This tests the stretch's bounding box, not the line itself. Inclusive comparisons
            // let a rectangle of zero size match: the point (40, 10) meets the stretch from (0,
            // 10) to (40, 10).
            if (std::max(a.x, b.x) >= r.minX() && std::min(a.x, b.x) <= r.maxX() && std::max(a.y, b.y) >= r.minY() &&
                std::min(a.y, b.y) <= r.maxY()) {
                out.push_back(static_cast<int>(i));
                // Lists a wire once, however many of its stretches meet r.
                break;
            }
        }
    }
    return out;
}

// Rectangles over the map: points and small squares on stretch ends and
// midpoints (where a hit test and a hover look), thin bands along stretches,
// random ones of every size, the whole map and beyond it.
std::vector<MapRect> probes(const MapLayout& map, unsigned seed) {
    std::vector<MapRect> out;
    std::mt19937 random(seed);
    const double w = map.size().width, h = map.size().height;
    std::uniform_real_distribution<double> x(-0.05 * w, 1.05 * w), y(-0.05 * h, 1.05 * h), unit(0, 1);
    for (size_t i = 0; i < map.edges().size(); i += 3) {
        const std::vector<MapPoint> pts = path(map.edges()[i]);
        for (size_t k = 1; k < pts.size(); ++k) {
            const MapPoint a = pts[k - 1], b = pts[k];
            out.push_back(MapRect{a.x, a.y, 0, 0});
            out.push_back(MapRect{(a.x + b.x) / 2 - 5, (a.y + b.y) / 2 - 5, 10, 10});
            // Along a horizontal stretch this is a band 2 high centred on it. A vertical one from
            // (20, 50) to (20, 90) gives a rectangle of zero width, from y 49 to 51, around its
            // top end.
            out.push_back(MapRect{std::min(a.x, b.x), std::min(a.y, b.y) - 1, std::fabs(b.x - a.x), 2});
        }
    }
    for (int i = 0; i < 300; ++i) {
        // Cubing favours small rectangles: a draw of 0.5 gives 0.125 of the map's width and
        // height.
        const double s = std::pow(unit(random), 3);
        out.push_back(MapRect{x(random), y(random), s * w, s * h});
    }
    out.push_back(MapRect{0, 0, w, h});
    out.push_back(MapRect{-1e9, -1e9, 2e9, 2e9});
    out.push_back(MapRect{w + 100, h + 100, 50, 50});
    return out;
}

}  // namespace

TEST(MapWireIndex, MeetingFindsExactlyTheWiresAScanFinds) {
    // Gathered over all the shapes and checked after the loop, so a single shape may have no back
    // wire.
    bool sawBackWire = false;
    for (const Laid& laid : layouts()) {
        SCOPED_TRACE(laid.name);
        const MapLayout& map = *laid.map;
        ASSERT_GT(map.edges().size(), 20u);
        for (const MapEdge& e : map.edges()) sawBackWire = sawBackWire || e.isBack;
        const MapWireIndex& index = map.wireIndex();
        EXPECT_EQ(&index, &map.wireIndex());  // made once
        size_t answered = 0;
        for (const MapRect& r : probes(map, 7)) {
            const std::vector<int> expected = meetingSlowly(map, r);
            const std::vector<int> got = index.meeting(r);
            ASSERT_EQ(got, expected) << "rect " << r.x << "," << r.y << " " << r.width << "x" << r.height;
            answered += !got.empty();
        }
        EXPECT_GT(answered, 100u);  // the probes mostly land on wires
        EXPECT_EQ(index.meeting(MapRect{0, 0, map.size().width, map.size().height}).size(), map.edges().size());
    }
    EXPECT_TRUE(sawBackWire);
}

TEST(MapWireIndex, VerticalsCrossingAsAScanOfEveryStretch) {
    for (const Laid& laid : layouts()) {
        SCOPED_TRACE(laid.name);
        const MapLayout& map = *laid.map;
        // One vertical stretch, with y0 the smaller y.
        struct V {
            int wire;
            double x, y0, y1;
        };
        std::vector<V> all;
        for (size_t i = 0; i < map.edges().size(); ++i) {
            const std::vector<MapPoint> pts = path(map.edges()[i]);
            // Stretches of almost no length are left out. The x kept is that of the later point,
            // and the comparisons below are exact, so the index must report the same double.
            for (size_t k = 1; k < pts.size(); ++k)
                if (std::fabs(pts[k - 1].x - pts[k].x) < 0.01 && std::fabs(pts[k - 1].y - pts[k].y) > 0.01)
                    all.push_back(V{static_cast<int>(i), pts[k].x, std::min(pts[k - 1].y, pts[k].y),
                                    std::max(pts[k - 1].y, pts[k].y)});
        }
        const MapVerticals& verticals = map.wireIndex().verticals();
        // With a port pitch of 20 and an arrow of 8, for example, this is 1.3 * min(10, 8.8) =
        // 11.44.
        const double join = 1.3 * std::min(map.metrics().portPitch / 2, 1.1 * map.metrics().arrow);
        size_t crossed = 0;
        // Every horizontal stretch of every wire, as the drawing asks.
        for (size_t i = 0; i < map.edges().size(); ++i) {
            const std::vector<MapPoint> pts = path(map.edges()[i]);
            for (size_t k = 1; k < pts.size(); ++k) {
                const MapPoint a = pts[k - 1], b = pts[k];
                if (std::fabs(a.y - b.y) >= 0.01) continue;
                // Trims 3 off each end, so 100..200 becomes 103..197. A stretch shorter than 6
                // gives lo > hi, for which nothing is expected.
                const double lo = std::min(a.x, b.x) + 3, hi = std::max(a.x, b.x) - 3, y = a.y;
                std::vector<double> expected;
                // A vertical must reach more than 0.5 beyond y on both sides, so one that merely
                // ends at y does not count, nor does the wire's own. Several wires at one x each
                // add an entry.
                for (const V& v : all)
                    if (v.x > lo && v.x < hi && v.y0 < y - 0.5 && v.y1 > y + 0.5 && v.wire != static_cast<int>(i))
                        expected.push_back(v.x);
                std::sort(expected.begin(), expected.end());
                std::vector<double> got;
                verticals.crossing(static_cast<int>(i), lo, hi, y, got);
                // The order crossing() returns is left open; crossingNear() below is compared
                // unsorted and must give ascending x.
                std::sort(got.begin(), got.end());
                ASSERT_EQ(got, expected);
                crossed += !got.empty();

                // Near a window: those in it, then outwards while the gaps stay
                // under `join`, and one more each way.
                for (const double f : {0.0, 0.3, 0.6}) {
                    // For a span of 103..203 the windows are 103..128, 133..158 and 163..188.
                    const double from = lo + f * (hi - lo), to = from + 0.25 * (hi - lo);
                    std::vector<double> near;
                    // first stays at size() when no crossing lies in the window; near is then
                    // empty, even if others lie just outside.
                    size_t first = expected.size(), last = 0;
                    for (size_t j = 0; j < expected.size(); ++j)
                        if (expected[j] >= from && expected[j] <= to) first = std::min(first, j), last = j;
                    // With crossings 10, 14, 40, 44, 70, a join of 5 and the window 38..42, only
                    // 40 is inside. 44 joins it with a gap of 4, then 14 and 70 are added as the
                    // extra ones, giving 14, 40, 44, 70.
                    if (first < expected.size()) {
                        while (first > 0 && expected[first] - expected[first - 1] < join) --first;
                        if (first > 0) --first;
                        while (last + 1 < expected.size() && expected[last + 1] - expected[last] < join) ++last;
                        if (last + 1 < expected.size()) ++last;
                        near.assign(expected.begin() + static_cast<long>(first), expected.begin() + static_cast<long>(last) + 1);
                    }
                    std::vector<double> gotNear;
                    verticals.crossingNear(static_cast<int>(i), lo, hi, y, from, to, join, gotNear);
                    ASSERT_EQ(gotNear, near) << "window " << from << ".." << to;
                }
            }
        }
        EXPECT_GT(crossed, 0u);
    }
}

TEST(MapWireIndex, WiresByIdAndAnEmptyMap) {
    for (const Laid& laid : layouts()) {
        const MapLayout& map = *laid.map;
        // Ids must be unique within a map for this to hold, since one lookup cannot equal two
        // positions.
        for (size_t i = 0; i < map.edges().size(); ++i) EXPECT_EQ(map.wireIndex().wire(map.edges()[i].id), i);
        EXPECT_FALSE(map.wireIndex().wire("no such wire"));
    }
    PresetIndex empty{Preset{}};
    MapLayout map(empty, MapMetrics::screen);
    EXPECT_TRUE(map.wireIndex().meeting(MapRect{-1e9, -1e9, 2e9, 2e9}).empty());
    std::vector<double> xs;
    // Wire 0 does not exist in this map, and the query must still return with nothing added.
    map.wireIndex().verticals().crossing(0, -1e9, 1e9, 0, xs);
    EXPECT_TRUE(xs.empty());
}
