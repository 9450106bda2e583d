#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>

#include "diagrams/layout/SheetTiling.h"
#include "util/WorkProgress.h"

using namespace rigmere::SheetTiling;
using rigmere::WorkCancelled;
using rigmere::WorkProgress;

namespace {

Box box(double x, double y, double w, double h) { return Box{x, y, w, h}; }

// A row of equal boxes with 40-point gaps between them.
std::vector<Box> rowOfBoxes(double y, double h, int count, double w = 160, double gap = 40) {
    std::vector<Box> out;
    for (int i = 0; i < count; ++i) out.push_back(box(i * (w + gap), y, w, h));
    return out;
}

}  // namespace

TEST(SheetTiling, GeometryOfALandscapeSheet) {
    const Geometry g = Geometry::landscape();
    EXPECT_DOUBLE_EQ(g.width, 680);
    EXPECT_DOUBLE_EQ(g.height, 393);
}

TEST(SheetTiling, FreeCutsLieInTheMiddleOfGapsAfterTheStart) {
    // Gaps: 10..20 (cut 15), 30..30.5 (too narrow), 40..60 (cut 50). Nothing
    // before the first box, nothing after the last.
    EXPECT_EQ(freeCuts({{0, 10}, {20, 30}, {30.5, 40}, {60, 70}}, 0), (std::vector<double>{15, 50}));
    // Unsorted input and overlaps: the reach carries over the overlap.
    EXPECT_EQ(freeCuts({{20, 25}, {0, 15}, {10, 12}}, 0), (std::vector<double>{17.5}));
    // The first box starting after `from` makes no cut before it.
    EXPECT_EQ(freeCuts({{50, 60}, {80, 90}}, 0), (std::vector<double>{70}));
}

TEST(SheetTiling, SharesCoverTheSpan) {
    struct Case {
        const char* name;
        double lo, hi, maxLen;
        std::vector<double> cuts;
        std::vector<Range> want;
    };
    const std::vector<Case> cases = {
        {"fits", 0, 90, 100, {}, {{0, 90}}},
        {"no cuts: straight through at maxLen", 0, 250, 100, {}, {{0, 100}, {100, 200}, {200, 250}}},
        // n = 2, even split at 80; 70 and 95 are candidates, 70 is nearer.
        {"nearest the even split", 0, 160, 100, {40, 70, 95}, {{0, 70}, {70, 160}}},
        // Equal distance to the even split 80: the earlier cut wins.
        {"tie goes to the earlier cut", 0, 160, 100, {70, 90}, {{0, 70}, {70, 160}}},
        // 30 leaves 130 > 100 for the last share: not a candidate; nothing
        // else usable, so the farthest usable cut is taken.
        {"rest must fit, else farthest", 0, 160, 100, {30}, {{0, 30}, {30, 160}}},
        // Cuts within a point of the ends are never used.
        {"cuts at the ends are ignored", 0, 150, 100, {0.5, 149.5}, {{0, 100}, {100, 150}}},
    };
    for (const Case& c : cases) EXPECT_EQ(shares(c.lo, c.hi, c.cuts, c.maxLen), c.want) << c.name;
}

TEST(SheetTiling, ScaleSearchTakesASmallerScaleOnlyForAThirdFewerSheets) {
    struct Case {
        int atPreferred, atCandidate;
        double want;
    };
    for (const Case& c : std::vector<Case>{{6, 4, 0.6}, {6, 5, 0.8}, {3, 2, 0.6}, {1, 1, 0.8}}) {
        const double chosen = chooseScale(0.8, {0.6}, [&](double s) { return s == 0.8 ? c.atPreferred : c.atCandidate; });
        EXPECT_DOUBLE_EQ(chosen, c.want) << c.atPreferred << " → " << c.atCandidate;
    }
    // Each later candidate is compared with the current choice, not with the first.
    const std::map<double, int> counts{{0.75, 9}, {0.7, 6}, {0.6, 5}, {0.5, 4}};
    EXPECT_DOUBLE_EQ(chooseScale(0.75, {0.7, 0.6, 0.5}, [&](double s) { return counts.at(s); }), 0.5);
}

TEST(SheetTiling, SmallerScalesAreWholeThousandthsBelowThePreferredOne) {
    const Geometry g;
    // 393 / 600 = 0.655 (one band), 680 / 2400 × 2 = 0.566; 0.283 is below half.
    EXPECT_EQ(smallerScales(2400, 600, g, 0.75), (std::vector<double>{0.7, 0.655, 0.65, 0.6, 0.566, 0.55, 0.5}));
    // Within half a percent of the preferred scale is not worth a try.
    EXPECT_EQ(smallerScales(2400, 600, g, 0.504), std::vector<double>{});
}

