#include <gtest/gtest.h>

#include <numeric>

#include "windows/console/model/ConsoleStripColumns.h"

using namespace rigmere;

namespace {

using Cell = ConsoleStripTableModel::Cell;

// Every byte 6 points wide; a chip and its gap 26.
double fakeWidth(const Cell& cell) { return 6.0 * double(cell.text.text().size()) + (cell.chip ? 26 : 0); }

ConsoleStripTableModel outputs(const std::string& insertA, const std::string& feeds) {
    ConsoleStripTableModel model;
    model.kind = ConsoleStripTableModel::Kind::outputs;
    model.rows.push_back({1,
                          {{Cell::Kind::number, "A1", std::nullopt, false},
                           {Cell::Kind::name, "Wedge 1", std::nullopt, false},
                           {Cell::Kind::insert, ShownText::name(insertA), ConsoleChip{"in", {}, false, "in"}, false},
                           {Cell::Kind::insert, "", std::nullopt, false},
                           {Cell::Kind::text, ShownText::name(feeds), std::nullopt, false},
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

// Narrower than its fixed columns and the flexible one's least (the channels
// table at the window's least width), a table still fits: the text columns
// give up room in proportion, down to their kept share, while the number
// and the EQ columns keep theirs, so the EQ column stays in sight.
TEST(ConsoleStripColumns, AShortTableFitsByNarrowingItsTextColumnsOnly) {
    using Kind = ConsoleStripTableModel::Kind;
    ConsoleStripTableModel channels;
    channels.kind = Kind::channels;
    channels.rows.push_back({1,
                             {{Cell::Kind::number, "1", std::nullopt, false},
                              {Cell::Kind::name, ShownText::name(std::string(100000, 'n')), std::nullopt, false},
                              {Cell::Kind::text, "Stage Rack 1 · 1", std::nullopt, false},
                              {Cell::Kind::text, "", std::nullopt, false},
                              {Cell::Kind::insert, "", std::nullopt, false},
                              {Cell::Kind::insert, "", std::nullopt, false},
                              {Cell::Kind::text, "", std::nullopt, false},
                              {Cell::Kind::eq, "Open the EQ", std::nullopt, false}}});
    const double gutter = 12, leastFlexible = 120;
    const double fixed = ConsoleStripTableModel::fixedWidth(Kind::channels);
    const double least = ConsoleStripColumns::leastInner(Kind::channels, leastFlexible);
    EXPECT_DOUBLE_EQ(least, 40 + (170 + 190 + 166 + 150 + 186) * ConsoleStripColumns::keptShare + leastFlexible + 84);
    const auto& columns = ConsoleStripTableModel::columns(Kind::channels);
    // From the least width up to where the fixed columns fit whole, and the
    // page of a window of 1184 points (its inner width 888 with a scroll bar).
    for (const double inner : {least, 888.0, fixed + leastFlexible - 1}) {
        SCOPED_TRACE(inner);
        const auto widths = ConsoleStripColumns::widths(channels, inner, fakeWidth, gutter, leastFlexible);
        ASSERT_EQ(widths.size(), columns.size());
        EXPECT_NEAR(std::accumulate(widths.begin(), widths.end(), 0.0), inner, 1e-6) << "every column in sight";
        EXPECT_DOUBLE_EQ(widths.front(), 40);
        EXPECT_DOUBLE_EQ(widths.back(), 84);
        for (size_t c = 1; c + 1 < columns.size(); ++c) {
            if (!columns[c].width) {
                EXPECT_GE(widths[c], leastFlexible - 1e-6);
                continue;
            }
            EXPECT_GE(widths[c], *columns[c].width * ConsoleStripColumns::keptShare - 1e-6) << columns[c].title;
        }
    }
    // With room for the fixed columns, nothing changes: each keeps its width.
    const auto roomy = ConsoleStripColumns::widths(channels, fixed + leastFlexible, fakeWidth, gutter, leastFlexible);
    for (size_t c = 0; c < columns.size(); ++c)
        if (columns[c].width) {
            EXPECT_DOUBLE_EQ(roomy[c], *columns[c].width) << columns[c].title;
        }
}
