#include "diagrams/layout/SheetCuts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "diagrams/layout/JogLevels.h"
#include "util/QuotedText.h"
#include "util/Utf8.h"
#include "util/WorkProgress.h"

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

// The flags of a left or right edge, in the order of their cut points down
// the edge, stand one step apart, each as near its cut as the steps let it:
// flags crowded together share out the moves up and down (each crowd centred
// on its cuts); on a sheet, a stack kept within the sheet's height when it
// fits. A flag moved off its cut is reached by a jog: out from the cut,
// along the edge to the flag's height, and out to its box. The jogs of
// flags moved the same way whose spans overlap stand apart, nested so that
// none crosses another (those moved down farther out the higher they start,
// those moved up farther out the lower they start); their boxes stand out
// by the room the jogs take, beyond the stub a flag has without one, which
// is left free for the tag a wire's end may carry over it.
void stackAlongTheEdge(std::vector<FlagRun>& runs, CutSide side, double s, double flagReach,
                       const std::optional<MapRect>& sheet, const std::optional<MapRect>& drawn) {
    const std::vector<Pending> flags = pendingOn(runs, side, true);
    if (flags.empty()) return;
    const size_t n = flags.size();
    const double step = 1.8 * s + 2;
    auto cut = [&](size_t k) { return flags[k].flag.pt.y; };

    // Blocks of flags one step apart, each at the mean of its cuts less the
    // steps above them, merged while a block reaches into the next.
    struct Block {
        size_t first, count;
        double sum;  // of cut(k) − (k − first) × step over its flags
        double top() const { return sum / double(count); }
    };
    std::vector<Block> blocks;
    for (size_t k = 0; k < n; ++k) {
        blocks.push_back({k, 1, cut(k)});
        while (blocks.size() >= 2) {
            Block& above = blocks[blocks.size() - 2];
            const Block& below = blocks.back();
            if (above.top() + double(above.count) * step <= below.top()) break;
            above.sum += below.sum - double(below.count) * double(above.count) * step;
            above.count += below.count;
            blocks.pop_back();
        }
    }
    std::vector<double> ys(n);
    for (const Block& b : blocks)
        for (size_t k = b.first; k < b.first + b.count; ++k) ys[k] = b.top() + double(k - b.first) * step;
    if (sheet) {
        double ceiling = sheet->maxY();
        for (size_t k = n; k-- > 0;) {
            ys[k] = std::min(ys[k], ceiling);
            ceiling = ys[k] - step;
        }
        double floor = std::min(sheet->minY(), cut(0));
        for (double& y : ys) {
            y = std::max(y, floor);
            floor = y + step;
        }
    }
    // A flag the averages leave a hair from its cut stays on it, unjogged.
    for (size_t k = 0; k < n; ++k)
        if (std::abs(ys[k] - cut(k)) < 1e-6) ys[k] = cut(k);

    // Each jog's distance from the edge, in steps of `apart`. The cuts and
    // the flags' heights both go down the edge, so the jogs' tops and
    // bottoms do too, as their levels need.
    const double apart = 0.4 * s;
    std::vector<EdgeJog> jogs(n);
    for (size_t k = 0; k < n; ++k)
        jogs[k] = {std::min(cut(k), ys[k]), std::max(cut(k), ys[k]),
                   ys[k] > cut(k)   ? EdgeJog::Way::down
                   : ys[k] < cut(k) ? EdgeJog::Way::up
                                    : EdgeJog::Way::none};
    const std::vector<int> levels = jogLevels(jogs, step);
    const int deepest = levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
    const double reach = flagReach + (deepest > 0 ? apart * (deepest + 1) : 0);

    const double out = side == CutSide::left ? -1 : 1;
    for (size_t k = 0; k < n; ++k) {
        const Pending& p = flags[k];
        const double y0 = cut(k), y = ys[k];
        // Jogs and boxes stand clear of what the sheet draws past its edge.
        const double x = !drawn ? p.flag.pt.x
                         : side == CutSide::left ? std::min(p.flag.pt.x, drawn->minX())
                                                 : std::max(p.flag.pt.x, drawn->maxX());
        std::vector<MapPoint> stub;
        if (y != y0) {
            stub.push_back({x + out * apart * levels[k], y0});
            stub.push_back({x + out * apart * levels[k], y});
        }
        stub.push_back({x + out * reach, y});
        attach(runs[p.index], p.atEnd, stub);
        store(runs[p.index], p, Flag{{x + out * reach, y}, p.flag.text, p.flag.side});
    }
}

