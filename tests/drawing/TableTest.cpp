/*
 * Checks where tables and key-value lists put their texts, rules and fills, by reading what the
 * Composer recorded instead of a drawn page. A test builds a Fixture, calls table() or
 * keyValues(), then picks items by page and kind with content() and compares texts and positions.
 * The expected numbers share one geometry: content runs from y = 60 to 740, and cell text keeps 4
 * points from each side of its column.
 */
#include <gtest/gtest.h>

#include "FakeTextEngine.h"
#include "drawing/Composer.h"
#include "drawing/Ink.h"

using namespace rigmere;
using Kind = RecordedItem::Kind;

namespace {

struct Fixture {
    fakes::FakeTextEngine engine;
    ComposerRecording rec;
    // c is given engine and rec, so both stand before it: members are built in this order and
    // destroyed in reverse.
    Composer c{nullptr, ReportMeta{}, 0, engine};
    Fixture() { c.setRecording(&rec); }

    // Page 0 means every page. Items starting in the top 50 points or the last 45 are left out, as
    // are fills in the paper colour, so [0] is the table's own first item. Recording order is
    // kept, and the tests index by it.
    std::vector<RecordedItem> content(int page = 0, Kind kind = Kind::text) const {
        std::vector<RecordedItem> out;
        for (const auto& item : rec.items)
            if ((page == 0 || item.page == page) && item.kind == kind && item.rect.top() > 50 &&
                item.rect.top() < c.pageSize().height() - 45 && !(kind == Kind::fill && item.color == Ink::paper()))
                out.push_back(item);
        return out;
    }
};

std::vector<std::vector<Cell>> numberedRows(int n) {
    std::vector<std::vector<Cell>> rows;
    for (int i = 0; i < n; ++i) rows.push_back({Cell("r" + std::to_string(i))});
    return rows;
}

}  // namespace

TEST(ComposerTable, FixedAndFlexibleColumnWidths) {
    Fixture f;
    std::vector<Column> columns{{"A", 100}, {"B", 60}, {"C", std::nullopt, 1}, {"D", std::nullopt, 3, TextAlign::right}};
    f.c.table(columns, {{"1", "2", "3", "4", "ignored"}});
    const auto heads = f.content(1);
    ASSERT_EQ(heads.size(), 8u);  // four titles, four cells: the fifth cell has no column
    EXPECT_EQ(heads[0].text, "A");
    // The fixed columns take 160 points and the flexible ones share the other 368 as 1 to 3: 92
    // and 276. Less 8 of padding these are 84 and 268, and D begins 92 after C, at 298.
    const double lefts[] = {46, 146, 206, 298};
    const double widths[] = {92, 52, 84, 268};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(heads[i].rect.left(), lefts[i]);
        EXPECT_DOUBLE_EQ(heads[i].rect.width(), widths[i]);
    }
    EXPECT_EQ(heads[7].text, "4");

    // Fixed widths beyond the content width leave the flexible columns nothing.
    Fixture wide;
    wide.c.table({{"A", 500}, {"B", 100}, {"C"}}, {{"1", "2", "3"}});
    EXPECT_DOUBLE_EQ(wide.content(1)[2].rect.width(), -8);
}

TEST(ComposerTable, EmptyTablesPrintTheirSentenceOrNothing) {
    Fixture f;
    f.c.table({{"A"}}, {}, true, "");
    EXPECT_EQ(f.c.pageNumber(), 0);
    EXPECT_DOUBLE_EQ(f.c.y(), 0);

    f.c.table({{"A"}}, {}, true, "No devices.");
    const auto texts = f.content(1);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "No devices.");
    EXPECT_EQ(texts[0].color, Ink::muted());
    EXPECT_TRUE(f.content(1, Kind::line).empty());
    EXPECT_DOUBLE_EQ(f.c.y(), 60 + 12 + 5);
}

TEST(ComposerTable, HeaderNeedsRoomForItselfAnd25Points) {
    // A 6.8-point title measures 10, so the header is 15 high: it fits at y when y + 15 + 25 <= 740.
    for (auto [start, newPage] : {std::pair{700.0, false}, std::pair{700.5, true}}) {
        Fixture f;
        f.c.beginPage();
        f.c.setY(start);
        f.c.table({{"Col"}}, {{"x"}});
        const auto heads = f.content(newPage ? 2 : 1);
        ASSERT_FALSE(heads.empty());
        EXPECT_EQ(heads[0].text, "COL");
        // The title sits 2 points below the header's top: at 702 where the header stays, at 62
        // where 700.5 + 40 = 740.5 sends it to page 2.
        EXPECT_DOUBLE_EQ(heads[0].rect.top(), (newPage ? 60 : start) + 2);
    }
}

