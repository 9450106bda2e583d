#include <gtest/gtest.h>

#include <QFontMetricsF>

#include "Grab.h"
#include "windows/common/Faces.h"
#include "windows/common/StripedTableView.h"
#include "windows/common/Tone.h"

using namespace rigmere;
using test::blended;
using test::near;

namespace {

StripedTable crew() {
    StripedTable table;
    table.title = "Roles";
    table.note = "4 of 12 shown";
    table.columns = {{"Role", 140.0}, {"Panel", std::nullopt}, {"Keys", std::nullopt}};
    table.rows = {{"Director", "Beltpack 1", "4"},
                  {"Stage Left", "Beltpack 2"},  // short: a dash in its last cell
                  {"", "Wall 3", "2", "ignored"},
                  {"Éa Left", "Panel", "12"}};
    return table;
}

bool anyPixel(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixelColor(x, y))) return true;
    return false;
}

// The columns in a band whose colour is the highlight laid on `under`.
std::pair<int, int> highlightedColumns(const QImage& image, int y, const QColor& under) {
    const QColor marked = blended(Tone::highlight(), under);
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        if (near(image.pixelColor(x, y), marked, 3)) {
            if (first < 0) first = x;
            last = x;
        }
    return {first, last};
}

}  // namespace

TEST(StripedTableView, EverySecondRowIsShadedAndEveryRowUnderlined) {
    StripedTableView view(crew());
    view.resize(480, view.heightForWidth(480));
    for (const bool dark : {false, true}) {
        const Plate& p = Plate::forAppearance(dark);
        const QImage shot = test::grabIn(view, "intercom-table", dark);
        for (int row = 0; row < 4; ++row) {
            const QRect band = view.rowRect(row).toRect();
            const QColor ground = row % 2 ? blended(Tone::faded(p.cell, 0.55), p.ground) : p.ground;
            EXPECT_TRUE(near(shot.pixelColor(470, band.top() + 2), ground)) << row << " dark " << dark;
            // The last row's line lies under the frame.
            QColor line = blended(Tone::faded(p.frameLine, 0.16), ground);
            if (row == 3) line = blended(Tone::faded(p.frameLine, 0.45), line);
            EXPECT_TRUE(near(shot.pixelColor(470, band.bottom()), line, 3)) << row << " dark " << dark;
        }
        EXPECT_TRUE(near(shot.pixelColor(470, 4), p.frameLine)) << "title band";
    }
}

TEST(StripedTableView, BlankCellsShowAFaintDash) {
    StripedTableView view(crew());
    view.resize(480, view.heightForWidth(480));
    const QImage shot = test::grabIn(view, "intercom-table-cells", false);
    const Plate& p = Plate::day();
    const QColor shaded = blended(Tone::faded(p.cell, 0.55), p.ground);
    // Keys of row 1 (missing) and the role of row 2 (empty): faint marks on the band.
    const auto inked = [](const QColor& ground) {
        return [ground](QColor c) { return !near(c, ground, 6); };
    };
    const QRect keysOfRow1 = view.rowRect(1).toRect().adjusted(310, 2, -100, -2);
    const QRect roleOfRow2 = view.rowRect(2).toRect().adjusted(10, 2, -330, -2);
    EXPECT_TRUE(anyPixel(shot, keysOfRow1, inked(shaded)));
    EXPECT_TRUE(anyPixel(shot, roleOfRow2, inked(p.ground)));
    // Faint, never ink: nothing there is as dark as the role names.
    EXPECT_FALSE(anyPixel(shot, roleOfRow2, [&](QColor c) { return near(c, p.ink, 30); }));
    EXPECT_TRUE(anyPixel(shot, view.rowRect(0).toRect().adjusted(10, 2, -330, -2), [&](QColor c) { return near(c, p.ink, 30); }));
}

TEST(StripedTableView, HighlightCoversExactlyTheMatchedCharacters) {
    StripedTable table = crew();
    table.query = Query("left");
    StripedTableView view(table);
    view.resize(480, view.heightForWidth(480));
    const QImage shot = test::grabIn(view, "intercom-table-search", false);

    const QFont first = Faces::sans(13, Faces::Weight::semibold);
    const QFontMetricsF metrics(first);
    const double x0 = 10 + metrics.horizontalAdvance(QStringLiteral("Éa ")),
                 x1 = 10 + metrics.horizontalAdvance(QStringLiteral("Éa Left"));
    const QRect band = view.rowRect(3).toRect();
    const QColor shaded = blended(Tone::faded(Plate::day().cell, 0.55), Plate::day().ground);
    const auto [from, to] = highlightedColumns(shot, band.top() + 6, shaded);
    EXPECT_NEAR(from, x0, 1.0);
    EXPECT_NEAR(to + 1, x1, 1.0);
    // Only the first match of each cell: "Stage Left" in row 1 is marked too, nothing in row 0.
    EXPECT_GE(highlightedColumns(shot, view.rowRect(1).toRect().top() + 6, shaded).first, 0);
    EXPECT_LT(highlightedColumns(shot, view.rowRect(0).toRect().top() + 6, Plate::day().ground).first, 0);
}

