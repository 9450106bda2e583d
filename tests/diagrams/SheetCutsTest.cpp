#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>

#include "diagrams/layout/JogLevels.h"
#include "diagrams/layout/SheetCuts.h"

using namespace rigmere;
using namespace rigmere::MapRenderer;

namespace {

using Pts = std::vector<MapPoint>;
const MapRect sheet{0, 0, 100, 50};

}  // namespace

TEST(SheetCuts, WireWeightGrowsWithTheChannelCount) {
    MapMetrics m = MapMetrics::screen;
    m.lineWidth = 2;
    const std::pair<int64_t, double> cases[] = {{-1, 2}, {0, 2},   {1, 2},    {2, 3.4},   {8, 3.4},
                                                {9, 5},  {32, 5}, {33, 6.8}, {1000, 6.8}};
    for (auto [n, w] : cases) EXPECT_DOUBLE_EQ(weight(n, m), w) << n;
}

TEST(SheetCuts, FlagTextCutsLongNamesByUserPerceivedCharacters) {
    const std::string e = "e\u0301";  // one character, two code points
    const std::string ref = "SHT 2 \u00B7 B3";
    const std::pair<std::string, std::string> cases[] = {
        {"", " \u00B7 " + ref},
        {"ABCDEFGHIJKLMNOPQR", "ABCDEFGHIJKLMNOPQR \u00B7 " + ref},          // 18 stay whole
        {"ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOPQ\u2026 \u00B7 " + ref},    // 19 are cut
        {"ABCDEFGHIJKLMNOPQRSTU", "ABCDEFGHIJKLMNOPQ\u2026 \u00B7 " + ref},  // 21
        {"ABCDEFGHIJKLMNOP" + e + "R", "ABCDEFGHIJKLMNOP" + e + "R \u00B7 " + ref},
        {"ABCDEFGHIJKLMNOP" + e + "RS", "ABCDEFGHIJKLMNOP" + e + "\u2026 \u00B7 " + ref},
    };
    for (const auto& [name, label] : cases) EXPECT_EQ(flagText(name, ref), label) << name;
}

TEST(SheetCuts, PiecesOfAPolylineOnASheet) {
    EXPECT_TRUE(pieces({}, sheet).empty());
    EXPECT_TRUE(pieces({{10, 10}}, sheet).empty());
    // Wholly on the sheet, edges included within 0.01.
    EXPECT_EQ(pieces({{-0.005, 10}, {50, 10}, {50, 50.009}}, sheet),
              (std::vector<CutPiece>{{{{0, 10}, {50, 10}, {50, 50}}, false, false}}));
    // Starts outside: the first point lands on the edge.
    EXPECT_EQ(pieces({{-30, 10}, {50, 10}, {50, 40}}, sheet),
              (std::vector<CutPiece>{{{{0, 10}, {50, 10}, {50, 40}}, true, false}}));
    // Leaves over the right edge and comes back from below.
    EXPECT_EQ(pieces({{10, 10}, {150, 10}, {150, 80}, {60, 80}, {60, 30}}, sheet),
              (std::vector<CutPiece>{{{{10, 10}, {100, 10}}, false, true}, {{{60, 50}, {60, 30}}, true, false}}));
    // Passes straight across without a corner on the sheet.
    EXPECT_EQ(pieces({{-10, 20}, {200, 20}}, sheet), (std::vector<CutPiece>{{{{0, 20}, {100, 20}}, true, true}}));
    // Never on the sheet.
    EXPECT_TRUE(pieces({{-10, 60}, {200, 60}, {200, 90}}, sheet).empty());
    // A slanted segment is clipped as if vertical: its x values are kept.
    EXPECT_EQ(pieces({{10, -20}, {20, 20}}, sheet), (std::vector<CutPiece>{{{{10, 0}, {20, 20}}, true, false}}));
}

TEST(SheetCuts, SideOfACutPoint) {
    EXPECT_EQ(sideOf({0.02, 0}, sheet), CutSide::left);
    EXPECT_EQ(sideOf({99.99, 50}, sheet), CutSide::right);
    EXPECT_EQ(sideOf({40, 0.01}, sheet), CutSide::top);
    EXPECT_EQ(sideOf({40, 50}, sheet), CutSide::bottom);
    EXPECT_EQ(sideOf({40, 30}, sheet), CutSide::bottom);
}

