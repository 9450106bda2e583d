#include <gtest/gtest.h>

#include <numeric>

#include "windows/common/model/SpareWidth.h"

using namespace rigmere;

TEST(SpareWidth, GoesToTheCutColumnsFirstThenToEveryGrowingOne) {
    const struct {
        const char* what;
        std::vector<SpareColumn> columns;
        double available;
        std::vector<double> expected;
    } cases[] = {
        {"no room: unchanged, even with cut columns", {{100, 150}, {80, 80}}, 150, {100, 80}},
        {"exactly full: unchanged", {{100, 150}, {80, 80}}, 180, {100, 80}},
        {"room for part of the lack: shared by what each lacks",
         {{100, 160}, {80, 80}, {50, 70}},
         250,
         {115, 80, 55}},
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
        if (anyGrows && c.available > before) {
            EXPECT_NEAR(std::accumulate(widths.begin(), widths.end(), 0.0), c.available, 1e-9) << c.what;
        }
    }
}

TEST(SpareWidth, KeepingTheLeftoverGivesOnlyWhatTheCutColumnsNeed) {
    const std::vector<SpareColumn> columns = {{100, 150}, {100, 100}, {50, 60}};
    EXPECT_EQ(shareSpareWidth(columns, 400, Leftover::keep), (std::vector<double>{150, 100, 60}));
    // Too little room: shared by what each lacks, as when spreading.
    EXPECT_EQ(shareSpareWidth(columns, 280, Leftover::keep), (std::vector<double>{125, 100, 55}));
}
