/*
 * Checks how fitTableColumns settles columns with a given width and columns that share the
 * remainder inside one inner width.
 */
#include <gtest/gtest.h>

#include "windows/common/model/TableColumns.h"

using namespace rigmere;

TEST(TableColumns, CutColumnsTakeTheRoomLeftAndTheSlackBesideThem) {
    // Left empty: a column without a width of its own is a shared one.
    const std::optional<double> shared;
    // The values are width, need, least and whether the column grows. In the first case the given
    // widths take 363 of 408, which leaves the shared column 45. The first two can give 55 and 68,
    // together 123; the third takes the 60 it lacks and the shared one the other 63, ending at
    // 108.
    const struct {
        const char* what;
        std::vector<TableColumn> columns;
        double inner;
        std::vector<double> expected;
    } cases[] = {
        {"a narrow table: the given columns give what they hold beyond their texts to the cut ones, a short "
         "lack made whole first",
         {{145, 90, 60}, {118, 40, 50}, {100, 160, 90}, {shared, 900, 45}},
         408,
         {90, 50, 160, 108}},
        {"room to spare: a cut given column made whole, the rest shared evenly by the shared columns",
         {{100, 130, 100}, {shared, 50, 40}, {shared, 20, 20}},
         400,
         {130, 150, 120}},
        {"too narrow for the shared titles: given columns give up room down to their least, then their slack",
         {{200, 80, 100}, {100, 60, 100}, {shared, 300, 90}},
         330,
         {100, 100, 130}},
        {"a column that never grows keeps its width however cut its text",
         {{40, 90, 40, false}, {100, 100, 100}, {shared, 10, 10}},
         300,
         {40, 100, 160}},
        {"no shared column: the cut one made whole, the rest left over",
         {{100, 150, 100}, {50, 20, 50}},
         400,
         {150, 50}},
        {"given columns whose least is their width give nothing",
         {{176, 330, 176}, {176, 120, 176}, {shared, 900, 120}},
         472,
         {176, 176, 120}},
    };
    for (const auto& c : cases) {
        const auto widths = fitTableColumns(c.columns, c.inner);
        ASSERT_EQ(widths.size(), c.expected.size()) << c.what;
        for (size_t i = 0; i < widths.size(); ++i) EXPECT_NEAR(widths[i], c.expected[i], 1e-9) << c.what << " #" << i;
    }
}