TEST(SheetTiling, AMapThatFitsAtThreeQuartersPrintsOnOneSheet) {
    MapShape map;
    map.width = 900;  // fit = 680 / 900 = 0.756
    map.height = 300;
    map.margin = 20;
    map.nodes = {box(100, 10, 100, 50), box(600, 200, 100, 50)};
    map.flagBand = 30;
    map.flagZone = [](int) { return 90.0; };
    const Tiling t = tileMap(map);
    ASSERT_EQ(t.count(), 1);
    const Sheet& s = t.sheets[0];
    EXPECT_DOUBLE_EQ(s.x0, 80);  // the nodes' extent widened by the margin, no flag room
    EXPECT_DOUBLE_EQ(s.sliceW, 640);
    EXPECT_DOUBLE_EQ(s.y0, 0);
    EXPECT_DOUBLE_EQ(s.sliceH, 300);
    EXPECT_NEAR(s.scale, 680.0 / 900, 1e-12);
    EXPECT_EQ(t.refOf(150, 35).substr(0, 5), "SHT 1");
}

TEST(SheetTiling, MapBandsBreakBetweenGroupsAndColumnsBetweenBoxes) {
    MapShape map;
    map.width = 2400;
    map.height = 600;
    map.margin = 0;
    for (double top : {0.0, 320.0}) {
        auto row = rowOfBoxes(top, 280, 12);
        map.nodes.insert(map.nodes.end(), row.begin(), row.end());
        map.groups.push_back(box(0, top, 2400, 280));
    }
    // At 0.75 the plan is two bands split in the middle of the gap between
    // the groups (300), each cut into three columns at box gaps.
    const Plan plan = planMap(map, Geometry{}, 0.75, 0);
    ASSERT_EQ(plan.bands, (std::vector<Range>{{0, 300}, {300, 600}}));
    ASSERT_EQ(plan.rows[0].size(), 3u);
    for (const Range& r : plan.rows[0]) EXPECT_LE(r.length(), 680 / 0.75 + 1e-9);
    EXPECT_DOUBLE_EQ(plan.rows[0][0].upper, 780);  // the gap 760..800 nearest 800 = 2400 / 3

    // The search then finds 0.566 (two columns of one band): 2 ≤ 2 × 6 / 3.
    const Tiling t = tileMap(map);
    EXPECT_DOUBLE_EQ(t.scale, 0.566);
    ASSERT_EQ(t.count(), 2);
    EXPECT_EQ(t.sheets[1].xi, 1);
    EXPECT_LE(t.sheets[0].scale, 0.566);
}

TEST(SheetTiling, MapWindowsKeepTheFlagRoomOfTheRealSheetCount) {
    MapShape map;
    map.width = 5000;
    map.height = 200;
    map.nodes = rowOfBoxes(0, 200, 25);
    map.flagBand = 30;
    map.flagZone = [](int sheets) { return sheets == 9 ? 50.0 : 10.0 * sheets; };
    const Tiling t = tileMap(map);
    ASSERT_GE(t.count(), 2);
    const double z = 10.0 * t.count();
    EXPECT_DOUBLE_EQ(t.sheets[0].x0, t.sheets[0].x.lower);
    EXPECT_DOUBLE_EQ(t.sheets[0].sliceW, t.sheets[0].x.length() + z);
    EXPECT_DOUBLE_EQ(t.sheets[1].x0, t.sheets[1].x.lower - z);
    EXPECT_DOUBLE_EQ(t.sheets[0].sliceH, 200);  // one band: no flag band
}

