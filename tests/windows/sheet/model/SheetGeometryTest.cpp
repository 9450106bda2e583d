/*
 * Checks the arithmetic behind the sheet without any widget. A Frame joins a scale and a pad, and
 * maps a sheet point to a view point by scaling it and adding the pad. The origin functions then
 * choose which view point goes to the top-left corner of the clip, for the home position, zooming,
 * resizing and panning. Expected values are either worked out by hand or checked by mapping a
 * point there and back.
 */
#include <gtest/gtest.h>

#include "windows/sheet/model/SheetGeometry.h"

using namespace rigmere;
using namespace rigmere::SheetGeometry;

namespace {

void expectNear(MapPoint actual, MapPoint expected, double within = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, within);
    EXPECT_NEAR(actual.y, expected.y, within);
}

// The sheet point at the middle of a clip whose top-left corner is at `origin`.
MapPoint centreOf(MapPoint origin, MapSize clip, const Frame& frame) {
    // The origin is in view points, so half the clip is added before mapping back to the sheet.
    return sheetPoint(frame, {origin.x + clip.width / 2, origin.y + clip.height / 2});
}

}  // namespace

TEST(SheetGeometry, ViewAndSheetCoordinatesRoundTripAtAnyScaleAndPad) {
    // The negative y takes in points above the sheet, which lie in the pad. At scale 2.5 with a
    // pad of 800 by 600 the corner maps to (37.5 * 2.5 + 800, -12 * 2.5 + 600) = (893.75, 570).
    const MapRect r{37.5, -12, 200, 80};
    for (double scale : {0.2, 0.5, 1.0, 2.5, 4.0})
        for (MapSize pad : {MapSize{0, 0}, MapSize{800, 600}, MapSize{13.5, 7}}) {
            const Frame f{scale, pad};
            const MapRect v = viewRect(f, r);
            expectNear(sheetPoint(f, {v.x, v.y}), {r.x, r.y}, 1e-9);
            EXPECT_NEAR(v.width, r.width * scale, 1e-9);
            expectNear(viewPoint(f, sheetPoint(f, {v.maxX(), v.maxY()})), {v.maxX(), v.maxY()}, 1e-9);
        }
}

TEST(SheetGeometry, DocumentIsTheScaledSheetWithAPadOnEverySide) {
    const MapSize doc = documentSize({1, {800, 600}}, {1000, 500});
    EXPECT_EQ(doc, (MapSize{2600, 1700}));
    // Only the sheet is scaled, not the pad: 1000 * 2 + 2 * 800 = 3600 and 500 * 2 + 2 * 600 =
    // 2200.
    EXPECT_EQ(documentSize({2, {800, 600}}, {1000, 500}), (MapSize{3600, 2200}));
}

