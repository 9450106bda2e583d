#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "Grab.h"
#include "ReadGate.h"
#include "ReadWaits.h"
#include "windows/common/DraftLabel.h"
#include "windows/common/Faces.h"
#include "windows/common/LaidText.h"
#include "windows/common/PageFrame.h"
#include "windows/common/ReadQueue.h"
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

// A long table whose every third row holds a note of nine words, each a
// little over a third of its column: two words a line, so five lines where a
// guess from the characters makes four. The last row is one of them.
StripedTable longTable(int rows) {
    StripedTable table;
    table.title = "Roles";
    table.columns = {{"Role", 120.0}, {"Use", 200.0}, {"Panel", std::nullopt}};
    table.wraps = true;
    std::string word = "m";
    while (QFontMetricsF(Faces::sans(12.5)).horizontalAdvance(QString::fromStdString(word)) < 0.34 * 200) word += "i";
    std::string note = word;
    for (int i = 1; i < 9; ++i) note += " " + word;
    table.rows.reserve(size_t(rows));
    for (int i = 0; i < rows; ++i)
        table.rows.push_back(StripedTable::Row{"Stage " + ShownText::number(i),
                                               (rows - 1 - i) % 3 == 0 ? ShownText::name(note) : "Comms",
                                               "Beltpack " + ShownText::number(i % 40)});
    return table;
}

// Whether the table's height is the one its rows now answer, laid out in the
// page: what follows a change of guesses to measures.
bool settled(const StripedTableView& view) {
    // Laid out at its width first: a layout made now guesses its rows away from the window.
    const int answered = view.heightForWidth(view.width());
    return !view.measuring() && view.height() == answered;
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
        // The title band: the frame line, laid over the cell at 60 % in dark
        // so the light title on it stays legible.
        const QColor band = dark ? blended(Tone::faded(p.frameLine, 0.6), p.cell) : p.frameLine;
        EXPECT_TRUE(near(shot.pixelColor(470, 4), band)) << "title band";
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
    table.rows = {{"short"}, {ShownText::name(longText)}};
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
        table.rows = {{"A", ShownText::name(text)}};
        StripedTableView view(table);
        view.resize(600, view.heightForWidth(600));
        return view.rowRect(0).height();
    };
    const double oneLine = rowHeight(exact + 0.01);
    EXPECT_EQ(rowHeight(exact + 40), oneLine);
    EXPECT_GT(rowHeight(exact - 1), oneLine);
}

TEST(StripedTableView, FixedColumnsHoldTheirTitleAndWordsThatCannotWrap) {
    // Only fixed columns, so a row band spans exactly the columns.
    const auto bandWidth = [](const StripedTable& table) {
        StripedTableView view(table);
        view.resize(900, view.heightForWidth(900));
        return view.rowRect(0).width() - 2 * 10;
    };
    const QFont cellFace = Faces::sans(12.5);
    const double titleWidth = DraftLabel::width(DraftLabel::caption(ShownText("Tagged on")));
    const double colourWidth = QFontMetricsF(cellFace).horizontalAdvance(QStringLiteral("#1E90FF"));
    const auto table = [](const ShownText& title, double width, const std::string& cell) {
        StripedTable t;
        t.columns = {{"Switch", 80.0}, {title, width}};
        t.rows = {{"Core", ShownText::name(cell)}};
        return t;
    };
    // A title wider than its column: the column takes the title's width.
    EXPECT_GE(bandWidth(table("Tagged on", 20, "1")) - 80, titleWidth);
    // A word wider than its column widens it; the colour is read whole.
    EXPECT_GE(bandWidth(table("Drawn", 55, "#1E90FF")) - 80, colourWidth + 2);
    // Words that fit wrap as before: the column keeps its width.
    EXPECT_DOUBLE_EQ(bandWidth(table("Drawn", 55, "red and blue and green")), 80 + 55);
    // A word longer than twice the column breaks instead of taking the table's width.
    EXPECT_DOUBLE_EQ(bandWidth(table("Drawn", 55, std::string(3000, 'x'))), 80 + 55);
    // Its title is still whole, even then.
    EXPECT_GE(bandWidth(table("Tagged on", 20, std::string(3000, 'x'))) - 80, titleWidth);
}