// The flags of a top or bottom edge, in rows outward from the edge. Each
// stub runs straight out from its cut into a box, which it enters clear of
// the box's ends. Flags side by side that name the same far end and sheet,
// their stubs close enough for one box to take them all, share that box:
// the wires lead to the same place. A row takes, left to right, every box
// that can stand over its stubs without covering the stub of a flag still
// to be placed (those pass through the row to rows farther out) and without
// touching the box before it in the row; the others go on to the next row.
// Sparse flags thus all stand in the first row over their stubs; a crowd of
// stubs closer together than their boxes are wide is peeled from its ends,
// the outer ones first, their boxes reaching away from the crowd.
void rowsOutFromTheEdge(std::vector<FlagRun>& runs, CutSide side, double s, double flagReach,
                        const std::function<double(const std::string&)>& textWidth,
                        const std::optional<MapRect>& sheet, const std::optional<MapRect>& drawn) {
    const std::vector<Pending> flags = pendingOn(runs, side, false);
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double gap = 4;  // between two boxes of a row
    // Between a box's end and any stub, its own too; halfway between two
    // stubs that stand closer than twice that.
    const double clear = 0.25 * s;

    // One box each: the flags it holds (consecutive, by their cuts' x) and its width.
    struct Box {
        size_t first, last;
        double width;
    };
    auto x = [&](size_t i) { return flags[i].flag.pt.x; };
    std::vector<Box> boxes;
    for (size_t i = 0; i < flags.size(); ++i) {
        if (!boxes.empty()) {
            Box& open = boxes.back();
            if (flags[open.first].flag.text == flags[i].flag.text && x(i) - x(open.first) <= open.width - 2 * clear) {
                open.last = i;
                continue;
            }
        }
        boxes.push_back({i, i, textWidth(flags[i].flag.text) + 8});
    }

    // The boxes still waiting, in order, as a list that rows take boxes out of.
    constexpr size_t none = std::numeric_limits<size_t>::max();
    const size_t count = boxes.size();
    std::vector<size_t> prevBox(count), nextBox(count);
    for (size_t b = 0; b < count; ++b) {
        prevBox[b] = b == 0 ? none : b - 1;
        nextBox[b] = b + 1 < count ? b + 1 : none;
    }
    size_t head = count ? 0 : none;
    auto from = [&](size_t b) { return x(boxes[b].first); };
    auto to = [&](size_t b) { return x(boxes[b].last); };
    // Where a box may stand in its row, told the end of the stub it must
    // pass (of the last box the row has left for a row farther out) and the
    // end of the row so far: its left end from lo to hi, none when lo > hi.
    struct Room {
        double lo, hi;
    };
    auto roomFor = [&](size_t b, double passing, double rowEnd) {
        const double from_ = from(b), to_ = to(b), w = boxes[b].width;
        const double next = nextBox[b] != none ? from(nextBox[b]) : inf;
        const double ahead = std::min(clear, (from_ - passing) / 2), behind = std::min(clear, (next - to_) / 2);
        Room room{std::max({to_ + behind - w, passing + ahead, rowEnd + gap}),
                  std::min(from_ - ahead, next - behind - w)};
        if (!(room.lo <= room.hi)) return room;
        // Where it can, the box leaves the next one room beside it in the row.
        const double beside = next - behind - gap - w;
        if (room.lo <= beside) room.hi = std::min(room.hi, beside);
        if (sheet) {
            const double onLo = std::max(room.lo, sheet->minX()), onHi = std::min(room.hi, sheet->maxX() - w);
            if (onLo <= onHi) room = {onLo, onHi};
        }
        return room;
    };
    // A box whose neighbours alone leave it no room, when the one before it
    // is left for a farther row, is left too, whatever the row holds before
    // it: in a crowd, most boxes. A row looks only at the others (and at the
    // box after one it takes), so a crowd is peeled at a cost that follows
    // what each row takes, not the crowd's size.
    auto hemmedIn = [&](size_t b) {
        if (prevBox[b] == none) return false;
        const Room room = roomFor(b, to(prevBox[b]), -inf);
        return room.lo > room.hi;
    };
    std::set<size_t> unhemmed;
    for (size_t b = 0; b < count; ++b)
        if (!hemmedIn(b)) unhemmed.insert(unhemmed.end(), b);
    std::vector<std::pair<size_t, double>> placed;  // a row's boxes and their left ends
    std::vector<size_t> touched;
    std::vector<bool> gone(count, false);
    for (int row = 0; head != none; ++row) {
        WorkProgress::checkCurrent();
        placed.clear();
        double rowEnd = -inf, passing = -inf;
        for (size_t b = head; b != none;) {
            const Room room = roomFor(b, passing, rowEnd);
            if (room.lo <= room.hi) {
                const double left = std::clamp((from(b) + to(b) - boxes[b].width) / 2, room.lo, room.hi);
                placed.emplace_back(b, left);
                rowEnd = left + boxes[b].width;
                b = nextBox[b];
                continue;
            }
            passing = to(b);
            // The hemmed-in boxes up to the next one not hemmed in are all left for farther rows.
            const auto next = unhemmed.upper_bound(b);
            if (next == unhemmed.end()) break;
            if (*next != nextBox[b]) passing = to(prevBox[*next]);
            b = *next;
        }
        // The first box waiting always has room; only a coordinate that is no
        // number could leave a row empty, and the rows must still end.
        if (placed.empty()) placed.emplace_back(head, from(head));
        const double offset = 0.9 * s + 0.6 * flagReach + 1.8 * s * row;
        for (const auto& [b, left] : placed) {
            const Box& box = boxes[b];
            for (size_t i = box.first; i <= box.last; ++i) {
                const Pending& p = flags[i];
                // The rows stand clear of what the sheet draws past its edge.
                const double y = side == CutSide::top
                                     ? (drawn ? std::min(p.flag.pt.y, drawn->minY()) : p.flag.pt.y) - offset
                                     : (drawn ? std::max(p.flag.pt.y, drawn->maxY()) : p.flag.pt.y) + offset;
                attach(runs[p.index], p.atEnd, {{x(i), y}});
                store(runs[p.index], p, Flag{{x(i), y}, p.flag.text, p.flag.side, left + box.width / 2 - x(i)});
            }
        }
        // The boxes placed leave the list; their neighbours meet new ones.
        touched.clear();
        for (const auto& [b, left] : placed) {
            gone[b] = true;
            unhemmed.erase(b);
            if (prevBox[b] != none) nextBox[prevBox[b]] = nextBox[b];
            else head = nextBox[b];
            if (nextBox[b] != none) prevBox[nextBox[b]] = prevBox[b];
            touched.push_back(prevBox[b]);
            touched.push_back(nextBox[b]);
        }
        for (size_t b : touched) {
            if (b == none || gone[b]) continue;
            if (hemmedIn(b))
                unhemmed.erase(b);
            else
                unhemmed.insert(b);
        }
    }
}

}  // namespace

