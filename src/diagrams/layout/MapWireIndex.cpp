/*
 * Finds a laid-out map's wires by place without walking them all. It cuts one axis into equal
 * slices about as long as an average stretch, copies each stretch into every slice it touches and
 * keeps each slice sorted along the other axis for a binary search. The MapWireIndex constructor
 * breaks each edge into stretches, feeds tall and wide ones to separate Strips and the vertical
 * ones also to MapVerticals, then builds the slices of all three. After that, queries only read.
 */
#include "diagrams/layout/MapWireIndex.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "util/WorkProgress.h"

namespace rigmere {

void MapVerticals::add(int wire, const std::vector<MapPoint>& pts) {
    for (size_t i = 1; i < pts.size(); ++i) {
        const MapPoint a = pts[i - 1], b = pts[i];
        if (std::fabs(a.x - b.x) < 0.01 && std::fabs(a.y - b.y) > 0.01)
            runs_.push_back(Stretch{wire, b.x, std::min(a.y, b.y), std::max(a.y, b.y)});
    }
}

// Clears the bands first and empties runs_ at the end, so a second call would leave nothing to
// find. Before it has run, both crossing queries yield no hits.
void MapVerticals::seal() {
    bands_.clear();
    if (runs_.empty()) return;
    // Sorting once before the copy is enough: each band is filled in this order and so comes out
    // sorted by x, as the binary searches need.
    std::sort(runs_.begin(), runs_.end(), [](const Stretch& a, const Stretch& b) { return a.x < b.x; });
    double bottom = runs_.front().y1, length = 0;
    top_ = runs_.front().y0;
    for (const Stretch& v : runs_) {
        top_ = std::min(top_, v.y0);
        bottom = std::max(bottom, v.y1);
        length += v.y1 - v.y0;
    }
    const double span = bottom - top_, mean = length / static_cast<double>(runs_.size());
    const double wanted = mean > 0 ? std::ceil(span / mean) : 1;
    // Runs reaching from 0 to 1000 with a mean length of 240 give ceil(4.17) = 5 bands of 200. The
    // clamp stops very short runs from asking for more bands than there are runs.
    const size_t count = static_cast<size_t>(std::clamp(wanted, 1.0, static_cast<double>(runs_.size())));
    height_ = span > 0 ? span / static_cast<double>(count) : 1;
    bands_.resize(count);
    std::vector<size_t> sizes(count, 0);
    for (const Stretch& v : runs_)
        for (size_t b = bandOf(v.y0), last = bandOf(v.y1); b <= last; ++b) ++sizes[b];
    for (size_t b = 0; b < count; ++b) bands_[b].reserve(sizes[b]);
    for (const Stretch& v : runs_)
        for (size_t b = bandOf(v.y0), last = bandOf(v.y1); b <= last; ++b) bands_[b].push_back(v);
    runs_.clear();
    runs_.shrink_to_fit();
}

// One band is enough, since every run passing y was copied into the band of y. Appends to `out`
// without clearing it.
void MapVerticals::crossing(int wire, double lo, double hi, double y, std::vector<double>& out) const {
    if (bands_.empty()) return;
    const std::vector<Stretch>& band = bands_[bandOf(y)];
    auto it = std::upper_bound(band.begin(), band.end(), lo, [](double v, const Stretch& r) { return v < r.x; });
    for (; it != band.end() && it->x < hi; ++it)
        if (it->y0 < y - 0.5 && it->y1 > y + 0.5 && it->wire != wire) out.push_back(it->x);
}

// Unlike crossing(), replaces what `out` held. With from 100, to 110 and join 10, crossings at 60,
// 94, 105, 112 and 130 yield 94, 105, 112 and 130: 94 lies 11 away and ends the left walk, while
// 112 lies 7 away and lets the right walk go on to 130.
void MapVerticals::crossingNear(int wire, double lo, double hi, double y, double from, double to, double join,
                                std::vector<double>& out) const {
    out.clear();
    if (bands_.empty()) return;
    from = std::max(from, lo);
    to = std::min(to, hi);
    if (!(from <= to)) return;
    const std::vector<Stretch>& band = bands_[bandOf(y)];
    auto crosses = [&](const Stretch& v) {
        return v.x > lo && v.x < hi && v.y0 < y - 0.5 && v.y1 > y + 0.5 && v.wire != wire;
    };
    const auto begin = std::lower_bound(band.begin(), band.end(), from,
                                        [](const Stretch& r, double v) { return r.x < v; });
    auto end = begin;
    for (; end != band.end() && end->x <= to; ++end)
        if (crosses(*end)) out.push_back(end->x);
    if (out.empty()) return;
    // Outwards on the left: while the gap stays under `join`, and one more.
    std::vector<double> left;
    // Nothing at or beyond the stretch's own ends can cross it.
    for (auto it = begin; it != band.begin();) {
        --it;
        if (it->x <= lo) break;
        if (!crosses(*it)) continue;
        const double last = left.empty() ? out.front() : left.back();
        left.push_back(it->x);
        if (last - it->x >= join) break;
    }
    for (; end != band.end() && end->x < hi; ++end) {
        if (!crosses(*end)) continue;
        const double last = out.back();
        out.push_back(end->x);
        if (end->x - last >= join) break;
    }
    out.insert(out.begin(), left.rbegin(), left.rend());
}

// A height beyond the bands falls into the first or last one, and so does the bottom edge, whose
// quotient equals the band count. Needs at least one band, or size() - 1 would wrap around.
size_t MapVerticals::bandOf(double y) const {
    const double b = std::floor((y - top_) / height_);
    return b <= 0 ? 0 : std::min(bands_.size() - 1, static_cast<size_t>(b));
}

void MapWireIndex::Strips::build(std::vector<Box> boxes, bool columns) {
    columns_ = columns;
    strips_.clear();
    widest_.clear();
    if (boxes.empty()) return;
    double low = lowAlong(boxes.front()), high = highAlong(boxes.front()), length = 0;
    for (const Box& b : boxes) {
        low = std::min(low, lowAlong(b));
        high = std::max(high, highAlong(b));
        length += highAlong(b) - lowAlong(b);
    }
    // Strips about as long as a stretch: each stretch lands in about two.
    const double span = high - low, mean = length / static_cast<double>(boxes.size());
    const double wanted = mean > 0 ? std::ceil(span / mean) : 1;
    const size_t count = static_cast<size_t>(std::clamp(wanted, 1.0, static_cast<double>(boxes.size())));
    start_ = low;
    size_ = span > 0 ? span / static_cast<double>(count) : 1;
    strips_.resize(count);
    widest_.assign(count, 0);
    std::sort(boxes.begin(), boxes.end(), [&](const Box& a, const Box& b) { return lowAcross(a) < lowAcross(b); });
    std::vector<size_t> sizes(count, 0);
    for (const Box& b : boxes)
        for (size_t s = stripOf(lowAlong(b)), last = stripOf(highAlong(b)); s <= last; ++s) ++sizes[s];
    for (size_t s = 0; s < count; ++s) strips_[s].reserve(sizes[s]);
    for (const Box& b : boxes) {
        // The search in query() steps back by this much, because strips are sorted by where a
        // stretch starts, not by how far it reaches.
        const double across = columns_ ? b.y1 - b.y0 : b.x1 - b.x0;
        for (size_t s = stripOf(lowAlong(b)), last = stripOf(highAlong(b)); s <= last; ++s) {
            strips_[s].push_back(b);
            widest_[s] = std::max(widest_[s], across);
        }
    }
}

size_t MapWireIndex::Strips::stripOf(double v) const {
    const double s = std::floor((v - start_) / size_);
    return s <= 0 ? 0 : std::min(strips_.size() - 1, static_cast<size_t>(s));
}

void MapWireIndex::Strips::query(const MapRect& r, std::vector<int>& out) const {
    if (strips_.empty()) return;
    const double lowA = columns_ ? r.minX() : r.minY(), highA = columns_ ? r.maxX() : r.maxY();
    const double lowC = columns_ ? r.minY() : r.minX(), highC = columns_ ? r.maxY() : r.maxX();
    if (!(lowA <= highA) || !(lowC <= highC)) return;
    const size_t first = stripOf(lowA), last = stripOf(highA);
    for (size_t s = first; s <= last; ++s) {
        const std::vector<Box>& strip = strips_[s];
        // With a widest extent of 30 and a rectangle starting at 100 the scan begins at 70:
        // anything starting earlier ends before 100.
        auto it = std::lower_bound(strip.begin(), strip.end(), lowC - widest_[s],
                                   [&](const Box& b, double v) { return lowAcross(b) < v; });
        for (; it != strip.end() && lowAcross(*it) <= highC; ++it) {
            const Box& b = *it;
            if (b.x1 < r.minX() || b.x0 > r.maxX() || b.y1 < r.minY() || b.y0 > r.maxY()) continue;
            // A stretch over several strips answers in the first one both share.
            if (s != std::max(stripOf(lowAlong(b)), first)) continue;
            out.push_back(b.wire);
        }
    }
}

// Keeps views of the edges' ids as map keys, so the layout must outlive the index.
MapWireIndex::MapWireIndex(const MapLayout& layout) {
    std::vector<Box> tall, wide;
    const std::vector<MapEdge>& edges = layout.edges();
    size_t stretches = 0;
    for (const MapEdge& e : edges) stretches += e.waypoints.size() + 1;
    tall.reserve(stretches);
    wide.reserve(stretches);
    byId_.reserve(edges.size());
    for (size_t i = 0; i < edges.size(); ++i) {
        // Made once a report tiles or draws a large map: a stop is heard here too.
        WorkProgress::checkCurrent();
        const MapEdge& e = edges[i];
        const int wire = static_cast<int>(i);
        byId_.insert_or_assign(std::string_view(e.id), i);
        MapPoint a = e.srcPort;
        auto stretch = [&](MapPoint b) {
            // A square or zero-length stretch counts as wide, and the latter stays out of
            // verticals_.
            const Box box{wire, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
            (box.y1 - box.y0 > box.x1 - box.x0 ? tall : wide).push_back(box);
            if (std::fabs(a.x - b.x) < 0.01 && std::fabs(a.y - b.y) > 0.01) verticals_.add(wire, b.x, box.y0, box.y1);
            a = b;
        };
        for (const MapPoint& b : e.waypoints) stretch(b);
        stretch(e.dstPort);
    }
    tall_.build(std::move(tall), false);
    wide_.build(std::move(wide), true);
    verticals_.seal();
}

void MapWireIndex::gather(const MapRect& r, std::vector<int>& out) const {
    tall_.query(r, out);
    wide_.query(r, out);
}

std::vector<int> MapWireIndex::meeting(const MapRect& r) const {
    std::vector<int> out;
    gather(r, out);
    // unique() drops only equal neighbours, hence the sort, which also gives layout order.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::optional<size_t> MapWireIndex::wire(std::string_view id) const {
    const auto it = byId_.find(id);
    if (it == byId_.end()) return std::nullopt;
    return it->second;
}

// Callers arriving during the build wait for it. Should it throw, the flag stays unset and the
// next call tries again.
const MapWireIndex& MapLayout::wireIndex() const {
    std::call_once(wireIndexOnce_, [this] { wireIndex_ = std::make_shared<const MapWireIndex>(*this); });
    return *wireIndex_;
}

}  // namespace rigmere