TEST(StripedTableView, ASharedColumnKeepsItsTitleWhileFixedColumnsHaveRoomToGive) {
    StripedTable table;
    table.columns = {{"Querier", 190.0}, {"Untagged on", 140.0}, {"Tagged on", std::nullopt}};
    table.rows = {{"10.0.0.1", "1/0/1", "1/0/49, 1/0/50"}};
    const double title = DraftLabel::width(DraftLabel::caption(ShownText("Tagged on")));
    // Width enough for the fixed columns and a sliver: the shared column takes its title's room from them.
    const int width = int(10 + 190 + 140 + 20 + 10);
    StripedTableView view(table);
    view.resize(width, view.heightForWidth(width));
    const double y = view.rowRect(0).center().y();
    const auto column = [&](double x) {
        const auto cell = view.cellAt(QPointF(x, y));
        return cell ? cell->column : -1;
    };
    EXPECT_EQ(column(width - 10 - title), 2);
    // The fixed columns keep their own titles and words whole.
    const double querier = DraftLabel::width(DraftLabel::caption(ShownText("Querier")));
    EXPECT_EQ(column(10 + querier), 0);
    // With room for all, the fixed columns keep their given widths.
    StripedTableView wide(table);
    wide.resize(1000, wide.heightForWidth(1000));
    const double wideY = wide.rowRect(0).center().y();
    EXPECT_EQ(wide.cellAt(QPointF(10 + 189, wideY))->column, 0);
    EXPECT_EQ(wide.cellAt(QPointF(10 + 191, wideY))->column, 1);
    EXPECT_EQ(wide.cellAt(QPointF(10 + 331, wideY))->column, 2);
    test::grabIn(view, "intercom-table-shared-title", false);
}

TEST(StripedTableView, AHundredThousandRowsShowAndTheKeysReachTheLastRowAtItsOwnHeight) {
    const StripedTable table = longTable(100000);
    auto* view = new StripedTableView(table);
    PageFrame page(new QLabel(QStringLiteral("Roles")));
    page.addContent(view);
    page.resize(900, 500);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QScrollArea* area = page.scrollArea();
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(*view) && bar->maximum() > 0; }, 5000));
    // Only the rows near the screen and at the ends are measured; the others are guessed.
    EXPECT_GT(view->exactRows(), 0u);
    EXPECT_LT(view->exactRows(), 1000u);
    EXPECT_EQ(view->rowAt(view->rowRect(0).top()), 0);

    // The arrow and page keys move by their steps.
    QTest::keyClick(area, Qt::Key_Down);
    EXPECT_EQ(bar->value(), bar->singleStep());
    QTest::keyClick(area, Qt::Key_PageDown);
    EXPECT_EQ(bar->value(), bar->singleStep() + bar->pageStep());
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(*view); }, 5000));

    // End shows the last row whole at the foot of the page, at the height
    // the row has when measured on its own.
    StripedTable lastAlone = table;
    lastAlone.rows = {table.rows.back()};
    StripedTableView alone(lastAlone);
    alone.resize(view->width(), alone.heightForWidth(view->width()));
    const double exactHeight = alone.rowRect(0).height();
    QTest::keyClick(bar, Qt::Key_End);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(*view) && bar->value() == bar->maximum(); }, 5000));
    const int foot = view->height();
    EXPECT_EQ(view->mapTo(area->viewport(), QPoint(0, foot)).y(), area->viewport()->height() - 16);
    EXPECT_EQ(view->rowAt(foot - 1), 99999);
    EXPECT_EQ(view->rowAt(foot - exactHeight), 99999);
    EXPECT_EQ(view->rowAt(foot - exactHeight - 1), 99998);
    EXPECT_LT(view->exactRows(), 2000u);

    // Home goes back to the first row.
    QTest::keyClick(bar, Qt::Key_Home);
    EXPECT_EQ(bar->value(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(*view); }, 5000));
    EXPECT_EQ(view->mapTo(area->viewport(), QPoint(0, 0)).y(), 16);
    EXPECT_EQ(view->rowAt(view->rowRect(0).top()), 0);
    page.hide();
}