void placeFlags(std::vector<FlagRun>& runs, double s, double flagReach,
                const std::function<double(const std::string&)>& textWidth, const std::optional<MapRect>& sheet,
                const std::optional<MapRect>& drawn) {
    for (CutSide side : {CutSide::left, CutSide::right}) {
        WorkProgress::checkCurrent();
        stackAlongTheEdge(runs, side, s, flagReach, sheet, drawn);
    }
    for (CutSide side : {CutSide::top, CutSide::bottom})
        rowsOutFromTheEdge(runs, side, s, flagReach, textWidth, sheet, drawn);
}

MapRect flagFrame(const Flag& flag, double textWidth, double s) {
    const double w = textWidth + 8, h = 1.8 * s;
    const double x = flag.pt.x, y = flag.pt.y;
    switch (flag.side) {
        case CutSide::left: return MapRect{x - w, y - 0.9 * s, w, h};
        case CutSide::right: return MapRect{x, y - 0.9 * s, w, h};
        case CutSide::top: return MapRect{x + flag.shift - w / 2, y - h, w, h};
        case CutSide::bottom: return MapRect{x + flag.shift - w / 2, y, w, h};
    }
    return MapRect{x, y, w, h};
}

std::optional<MapRect> boxesExtent(const std::vector<Flag>& flags, double s, double lineWidth,
                                   const std::function<double(const std::string&)>& textWidth) {
    std::optional<MapRect> extent;
    for (const Flag& flag : flags) {
        const MapRect box = flagFrame(flag, textWidth(flag.text), s);
        const double x0 = box.minX() - lineWidth / 2, y0 = box.minY() - lineWidth / 2;
        const double x1 = box.maxX() + lineWidth / 2, y1 = box.maxY() + lineWidth / 2;
        if (!extent) {
            extent = MapRect{x0, y0, x1 - x0, y1 - y0};
            continue;
        }
        const double left = std::min(extent->minX(), x0), top = std::min(extent->minY(), y0);
        const double right = std::max(extent->maxX(), x1), bottom = std::max(extent->maxY(), y1);
        extent = MapRect{left, top, right - left, bottom - top};
    }
    return extent;
}

double flagReach(const MapMetrics& metrics) { return 0.14 * metrics.layerGap; }

double flagBand(double s, double reach) {
    // The third row's stub ends 0.9 s + 0.6 reach + 2 × 1.8 s from the cut,
    // and its box stands 1.8 s beyond that.
    return 0.9 * s + 0.6 * reach + 3 * 1.8 * s + 0.1 * s;
}

double flagBand(const MapMetrics& metrics) { return flagBand(metrics.smallSize, flagReach(metrics)); }

}  // namespace rigmere::MapRenderer