TEST(SheetTiling, NetworkColumnsCutOnlyBetweenSwitchColumns) {
    NetShape net;
    net.width = 1500;
    net.height = 300;
    net.footTop = 300;
    // Three switch columns; a wide node straddles the gap between the first two.
    net.columns = {{0, 300}, {350, 650}, {700, 1500}};
    net.nodes = {box(0, 0, 300, 40), box(250, 100, 150, 40), box(350, 0, 300, 40), box(700, 0, 800, 40)};
    net.flagZone = [](int) { return 20.0; };
    const Tiling t = tileNetwork(net);
    // s = 0.75; maxLen = 906.7 − 40; 325 is straddled, so the cut is 675.
    ASSERT_EQ(t.rows.size(), 1u);
    ASSERT_EQ(t.rows[0], (std::vector<Range>{{0, 675}, {675, 1500}}));
    ASSERT_EQ(t.count(), 2);
    EXPECT_DOUBLE_EQ(t.sheets[0].x0, 0);
    EXPECT_DOUBLE_EQ(t.sheets[0].sliceW, 695);
    EXPECT_DOUBLE_EQ(t.sheets[1].x0, 655);
    EXPECT_DOUBLE_EQ(t.sheets[1].sliceW, 845);
    // Each network sheet takes its own largest scale up to 1.
    EXPECT_NEAR(t.sheets[0].scale, 680.0 / 695, 1e-12);
    EXPECT_NEAR(t.sheets[1].scale, 680.0 / 845, 1e-12);

    // No usable gap at all: one column, drawn smaller than s to fit.
    net.columns = {{0, 1500}};
    const Tiling one = tileNetwork(net);
    ASSERT_EQ(one.count(), 1);
    EXPECT_NEAR(one.sheets[0].scale, 680.0 / 1500, 1e-12);
}

TEST(SheetTiling, NetworkBandsMayCutAboveTheFoot) {
    NetShape net;
    net.width = 600;
    net.height = 1100;
    net.footTop = 1000;
    net.columns = {{0, 600}};
    net.nodes = {box(0, 0, 100, 500), box(0, 520, 100, 380)};
    const Tiling t = tileNetwork(net);
    // s = 0.75, maxLen = 524: the gap between the boxes gives 510, the gap
    // between the lowest box and the foot gives 950.
    EXPECT_EQ(t.bands, (std::vector<Range>{{0, 510}, {510, 950}, {950, 1100}}));
    EXPECT_EQ(t.count(), 3);
    EXPECT_EQ(t.sheetAt(50, 700), 2);
}

TEST(SheetTiling, ReferencesNameTheSheetAndClampedZone) {
    Tiling t;
    t.bands = {{0, 100}};
    t.rows = {{{0, 1000}, {1000, 2000}}};
    t.numbers = {{1, 2}};
    t.sheets = {Sheet{0, 0, {0, 1000}, {0, 100}, 0, 1000, 0, 100, 0.68},
                Sheet{1, 0, {1000, 2000}, {0, 100}, 1000, 1000, 0, 100, 0.68}};
    struct Case {
        double px, py;
        const char* want;
    };
    for (const Case& c : std::vector<Case>{
             {500, 50, "SHT 1 \u00B7 D1"},    // dx = 14 + 340 = 354 → D; dy = 18 + 34
             {1000, 50, "SHT 1 \u00B7 H1"},   // a shared end belongs to the first range
             {1001, 300, "SHT 2 \u00B7 A3"},  // below the last band: the last band; dy = 18 + 204
             {-50, -500, "SHT 1 \u00B7 A1"},  // left and above: first range, zone clamped to A1
             {5000, 50, "SHT 2 \u00B7 N1"},   // far right: last range, letter N
         })
        EXPECT_EQ(t.refOf(c.px, c.py), c.want) << c.px << "," << c.py;
}