TEST(StripedTableView, RowsMeasuredOnScreenLeaveTheRowsAboveWhereTheyWere) {
    auto* view = new StripedTableView(longTable(100000));
    PageFrame page(new QLabel(QStringLiteral("Roles")));
    page.addContent(view);
    page.resize(900, 500);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QScrollBar* bar = page.scrollArea()->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(*view) && bar->maximum() > 0; }, 5000));
    const size_t before = view->exactRows();

    // A jump into rows that were only guessed: the rows under points above the
    // screen are the same once the rows on screen are measured.
    bar->setValue(bar->maximum() / 2);
    const int screenTop = view->mapFrom(page.scrollArea()->viewport(), QPoint(0, 0)).y();
    std::vector<std::optional<int>> above;
    for (int k = 0; k <= 60; ++k) above.push_back(view->rowAt(screenTop - 11.5 * k));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->exactRows() > before; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(*view); }, 5000));
    EXPECT_EQ(view->mapFrom(page.scrollArea()->viewport(), QPoint(0, 0)).y(), screenTop) << "the page scrolled";
    for (int k = 0; k <= 60; ++k) EXPECT_EQ(view->rowAt(screenTop - 11.5 * k), above[size_t(k)]) << k;
    page.hide();
}

TEST(StripedTableView, ASharedColumnTakesWhatTheGivenColumnsHoldBeyondTheirTexts) {
    // Links checked against a drawing, at the narrowest window: short texts
    // in wide given columns beside notes that would break mid-word.
    StripedTable table;
    table.columns = {{"Check", 100.0}, {"Switch", 145.0}, {"Ports", 118.0}, {"LAG", 88.0},
                     {"Switch", 145.0}, {"Ports", 118.0}, {"LAG", 88.0}, {"VLANs", 150.0},
                     {"Drawn", 55.0}, {"Notes", std::nullopt}};
    table.wraps = true;
    table.rows = {{"Differs", "FOH-Core", "49", "", "Stage-A", "1", "", "Differ", "blue",
                   "The configurations name port 49 for Stage-A while Engage drew the cable on port 50 of FOH-Core"}};
    StripedTableView view(table);
    const int width = 10 + 1007 + 45 + 10;  // before, the notes had 45 points
    view.resize(width, view.heightForWidth(width));
    const double y = view.rowRect(0).center().y();
    const auto columnAt = [&](double x) {
        const auto cell = view.cellAt(QPointF(x, y));
        return cell ? cell->column : -1;
    };
    double notesFrom = width;
    for (double x = width - 11; x > 10 && columnAt(x) == 9; --x) notesFrom = x;
    EXPECT_LT(notesFrom, width - 10 - 300);
    // A given column still holds its title and its text whole.
    const double check = QFontMetricsF(Faces::sans(13, Faces::Weight::semibold)).horizontalAdvance(QStringLiteral("Differs"));
    EXPECT_EQ(columnAt(10 + check), 0);
    // One row no longer fills a screen: the notes take a few lines.
    EXPECT_LT(view.rowRect(0).height(), 6 * QFontMetricsF(Faces::sans(12.5)).height());
    test::grabIn(view, "switch-links-narrow", false);
    test::grabIn(view, "switch-links-narrow", true);
}