TEST(ComposerTable, RowsBreakWholeUnderARepeatedHeaderAndZebraFollowsTheRow) {
    Fixture f;
    f.c.table({{"Col"}}, numberedRows(100));
    // Header 15 + 1; rows 11 + 5 = 16 high: 41 rows on each of pages 1 and 2, 18 on page 3.
    EXPECT_EQ(f.c.pageNumber(), 3);
    int next = 0;
    for (int page = 1; page <= 3; ++page) {
        const auto texts = f.content(page);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts[0].text, "COL") << page;
        const auto fills = f.content(page, Kind::fill);
        for (size_t k = 1; k < texts.size(); ++k, ++next) {
            ASSERT_EQ(texts[k].text, QString("r%1").arg(next));
            // A row's text starts 2.5 below its top. Tops here are 76 plus multiples of 16, which
            // a double holds exactly, so == is enough to match the fill.
            const double top = texts[k].rect.top() - 2.5;
            const bool shaded = std::any_of(fills.begin(), fills.end(), [&](const RecordedItem& i) {
                return i.color == Ink::zebra() && i.rect.top() == top && i.rect.height() == 16;
            });
            EXPECT_EQ(shaded, next % 2 == 1) << next;
            EXPECT_LE(texts[k].rect.bottom(), 740);
        }
    }
    EXPECT_EQ(next, 100);
    EXPECT_EQ(f.content(2)[1].text, "r41");  // a continuation page may begin with a shaded row
    EXPECT_DOUBLE_EQ(f.c.y(), 60 + 16 + 18 * 16 + 6);

    Fixture plain;
    plain.c.table({{"Col"}}, numberedRows(4), false);
    EXPECT_TRUE(plain.content(1, Kind::fill).empty());
}

TEST(ComposerTable, RowHeightsFollowTheTallestCell) {
    Fixture f;
    // Empty cells: 12.5. "one two" in a 20-wide column (28 − 8) wraps to two 9.6-point lines: 21 + 5.
    f.c.table({{"", 28}, {"", 100}}, {{"", ""}, {"one two", "x"}, {}});
    // The header and each of the three rows have a rule at their lower edge, so its top adds up
    // the heights: 65, then 78.5, 104.5 and 117 for rows that start at 66. A row without cells is
    // as high as one with empty cells.
    const auto rules = f.content(1, Kind::line);
    ASSERT_EQ(rules.size(), 4u);
    EXPECT_DOUBLE_EQ(rules[0].rect.top(), 65);  // titles all empty: header 5 high
    EXPECT_DOUBLE_EQ(rules[1].rect.top(), 66 + 12.5);
    EXPECT_DOUBLE_EQ(rules[2].rect.top(), 66 + 12.5 + 26);
    EXPECT_DOUBLE_EQ(rules[3].rect.top(), 66 + 12.5 + 26 + 12.5);
    EXPECT_EQ(rules[0].color, Ink::rule());
    EXPECT_DOUBLE_EQ(rules[0].lineWidth, 0.7);
    EXPECT_EQ(rules[1].color, Ink::hair());
    EXPECT_DOUBLE_EQ(rules[1].lineWidth, 0.4);

    Fixture none;
    none.c.table({}, {{"x"}});
    EXPECT_DOUBLE_EQ(none.content(1, Kind::line)[0].rect.top(), 73);  // no columns: a 13-point header
}

TEST(ComposerTable, RowTallerThanAPageContinuesUnderTheHeader) {
    Fixture f;
    QStringList lines;
    for (int i = 0; i < 100; ++i) lines << QString("l%1").arg(i);
    f.c.table({{"Col"}}, {{"before"}, {Cell(lines.join('\n').toStdString())}, {"after"}});
    // 100 lines of 9.6 points: 66 fit on page 1 below the header and the first
    // row, the other 34 on page 2 below the repeated header.
    EXPECT_EQ(f.c.pageNumber(), 2);
    for (int page = 1; page <= 2; ++page) {
        EXPECT_EQ(f.content(page)[0].text, "COL");
        for (const auto& rule : f.content(page, Kind::line)) EXPECT_LE(rule.rect.top(), 740);
    }
    EXPECT_EQ(f.content(2).back().text, "after");
    // The 34 lines end at 76 + 326.4, 5 more close the row, and the next text starts 2.5 into its
    // own row: 409.9. Since 9.6 has no exact double, a small error is allowed.
    EXPECT_NEAR(f.content(2).back().rect.top(), 76 + 34 * 9.6 + 5 + 2.5, 1e-6);
}

TEST(ComposerTable, KeyValueRowTallerThanAPageContinues) {
    Fixture f;
    QStringList lines;
    for (int i = 0; i < 80; ++i) lines << QString("v%1").arg(i);
    f.c.keyValues({{"Notes", lines.join('\n').toStdString()}}, 1);
    // 80 lines of 10.2 points: 65 fit below the key on page 1, 15 go on page 2.
    EXPECT_EQ(f.c.pageNumber(), 2);
    EXPECT_EQ(f.content(1)[0].text, "NOTES");
    // The rest of the value is one item, and the key is not repeated above it, unlike a table's
    // header.
    EXPECT_EQ(f.content(2).size(), 1u);
    EXPECT_NEAR(f.c.y(), 60 + 15 * 10.2 + 4 + 4, 1e-6);
}
