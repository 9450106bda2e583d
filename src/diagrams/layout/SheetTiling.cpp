#include "diagrams/layout/SheetTiling.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <unordered_map>

#include "util/WorkProgress.h"

namespace rigmere::SheetTiling {
namespace {

bool usable(double width, double height) {
    return std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0;
}

// The preferred scale: full size when the figure fits, else as small as
// needed but never below three quarters.
double preferredScale(double width, double height, const Geometry& g) {
    const double fit = std::min(g.width / width, g.height / height);
    return fit > 1 ? 1 : std::max(fit, 0.75);
}

// The index of the range holding v, ends included; a value before the
// first range belongs to it, one past the last to the last.
size_t rangeAt(const std::vector<Range>& ranges, double v) {
    if (ranges.empty()) return 0;
    if (v < ranges.front().lower) return 0;
    auto it = std::lower_bound(ranges.begin(), ranges.end(), v,
                               [](const Range& r, double value) { return r.upper < value; });
    if (it == ranges.end() || v < it->lower) return ranges.size() - 1;
    return static_cast<size_t>(it - ranges.begin());
}

// Windows and scales of every sheet, band by band.
Tiling makeSheets(Geometry g, double scale, double height, double width, std::vector<Range> bands,
                  std::vector<std::vector<Range>> rows, double zone, double band, bool mapRule) {
    Tiling t;
    t.geometry = g;
    t.scale = scale;
    t.bands = std::move(bands);
    t.rows = std::move(rows);
    const double f = t.bands.size() >= 2 ? band : 0;
    for (size_t yi = 0; yi < t.bands.size(); ++yi) {
        t.numbers.emplace_back();
        const Range& b = t.bands[yi];
        const double y0 = yi == 0 ? 0 : b.lower - f;
        const double yEnd = yi + 1 == t.bands.size() ? height : b.upper + f;
        const auto& ranges = t.rows[yi];
        for (size_t xi = 0; xi < ranges.size(); ++xi) {
            const Range& r = ranges[xi];
            Sheet s;
            s.xi = static_cast<int>(xi);
            s.yi = static_cast<int>(yi);
            s.x = r;
            s.y = b;
            // The map's first and last windows stop at their own ranges; the
            // network map's reach the figure's edges.
            const double left = mapRule ? r.lower : 0;
            const double right = mapRule ? r.upper : width;
            s.x0 = xi == 0 ? left : r.lower - zone;
            const double xEnd = xi + 1 == ranges.size() ? right : r.upper + zone;
            s.sliceW = std::max(xEnd - s.x0, 1.0);
            s.y0 = y0;
            s.sliceH = std::max(yEnd - y0, 1.0);
            s.scale = std::min({g.width / s.sliceW, g.height / s.sliceH, mapRule ? scale : 1.0});
            t.sheets.push_back(s);
            t.numbers.back().push_back(static_cast<int>(t.sheets.size()));
        }
    }
    return t;
}

// Drops the sheets of cells that hold nothing and numbers the rest in
// order; a figure that holds nothing anywhere keeps every sheet.
void dropEmptySheets(Tiling& t, const std::function<bool(const Range&, const Range&)>& holdsContent) {
    if (!holdsContent) return;
    std::vector<Sheet> kept;
    std::vector<std::vector<int>> numbers = t.numbers;
    for (const Sheet& s : t.sheets) {
        WorkProgress::checkCurrent();
        int& number = numbers[static_cast<size_t>(s.yi)][static_cast<size_t>(s.xi)];
        if (holdsContent(s.x, s.y)) {
            kept.push_back(s);
            number = static_cast<int>(kept.size());
        } else {
            number = 0;
        }
    }
    if (kept.empty()) return;
    t.sheets = std::move(kept);
    t.numbers = std::move(numbers);
}

std::vector<std::pair<double, double>> yIntervals(const std::vector<Box>& boxes) {
    std::vector<std::pair<double, double>> out;
    out.reserve(boxes.size());
    for (const Box& b : boxes) out.emplace_back(b.minY(), b.maxY());
    return out;
}

}  // namespace

Geometry Geometry::landscape(double contentWidth, double frameTop, double pageHeight) {
    const double frameHeight = (pageHeight - 52) - frameTop;
    return {contentWidth - 28, frameHeight - 28 - 50};
}

int Plan::sheetCount() const {
    int n = 0;
    for (const auto& r : rows) n += static_cast<int>(r.size());
    return n;
}

std::vector<double> freeCuts(std::vector<std::pair<double, double>> intervals, double from) {
    std::stable_sort(intervals.begin(), intervals.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<double> cuts;
    double reach = from;
    for (const auto& [a, b] : intervals) {
        if (reach + 1 < a && reach > from) cuts.push_back((reach + a) / 2);
        reach = std::max(reach, b);
    }
    return cuts;
}

std::vector<Range> shares(double lo, double hi, const std::vector<double>& cuts, double maxLen) {
    const double len = hi - lo;
    if (!(maxLen > 0) || !(len > 0)) return {{lo, hi}};
    const double parts = std::ceil(len / maxLen);
    if (parts < 2) return {{lo, hi}};
    // A huge count means a degenerate maxLen; cutting more pieces than a page
    // count could ever use would only exhaust memory.
    const int n = static_cast<int>(std::min(parts, 100000.0));
    std::vector<Range> out;
    out.reserve(static_cast<size_t>(n));
    double cur = lo;
    for (int k = 1; k < n; ++k) {
        const double even = lo + len * k / n;
        const double rest = maxLen * (n - k);
        // Cuts in (cur + 1, cur + maxLen], ascending.
        auto first = std::upper_bound(cuts.begin(), cuts.end(), cur + 1);
        auto last = std::upper_bound(first, cuts.end(), cur + maxLen);
        std::optional<double> best;
        std::optional<double> farthest;
        for (auto it = first; it != last; ++it) {
            const double c = *it;
            if (!(c < hi - 1)) continue;
            farthest = c;
            if (hi - c <= rest && (!best || std::abs(c - even) < std::abs(*best - even))) best = c;
        }
        const double cut = best ? *best : farthest ? *farthest : cur + maxLen;
        out.push_back({cur, cut});
        cur = cut;
    }
    out.push_back({cur, hi});
    return out;
}

Plan planMap(const MapShape& shape, Geometry g, double s, double zone) {
    Plan plan;
    const double width = shape.width;
    const double height = shape.height;

    std::vector<std::pair<double, double>> groups = yIntervals(shape.groups);
    if (!shape.unpatched.empty()) {
        double bottom = -std::numeric_limits<double>::infinity();
        for (const Box& b : shape.unpatched) bottom = std::max(bottom, b.maxY());
        groups.emplace_back(shape.unpatchedTop, bottom);
    }
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    if (s * height <= g.height || groups.empty()) {
        plan.bands.push_back({0, height});
    } else {
        const std::vector<double> yCuts = freeCuts(yIntervals(shape.nodes), 0);
        const double maxBand = g.height / s - 2 * shape.flagBand;
        double start = 0;
        for (size_t i = 0; i < groups.size(); ++i) {
            const auto [lo, hi] = groups[i];
            if (hi - start <= maxBand) continue;
            if (i > 0 && start + 1 < lo) {
                const double cut = (groups[i - 1].second + lo) / 2;
                // Overlapping groups put the middle behind the band's start.
                if (cut > start) {
                    plan.bands.push_back({start, cut});
                    start = cut;
                    if (hi - cut <= maxBand) continue;
                }
            }
            std::vector<Range> parts = shares(start, hi, yCuts, maxBand);
            plan.bands.insert(plan.bands.end(), parts.begin(), parts.end() - 1);
            start = parts.back().lower;
        }
        plan.bands.push_back({start, height});
    }

    // Each band's horizontal extent and its columns. Nodes are walked in
    // order of their top so each band looks only at the nodes it can touch.
    std::vector<size_t> byTop(shape.nodes.size());
    for (size_t i = 0; i < byTop.size(); ++i) byTop[i] = i;
    std::stable_sort(byTop.begin(), byTop.end(),
                     [&](size_t a, size_t b) { return shape.nodes[a].minY() < shape.nodes[b].minY(); });
    for (const Range& band : plan.bands) {
        WorkProgress::checkCurrent();
        std::vector<std::pair<double, double>> xs;
        double a = std::numeric_limits<double>::infinity();
        double b = -std::numeric_limits<double>::infinity();
        for (size_t i : byTop) {
            const Box& n = shape.nodes[i];
            if (!(n.minY() < band.upper)) break;
            if (!(band.lower < n.maxY())) continue;
            xs.emplace_back(n.minX(), n.maxX());
            a = std::min(a, n.minX());
            b = std::max(b, n.maxX());
        }
        if (xs.empty()) {
            a = 0;
            b = width;
        }
        const double left = std::max(a - shape.margin, 0.0);
        const double right = std::min(b + shape.margin, width);
        if (s * (right - left) <= g.width)
            plan.rows.push_back({{left, right}});
        else
            plan.rows.push_back(shares(left, right, freeCuts(std::move(xs), left), g.width / s - 2 * zone));
    }
    return plan;
}

std::vector<double> smallerScales(double width, double height, Geometry g, double p) {
    std::set<int, std::greater<>> thousandths;
    auto consider = [&](double m) {
        if (!std::isfinite(m)) return;
        const double v = std::floor(m);
        if (v >= 500 && v / 1000 < p - 0.005) thousandths.insert(static_cast<int>(v));
    };
    for (int k = 1; k <= 6; ++k) {
        consider(1000 * k * g.height / height);
        consider(1000 * k * g.width / width);
    }
    for (int m : {500, 550, 600, 650, 700}) consider(m);
    std::vector<double> out;
    for (int m : thousandths) out.push_back(m / 1000.0);
    return out;
}

double chooseScale(double preferred, const std::vector<double>& candidates,
                   const std::function<int(double)>& sheetCount) {
    double chosen = preferred;
    int count = sheetCount(preferred);
    for (double s : candidates) {
        const int n = sheetCount(s);
        if (n <= 2.0 * count / 3.0) {
            chosen = s;
            count = n;
        }
    }
    return chosen;
}

Tiling tileMap(const MapShape& shape, Geometry g) {
    if (!usable(shape.width, shape.height)) return Tiling{g};
    auto zoneFor = [&](int sheets) { return shape.flagZone ? shape.flagZone(sheets) : 0.0; };
    const double p = preferredScale(shape.width, shape.height, g);

    const double searchZone = zoneFor(9);
    const double chosen = chooseScale(p, smallerScales(shape.width, shape.height, g, p),
                                      [&](double s) { return planMap(shape, g, s, searchZone).sheetCount(); });
    Plan plan = planMap(shape, g, chosen, searchZone);
    // The search reserved the flag room of nine sheets; the windows keep the
    // room of the real count.
    const int count = plan.sheetCount();
    const double zone = count >= 2 ? zoneFor(count) : 0;
    Tiling t = makeSheets(g, chosen, shape.height, shape.width, std::move(plan.bands), std::move(plan.rows), zone,
                          shape.flagBand, true);
    dropEmptySheets(t, shape.holdsContent);
    return t;
}

Tiling tileNetwork(const NetShape& shape, Geometry g) {
    if (!usable(shape.width, shape.height)) return Tiling{g};
    auto zoneFor = [&](int sheets) { return shape.flagZone ? shape.flagZone(sheets) : 0.0; };
    const double s = preferredScale(shape.width, shape.height, g);
    const double width = shape.width;
    const double height = shape.height;

    std::vector<Range> columns;
    if (s * width <= g.width) {
        columns.push_back({0, width});
    } else {
        // A candidate is straddled when a node starting left of it reaches
        // past it: nodes sorted by left edge with a running rightmost edge.
        std::vector<std::pair<double, double>> xs;
        xs.reserve(shape.nodes.size());
        for (const Box& n : shape.nodes) xs.emplace_back(n.minX(), n.maxX());
        std::sort(xs.begin(), xs.end());
        std::vector<double> reach(xs.size());
        for (size_t i = 0; i < xs.size(); ++i) reach[i] = std::max(i ? reach[i - 1] : xs[i].second, xs[i].second);
        auto straddled = [&](double m) {
            auto it = std::lower_bound(xs.begin(), xs.end(), m, [](const auto& x, double v) { return x.first < v; });
            if (it == xs.begin()) return false;
            return reach[static_cast<size_t>(it - xs.begin()) - 1] > m;
        };
        std::vector<double> candidates;
        for (size_t i = 0; i + 1 < shape.columns.size(); ++i) {
            const double m = (shape.columns[i].second + shape.columns[i + 1].first) / 2;
            if (!straddled(m)) candidates.push_back(m);
        }
        std::sort(candidates.begin(), candidates.end());
        const double maxLen = g.width / s - 2 * zoneFor(9);
        double start = 0;
        while (width - start > maxLen) {
            auto first = std::upper_bound(candidates.begin(), candidates.end(), start + 1);
            auto last = std::upper_bound(first, candidates.end(), start + maxLen);
            if (first == last) break;
            const double c = *(last - 1);
            columns.push_back({start, c});
            start = c;
        }
        columns.push_back({start, width});
    }

    std::vector<Range> bands;
    if (s * height <= g.height) {
        bands.push_back({0, height});
    } else {
        std::vector<std::pair<double, double>> ys = yIntervals(shape.nodes);
        std::stable_sort(ys.begin(), ys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // Every node above a gap ends at or before the running reach, and every
        // node below it starts after it, so no gap's middle is straddled.
        std::vector<double> candidates;
        if (!ys.empty()) {
            double reach = ys.front().second;
            for (size_t i = 1; i < ys.size(); ++i) {
                const auto [a, b] = ys[i];
                if (reach + 1 < a) candidates.push_back((reach + a) / 2);
                reach = std::max(reach, b);
            }
            if (reach + 1 < shape.footTop) candidates.push_back((reach + shape.footTop) / 2);
        }
        const double maxLen = g.height / s - 2 * shape.flagBand;
        double start = 0;
        while (maxLen > 0 && height - start > maxLen) {
            auto first = std::upper_bound(candidates.begin(), candidates.end(), start + 1);
            auto last = std::upper_bound(first, candidates.end(), start + maxLen);
            const double c = first == last ? start + maxLen : *(last - 1);
            bands.push_back({start, c});
            start = c;
        }
        bands.push_back({start, height});
    }

    const int count = static_cast<int>(columns.size() * bands.size());
    const double zone = columns.size() >= 2 ? zoneFor(count) : 0;
    std::vector<std::vector<Range>> rows(bands.size(), columns);
    Tiling t = makeSheets(g, s, height, width, std::move(bands), std::move(rows), zone, shape.flagBand, false);
    // A first column cut right after a narrow switch column would cut the
    // key under it: that sheet's window reaches past the key. Only blank
    // room is added, as a box is drawn on the sheet holding its middle.
    const double foot = shape.footTop + 1;
    for (Sheet& sheet : t.sheets) {
        if (sheet.xi != 0 || foot < sheet.y.lower || foot > sheet.y.upper) continue;
        const double wanted = std::min(shape.footWidth, width) - sheet.x0;
        if (sheet.sliceW >= wanted) continue;
        sheet.sliceW = wanted;
        sheet.scale = std::min({g.width / sheet.sliceW, g.height / sheet.sliceH, 1.0});
    }
    dropEmptySheets(t, shape.holdsContent);
    return t;
}

void holdOverhangs(Tiling& t, const Overhang& overhang) {
    if (!overhang) return;
    const size_t count = t.sheets.size();
    // Every point whose reference an overhang took, once, with the reference
    // as it reads now and how many times it has read differently: it changes
    // only when the sheet printing the point widens, and is read again then.
    struct Point {
        double x, y;
        std::string ref;
        uint32_t version = 0;
    };
    std::vector<Point> points;
    struct Bits {
        uint64_t x, y;
        bool operator==(const Bits&) const = default;
    };
    struct BitsHash {
        size_t operator()(const Bits& b) const { return std::hash<uint64_t>()(b.x * 0x9E3779B97F4A7C15ull ^ b.y); }
    };
    std::unordered_map<Bits, uint32_t, BitsHash> pointOf;
    std::vector<std::vector<uint32_t>> pointsOn(count);
    auto pointAt = [&](double x, double y) {
        const auto [at, fresh] =
            pointOf.try_emplace({std::bit_cast<uint64_t>(x), std::bit_cast<uint64_t>(y)}, uint32_t(points.size()));
        if (fresh) {
            points.push_back({x, y, t.refOf(x, y)});
            if (const int number = t.sheetAt(x, y); number >= 1) pointsOn[size_t(number - 1)].push_back(at->second);
        }
        return at->second;
    };
    // Per sheet, the points its overhang took, each with the version it read.
    std::vector<std::vector<std::pair<uint32_t, uint32_t>>> took(count);

    std::vector<size_t> asking(count);
    for (size_t i = 0; i < count; ++i) asking[i] = i;
    // Each round only widens, and a reference's width varies by a character
    // or two, so a second round seldom widens anything more. A sheet is asked
    // again only when a reference it took reads differently: a large map's
    // sheets each name most others, and asking all again for any one that
    // widened would measure the whole map once more every round.
    constexpr int rounds = 6;
    for (int round = 0; round < rounds && !asking.empty(); ++round) {
        for (size_t i : asking) {
            WorkProgress::checkCurrent();
            Sheet& sheet = t.sheets[i];
            std::vector<std::pair<uint32_t, uint32_t>>& mine = took[i];
            mine.clear();
            const std::optional<Box> out = overhang(sheet, [&](double x, double y) {
                const uint32_t id = pointAt(x, y);
                mine.emplace_back(id, points[id].version);
                return points[id].ref;
            });
            std::sort(mine.begin(), mine.end());
            mine.erase(std::unique(mine.begin(), mine.end()), mine.end());
            constexpr double slack = 1e-6;
            if (!out || (out->minX() >= sheet.x0 - slack && out->minY() >= sheet.y0 - slack &&
                         out->maxX() <= sheet.x0 + sheet.sliceW + slack &&
                         out->maxY() <= sheet.y0 + sheet.sliceH + slack))
                continue;
            const double x0 = std::min(sheet.x0, out->minX()), y0 = std::min(sheet.y0, out->minY());
            const double x1 = std::max(sheet.x0 + sheet.sliceW, out->maxX());
            const double y1 = std::max(sheet.y0 + sheet.sliceH, out->maxY());
            sheet.x0 = x0;
            sheet.y0 = y0;
            sheet.sliceW = x1 - x0;
            sheet.sliceH = y1 - y0;
            sheet.scale = std::min({sheet.scale, t.geometry.width / sheet.sliceW, t.geometry.height / sheet.sliceH});
            // The references of the points this sheet prints, read again.
            for (uint32_t id : pointsOn[i]) {
                std::string ref = t.refOf(points[id].x, points[id].y);
                if (ref == points[id].ref) continue;
                points[id].ref = std::move(ref);
                ++points[id].version;
            }
        }
        asking.clear();
        for (size_t i = 0; i < count; ++i)
            if (std::any_of(took[i].begin(), took[i].end(),
                            [&](const auto& taken) { return points[taken.first].version != taken.second; }))
                asking.push_back(i);
    }
}

int Tiling::sheetAt(double px, double py) const {
    if (sheets.empty() || numbers.empty()) return 0;
    const size_t band = rangeAt(bands, py);
    const size_t column = rangeAt(rows[band], px);
    // A cell without a sheet: the nearest printed cell, first along its own
    // band, then in the bands above and below, nearer ones first.
    auto nearestIn = [&](size_t b) {
        const std::vector<int>& cells = numbers[b];
        if (cells.empty()) return 0;
        const size_t at = std::min(column, cells.size() - 1);
        for (size_t d = 0; d < cells.size(); ++d) {
            if (at >= d && cells[at - d] > 0) return cells[at - d];
            if (at + d < cells.size() && cells[at + d] > 0) return cells[at + d];
        }
        return 0;
    };
    for (size_t d = 0; d < numbers.size(); ++d) {
        if (band >= d)
            if (const int n = nearestIn(band - d)) return n;
        if (band + d < numbers.size())
            if (const int n = nearestIn(band + d)) return n;
    }
    return 1;
}

std::string Tiling::refOf(double px, double py) const {
    const int number = sheetAt(px, py);
    if (number == 0) return {};
    const Sheet& s = sheets[static_cast<size_t>(number - 1)];
    const double dx = 14 + (geometry.width - s.sliceW * s.scale) / 2 + (px - s.x0) * s.scale;
    const double dy = 18 + (py - s.y0) * s.scale;
    const double column = std::clamp(std::floor(dx / zoneSize), 0.0, double(zoneLetters.size() - 1));
    const double row = std::max(std::floor(dy / zoneSize) + 1, 1.0);
    std::string ref = "SHT " + std::to_string(number) + " \u00B7 ";
    ref += zoneLetters[static_cast<size_t>(column)];
    ref += std::to_string(static_cast<long long>(std::min(row, 1e9)));
    return ref;
}

}  // namespace rigmere::SheetTiling