TEST(SheetCuts, FlagsOnTheLeftStandApartNearTheirCuts) {
    const double s = 10, reach = 20;  // steps of 1.8 × 10 + 2 = 20; jogs 4 apart
    std::vector<FlagRun> runs(3);
    runs[0].pts = {{0, 30}, {50, 30}};
    runs[0].start = Flag{{0, 30}, "A", CutSide::left};
    runs[1].pts = {{50, 30}, {0, 30}};
    runs[1].end = Flag{{0, 30}, "B", CutSide::left};
    runs[2].pts = {{0, 60}, {40, 60}};
    runs[2].start = Flag{{0, 60}, "C", CutSide::left};
    placeFlags(runs, s, reach, [](const std::string&) { return 0.0; });
    // Two flags cut at one height share the move: one a step up, one down.
    // Their jogs come within a step of each other, so they stand on lines of
    // their own, and every box stands out by the room of two jog lines more.
    EXPECT_EQ(runs[0].pts, (Pts{{-32, 20}, {-8, 20}, {-8, 30}, {0, 30}, {50, 30}}));
    EXPECT_EQ(runs[0].start, (Flag{{-32, 20}, "A", CutSide::left}));
    EXPECT_EQ(runs[1].pts, (Pts{{50, 30}, {0, 30}, {-4, 30}, {-4, 40}, {-32, 40}}));
    EXPECT_EQ(runs[1].end, (Flag{{-32, 40}, "B", CutSide::left}));
    // 60 is a step below the lower one already: it stays at its cut.
    EXPECT_EQ(runs[2].pts, (Pts{{-32, 60}, {0, 60}, {40, 60}}));

    std::vector<FlagRun> right(1);
    right[0].pts = {{10, 5}, {100, 5}};
    right[0].end = Flag{{100, 5}, "R", CutSide::right};
    placeFlags(right, s, reach, [](const std::string&) { return 0.0; });
    EXPECT_EQ(right[0].pts, (Pts{{10, 5}, {100, 5}, {120, 5}}));
}

TEST(SheetCuts, TopFlagsStandInRowsOverTheirStubs) {
    const double s = 10, reach = 20;  // row 0 at 9 + 12 = 21 off the edge, then 18 more per row
    std::vector<FlagRun> runs(5);
    const double xs[] = {50, 10, 30, 40, 200};
    for (size_t i = 0; i < 5; ++i) {
        runs[i].pts = {{xs[i], 0}, {xs[i], 40}};
        runs[i].start = Flag{{xs[i], 0}, "F" + std::to_string(i), CutSide::top};
    }
    placeFlags(runs, s, reach, [](const std::string&) { return 40.0; });  // boxes 48 wide
    // 10, 30, 40 and 50 stand closer than a box is wide. The first row takes
    // the crowd's ends, 10's box reaching left and 50's right, and 200 over
    // its stub; 30 and 40 pass between them to the second row.
    const struct {
        size_t run;
        double y, shift;
    } placed[] = {{1, -21, -10.5}, {0, -21, 16.5}, {4, -21, 0}, {2, -39, -20.5}, {3, -39, 21.5}};
    for (const auto& p : placed) {
        EXPECT_EQ(runs[p.run].start->pt, (MapPoint{xs[p.run], p.y})) << p.run;
        EXPECT_DOUBLE_EQ(runs[p.run].start->shift, p.shift) << p.run;
        EXPECT_EQ(runs[p.run].pts, (Pts{{xs[p.run], p.y}, {xs[p.run], 0}, {xs[p.run], 40}})) << p.run;
    }
    // Side by side flags naming one far end share a box over both stubs; the
    // next, naming another, stands in a box of its own.
    std::vector<FlagRun> bottom(3);
    const double bs[] = {10, 14, 18};
    for (size_t i = 0; i < 3; ++i) {
        bottom[i].pts = {{bs[i], 10}, {bs[i], 50}};
        bottom[i].end = Flag{{bs[i], 50}, i < 2 ? "B" : "C", CutSide::bottom};
    }
    placeFlags(bottom, s, reach, [](const std::string&) { return 40.0; });
    EXPECT_EQ(bottom[0].end, (Flag{{10, 71}, "B", CutSide::bottom, -18}));  // the box spans -32 to 16
    EXPECT_EQ(bottom[1].end, (Flag{{14, 71}, "B", CutSide::bottom, -22}));
    EXPECT_EQ(bottom[2].end, (Flag{{18, 89}, "C", CutSide::bottom, 0}));
}

