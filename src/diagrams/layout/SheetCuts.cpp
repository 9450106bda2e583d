#include "diagrams/layout/SheetCuts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "util/QuotedText.h"
#include "util/Utf8.h"

namespace rigmere::MapRenderer {

double weight(int64_t channels, const MapMetrics& metrics) {
    if (channels <= 1) return metrics.lineWidth;
    if (channels <= 8) return 1.7 * metrics.lineWidth;
    if (channels <= 32) return 2.5 * metrics.lineWidth;
    return 3.4 * metrics.lineWidth;
}

std::string flagText(std::string_view name, std::string_view ref) {
    std::string label = utf8::graphemeCount(name) >= 19 ? std::string(utf8::graphemePrefix(name, 17)) + "\u2026"
                                                         : std::string(name);
    return text::isolated(label) + " \u00B7 " + std::string(ref);
}

namespace {

constexpr double onSheet = 0.01;

// Whether pieces() keeps the segment from a to b.
bool kept(MapPoint a, MapPoint b, const MapRect& r) {
    constexpr double e = onSheet;
    if (std::abs(a.y - b.y) < e)
        return !(a.y < r.minY() - e || a.y > r.maxY() + e || std::max(a.x, b.x) < r.minX() ||
                 std::min(a.x, b.x) > r.maxX());
    return !(a.x < r.minX() - e || a.x > r.maxX() + e || std::max(a.y, b.y) < r.minY() || std::min(a.y, b.y) > r.maxY());
}

}  // namespace

bool reaches(const MapEdge& wire, const MapRect& r) {
    MapPoint a = wire.srcPort;
    for (const MapPoint& b : wire.waypoints) {
        if (kept(a, b, r)) return true;
        a = b;
    }
    return kept(a, wire.dstPort, r);
}

std::vector<CutPiece> pieces(const std::vector<MapPoint>& points, const MapRect& r) {
    constexpr double e = onSheet;
    std::vector<CutPiece> out;
    if (points.size() < 2) return out;
    auto inside = [&](MapPoint p) {
        return p.x >= r.minX() - e && p.x <= r.maxX() + e && p.y >= r.minY() - e && p.y <= r.maxY() + e;
    };
    CutPiece open;
    auto close = [&](bool endCut) {
        if (open.pts.size() >= 2) {
            open.endCut = endCut;
            out.push_back(std::move(open));
        }
        open = CutPiece{};
    };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const MapPoint a = points[i], b = points[i + 1];
        MapPoint a2 = a, b2 = b;
        if (std::abs(a.y - b.y) < e) {
            a2.x = std::clamp(a.x, r.minX(), r.maxX());
            b2.x = std::clamp(b.x, r.minX(), r.maxX());
        } else {
            a2.y = std::clamp(a.y, r.minY(), r.maxY());
            b2.y = std::clamp(b.y, r.minY(), r.maxY());
        }
        if (!kept(a, b, r)) {
            close(true);
            continue;
        }
        if (open.pts.empty()) {
            open.pts.push_back(a2);
            open.startCut = !inside(a);
        }
        open.pts.push_back(b2);
        if (!inside(b)) close(true);
    }
    close(false);
    return out;
}

CutSide sideOf(MapPoint cut, const MapRect& sheet) {
    if (std::abs(cut.x - sheet.minX()) <= 0.02) return CutSide::left;
    if (std::abs(cut.x - sheet.maxX()) <= 0.02) return CutSide::right;
    if (std::abs(cut.y - sheet.minY()) <= 0.02) return CutSide::top;
    return CutSide::bottom;
}

namespace {

// Puts a stub in front of a run (its start flag) or after it (its end flag);
// the stub is given from the cut point outwards.
void attach(FlagRun& run, bool atEnd, const std::vector<MapPoint>& stub) {
    if (atEnd)
        run.pts.insert(run.pts.end(), stub.begin(), stub.end());
    else
        run.pts.insert(run.pts.begin(), stub.rbegin(), stub.rend());
}

std::vector<Pending> pendingOn(const std::vector<FlagRun>& runs, CutSide side, bool byY) {
    std::vector<Pending> out;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].start && runs[i].start->side == side) out.push_back({i, false, *runs[i].start});
        if (runs[i].end && runs[i].end->side == side) out.push_back({i, true, *runs[i].end});
    }
    std::stable_sort(out.begin(), out.end(), [byY](const Pending& a, const Pending& b) {
        return byY ? a.flag.pt.y < b.flag.pt.y : a.flag.pt.x < b.flag.pt.x;
    });
    return out;
}

void store(FlagRun& run, const Pending& p, Flag placed) {
    (p.atEnd ? run.end : run.start) = std::move(placed);
}

}  // namespace

void placeFlags(std::vector<FlagRun>& runs, double s, double flagReach,
                const std::function<double(const std::string&)>& textWidth, const std::optional<MapRect>& sheet) {
    constexpr double lowest = -std::numeric_limits<double>::max();
    for (CutSide side : {CutSide::left, CutSide::right}) {
        const double dx = side == CutSide::left ? -flagReach : flagReach;
        double cursor = lowest;
        for (const Pending& p : pendingOn(runs, side, true)) {
            const double x = p.flag.pt.x, y0 = p.flag.pt.y;
            const double y = std::max(cursor, y0);
            std::vector<MapPoint> stub;
            if (y != y0) stub.push_back({x, y});
            stub.push_back({x + dx, y});
            attach(runs[p.index], p.atEnd, stub);
            store(runs[p.index], p, Flag{{x + dx, y}, p.flag.text, p.flag.side});
            cursor = y + 1.8 * s + 2;
        }
    }
    for (CutSide side : {CutSide::top, CutSide::bottom}) {
        double rows[3] = {lowest, lowest, lowest};
        for (const Pending& p : pendingOn(runs, side, false)) {
            const double x = p.flag.pt.x, y0 = p.flag.pt.y;
            const double w = textWidth(p.flag.text);
            const double half = (w + 8) / 2;
            // The box's middle: over its stub unless that puts it past a side of the sheet.
            double mid = x;
            if (sheet && sheet->width >= 2 * half) mid = std::clamp(x, sheet->minX() + half, sheet->maxX() - half);
            int r = 2;
            for (int k = 0; k < 3; ++k)
                if (rows[k] <= mid - half) {
                    r = k;
                    break;
                }
            const double offset = 0.9 * s + 0.6 * flagReach + 1.8 * s * r;
            const double y = side == CutSide::top ? y0 - offset : y0 + offset;
            attach(runs[p.index], p.atEnd, {{x, y}});
            store(runs[p.index], p, Flag{{x, y}, p.flag.text, p.flag.side, mid - x});
            rows[r] = mid + half + 4;
        }
    }
}

double flagReach(const MapMetrics& metrics) { return 0.14 * metrics.layerGap; }

double flagBand(double s, double reach) {
    // The third row's stub ends 0.9 s + 0.6 reach + 2 × 1.8 s from the cut,
    // and its box stands 1.8 s beyond that.
    return 0.9 * s + 0.6 * reach + 3 * 1.8 * s + 0.1 * s;
}

double flagBand(const MapMetrics& metrics) { return flagBand(metrics.smallSize, flagReach(metrics)); }

}  // namespace rigmere::MapRenderer