// A switch's name of a hundred thousand letters with no place to break, in
// a table whose cells wrap: laid out whole it took thousands of lines, each
// measure and paint of its row seconds on the window's thread. It stops at a
// tall screen of lines, cut, and its tooltip gives it whole.
TEST(StripedTableView, AWrappingCellStopsAtATallScreenOfLinesAndItsTooltipGivesItWhole) {
    std::string name = "unit7";
    for (size_t i = 0; i < 100000; ++i) name += char('a' + i % 26);
    StripedTable table;
    table.columns = {{"Switch", 190.0}, {"What", std::nullopt}};
    table.wraps = true;
    table.rows = {{ShownText::name(name), "Removed"}, {"unit8", "Removed"}};
    StripedTableView view(table);
    view.resize(600, view.heightForWidth(600));
    const double lineHeight = QFontMetricsF(Faces::sans(13, Faces::Weight::semibold)).height();
    const double rowHeight = view.rowRect(0).height();
    EXPECT_GT(rowHeight, (mostRowLines - 1) * lineHeight);
    EXPECT_LT(rowHeight, (mostRowLines + 2) * lineHeight);
    // Compared whole, not printed: a failure would print the name.
    const auto tip = view.toolTipAt(QPointF(60, view.rowRect(0).center().y()));
    EXPECT_TRUE(tip == ShownText::name(name));
    // A cell whose text is whole has no tooltip.
    EXPECT_EQ(view.toolTipAt(QPointF(300, view.rowRect(0).center().y())), std::nullopt);
    test::grabIn(view, "striped-table-long-wrapped-name", false);
}

TEST(StripedTableView, ACutCellTitleOrNoteShowsItsWholeTextAsATooltip) {
    StripedTable table;
    table.title = "Switches";
    table.note = "5 switches in the drawing \u00B7 a long name is cut short as Engage drew it, <b>not</b> here & there";
    table.columns = {{"Serial in the drawing", 40.0}, {"Name", std::nullopt}};
    const std::string longName = "Stage <Left> & Right distribution switch of the upstage riser, second of four, "
                                 "racked beside the monitor world's patch bay behind the amplifiers";
    table.rows = {{"1", "Core"}, {"2", ShownText::name(longName)}};
    StripedTableView view(table);
    view.resize(300, view.heightForWidth(300));
    const double rowY = view.rowRect(1).center().y();
    EXPECT_EQ(view.toolTipAt(QPointF(200, rowY)), ShownText::name(longName));
    EXPECT_EQ(view.toolTipAt(QPointF(200, view.rowRect(0).center().y())), std::nullopt);  // "Core" is whole
    EXPECT_EQ(view.toolTipAt(QPointF(20, rowY)), std::nullopt);
    // The note beside the title is cut on its one line.
    EXPECT_EQ(view.toolTipAt(QPointF(290, 8)), table.note);
    test::grabIn(view, "intercom-table-cut-tips", false);
}

// The page hands its texts made through their steps: a file's name through
// the name step, a cell composed of names each through theirs. The view
// shows them as they are, adding no step of its own that would wrap a
// composed cell whole and let its first name's direction pull in the rest.
TEST(StripedTableView, CellsShowWhatThePageMadeThroughTheSteps) {
    StripedTable table;
    table.title = "Ports of " + ShownText::name("sw\a1");
    table.columns = {{"Port", 80.0}, {"Description", std::nullopt}};
    table.rows = {{"1/0/1", ShownText::name("FOH\a\x1B[31m")},
                  {"1/0/2", ShownText::name("Amp \u202Egfc") + " \u00B7 " + ShownText::name("D 20:4L")},
                  {"1/0/3", "plain"}};
    StripedTableView view(table);
    EXPECT_EQ(view.table(), table);
    EXPECT_EQ(view.table().title.text(), "Ports of sw\uFFFD1");
    EXPECT_EQ(view.table().rows[0][1].text(), "FOH\uFFFD\uFFFD[31m");
    EXPECT_EQ(view.table().rows[1][1].text(), "\u2068Amp \u202Egfc\u2069 \u00B7 D 20:4L");
}