TEST(SheetCuts, FlagBandHoldsThreeRowsOfFlags) {
    // Six flags crowd each of the top and bottom edges of a sheet, two to a
    // row; every box lies within the band kept beyond the edge.
    for (const MapMetrics* metrics : {&MapMetrics::screen, &MapMetrics::print}) {
        const double s = metrics->smallSize, reach = flagReach(*metrics), band = flagBand(*metrics);
        const MapRect sheet{0, 100, 400, 200};
        std::vector<FlagRun> runs;
        for (int i = 0; i < 6; ++i) {
            const double x = 200 + 10 * i;
            FlagRun top;
            top.pts = {{x, 100}, {x, 200}};
            top.start = Flag{{x, 100}, "T" + std::to_string(i), CutSide::top};
            runs.push_back(top);
            FlagRun bottom;
            bottom.pts = {{x, 200}, {x, 300}};
            bottom.end = Flag{{x, 300}, "B" + std::to_string(i), CutSide::bottom};
            runs.push_back(bottom);
        }
        placeFlags(runs, s, reach, [](const std::string&) { return 40.0; }, sheet);
        double highest = 1e9, lowest = -1e9;
        for (const FlagRun& run : runs) {
            if (run.start) highest = std::min(highest, run.start->pt.y - 1.8 * s);  // a top flag's box ends above its stub
            if (run.end) lowest = std::max(lowest, run.end->pt.y + 1.8 * s);
        }
        EXPECT_GE(highest, 100 - band);
        EXPECT_LE(lowest, 300 + band);
        // The band is no wider than the rows need.
        EXPECT_LT(highest - (100 - band), 0.2 * s);
    }
}

TEST(SheetCuts, TopAndBottomFlagsKeepToTheirSheet) {
    const double s = 6, reach = 10;
    const MapRect sheet{0, 100, 400, 200};
    std::vector<FlagRun> runs(3);
    const double xs[] = {5, 60, 395};
    for (size_t i = 0; i < 3; ++i) {
        runs[i].pts = {{xs[i], 100}, {xs[i], 200}};
        runs[i].start = Flag{{xs[i], 100}, "T", CutSide::top};
    }
    placeFlags(runs, s, reach, [](const std::string&) { return 40.0; }, sheet);  // boxes 48 wide
    // The stubs stay where the wires were cut; the boxes move onto the sheet.
    EXPECT_EQ(runs[0].pts.front().x, 5);
    EXPECT_DOUBLE_EQ(runs[0].start->shift, 19);   // its box spans 0 to 48
    EXPECT_DOUBLE_EQ(runs[1].start->shift, 16);   // 52 to 100, clear of the first
    EXPECT_DOUBLE_EQ(runs[2].start->shift, -19);  // 352 to 400
    EXPECT_EQ(runs[1].start->pt.y, runs[0].start->pt.y);
    // Without a sheet a box stands centred over its stub.
    std::vector<FlagRun> loose(1);
    loose[0].pts = {{5, 100}, {5, 200}};
    loose[0].start = Flag{{5, 100}, "T", CutSide::top};
    placeFlags(loose, s, reach, [](const std::string&) { return 40.0; });
    EXPECT_DOUBLE_EQ(loose[0].start->shift, 0);
}

TEST(SheetCuts, FlagsStandClearOfABoxACutWentThrough) {
    // A box on the sheet reaches 30 past its left edge and 20 past its top:
    // the flags stand beyond it, their stubs running out from the cuts.
    const double s = 10, reach = 20;
    const MapRect sheet{0, 0, 100, 100}, drawn{-30, -20, 130, 120};
    std::vector<FlagRun> runs(2);
    runs[0].pts = {{0, 50}, {50, 50}};
    runs[0].start = Flag{{0, 50}, "L", CutSide::left};
    runs[1].pts = {{50, 0}, {50, 40}};
    runs[1].start = Flag{{50, 0}, "T", CutSide::top};
    placeFlags(runs, s, reach, [](const std::string&) { return 40.0; }, sheet, drawn);
    EXPECT_EQ(runs[0].pts, (Pts{{-50, 50}, {0, 50}, {50, 50}}));
    EXPECT_EQ(runs[1].pts, (Pts{{50, -41}, {50, 0}, {50, 40}}));  // the first row, 21 beyond the box
}