TEST(SheetGeometry, ScalesAreHeldWithinTheLimits) {
    const struct {
        double asked, held;
    } cases[] = {{10, 4}, {4, 4}, {5, 4}, {0.05, 0.2}, {0.2, 0.2}, {0.8, 0.8}, {1.5625, 1.5625}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(clampScale(c.asked, 0.2, 4), c.held) << c.asked;
    // Scales that differ by less than about 0.0001 count as one, which keeps rounding from passing
    // for a zoom.
    EXPECT_TRUE(sameScale(1, 1.00005));
    EXPECT_TRUE(sameScale(2.5, 2.50009));
    EXPECT_FALSE(sameScale(1, 1.0002));
}

TEST(SheetGeometry, WheelStepsZoomByTheirDeltaWithinHalfAndDouble) {
    const struct {
        // A coarse step adds 0.08 for each line and a precise one 0.01 for each point. So 12.5
        // lines reach the cap of 2 exactly, and -10 lines would give 0.2 but are held to 0.5.
        double delta;
        bool precise;
        double factor;
    } cases[] = {
        {3, false, 1.24},  {1, false, 1.08}, {20, false, 2}, {12.5, false, 2}, {-10, false, 0.5},
        {-3, false, 0.76}, {10, true, 1.1},  {-30, true, 0.7}, {150, true, 2}, {0, false, 1},
    };
    for (const auto& c : cases) EXPECT_NEAR(wheelFactor(c.delta, c.precise), c.factor, 1e-12) << c.delta;
}

TEST(SheetGeometry, FitShowsTheWholeSheetNeverAboveActualSizeNorBelowTheLimit) {
    const MapSize clip{816, 616};
    EXPECT_DOUBLE_EQ(*fitScale({200, 100}, clip, 0.2), 1);        // 4 would fit; a fit never enlarges
    EXPECT_DOUBLE_EQ(*fitScale({8000, 1000}, clip, 0.2), 0.2);    // 0.1 would fit
    EXPECT_DOUBLE_EQ(*fitScale({1600, 300}, clip, 0.2), 0.5);     // (816 - 16) / 1600
    EXPECT_DOUBLE_EQ(*fitScale({1000, 1200}, clip, 0.2), 0.5);    // (616 - 16) / 1200
    EXPECT_FALSE(fitScale({0.5, 100}, clip, 0.2));
    // A side of exactly 1 is refused too, so callers must be ready for an empty result before they
    // dereference it.
    EXPECT_FALSE(fitScale({100, 1}, clip, 0.2));
}

TEST(SheetGeometry, FitOfARectangleKeepsTwentyPointsAndBothLimits) {
    const MapSize clip{816, 616};
    EXPECT_DOUBLE_EQ(*fitRectScale({0, 0, 388, 144}, clip, 0.2, 4), 2);        // width decides: 776 / 388
    // The width alone would allow 776 / 100 = 7.76; the smaller of the two ratios is taken.
    EXPECT_DOUBLE_EQ(*fitRectScale({50, 50, 100, 288}, clip, 0.2, 4), 2);      // height decides: 576 / 288
    EXPECT_DOUBLE_EQ(*fitRectScale({0, 0, 10, 10}, clip, 0.2, 4), 4);
    // 776 / 20000 is about 0.04, so the lower limit holds and the rectangle does not fit whole.
    EXPECT_DOUBLE_EQ(*fitRectScale({0, 0, 20000, 100}, clip, 0.2, 4), 0.2);
    EXPECT_FALSE(fitRectScale({0, 0, 0.5, 100}, clip, 0.2, 4));
    EXPECT_FALSE(fitRectScale({0, 0, 100, 1}, clip, 0.2, 4));
}

TEST(SheetGeometry, HomeShowsTheTopLeftCornerOrCentresANarrowSheet) {
    const MapSize clip{816, 616};
    // Wider than the clip: the corner 8 points in from the top-left.
    const Frame wide{1, clip};
    const MapPoint o = homeOrigin(wide, {2000, 1000}, clip);
    // The pad equals the clip here, so the origin is the pad less the margin: 816 - 8 and 616 - 8.
    expectNear(o, {808, 608});
    expectNear(viewPoint(wide, {0, 0}), {o.x + 8, o.y + 8});
    // Narrower: centred across the clip, still 8 points below its top.
    const MapPoint n = homeOrigin(wide, {200, 100}, clip);
    // The 616 points left over are shared between both sides, so the origin lies 308 to the left
    // of the sheet's edge.
    expectNear(n, {816 - 308, 608});
    EXPECT_DOUBLE_EQ(viewPoint(wide, {100, 0}).x - n.x, clip.width / 2);
}

TEST(SheetGeometry, ZoomingKeepsThePointUnderThePointerAndTheCentreStays) {
    const MapSize clip{800, 600};
    const Frame before{2.5, clip};
    const MapPoint origin{1500, 900};
    const MapPoint pointer{1700, 1000};  // view point under the pointer
    // This is ((1700 - 800) / 2.5, (1000 - 600) / 2.5) = (360, 160). At scale 1 it lies at view
    // point (1160, 760), so keeping it 200 across and 100 down puts the new origin at (960, 660).
    const MapPoint under = sheetPoint(before, pointer);
    const Frame after{1, clip};
    const MapPoint moved = originKeeping(under, {pointer.x - origin.x, pointer.y - origin.y}, after);
    expectNear(viewPoint(after, under), {moved.x + 200, moved.y + 100});

    // Actual size from 2.5 about the visible centre keeps the centre's sheet point.
    const MapPoint centre = centreOf(origin, clip, before);
    expectNear(centreOf(originCentring(centre, after, clip), clip, after), centre);
}

TEST(SheetGeometry, AResizeKeepsTheSheetPointAtTheCentre) {
    const Frame before{1.5, {800, 600}};
    const MapPoint origin{1000, 700};
    // Here the centre is about (400, 266.7). Afterwards it lies at view point (1700, 900), and
    // taking off half the new clip gives the origin (1150, 650).
    const MapPoint q = centreOf(origin, {800, 600}, before);
    const MapSize bigger{1100, 500};
    const Frame after{1.5, bigger};  // the pad follows the clip
    expectNear(centreOf(originCentring(q, after, bigger), bigger, after), q);
}

TEST(SheetGeometry, TheSheetFollowsTheHandWhilePanning) {
    // Dragged 30 points right and 10 up: the visible part moves left and down.
    expectNear(panOrigin({500, 400}, {100, 100}, {130, 90}), {470, 410});
    expectNear(panOrigin({500, 400}, {100, 100}, {100, 100}), {500, 400});
}

TEST(SheetGeometry, TheOriginStaysInsideTheDocumentAndANarrowOneIsCentred) {
    const MapSize clip{800, 600};
    expectNear(constrainOrigin({-50, -5}, {2600, 1700}, clip), {0, 0});
    // The furthest origin is the document less the clip: 2600 - 800 and 1700 - 600.
    expectNear(constrainOrigin({5000, 5000}, {2600, 1700}, clip), {1800, 1100});
    expectNear(constrainOrigin({300, 200}, {2600, 1700}, clip), {300, 200});
    // Only the width is centred, (400 - 800) / 2 = -200; a document lower than the clip stays at
    // its top.
    expectNear(constrainOrigin({300, 200}, {400, 300}, clip), {-200, 0});
}
