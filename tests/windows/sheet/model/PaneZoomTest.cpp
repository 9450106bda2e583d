/*
 * Checks the zoom state of a pane on its own: steps held to 0.2 and 4, counters of fit requests,
 * the percent label and the mapping between scale and slider.
 */
#include <gtest/gtest.h>

#include "windows/sheet/model/PaneZoom.h"

using namespace rigmere;

TEST(PaneZoom, ZoomStepsStopAtTheLimitsInsteadOfPassingThem) {
    const struct {
        // A step in multiplies by 1.25 and a step out by 0.8: 3.5 would become 4.375 and is held
        // to 4, and 0.24 would become 0.192 and is held to 0.2.
        double from;
        bool in;
        double to;
    } cases[] = {{3.5, true, 4}, {4, true, 4}, {1, true, 1.25}, {0.24, false, 0.2},
                 {0.22, false, 0.2}, {1, false, 0.8}, {0.2, false, 0.2}};
    for (const auto& c : cases) {
        PaneZoom z;
        z.scale = c.from;
        c.in ? z.zoomIn() : z.zoomOut();
        EXPECT_DOUBLE_EQ(z.scale, c.to) << c.from << (c.in ? " in" : " out");
    }
    PaneZoom z;
    z.scale = 2.7;
    z.actual();
    EXPECT_EQ(z.scale, 1);
}

TEST(PaneZoom, FitRequestsCountEveryPress) {
    PaneZoom z;
    z.fit();
    z.fit();
    z.fitSelection();
    EXPECT_EQ(z.fitRequest, 2);
    EXPECT_EQ(z.fitSelectionRequest, 1);
}

TEST(PaneZoom, PercentIsCutTowardZero) {
    const struct {
        double scale;
        // Cutting shows floating-point error: 0.29 * 100 comes out just under 29, hence 28%.
        const char* label;
    } cases[] = {{1.5625, "156%"}, {0.29, "28%"}, {0.999, "99%"}, {1.005, "100%"},
                 {1, "100%"},      {4, "400%"},   {0.2, "20%"},   {0.0099, "0%"}};
    for (const auto& c : cases) EXPECT_EQ(PaneZoom::percent(c.scale), c.label) << c.scale;
}

TEST(PaneZoom, TheWholeNumberedSliderSpansTheZoomRange) {
    EXPECT_EQ(PaneZoom::scaleAt(PaneZoom::sliderMinimum()), 0.2);
    EXPECT_EQ(PaneZoom::scaleAt(PaneZoom::sliderMaximum()), 4);
    // The slider holds whole numbers, so a scale comes back rounded, by at most 0.0005.
    for (double s : {0.2, 0.29, 1.0, 1.5625, 3.999, 4.0})
        EXPECT_NEAR(PaneZoom::scaleAt(PaneZoom::sliderValue(s)), s, 0.0005) << s;
    EXPECT_EQ(PaneZoom::sliderValue(9), PaneZoom::sliderMaximum());
    EXPECT_EQ(PaneZoom::scaleAt(-5), 0.2);
    EXPECT_LT(PaneZoom::sliderValue(1.0), PaneZoom::sliderValue(1.002));
}