// A long table reads its every cell for its column widths away from the
// window: it shows at once, its rows guessed one line high, and a word far
// down that needs a wider column widens it once the measures come.
TEST(StripedTableView, ALongTableIsMeasuredAwayFromTheWindowWholeAllTheSame) {
    StripedTable table;
    table.columns = {{"Switch", 80.0}, {"Drawn", 55.0}, {"Note", std::nullopt}};
    for (int i = 0; i < 30000; ++i) table.rows.push_back({"Core", "red", "kept as drawn"});
    table.rows.back() = {"Core", "#1E90FF", "kept as drawn"};
    StripedTableView view(table);
    // Where the Drawn column ends: the first point of the next column.
    const auto drawnWidth = [&] {
        view.resize(900, view.heightForWidth(900));
        const double y = view.rowRect(0).center().y();
        for (int x = 10 + 80; x < 900; ++x)
            if (const auto cell = view.cellAt(QPointF(x + 0.5, y)); cell && cell->column == 2) return double(x - 10 - 80);
        return -1.0;
    };
    EXPECT_TRUE(view.measuring());
    EXPECT_DOUBLE_EQ(drawnWidth(), 55);
    ASSERT_TRUE(test::finishReads());
    EXPECT_FALSE(view.measuring());
    const double colourWidth = QFontMetricsF(Faces::sans(12.5)).horizontalAdvance(QStringLiteral("#1E90FF"));
    EXPECT_GE(drawnWidth(), colourWidth + 2);
}

// A long table's rows are guessed away from the window, at each width: the
// window's thread lays out only the rows near the screen and at the ends,
// the others a line high until their guesses come, so a table of hundreds
// of thousands of rows costs it nothing for each row as it arrives or as
// the page's width changes. The rows it measured meanwhile keep their
// measures.
TEST(StripedTableView, ALongTablesRowsAreGuessedAwayFromTheWindowAtEachWidth) {
    const int rows = 30000;
    StripedTableView view(longTable(rows));
    ASSERT_TRUE(test::finishReads());  // its cells measured
    ASSERT_FALSE(view.measuring());
    const double lineHeight = QFontMetricsF(Faces::sans(12.5)).height();
    for (const int width : {900, 700}) {
        SCOPED_TRACE(width);
        // The pages' line held: the guesses at this width wait behind it.
        QObject holder;
        test::Latch pages;
        ReadQueue::runFor(&holder, pages.held(), ReadQueue::Lane::pages);
        view.resize(width, 400);
        const int held = view.heightForWidth(width);
        EXPECT_TRUE(view.measuring()) << "the rows were guessed on the window's thread";
        const QRectF first = view.rowRect(0);
        const double lastHeight = view.rowRect(rows - 1).height();
        const size_t exact = view.exactRows();
        pages.open();
        ASSERT_TRUE(test::finishReads());
        EXPECT_FALSE(view.measuring());
        // Every third row's note takes four lines or more by its guess.
        EXPECT_GT(view.heightForWidth(width), held + rows / 3 * 2 * lineHeight);
        EXPECT_EQ(view.rowRect(0), first);
        EXPECT_EQ(view.rowRect(rows - 1).height(), lastHeight);
        EXPECT_GE(view.exactRows(), exact);
    }
}

// A table of few rows whose cells each list thousands of names (who hears
// a program input on a large save) is as much to read as a long one.
TEST(StripedTableView, AFewRowsOfManyMegabytesAreMeasuredAwayFromTheWindow) {
    std::string names;
    for (int i = 0; names.size() < 120000; ++i) names += (i ? ", " : "") + std::string("Beltpack ") + std::to_string(i);
    StripedTable table;
    table.columns = {{"Program", 190.0}, {"Heard by", std::nullopt}};
    table.wraps = true;
    for (int i = 0; i < 60; ++i) table.rows.push_back({"Input " + ShownText::number(i), ShownText::name(names)});
    StripedTableView view(table);
    EXPECT_TRUE(view.measuring());
    ASSERT_TRUE(test::finishReads());
    EXPECT_FALSE(view.measuring());
    view.resize(700, view.heightForWidth(700));
    // Each list wraps to the most lines a cell shows, cut there.
    const double lineHeight = QFontMetricsF(Faces::sans(12.5)).height();
    EXPECT_GT(view.rowRect(59).height(), (mostRowLines - 1) * lineHeight);
}
