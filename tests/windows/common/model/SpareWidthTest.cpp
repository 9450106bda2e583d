/*
 * Checks how the width of a row is divided among its columns, by two functions. shareSpareWidth
 * starts from the widths the columns have, gives spare room to the cut ones, whose need exceeds
 * their width, and then lets columns with a least hand over slack; room still left is spread or
 * kept. shareByNeed starts from nothing and divides a total by needs alone. Both make a small lack
 * whole before a larger one.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "windows/common/model/SpareWidth.h"

using namespace rigmere;

TEST(SpareWidth, GoesToTheCutColumnsFirstThenToEveryGrowingOne) {
    // A column is its width, its need and, optionally, whether it grows. Even shares go to the
    // lacks, and what a small one leaves passes on: 268 less 230 is 38, an even share is 19, so
    // the 50 column takes 8 and the 100 column 30. Room beyond all lacks is split by the widths
    // given, not the widened ones: in the case of 300, the last 50 adds 25 to each, making 175 and
    // 125.
    const struct {
        const char* what;
        std::vector<SpareColumn> columns;
        double available;
        std::vector<double> expected;
    } cases[] = {
        {"no room: unchanged, even with cut columns", {{100, 150}, {80, 80}}, 150, {100, 80}},
        {"exactly full: unchanged", {{100, 150}, {80, 80}}, 180, {100, 80}},
        {"room for part of the lack: equal shares to the cut columns",
         {{100, 160}, {80, 80}, {50, 70}},
         250,
         {110, 80, 60}},
        {"room for part of the lack: the column lacking less is made whole first",
         {{100, 400}, {80, 80}, {50, 58}},
         268,
         {130, 80, 58}},
        {"room for all: the cut ones whole, the rest by width",
         {{100, 150}, {100, 100}},
         300,
         {175, 125}},
        {"fixed columns never grow, whatever they need",
         {{40, 90, false}, {100, 130}, {60, 60}},
         260,
         {40, 148.75, 71.25}},
        {"nothing cut: the room by width", {{100, 50}, {50, 10}}, 210, {140, 70}},
        {"only fixed columns: the room stays blank", {{40, 90, false}}, 100, {40}},
        {"no columns", {}, 100, {}},
    };
    for (const auto& c : cases) {
        const auto widths = shareSpareWidth(c.columns, c.available);
        ASSERT_EQ(widths.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < widths.size(); ++i) EXPECT_DOUBLE_EQ(widths[i], c.expected[i]) << c.what << " #" << i;
        // Growing columns fill the row exactly whenever there was room.
        bool anyGrows = false;
        for (const auto& column : c.columns) anyGrows |= column.grows;
        const double before = std::accumulate(c.columns.begin(), c.columns.end(), 0.0,
                                              [](double sum, const SpareColumn& column) { return sum + column.width; });
        // Without room beyond the given widths there is nothing to spread, and the sum may stay
        // above what is available.
        if (anyGrows && c.available > before) {
            EXPECT_NEAR(std::accumulate(widths.begin(), widths.end(), 0.0), c.available, 1e-9) << c.what;
        }
    }
}

TEST(SpareWidth, KeepingTheLeftoverGivesOnlyWhatTheCutColumnsNeed) {
    const std::vector<SpareColumn> columns = {{100, 150}, {100, 100}, {50, 60}};
    // The columns end at 310 together; the other 90 stay unused.
    EXPECT_EQ(shareSpareWidth(columns, 400, Leftover::keep), (std::vector<double>{150, 100, 60}));
    // Too little room: shared as when spreading, the smaller lack whole.
    EXPECT_EQ(shareSpareWidth(columns, 280, Leftover::keep), (std::vector<double>{120, 100, 60}));
}

TEST(SpareWidth, ColumnsWithSlackGiveItToTheCutOnesWhenTheRoomIsShort) {
    // The fourth value is the least width. A column gives only what lies above both its need and
    // its least: 150 wide with a need of 130 and a least of 100, it gives 20, not 50. Slack moves
    // between columns and does not shrink the table, so one of 250 in a room of 200 still ends at
    // 250.
    const struct {
        const char* what;
        std::vector<SpareColumn> columns;
        double available;
        std::vector<double> expected;
    } cases[] = {
        {"an empty column gives down to its least",
         {{100, 180}, {150, 0, true, 100}},
         250,
         {150, 100}},
        {"a column gives no more than its content leaves",
         {{100, 180}, {150, 130, true, 100}},
         250,
         {120, 130}},
        {"spare room is used before slack is taken",
         {{100, 180}, {150, 0, true, 100}},
         280,
         {180, 100}},
        {"slack goes only as far as the lack",
         {{100, 110}, {150, 0, true, 100}},
         250,
         {110, 140}},
        {"slack from two columns, each down to its own floor",
         {{100, 160}, {120, 0, true, 100}, {90, 10, true, 50}},
         310,
         {160, 100, 50}},
        {"a column without a least keeps its width",
         {{100, 180}, {150, 0}},
         250,
         {100, 150}},
        {"a table wider than the room: cut columns still take the slack",
         {{100, 150}, {150, 20, true, 120}},
         200,
         {130, 120}},
        {"room for all and slack too: the slack stays, the rest spreads",
         {{100, 150}, {100, 0, true, 60}},
         300,
         {175, 125}},
    };
    for (const auto& c : cases) {
        const auto widths = shareSpareWidth(c.columns, c.available);
        ASSERT_EQ(widths.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < widths.size(); ++i) EXPECT_NEAR(widths[i], c.expected[i], 1e-9) << c.what << " #" << i;
        for (size_t i = 0; i < widths.size(); ++i) {
            // Only a column with a least has a floor to check.
            if (!c.columns[i].least) continue;
            EXPECT_GE(widths[i], *c.columns[i].least - 1e-9) << c.what << " #" << i;
        }
    }
}

TEST(SpareWidth, SharedColumnsTakeWhatTheyNeedThenEvenShares) {
    // For needs of 400 and 60 in 300, an even share is 150; the second takes its 60 and leaves 240
    // to the first. Once the needs are met the rest goes in equal parts, not by need: 100 and 50
    // in 250 gain 50 each.
    const struct {
        const char* what;
        std::vector<double> needs;
        double total;
        std::vector<double> expected;
    } cases[] = {
        {"all fit: each its need, the rest even", {100, 50}, 250, {150, 100}},
        {"short: the small need whole, the rest to the long one", {400, 60}, 300, {240, 60}},
        {"short for both: even shares", {400, 300}, 300, {150, 150}},
        {"no room", {100, 50}, 0, {0, 0}},
        {"nothing needed: even", {0, 0, 0}, 90, {30, 30, 30}},
        {"no columns", {}, 100, {}},
    };
    for (const auto& c : cases) {
        const auto widths = shareByNeed(c.needs, c.total);
        ASSERT_EQ(widths.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < widths.size(); ++i) EXPECT_NEAR(widths[i], c.expected[i], 1e-9) << c.what << " #" << i;
    }
}
