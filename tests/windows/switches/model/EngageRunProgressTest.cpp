#include <gtest/gtest.h>

#include "windows/switches/model/EngageRunProgress.h"

using namespace rigmere;

namespace {

EngageRect rect(double x, double y, double w, double h) { return {x, y, w, h}; }

}  // namespace

// A run arriving makes what was drawn stale exactly when it may lie under or
// over it: bounds not known, or overlapping anything drawn since the last
// time the drawn parts were forgotten.
TEST(EngageRunProgress, ARunArrivingOverWhatWasDrawnMakesItStale) {
    struct Case {
        const char* what;
        std::vector<EngageRect> drawn;
        std::optional<EngageRect> bounds;
        bool stale;
    };
    const Case cases[] = {
        {"nothing drawn yet", {}, rect(0, 0, 10, 10), false},
        {"nothing drawn, bounds not known", {}, std::nullopt, false},
        {"inside the drawn part", {rect(0, 0, 100, 100)}, rect(10, 10, 5, 5), true},
        {"overlapping its edge", {rect(0, 0, 100, 100)}, rect(95, 95, 20, 20), true},
        {"touching its edge only", {rect(0, 0, 100, 100)}, rect(100, 0, 20, 20), false},
        {"far away", {rect(0, 0, 100, 100)}, rect(500, 500, 20, 20), false},
        {"bounds not known", {rect(0, 0, 100, 100)}, std::nullopt, true},
        {"between two drawn parts (their union counts)", {rect(0, 0, 10, 10), rect(90, 0, 10, 10)},
         rect(40, 2, 5, 5), true},
        {"an empty part drawn counts for nothing", {rect(0, 0, 0, 100)}, rect(0, 0, 10, 10), false},
        {"a rectangle given turned round", {rect(100, 100, -100, -100)}, rect(10, 10, 5, 5), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EngageRunProgress progress;
        progress.start(3);
        for (const EngageRect& part : c.drawn) progress.drew(part);
        EXPECT_EQ(progress.arrive(1, c.bounds), c.stale);
        // Once stale, the drawn parts are forgotten: the next arrival in the
        // same place is not stale again until something is drawn.
        EXPECT_FALSE(progress.arrive(2, c.bounds));
    }
}

TEST(EngageRunProgress, CountsArrivalsAndGivesTheRunsInViewInOrder) {
    EngageRunProgress progress;
    EXPECT_FALSE(progress.complete());  // no runs known yet
    progress.drew(rect(0, 0, 50, 50));  // the bare page, before the runs are known
    progress.start(4);
    EXPECT_TRUE(progress.arrive(3, rect(0, 0, 10, 10)));  // lands on the bare page drawn before
    EXPECT_FALSE(progress.arrive(3, rect(0, 0, 10, 10)));  // twice is once
    EXPECT_FALSE(progress.arrive(7, std::nullopt));         // no such run
    progress.arrive(0, rect(200, 0, 10, 10));
    progress.arrive(1, std::nullopt);
    EXPECT_EQ(progress.arrivedCount(), 3u);
    EXPECT_FALSE(progress.complete());
    EXPECT_EQ(progress.reaching(rect(0, 0, 20, 20)), (std::vector<size_t>{1, 3}));
    EXPECT_EQ(progress.reaching(rect(195, 0, 20, 20)), (std::vector<size_t>{0, 1}));
    progress.arrive(2, rect(0, 0, 10, 10));
    EXPECT_TRUE(progress.complete());
    // Once complete, what is drawn is final and nothing makes it stale.
    progress.drew(rect(0, 0, 50, 50));
    EngageRunProgress none;
    none.start(0);
    EXPECT_FALSE(none.complete());
}