TEST(StripedTableView, HitTestsAnswerRowsAndCells) {
    StripedTableView view(crew());
    view.resize(480, view.heightForWidth(480));
    EXPECT_EQ(view.rowAt(2), std::nullopt);  // title band
    EXPECT_EQ(view.rowAt(view.rowRect(0).top() - 1), std::nullopt);
    EXPECT_EQ(view.rowAt(view.rowRect(2).center().y()), 2);
    EXPECT_EQ(view.rowAt(view.rowRect(3).bottom() + 1), std::nullopt);
    const QPointF inPanel(10 + 140 + 5, view.rowRect(2).center().y());
    EXPECT_EQ(view.cellAt(inPanel), (StripedTableView::Cell{2, 1}));
    EXPECT_EQ(view.cellAt(QPointF(3, view.rowRect(2).center().y())), std::nullopt);  // the padding
}

TEST(StripedTableView, EmptyTableShowsHeaderAndTheEmptyText) {
    StripedTable table = crew();
    table.rows.clear();
    StripedTableView none(table);
    table.empty = "No panels in this save.";
    StripedTableView custom(table);
    none.resize(480, none.heightForWidth(480));
    const QImage shot = test::grabIn(none, "intercom-table-empty", false);
    EXPECT_EQ(none.rowAt(none.height() - 5), std::nullopt);
    EXPECT_EQ(none.heightForWidth(480), custom.heightForWidth(480));
    const QRect emptyLine(10, none.height() - 30, 200, 20);
    EXPECT_TRUE(anyPixel(shot, emptyLine, [](QColor c) { return near(c, Plate::day().inkFaint, 30); }));
}

TEST(StripedTableView, LongCellsTakeTwoLinesUnlessTheTableWraps) {
    StripedTable table;
    table.columns = {{"Note", std::nullopt}};
    const std::string longText =
        "A long remark about the channel that cannot fit in one line of a narrow table and goes on for a while longer "
        "than two lines would hold, so it is cut";
    table.rows = {{"short"}, {longText}};
    StripedTableView cut(table);
    table.wraps = true;
    StripedTableView wrapped(table);
    cut.resize(220, cut.heightForWidth(220));
    wrapped.resize(220, wrapped.heightForWidth(220));
    const double one = cut.rowRect(0).height(), two = cut.rowRect(1).height();
    const double lineHeight = QFontMetricsF(Faces::sans(13, Faces::Weight::semibold)).height();
    EXPECT_NEAR(two - one, lineHeight, 1.0);  // bands are whole pixels
    EXPECT_GT(wrapped.rowRect(1).height(), two + lineHeight);
    EXPECT_EQ(wrapped.rowRect(0).height(), one);
    test::grabIn(cut, "intercom-table-cut", false);
    test::grabIn(wrapped, "intercom-table-wrapped", false);
}

TEST(StripedTableView, FixedColumnsKeepTheBandsAtTheLeft) {
    StripedTable table;
    table.title = "Fixed";
    table.columns = {{"A", 60.0}, {"B", 80.0}};
    table.rows = {{"a", "b"}, {"c", "d"}};
    StripedTableView view(table);
    view.resize(400, view.heightForWidth(400));
    EXPECT_DOUBLE_EQ(view.rowRect(1).width(), 10 + 60 + 80 + 10);
    const QImage shot = test::grabIn(view, "intercom-table-fixed", false);
    const int y = view.rowRect(1).toRect().top() + 3;
    const Plate& p = Plate::day();
    EXPECT_TRUE(near(shot.pixelColor(155, y), blended(Tone::faded(p.cell, 0.55), p.ground)));
    EXPECT_TRUE(near(shot.pixelColor(300, y), p.ground));
    EXPECT_TRUE(near(shot.pixelColor(390, 4), p.frameLine));  // the title band spans the width
}

TEST(StripedTableView, ACellAsWideAsItsColumnTakesOneLineAndAPointLessTwo) {
    const std::string text = "Production talkback, Bühne 2";
    const double exact = QFontMetricsF(Faces::sans(12.5)).horizontalAdvance(QString::fromStdString(text));
    const auto rowHeight = [&](double columnWidth) {
        StripedTable table;
        table.columns = {{"Role", 40.0}, {"Use", columnWidth}};
        table.rows = {{"A", text}};
        StripedTableView view(table);
        view.resize(600, view.heightForWidth(600));
        return view.rowRect(0).height();
    };
    const double oneLine = rowHeight(exact + 0.01);
    EXPECT_EQ(rowHeight(exact + 40), oneLine);
    EXPECT_GT(rowHeight(exact - 1), oneLine);
}