namespace {

// A flag as placed, with the stub that leads its wire to it.
struct Placed {
    Flag flag;
    MapRect box;
    std::vector<MapPoint> stub;  // from the cut outwards
    size_t run;
};

// Each placed flag of the runs, whose polylines before placing were `before`.
std::vector<Placed> placedFlags(const std::vector<Pts>& before, const std::vector<FlagRun>& runs, double s,
                                const std::function<double(const std::string&)>& width) {
    std::vector<Placed> out;
    for (size_t r = 0; r < runs.size(); ++r) {
        const Pts& pts = runs[r].pts;
        const size_t n = before[r].size();
        size_t at = 0;  // where the wire's own points begin among the placed ones
        while (at + n <= pts.size() && !std::equal(before[r].begin(), before[r].end(), pts.begin() + long(at))) ++at;
        EXPECT_LE(at + n, pts.size()) << "run " << r << " lost its own points";
        if (at + n > pts.size()) continue;
        if (runs[r].start)
            out.push_back({*runs[r].start, flagFrame(*runs[r].start, width(runs[r].start->text), s),
                           Pts(pts.rend() - long(at) - 1, pts.rend()), r});
        if (runs[r].end)
            out.push_back({*runs[r].end, flagFrame(*runs[r].end, width(runs[r].end->text), s),
                           Pts(pts.begin() + long(at + n) - 1, pts.end()), r});
    }
    return out;
}

constexpr double hair = 1e-9;

bool inside(const MapRect& r, MapPoint p) {
    return p.x > r.minX() + hair && p.x < r.maxX() - hair && p.y > r.minY() + hair && p.y < r.maxY() - hair;
}
// Whether the open interiors of two rectangles share a point.
bool overlap(const MapRect& a, const MapRect& b) {
    return a.minX() < b.maxX() - hair && b.minX() < a.maxX() - hair && a.minY() < b.maxY() - hair &&
           b.minY() < a.maxY() - hair;
}
// Whether an axis-parallel segment passes through a rectangle's interior.
bool crosses(MapPoint a, MapPoint b, const MapRect& r) {
    const MapRect seg{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    if (seg.width == 0 && seg.height == 0) return inside(r, a);
    if (seg.width == 0)
        return a.x > r.minX() + hair && a.x < r.maxX() - hair && seg.minY() < r.maxY() - hair &&
               seg.maxY() > r.minY() + hair;
    return a.y > r.minY() + hair && a.y < r.maxY() - hair && seg.minX() < r.maxX() - hair &&
           seg.maxX() > r.minX() + hair;
}
// Whether two axis-parallel segments share a point.
bool meet(MapPoint a, MapPoint b, MapPoint c, MapPoint d) {
    const double x0 = std::max(std::min(a.x, b.x), std::min(c.x, d.x));
    const double x1 = std::min(std::max(a.x, b.x), std::max(c.x, d.x));
    const double y0 = std::max(std::min(a.y, b.y), std::min(c.y, d.y));
    const double y1 = std::min(std::max(a.y, b.y), std::max(c.y, d.y));
    return x0 <= x1 + hair && y0 <= y1 + hair;
}

// Whether a placed flag's stub ends on the side of its box that faces the
// sheet, within that side's span.
bool entersItsBox(const Placed& f) {
    const MapRect& b = f.box;
    const MapPoint p = f.flag.pt;
    auto at = [](double u, double v) { return std::abs(u - v) < hair; };
    const bool across = p.y > b.minY() && p.y < b.maxY(), along = p.x > b.minX() && p.x < b.maxX();
    switch (f.flag.side) {
        case CutSide::left: return at(p.x, b.maxX()) && across;
        case CutSide::right: return at(p.x, b.minX()) && across;
        case CutSide::top: return at(p.y, b.maxY()) && along;
        case CutSide::bottom: return at(p.y, b.minY()) && along;
    }
    return false;
}

// What keeps a reader of these flags from their wires' other ends: a stub
// that does not run from its cut into its box, two boxes that overlap (but
// for one box that flags side by side share), a stub under another flag's
// box, two stubs that meet.
std::vector<std::string> faultsOf(const std::vector<Placed>& flags) {
    std::vector<std::string> faults;
    auto run = [](const Placed& f) { return std::to_string(f.run); };
    for (const Placed& f : flags) {
        bool square = f.stub.size() >= 2;
        for (size_t i = 1; i < f.stub.size(); ++i)
            square = square && (f.stub[i - 1].x == f.stub[i].x || f.stub[i - 1].y == f.stub[i].y);
        if (!square || f.stub.back() != f.flag.pt || !entersItsBox(f))
            faults.push_back("the stub of run " + run(f) + " misses its box");
    }
    for (size_t i = 0; i < flags.size(); ++i)
        for (size_t j = 0; j < flags.size(); ++j) {
            const Placed &a = flags[i], &b = flags[j];
            if (i == j || (a.flag.text == b.flag.text && a.box == b.box)) continue;
            if (i < j && overlap(a.box, b.box))
                faults.push_back("the flags of runs " + run(a) + " and " + run(b) + " overlap");
            for (size_t k = 1; k < a.stub.size(); ++k) {
                if (crosses(a.stub[k - 1], a.stub[k], b.box))
                    faults.push_back("the stub of run " + run(a) + " passes under the flag of run " + run(b));
                for (size_t m = 1; i < j && m < b.stub.size(); ++m)
                    if (meet(a.stub[k - 1], a.stub[k], b.stub[m - 1], b.stub[m]))
                        faults.push_back("the stubs of runs " + run(a) + " and " + run(b) + " meet");
            }
        }
    return faults;
}

// A crowd of wires cut at one edge of a sheet, their cuts `pitch` apart on
// the average (a fixed pseudo-random spread about it), with names of varied
// lengths, some far ends named by several wires side by side; every second
// wire flagged at its start, the others at their end.
std::vector<FlagRun> crowd(CutSide side, int count, double pitch, unsigned seed, const MapRect& sheet) {
    std::vector<FlagRun> runs;
    unsigned state = seed;
    auto next = [&] { return (state = state * 1103515245u + 12345u) >> 16 & 0x7FFF; };
    double along = (side == CutSide::left || side == CutSide::right ? sheet.minY() : sheet.minX()) + 20;
    std::string name = "Desk";
    for (int i = 0; i < count; ++i) {
        along += pitch * (0.5 + double(next() % 100) / 100);
        if (next() % 3 != 0) name = std::string(4 + next() % 14, char('A' + next() % 26));
        MapPoint cut, inner;
        switch (side) {
            case CutSide::left: cut = {sheet.minX(), along}, inner = {sheet.minX() + 50, along}; break;
            case CutSide::right: cut = {sheet.maxX(), along}, inner = {sheet.maxX() - 50, along}; break;
            case CutSide::top: cut = {along, sheet.minY()}, inner = {along, sheet.minY() + 50}; break;
            case CutSide::bottom: cut = {along, sheet.maxY()}, inner = {along, sheet.maxY() - 50}; break;
        }
        FlagRun run;
        const Flag flag{cut, name + " \u00B7 SHT 2 \u00B7 B3", side};
        if (i % 2 == 0) {
            run.pts = {cut, inner};
            run.start = flag;
        } else {
            run.pts = {inner, cut};
            run.end = flag;
        }
        runs.push_back(run);
    }
    return runs;
}

}  // namespace

TEST(SheetCuts, EveryFlagOfACrowdReadsWholeAndLeadsBackToItsWire) {
    // Crowds of wires cut at each edge, sparse to far closer together than
    // their flags are high or wide: no flag covers another, no wire's stub
    // passes under another flag or meets another wire's stub, and each stub
    // runs from its wire's cut into its own flag's box.
    const double s = 6, reach = 14.56;
    const MapRect sheet{0, 0, 600, 400};
    auto width = [](const std::string& text) { return 3.0 * double(text.size()); };
    for (CutSide side : {CutSide::left, CutSide::right, CutSide::top, CutSide::bottom})
        for (double pitch : {1.5, 4.0, 6.24, 11.0, 40.0})
            for (unsigned seed : {1u, 2u, 3u})
                for (bool onSheet : {false, true}) {
                    const std::string which = "side " + std::to_string(int(side)) + ", pitch " +
                                              std::to_string(pitch) + ", seed " + std::to_string(seed) +
                                              (onSheet ? ", on a sheet" : "");
                    std::vector<FlagRun> runs = crowd(side, 24, pitch, seed, sheet);
                    std::vector<Pts> before;
                    for (const FlagRun& run : runs) before.push_back(run.pts);
                    placeFlags(runs, s, reach, width, onSheet ? std::optional<MapRect>(sheet) : std::nullopt);
                    const std::vector<Placed> flags = placedFlags(before, runs, s, width);
                    ASSERT_EQ(flags.size(), runs.size()) << which;
                    const std::vector<std::string> faults = faultsOf(flags);
                    EXPECT_TRUE(faults.empty()) << which << ": " << faults.size() << " faults, the first "
                                                << (faults.empty() ? "" : faults.front());
                    // On a sheet, a stack down a side that fits stays within the sheet's height.
                    if (onSheet && (side == CutSide::left || side == CutSide::right))
                        for (const Placed& f : flags) {
                            EXPECT_GE(f.flag.pt.y, sheet.minY()) << which;
                            EXPECT_LE(f.flag.pt.y, sheet.maxY()) << which;
                        }
                }
}

namespace {

// The rule the jogs' lines keep, looked for jog by jog over every jog placed
// before it: those moved down from the foot of the edge first, then those
// moved up from its head.
std::vector<int> jogLevelsByTheRule(const std::vector<EdgeJog>& jogs, double step) {
    const size_t n = jogs.size();
    std::vector<int> levels(n, 0);
    auto levelOf = [&](size_t k) {
        int outside = 0;
        std::set<int> taken;
        for (size_t j = 0; j < n; ++j) {
            if (j == k || levels[j] == 0) continue;
            const bool near = j < k ? jogs[j].bottom + step > jogs[k].top : jogs[j].top < jogs[k].bottom + step;
            if (!near) continue;
            const bool overlap = jogs[j].top < jogs[k].bottom && jogs[k].top < jogs[j].bottom;
            if (overlap && jogs[j].way == jogs[k].way)
                outside = std::max(outside, levels[j]);
            else
                taken.insert(levels[j]);
        }
        int level = outside + 1;
        while (taken.count(level)) ++level;
        return level;
    };
    for (size_t k = n; k-- > 0;)
        if (jogs[k].way == EdgeJog::Way::down) levels[k] = levelOf(k);
    for (size_t k = 0; k < n; ++k)
        if (jogs[k].way == EdgeJog::Way::up) levels[k] = levelOf(k);
    return levels;
}

// The jogs of a stack of `n` flags one step or more apart down an edge, cut
// in a few crowds: tops and bottoms going down the edge, as a stack has them.
std::vector<EdgeJog> stackOfJogs(size_t n, double step, unsigned seed) {
    std::mt19937 random(seed);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    std::vector<double> crowds;
    for (int i = 0, count = 1 + int(random() % 5); i < count; ++i) crowds.push_back(uniform(0, double(n) * step));
    std::vector<double> cuts(n);
    for (double& cut : cuts)
        cut = random() % 4 == 0 ? uniform(0, double(n) * step)
                                : crowds[random() % crowds.size()] + std::round(uniform(-2, 2)) * step / 3;
    std::sort(cuts.begin(), cuts.end());
    std::vector<EdgeJog> jogs(n);
    double y = cuts.front() - double(n) * step / 2;
    for (size_t k = 0; k < n; ++k) {
        // Some flags stay on their cuts.
        y = std::max(y, random() % 6 == 0 ? cuts[k] : y);
        const EdgeJog::Way way = y > cuts[k] ? EdgeJog::Way::down : y < cuts[k] ? EdgeJog::Way::up : EdgeJog::Way::none;
        jogs[k] = {std::min(y, cuts[k]), std::max(y, cuts[k]), way};
        y += step * (random() % 3 == 0 ? uniform(1, 3) : 1);
    }
    return jogs;
}

}  // namespace

TEST(SheetCuts, JogLevelsKeepTheirRuleInCrowdsOfAnySize) {
    // Crowds from a few flags to thousands, where jogs run over hundreds of
    // others of both ways: each jog stands on the line the rule gives it,
    // found looking only at the jogs near it.
    const double step = 12.8;
    for (size_t n : {1u, 2u, 3u, 7u, 40u, 300u, 2500u})
        for (unsigned seed : {1u, 2u, 3u, 4u}) {
            const std::vector<EdgeJog> jogs = stackOfJogs(n, step, seed);
            const std::vector<int> levels = jogLevels(jogs, step);
            EXPECT_EQ(levels, jogLevelsByTheRule(jogs, step)) << n << " flags, seed " << seed;
        }
}
