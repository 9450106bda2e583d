#include <gtest/gtest.h>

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

TEST(SheetCuts, FlagsOnTheLeftStepDownAndJog) {
    const double s = 10, reach = 20;  // steps of 1.8 × 10 + 2 = 20
    std::vector<FlagRun> runs(3);
    runs[0].pts = {{0, 30}, {50, 30}};
    runs[0].start = Flag{{0, 30}, "A", CutSide::left};
    runs[1].pts = {{50, 30}, {0, 30}};
    runs[1].end = Flag{{0, 30}, "B", CutSide::left};
    runs[2].pts = {{0, 60}, {40, 60}};
    runs[2].start = Flag{{0, 60}, "C", CutSide::left};
    placeFlags(runs, s, reach, [](const std::string&) { return 0.0; });
    EXPECT_EQ(runs[0].pts, (Pts{{-20, 30}, {0, 30}, {50, 30}}));
    EXPECT_EQ(runs[0].start, (Flag{{-20, 30}, "A", CutSide::left}));
    // The second flag at the same height stands 20 lower, its wire with a jog.
    EXPECT_EQ(runs[1].pts, (Pts{{50, 30}, {0, 30}, {0, 50}, {-20, 50}}));
    EXPECT_EQ(runs[1].end, (Flag{{-20, 50}, "B", CutSide::left}));
    // 60 is below the cursor (70): pushed down too.
    EXPECT_EQ(runs[2].pts, (Pts{{-20, 70}, {0, 70}, {0, 60}, {40, 60}}));

    std::vector<FlagRun> right(1);
    right[0].pts = {{10, 5}, {100, 5}};
    right[0].end = Flag{{100, 5}, "R", CutSide::right};
    placeFlags(right, s, reach, [](const std::string&) { return 0.0; });
    EXPECT_EQ(right[0].pts, (Pts{{10, 5}, {100, 5}, {120, 5}}));
}

TEST(SheetCuts, TopFlagsTakeThreeRowsAndShareTheLast) {
    const double s = 10, reach = 20;  // row 0 at 9 + 12 = 21 off the edge, then 18 more per row
    std::vector<FlagRun> runs(5);
    const double xs[] = {50, 10, 30, 40, 200};
    for (size_t i = 0; i < 5; ++i) {
        runs[i].pts = {{xs[i], 0}, {xs[i], 40}};
        runs[i].start = Flag{{xs[i], 0}, "F" + std::to_string(i), CutSide::top};
    }
    placeFlags(runs, s, reach, [](const std::string&) { return 40.0; });  // each label covers ±24
    // In x order 10, 30, 40 and 50 overlap one another: the fourth shares the
    // third row; 200 is clear again.
    const std::pair<size_t, double> rowsOf[] = {{1, -21}, {2, -39}, {3, -57}, {0, -57}, {4, -21}};
    for (auto [i, y] : rowsOf) {
        EXPECT_EQ(runs[i].start->pt, (MapPoint{xs[i], y})) << i;
        EXPECT_EQ(runs[i].pts.front(), (MapPoint{xs[i], y})) << i;
        EXPECT_EQ(runs[i].pts.size(), 3u);
    }
    std::vector<FlagRun> bottom(1);
    bottom[0].pts = {{10, 10}, {10, 50}};
    bottom[0].end = Flag{{10, 50}, "B", CutSide::bottom};
    placeFlags(bottom, s, reach, [](const std::string&) { return 40.0; });
    EXPECT_EQ(bottom[0].pts.back(), (MapPoint{10, 71}));
}

TEST(SheetCuts, FlagBandHoldsThreeRowsOfFlags) {
    // Four flags crowd each of the top and bottom edges of a sheet, so the
    // third row fills; every box lies within the band kept beyond the edge.
    for (const MapMetrics* metrics : {&MapMetrics::screen, &MapMetrics::print}) {
        const double s = metrics->smallSize, reach = flagReach(*metrics), band = flagBand(*metrics);
        const MapRect sheet{0, 100, 400, 200};
        std::vector<FlagRun> runs;
        for (int i = 0; i < 4; ++i) {
            FlagRun top;
            top.pts = {{200, 100}, {200, 200}};
            top.start = Flag{{200, 100}, "T", CutSide::top};
            runs.push_back(top);
            FlagRun bottom;
            bottom.pts = {{200, 200}, {200, 300}};
            bottom.end = Flag{{200, 300}, "B", CutSide::bottom};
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

TEST(SheetCuts, TopAndBottomFlagsStayOnTheirSheet) {
    const double s = 6, reach = 10;
    const MapRect sheet{0, 100, 400, 200};
    std::vector<FlagRun> runs(3);
    const double xs[] = {2, 30, 398};
    for (size_t i = 0; i < 3; ++i) {
        runs[i].pts = {{xs[i], 100}, {xs[i], 200}};
        runs[i].start = Flag{{xs[i], 100}, "T", CutSide::top};
    }
    placeFlags(runs, s, reach, [](const std::string&) { return 40.0; }, sheet);  // boxes 48 wide
    // The stubs stay where the wires were cut; the boxes move onto the sheet.
    EXPECT_EQ(runs[0].pts.front().x, 2);
    EXPECT_DOUBLE_EQ(runs[0].start->shift, 22);   // its box spans 0 to 48
    EXPECT_DOUBLE_EQ(runs[2].start->shift, -22);  // 352 to 400
    // The second box, 6 to 54 over its stub, would overlap the first moved one: it takes the next row.
    EXPECT_DOUBLE_EQ(runs[1].start->shift, 0);
    EXPECT_LT(runs[1].start->pt.y, runs[0].start->pt.y);
    // Without a sheet nothing moves.
    std::vector<FlagRun> loose(1);
    loose[0].pts = {{2, 100}, {2, 200}};
    loose[0].start = Flag{{2, 100}, "T", CutSide::top};
    placeFlags(loose, s, reach, [](const std::string&) { return 40.0; });
    EXPECT_DOUBLE_EQ(loose[0].start->shift, 0);
}
