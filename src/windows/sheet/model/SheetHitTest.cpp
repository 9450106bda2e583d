/*
 * Answers whether a point lies in a rectangle or near a polyline, by plain geometry that keeps no
 * state.
 */
#include "windows/sheet/model/SheetHitTest.h"

#include <algorithm>
#include <cmath>

namespace rigmere::SheetHitTest {

bool contains(const MapRect& r, MapPoint p) {
    return p.x >= r.minX() && p.x < r.maxX() && p.y >= r.minY() && p.y < r.maxY();
}

double segmentDistance(MapPoint p, MapPoint a, MapPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    // The floor of 0.0001 keeps a segment of no length from dividing by zero: t becomes 0 and a is
    // measured.
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / std::max(dx * dx + dy * dy, 0.0001), 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool touches(const std::vector<MapPoint>& polyline, MapPoint p, double tolerance) {
    for (size_t i = 1; i < polyline.size(); ++i)
        if (segmentDistance(p, polyline[i - 1], polyline[i]) <= tolerance) return true;
    return false;
}

}  // namespace rigmere::SheetHitTest
