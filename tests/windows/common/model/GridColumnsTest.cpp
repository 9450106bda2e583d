/*
 * Checks how a width is shared out among grid columns by comparing, case by case, the column
 * widths computed for a row of cell needs with widths worked out by hand.
 */
#include <gtest/gtest.h>

#include "windows/common/model/GridColumns.h"

using namespace rigmere;

TEST(GridColumns, TakesAsManyColumnsAsCutTheFewestCells) {
    // Least column width, most column width and the gap between columns: two columns take 120 + 8
    // + 120 = 248, so a width of 240 has room for one, which stops at 200.
    const GridColumns grid{120, 200, 8};
    const struct {
        const char* what;
        std::vector<double> needs;
        double width;
        std::vector<double> expected;
    } cases[] = {
        {"short cells: as many columns as fit, even", {50, 60, 70, 80}, 4 * 120 + 3 * 8, {120, 120, 120, 120}},
        {"one column stops at the most", {50}, 240, {200}},
        {"a row of fewer cells than columns: its room goes to the cut cell",
         {300, 60},
         4 * 120 + 3 * 8,
         {300, 120, 0, 0}},
        // Four columns of 120 would cut the 170, three of 162 still would;
        // two hold it whole, on two rows.
        {"fewer columns rather than a cut cell", {60, 60, 170, 60}, 4 * 120 + 3 * 8, {200, 200}},
        {"nothing holds it: the most columns that cut the fewest", {900, 60, 60}, 2 * 120 + 8, {120, 120}},
        {"a width below one column: one column", {50}, 80, {80}},
    };
    for (const auto& c : cases) {
        const auto widths = grid.widths(c.needs, c.width);
        ASSERT_EQ(widths.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < widths.size(); ++i) EXPECT_NEAR(widths[i], c.expected[i], 1e-9) << c.what << " #" << i;
    }
}
