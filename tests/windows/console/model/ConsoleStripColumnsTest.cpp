#include <gtest/gtest.h>

#include <numeric>

#include "windows/console/model/ConsoleStripColumns.h"

using namespace rigmere;

namespace {

using Cell = ConsoleStripTableModel::Cell;

// Every byte 6 points wide; a chip and its gap 26.
double fakeWidth(const Cell& cell) { return 6.0 * double(cell.text.size()) + (cell.chip ? 26 : 0); }

ConsoleStripTableModel outputs(const std::string& insertA, const std::string& feeds) {
    ConsoleStripTableModel model;
    model.kind = ConsoleStripTableModel::Kind::outputs;
    model.rows.push_back({1,
                          {{Cell::Kind::number, "A1", std::nullopt, false},
                           {Cell::Kind::name, "Wedge 1", std::nullopt, false},
                           {Cell::Kind::insert, insertA, ConsoleChip{"in", {}, false, "in"}, false},
                           {Cell::Kind::insert, "", std::nullopt, false},
                           {Cell::Kind::text, feeds, std::nullopt, false},
                           {Cell::Kind::eq, "Open the EQ", std::nullopt, false}}});
    return model;
}

}  // namespace

TEST(ConsoleStripColumns, ACutInsertTakesWhatTheFeedsColumnLeaves) {
    // "send Local I/O · Comp Snd · return Local I/O · Comp Rtn": 56 characters, 336 points and a chip.
    const auto model = outputs(std::string(56, 'x'), "Stage · Mon 1");
    const double gutter = 12, leastFlexible = 120;
    const double fixed = ConsoleStripTableModel::fixedWidth(model.kind);

    // A wide window: the insert is whole, the feeds take the rest.
    const double inner = 1600;
    const auto wide = ConsoleStripColumns::widths(model, inner, fakeWidth, gutter, leastFlexible);
    ASSERT_EQ(wide.size(), 6u);
    EXPECT_DOUBLE_EQ(wide[2], 336 + 26 + gutter);
    EXPECT_DOUBLE_EQ(wide[3], 176);  // "—" needs less than its width: it keeps it
    EXPECT_DOUBLE_EQ(wide[0], 50);
    EXPECT_DOUBLE_EQ(wide[1], 200);
    EXPECT_DOUBLE_EQ(wide[5], 84);
    EXPECT_DOUBLE_EQ(std::accumulate(wide.begin(), wide.end(), 0.0), inner);

    // The narrowest table: every column at its own width, the feeds at their least.
    const auto narrow = ConsoleStripColumns::widths(model, fixed + leastFlexible, fakeWidth, gutter, leastFlexible);
    EXPECT_EQ(narrow, (std::vector<double>{50, 200, 176, 176, leastFlexible, 84}));

    // Between the two: the insert gets the room beyond the feeds' least.
    const auto between = ConsoleStripColumns::widths(model, fixed + 200, fakeWidth, gutter, leastFlexible);
    EXPECT_DOUBLE_EQ(between[4], leastFlexible);
    EXPECT_DOUBLE_EQ(between[2], 176 + 80);
}