TEST(SheetTiling, WindowsWidenToHoldWhatTheirSheetsPutBeyondThem) {
    // Two sheets side by side, each with a window of 680 × 393 at full scale.
    auto twoSheets = [] {
        Tiling t;
        t.bands = {{0, 393}};
        t.rows = {{{0, 600}, {600, 1200}}};
        t.numbers = {{1, 2}};
        t.sheets = {Sheet{0, 0, {0, 600}, {0, 393}, 0, 680, 0, 393, 1},
                    Sheet{1, 0, {600, 1200}, {0, 393}, 520, 680, 0, 393, 1}};
        return t;
    };
    struct Case {
        const char* name;
        std::optional<Box> first;  // what the first sheet puts round it
        Sheet want;
    };
    for (const Case& c : std::vector<Case>{
             {"nothing beyond", std::nullopt, Sheet{0, 0, {0, 600}, {0, 393}, 0, 680, 0, 393, 1}},
             {"within the window", box(10, 10, 600, 300), Sheet{0, 0, {0, 600}, {0, 393}, 0, 680, 0, 393, 1}},
             // 100 beyond the left edge: 780 wide, scaled to 680 / 780.
             {"left", box(-100, 10, 50, 10), Sheet{0, 0, {0, 600}, {0, 393}, -100, 780, 0, 393, 680.0 / 780}},
             // 131 above and below: 655 high, scaled to 393 / 655.
             {"above and below", box(10, -131, 10, 655),
              Sheet{0, 0, {0, 600}, {0, 393}, 0, 680, -131, 655, 393.0 / 655}},
         }) {
        Tiling t = twoSheets();
        holdOverhangs(t, [&](const Sheet& sheet, const RefOf&) {
            return sheet.xi == 0 ? c.first : std::optional<Box>();
        });
        EXPECT_EQ(t.sheets[0], c.want) << c.name;
        EXPECT_EQ(t.sheets[1], twoSheets().sheets[1]) << c.name;
    }

    // What a sheet puts beyond it may grow as the references it shows change
    // with the other windows: it is asked again when a reference it took
    // reads differently, and only then.
    Tiling t = twoSheets();
    std::vector<int> asked(2, 0);
    holdOverhangs(t, [&](const Sheet& sheet, const RefOf& refOf) -> std::optional<Box> {
        ++asked[size_t(sheet.xi)];
        // The second sheet's flags reach 50 past its left edge.
        if (sheet.xi == 1) return box(470, 0, 10, 10);
        // The first sheet's flag names a point of the second: in zone A1 of
        // it (dx = 14 + 81) until that sheet widens, then in B1 (dx = 14 +
        // 131 × 680 / 730), a wider flag that reaches 50 past its left edge.
        return refOf(601, 50) == "SHT 2 \u00B7 B1" ? std::optional<Box>(box(-50, 0, 10, 10)) : std::nullopt;
    });
    EXPECT_DOUBLE_EQ(t.sheets[0].x0, -50);
    EXPECT_DOUBLE_EQ(t.sheets[1].x0, 470);
    EXPECT_EQ(asked, (std::vector<int>{2, 1}));
    // Each window still holds what its sheet is responsible for, at a scale
    // that fits the sheet.
    for (const Sheet& sheet : t.sheets) {
        EXPECT_LE(sheet.x0, sheet.x.lower);
        EXPECT_GE(sheet.x0 + sheet.sliceW, sheet.x.upper);
        EXPECT_LE(sheet.sliceW * sheet.scale, 680 + 1e-9);
    }

    // A sheet that widens without moving the point another sheet named to
    // another zone leaves that sheet's flags as they were: it is not asked
    // again. (On a large map most sheets name most others; asking them all
    // again for every widening measured the whole map once more each time.)
    t = twoSheets();
    asked.assign(2, 0);
    std::vector<std::string> read;
    holdOverhangs(t, [&](const Sheet& sheet, const RefOf& refOf) -> std::optional<Box> {
        ++asked[size_t(sheet.xi)];
        // The second sheet's flags reach 5 past its left edge.
        if (sheet.xi == 1) return box(515, 0, 10, 10);
        // A point in the middle of the second sheet's zone B1 (dx = 14 + 130,
        // then 14 + 135 × 680 / 685).
        read.push_back(refOf(650, 50));
        return box(10, 10, 10, 10);
    });
    EXPECT_DOUBLE_EQ(t.sheets[1].x0, 515);
    EXPECT_EQ(t.refOf(650, 50), "SHT 2 \u00B7 B1");
    EXPECT_EQ(read, (std::vector<std::string>{"SHT 2 \u00B7 B1"}));
    EXPECT_EQ(asked, (std::vector<int>{1, 1}));
}

// The tiling and the widening of the windows are a report's steps like its
// pages: a report asked to stop (Cancel, a quit) stops in them, at the next
// cell or sheet.
TEST(SheetTiling, TheTilingAndTheWideningHearAStop) {
    MapShape shape;
    shape.width = 4000;
    shape.height = 393;
    shape.nodes = rowOfBoxes(100, 100, 20);
    {
        WorkProgress stopped;
        stopped.cancel();
        WorkProgress::Scope reporting(stopped);
        EXPECT_THROW(tileMap(shape), WorkCancelled);
    }
    {
        WorkProgress progress;
        WorkProgress::Scope reporting(progress);
        MapShape stopping = shape;
        int asked = 0;
        stopping.holdsContent = [&](const Range&, const Range&) {
            ++asked;
            progress.cancel();
            return true;
        };
        EXPECT_THROW(tileMap(stopping), WorkCancelled);
        EXPECT_EQ(asked, 1);
    }
    Tiling t = tileMap(shape);
    ASSERT_GE(t.count(), 3);
    const Tiling untouched = t;
    WorkProgress progress;
    WorkProgress::Scope reporting(progress);
    int asked = 0;
    // The first sheet's flags reach past every window; the stop comes as it is measured.
    const Overhang stopsAtTheFirst = [&](const Sheet&, const RefOf& refOf) -> std::optional<Box> {
        ++asked;
        progress.cancel();
        refOf(3900, 150);
        return box(-500, -500, 6000, 2000);
    };
    EXPECT_THROW(holdOverhangs(t, stopsAtTheFirst), WorkCancelled);
    EXPECT_EQ(asked, 1);
    for (size_t i = 1; i < t.sheets.size(); ++i) EXPECT_EQ(t.sheets[i], untouched.sheets[i]);
}

