#include <gtest/gtest.h>

#include "windows/sheet/model/ClickCounter.h"

using namespace rigmere;

TEST(ClickCounter, NumbersTheClicksOfSingleDoubleAndTripleClicks) {
    ClickCounter clicks;
    const int64_t interval = 400;
    const double slop = 5;
    EXPECT_EQ(clicks.press(1000, {10, 10}, false, interval, slop), 1);
    EXPECT_EQ(clicks.press(1200, {11, 10}, true, interval, slop), 2);   // the toolkit's double click
    EXPECT_EQ(clicks.press(1400, {11, 11}, false, interval, slop), 3);  // the third is a plain press
    EXPECT_EQ(clicks.press(1600, {11, 11}, false, interval, slop), 4);
    // Too late, or too far away, starts afresh.
    EXPECT_EQ(clicks.press(3000, {11, 11}, false, interval, slop), 1);
    EXPECT_EQ(clicks.press(3100, {11, 11}, true, interval, slop), 2);
    EXPECT_EQ(clicks.press(3200, {40, 11}, false, interval, slop), 1);
    // A plain press after a single click is again a single click: the
    // toolkit would have reported a double.
    EXPECT_EQ(clicks.press(3300, {40, 11}, false, interval, slop), 1);
}
