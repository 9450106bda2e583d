#pragma once
#include "diagrams/layout/MapLayout.h"

// Rectangle helpers of the diagram sheets' selection frames.
namespace rigmere::SheetRects {

inline MapRect united(const MapRect& a, const MapRect& b) {
    const double x0 = a.minX() < b.minX() ? a.minX() : b.minX(), y0 = a.minY() < b.minY() ? a.minY() : b.minY();
    const double x1 = a.maxX() > b.maxX() ? a.maxX() : b.maxX(), y1 = a.maxY() > b.maxY() ? a.maxY() : b.maxY();
    return {x0, y0, x1 - x0, y1 - y0};
}

// Grown by dx on the left and on the right, by dy above and below.
inline MapRect grown(const MapRect& r, double dx, double dy) {
    return {r.x - dx, r.y - dy, r.width + 2 * dx, r.height + 2 * dy};
}

}  // namespace rigmere::SheetRects
