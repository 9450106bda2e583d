#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "diagrams/layout/MapLayout.h"

// Pointer tests against what a drawing pass returned: boxes are rectangles,
// wires polylines, both in sheet coordinates. Boxes are tested before wires
// and the first entry that answers wins, so the drawing's order decides.
namespace rigmere::SheetHitTest {

// How far from a wire the pointer still touches it, in screen points at any zoom.
inline constexpr double wireReach = 5;

// The reach in sheet units at a scale.
inline double tolerance(double scale) { return wireReach / scale; }

// Lower edges inside, upper edges outside.
bool contains(const MapRect& rect, MapPoint p);

// The distance from p to the segment from a to b; a segment of no length is its point.
double segmentDistance(MapPoint p, MapPoint a, MapPoint b);

// Whether some segment of the polyline lies within the tolerance of p; a
// polyline of fewer than two points has no segment.
bool touches(const std::vector<MapPoint>& polyline, MapPoint p, double tolerance);

// The index of the first (rectangle, …) entry that contains p.
template <typename Boxes>
std::optional<size_t> firstBox(const Boxes& boxes, MapPoint p) {
    size_t i = 0;
    for (const auto& box : boxes) {
        if (contains(box.first, p)) return i;
        ++i;
    }
    return std::nullopt;
}

// The index of the first wire whose polyline (as `pointsOf` gives it) passes within the tolerance of p.
template <typename Wires, typename PointsOf>
std::optional<size_t> firstWire(const Wires& wires, PointsOf pointsOf, MapPoint p, double tolerance) {
    size_t i = 0;
    for (const auto& wire : wires) {
        if (touches(pointsOf(wire), p, tolerance)) return i;
        ++i;
    }
    return std::nullopt;
}

}  // namespace rigmere::SheetHitTest
