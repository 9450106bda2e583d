#include "diagrams/layout/NetMapSheet.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include <utf8proc.h>

#include "util/Utf8.h"

namespace rigmere::NetMapSheet {

namespace {

// The first `count` grapheme clusters of a text, in one pass.
std::string leadingGraphemes(const std::string& text, size_t count) {
    size_t pos = 0, clusters = 0;
    utf8proc_int32_t state = 0;
    char32_t previous = 0;
    while (pos < text.size()) {
        size_t start = pos;
        char32_t cp = utf8::next(text, pos);
        bool breaks = start == 0 || utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(previous),
                                                                    static_cast<utf8proc_int32_t>(cp), &state);
        if (breaks && ++clusters > count) return text.substr(0, start);
        previous = cp;
    }
    return text;
}

bool inside(MapPoint p, const MapRect& r) {
    return r.minX() - 0.01 <= p.x && p.x <= r.maxX() + 0.01 && r.minY() - 0.01 <= p.y && p.y <= r.maxY() + 0.01;
}

}  // namespace

Clipped clipRect(const std::vector<MapPoint>& pts, const MapRect& rect) {
    Clipped out;
    size_t kept = 0;
    while (kept < pts.size() && inside(pts[kept], rect)) ++kept;
    if (kept == pts.size() || kept == 0) {
        if (kept) out.pts = pts;
        return out;
    }
    out.pts.assign(pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(kept));
    const MapPoint q = pts[kept - 1], c = pts[kept];
    if (std::fabs(q.y - c.y) < 0.01) {
        out.side = c.x < rect.minX() ? CutSide::left : CutSide::right;
        out.exit = MapPoint{c.x < rect.minX() ? rect.minX() : rect.maxX(), q.y};
    } else {
        out.side = c.y < rect.minY() ? CutSide::top : CutSide::bottom;
        out.exit = MapPoint{q.x, c.y < rect.minY() ? rect.minY() : rect.maxY()};
    }
    out.pts.push_back(*out.exit);
    return out;
}

std::string flagText(const std::string& name, const std::string& ref) {
    std::string shown = name;
    if (utf8::graphemeCount(name) >= 23) shown = leadingGraphemes(name, 21) + "…";
    return shown + " · " + ref;
}

double flagReach(const NetMapMetrics& m) { return 0.3 * m.groupGap; }

double flagBand(const NetMapMetrics& m) { return m.smallSize + m.smallSize * 1.8 * 3; }

double flagZone(const NetMapLayout& layout, int sheets, const Width& smallTextWidth) {
    const std::string ref = "SHT " + std::to_string(sheets) + " · H5";
    double widest = 0;
    for (const NetNode& node : layout.nodes()) widest = std::max(widest, smallTextWidth(flagText(node.name, ref)));
    return widest + 8 + flagReach(layout.metrics());
}

double keyWidth(const NetMapMetrics& m) { return m.smallSize + 2 * (30 * m.smallSize); }

double keyHeight(const NetMapMetrics& m) { return m.smallSize + m.smallSize * 1.7 * 4; }

void placeFlags(std::vector<PendingFlag>& pending, double s, double reach, const Width& smallTextWidth,
                const Extend& extend) {
    auto ofSide = [&](CutSide side, bool byY) {
        std::vector<size_t> order;
        for (size_t i = 0; i < pending.size(); ++i)
            if (pending[i].side == side) order.push_back(i);
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return byY ? pending[a].pt.y < pending[b].pt.y : pending[a].pt.x < pending[b].pt.x;
        });
        return order;
    };
    for (CutSide side : {CutSide::left, CutSide::right}) {
        const double dx = side == CutSide::left ? -reach : reach;
        double cursor = -DBL_MAX;
        for (size_t i : ofSide(side, true)) {
            PendingFlag& flag = pending[i];
            const double x = flag.pt.x, y0 = flag.pt.y, y = std::max(cursor, y0);
            std::vector<MapPoint> stub;
            if (y != y0) stub.push_back(MapPoint{x, y});
            stub.push_back(MapPoint{x + dx, y});
            extend(flag, stub);
            flag.pt = MapPoint{x + dx, y};
            cursor = y + 1.8 * s + 2;
        }
    }
    for (CutSide side : {CutSide::top, CutSide::bottom}) {
        std::array<double, 3> rowEnd{-DBL_MAX, -DBL_MAX, -DBL_MAX};
        for (size_t i : ofSide(side, false)) {
            PendingFlag& flag = pending[i];
            const double x = flag.pt.x, y0 = flag.pt.y, w = smallTextWidth(flag.text);
            size_t r = 2;
            for (size_t k = 0; k < rowEnd.size(); ++k)
                if (rowEnd[k] <= x - (w + 8) / 2) {
                    r = k;
                    break;
                }
            const double offset = 0.9 * s + 0.6 * reach + 1.8 * s * static_cast<double>(r);
            const double y = side == CutSide::top ? y0 - offset : y0 + offset;
            extend(flag, {MapPoint{x, y}});
            flag.pt = MapPoint{x, y};
            rowEnd[r] = x + (w + 8) / 2 + 4;
        }
    }
}

}  // namespace rigmere::NetMapSheet