TEST(SheetTiling, AFigureWithoutSizeGetsNoSheets) {
    for (auto [w, h] : std::vector<std::pair<double, double>>{{0, 100}, {100, 0}, {-5, 10}, {NAN, 10}}) {
        MapShape map;
        map.width = w;
        map.height = h;
        NetShape net;
        net.width = w;
        net.height = h;
        EXPECT_TRUE(tileMap(map).empty());
        EXPECT_TRUE(tileNetwork(net).empty());
        EXPECT_EQ(tileMap(map).refOf(1, 1), "");
    }
}

TEST(SheetTiling, CellsHoldingNothingGetNoSheetAndTheNumbersCountThePrintedOnes) {
    NetShape net;
    net.width = 1500;
    net.height = 1100;
    net.footTop = 1000;
    net.columns = {{0, 300}, {350, 650}, {700, 1500}};
    net.nodes = {box(0, 0, 300, 40), box(350, 0, 300, 40), box(700, 0, 800, 40), box(0, 520, 100, 380)};
    net.flagZone = [](int) { return 20.0; };
    const Tiling all = tileNetwork(net);
    ASSERT_EQ(all.rows.front().size(), 2u);
    ASSERT_EQ(all.bands.size(), 3u);
    ASSERT_EQ(all.count(), 6);

    // The right-hand cell of the middle band holds nothing.
    const Range emptyX = all.rows[1][1], emptyY = all.bands[1];
    net.holdsContent = [&](const Range& x, const Range& y) { return !(x == emptyX && y == emptyY); };
    const Tiling t = tileNetwork(net);
    ASSERT_EQ(t.count(), 5);
    EXPECT_EQ(t.numbers, (std::vector<std::vector<int>>{{1, 2}, {3, 0}, {4, 5}}));
    EXPECT_EQ(t.sheets[2].x, all.rows[1][0]);
    EXPECT_EQ(t.sheets[4].x, all.rows[2][1]);
    EXPECT_EQ(t.sheets[4].y, all.bands[2]);
    // A point on the last sheet takes its new number; its zone is unchanged.
    const double px = emptyX.lower + 50, py = all.bands[2].lower + 20;
    EXPECT_EQ(t.sheetAt(px, py), 5);
    EXPECT_EQ(t.refOf(px, py).substr(0, 5), "SHT 5");
    EXPECT_EQ(t.refOf(px, py).substr(5), all.refOf(px, py).substr(5));
    // A point in the cell without a sheet belongs to the nearest printed one.
    EXPECT_EQ(t.sheetAt(emptyX.lower + 50, emptyY.lower + 20), 3);

    // A figure that holds nothing anywhere keeps its sheets.
    net.holdsContent = [](const Range&, const Range&) { return false; };
    EXPECT_EQ(tileNetwork(net).count(), 6);
}

// A first column cut right after a narrow switch column is narrower than the
// key under the map: the sheet printing the foot shows the key whole, the
// other sheets are as they were.
TEST(SheetTiling, TheSheetOfTheFootHoldsTheKeyHoweverNarrowItsColumn) {
    NetShape net;
    net.width = 1300;
    net.height = 300;
    net.footTop = 250;
    net.columns = {{0, 150}, {200, 1300}};
    net.nodes = {box(0, 0, 150, 40), box(200, 0, 1100, 40)};
    net.flagZone = [](int) { return 20.0; };
    const Tiling before = tileNetwork(net);
    ASSERT_EQ(before.rows[0], (std::vector<Range>{{0, 175}, {175, 1300}}));
    ASSERT_DOUBLE_EQ(before.sheets[0].sliceW, 195);

    net.footWidth = 386;
    const Tiling t = tileNetwork(net);
    ASSERT_EQ(t.count(), 2);
    EXPECT_EQ(t.rows, before.rows);
    EXPECT_DOUBLE_EQ(t.sheets[0].x0, 0);
    EXPECT_DOUBLE_EQ(t.sheets[0].sliceW, 386);
    EXPECT_DOUBLE_EQ(t.sheets[0].scale, 1);
    EXPECT_EQ(t.sheets[1], before.sheets[1]);

    // A key the column holds already changes nothing.
    net.footWidth = 190;
    EXPECT_EQ(tileNetwork(net).sheets, before.sheets);
}
