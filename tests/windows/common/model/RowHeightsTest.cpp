/*
 * Checks row heights that begin as estimates and turn exact as rows are measured, by comparing
 * them with plain sums. A RowHeights is filled by reset or resetUniform for one width and then
 * refined by setExact, measureWindow or measureTail; after that top, rowAt and total must agree
 * with the heights. Filling again drops the measures, so keepExactOf has to come after the fill.
 * The window and tail tests run over both ways of filling, which must give the same results.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "windows/common/model/RowHeights.h"

using namespace rigmere;

namespace {

// The tops and the row under each point, summed the slow way.
void expectMatchesSums(const RowHeights& heights, const std::vector<double>& expected, const char* what) {
    // A failed ASSERT leaves this helper only, not the test that called it; here it keeps the loop
    // from asking for rows that are not there.
    ASSERT_EQ(heights.count(), expected.size()) << what;
    double top = 0;
    for (size_t r = 0; r < expected.size(); ++r) {
        EXPECT_DOUBLE_EQ(heights.top(r), top) << what << " top of row " << r;
        EXPECT_DOUBLE_EQ(heights.height(r), expected[r]) << what << " row " << r;
        // The top of a row without height belongs to the next row that has one, so rowAt is asked
        // only about rows that can hold a point.
        if (expected[r] > 0) {
            // An exact point works because the callers use whole-number heights, whose sums a
            // double holds without rounding.
            EXPECT_EQ(heights.rowAt(top), r) << what << " at the top of row " << r;
            // A quarter above the foot is still inside the row; the foot itself already belongs to
            // what follows.
            EXPECT_EQ(heights.rowAt(top + expected[r] - 0.25), r) << what << " at the foot of row " << r;
        }
        top += expected[r];
    }
    EXPECT_DOUBLE_EQ(heights.total(), top) << what;
    // The range is half open: a point at the total is outside, even when the last rows have no
    // height.
    EXPECT_EQ(heights.rowAt(top), std::nullopt) << what << " past the last row";
    EXPECT_EQ(heights.rowAt(-0.5), std::nullopt) << what << " above the first row";
}

// A hundred rows estimated 20 high, each given its estimate or all sharing one.
struct Start {
    const char* what;
    // Picks resetUniform over reset in hundredRows.
    bool uniform;
};
constexpr Start starts[] = {{"estimates given", false}, {"one shared estimate", true}};

RowHeights hundredRows(const Start& start) {
    RowHeights heights;
    if (start.uniform)
        heights.resetUniform(100, 20, 400);
    else
        heights.reset(std::vector<double>(100, 20), 400);
    return heights;
}

}  // namespace

TEST(RowHeights, TopsAndRowsUnderPointsFollowTheHeightsAsRowsAreMeasured) {
    // The estimates go in first, then the measures in the order listed, so a later measure of the
    // same row wins: row 4 goes from 60 to 24, and the nine rows end at 182 in total.
    const struct {
        const char* what;
        std::vector<double> estimates;
        std::vector<std::pair<size_t, double>> measured;
    } cases[] = {
        {"one row, measured taller", {20}, {{0, 37}}},
        {"estimates only, an odd count", {20, 20, 20, 20, 20, 20, 20}, {}},
        {"rows of no height hold no point", {0, 20, 0, 0, 35, 0}, {{3, 12}}},
        {"measured shorter and taller, one twice", {20, 20, 20, 20, 20, 20, 20, 20, 20}, {{4, 60}, {0, 18}, {8, 20}, {4, 24}}},
        {"a negative height counts as none", {20, -5, 20}, {{2, -3}}},
    };
    for (const auto& c : cases) {
        RowHeights heights;
        heights.reset(c.estimates, 400);
        std::vector<double> expected = c.estimates;
        // The reference clamps too, so an estimate of -5 adds nothing to the tops below it.
        for (double& h : expected) h = std::max(0.0, h);
        expectMatchesSums(heights, expected, c.what);
        // Row 8 belongs in here as well, although its measure equals its estimate: being exact
        // follows from the call, not from a change of height.
        std::set<size_t> exact;
        for (const auto& [row, h] : c.measured) {
            heights.setExact(row, h);
            expected[row] = std::max(0.0, h);
            exact.insert(row);
        }
        expectMatchesSums(heights, expected, c.what);
        for (size_t r = 0; r < expected.size(); ++r) EXPECT_EQ(heights.isExact(r), exact.count(r) > 0) << c.what << " row " << r;
        EXPECT_EQ(heights.exactCount(), exact.size()) << c.what << ": a row measured twice counts once";
    }
}

TEST(RowHeights, ManyRowsMatchTheSlowSums) {
    std::vector<double> estimates;
    // The heights run from 18 to 57 in scattered order, so neighbouring rows differ and a top
    // taken from the wrong row shows.
    for (int i = 0; i < 1000; ++i) estimates.push_back(18 + (i * 7) % 40);
    RowHeights heights;
    heights.reset(estimates, 600);
    for (size_t r = 3; r < estimates.size(); r += 11) {
        // Rows 3, 14, 25 and so on become 11 to 100 high; the reference must use the same formula.
        heights.setExact(r, 100 - double(r % 90));
        estimates[r] = 100 - double(r % 90);
    }
    expectMatchesSums(heights, estimates, "a thousand rows, every eleventh measured");
}

TEST(RowHeights, RowsSharingOneEstimateMatchTheSlowSumsAndHandTheirMeasuresOn) {
    // Odd counts and a power of two, so every shape of the tree is walked.
    for (size_t count : {1, 7, 64, 1000}) {
        SCOPED_TRACE(count);
        RowHeights uniform;
        uniform.resetUniform(count, 21, 500);
        std::vector<double> expected(count, 21);
        expectMatchesSums(uniform, expected, "nothing measured");
        EXPECT_EQ(uniform.exactCount(), 0u);
        for (size_t r = 0; r < count; r += 3) {
            // r goes up in threes, so its odd values get 0: row 3 vanishes while row 6 becomes 15
            // high.
            const double h = r % 2 ? 0 : 9 + double(r % 50);  // some rows of no height
            uniform.setExact(r, h);
            expected[r] = h;
        }
        uniform.setExact(0, 33);  // measured again: counted once
        expected[0] = 33;
        expectMatchesSums(uniform, expected, "every third row measured");
        // A third, rounded up because row 0 is among them: 7 rows give 3 measured ones (0, 3 and
        // 6), 64 rows give 22.
        EXPECT_EQ(uniform.exactCount(), (count + 2) / 3);

        // The rows' own estimates, made later: the measured rows keep their measures.
        std::vector<double> estimates;
        for (size_t r = 0; r < count; ++r) estimates.push_back(15 + double(r % 7));
        RowHeights guessed;
        guessed.reset(estimates, 500);
        // Has to follow reset, which forgets every measure. Only exact rows are taken over; the
        // others keep the estimates just given.
        guessed.keepExactOf(uniform);
        for (size_t r = 0; r < count; ++r) {
            // The measured rows keep the value already in expected, heights of 0 included.
            if (r % 3) expected[r] = estimates[r];
            EXPECT_EQ(guessed.isExact(r), r % 3 == 0) << r;
        }
        expectMatchesSums(guessed, expected, "estimates made, the measures kept");
        EXPECT_EQ(guessed.exactCount(), uniform.exactCount());
    }
    // Another count of rows is not the same rows: nothing is kept.
    RowHeights fewer, more;
    fewer.resetUniform(3, 20, 500);
    fewer.setExact(1, 80);
    more.reset({20, 20, 20, 20}, 500);
    // Had the 80 of row 1 been carried over, the total below would be 140 instead of 80.
    more.keepExactOf(fewer);
    EXPECT_EQ(more.exactCount(), 0u);
    EXPECT_DOUBLE_EQ(more.total(), 80);
}

TEST(RowHeights, NewWidthOrRowsForgetWhatWasMeasured) {
    RowHeights heights;
    heights.reset({20, 20, 20}, 400);
    heights.setExact(1, 50);
    EXPECT_EQ(heights.width(), 400);
    // Another width: every row an estimate again, nothing measured.
    heights.reset({30, 30, 30}, 300);
    EXPECT_EQ(heights.width(), 300);
    EXPECT_FALSE(heights.isExact(1));
    EXPECT_EQ(heights.exactCount(), 0u);
    EXPECT_DOUBLE_EQ(heights.total(), 90);
    // Rows filtered away: fewer rows, the same width, nothing kept.
    heights.setExact(0, 10);
    heights.reset({30}, 300);
    EXPECT_EQ(heights.count(), 1u);
    EXPECT_FALSE(heights.isExact(0));
    EXPECT_DOUBLE_EQ(heights.total(), 30);
    // Cleared: no rows and no width, so any width measures afresh.
    heights.clear();
    EXPECT_EQ(heights.count(), 0u);
    // Compared with the last width only; which value a cleared object reports is left open.
    EXPECT_NE(heights.width(), 300);
    EXPECT_EQ(heights.rowAt(0), std::nullopt);
    EXPECT_DOUBLE_EQ(heights.total(), 0);
    heights.setExact(0, 10);  // no such row: ignored
    EXPECT_EQ(heights.exactCount(), 0u);
    // A short list measured whole: every row exact, nothing left to measure.
    heights.reset({10, 20, 30}, 300, true);
    EXPECT_TRUE(heights.isExact(0) && heights.isExact(2));
    EXPECT_EQ(heights.exactCount(), 3u);
    // The callback would answer 99 if it were asked, so the total of 60 below also shows that no
    // exact row was measured again.
    EXPECT_EQ(heights.measureWindow(0, 100, [](size_t) { return 99.0; }), 0u);
    EXPECT_DOUBLE_EQ(heights.total(), 60);
    // One shared estimate at another width: nothing measured is kept, either way.
    heights.resetUniform(2, 10, 250);
    EXPECT_EQ(heights.width(), 250);
    EXPECT_FALSE(heights.isExact(0));
    EXPECT_EQ(heights.exactCount(), 0u);
    EXPECT_DOUBLE_EQ(heights.total(), 20);
    // Gives the next reset a measure to drop; if it were kept, the total would be 45 instead of
    // 10.
    heights.setExact(1, 40);
    heights.reset({5, 5}, 250);
    EXPECT_FALSE(heights.isExact(1));
    EXPECT_DOUBLE_EQ(heights.total(), 10);
    // Handed on whole, either way: what is left behind holds no rows.
    for (const bool uniform : {false, true}) {
        // The first pass uses the two rows of 5 left by the reset above. The second fills them
        // anew, which also drops the 9 set in the pass before.
        if (uniform) heights.resetUniform(2, 5, 250);
        heights.setExact(0, 9);
        // The checks below read heights after the move on purpose. A defaulted move leaves plain
        // numbers standing in the source, so the emptiness asked for here is a promise of its own.
        RowHeights taken = std::move(heights);
        EXPECT_EQ(taken.count(), 2u);
        EXPECT_DOUBLE_EQ(taken.total(), 14);
        EXPECT_TRUE(taken.isExact(0));
        EXPECT_EQ(heights.count(), 0u);
        EXPECT_EQ(heights.exactCount(), 0u);
        EXPECT_DOUBLE_EQ(heights.total(), 0);
        EXPECT_EQ(heights.rowAt(0), std::nullopt);
        // Puts the rows back by move assignment, so the next pass starts from a filled object.
        heights = std::move(taken);
    }
}

TEST(RowHeights, OnlyRowsInTheWindowAreMeasuredAndRowsAboveItStayPut) {
    // Before measuring, row r starts at 20 * r. Measuring runs down from the row under the
    // window's top until the heights found reach its foot: from 1000 over 60, rows of 10 take six
    // and rows of 50 only two. A window that starts among the rows but ends past them is not
    // pulled back, so 1960 gives rows 98 and 99; one that starts past the end is, and shows the
    // last 60.
    const struct {
        const char* what;
        double top, height;
        double exactHeight;  // every measured row comes out this tall
        std::vector<size_t> measured;
    } cases[] = {
        {"the first screen", 0, 100, 20, {0, 1, 2, 3, 4}},
        {"a screen in the middle, rows as estimated", 1000, 60, 20, {50, 51, 52}},
        {"a window starting inside a row", 1010, 50, 20, {50, 51, 52}},
        {"rows shorter than estimated: more rows fill the window", 1000, 60, 10, {50, 51, 52, 53, 54, 55}},
        {"rows taller than estimated: fewer fill it", 1000, 60, 50, {50, 51}},
        {"the last rows", 1960, 100, 20, {98, 99}},
        {"a window past the end shows the last rows", 5000, 60, 20, {97, 98, 99}},
    };
    for (const auto& start : starts)
    for (const auto& c : cases) {
        SCOPED_TRACE(start.what);
        RowHeights heights = hundredRows(start);
        // Read before measuring, since this is the place that must not move.
        const double topOfFirst = heights.top(c.measured.front());
        std::vector<size_t> asked;
        // The order of the calls counts too: asked is compared as a list, upper rows first.
        const size_t count = heights.measureWindow(c.top, c.height, [&](size_t row) {
            asked.push_back(row);
            return c.exactHeight;
        });
        EXPECT_EQ(asked, c.measured) << c.what;
        EXPECT_EQ(count, c.measured.size()) << c.what;
        EXPECT_EQ(heights.exactCount(), c.measured.size()) << c.what;
        EXPECT_DOUBLE_EQ(heights.top(c.measured.front()), topOfFirst) << c.what << ": rows above the window moved";
        // A second look at the same window measures nothing again.
        EXPECT_EQ(heights.measureWindow(c.top, c.height, [&](size_t) { return c.exactHeight; }), 0u) << c.what;
    }
    RowHeights none;
    none.reset({}, 400);
    EXPECT_EQ(none.measureWindow(0, 100, [](size_t) { return 20.0; }), 0u);
}

TEST(RowHeights, TheLastRowsAreMeasuredUpwardUntilTheyFillTheHeight) {
    // Measuring starts at row 99 and goes up until the exact heights cover the height: 50 with
    // rows of 20 takes three rows. A row already exact counts without a call, so 45 in row 99
    // leaves 15 to cover, and row 98 is enough.
    const struct {
        const char* what;
        double height;
        double exactHeight;                                // every measured row comes out this tall
        std::vector<std::pair<size_t, double>> measuredBefore;  // rows already exact
        std::vector<size_t> measured;                      // the rows asked, in order
    } cases[] = {
        {"rows as estimated", 60, 20, {}, {99, 98, 97}},
        {"a height inside a row takes the whole row", 50, 20, {}, {99, 98, 97}},
        {"taller than estimated: fewer rows fill it", 60, 50, {}, {99, 98}},
        {"shorter than estimated: more rows fill it", 60, 10, {}, {99, 98, 97, 96, 95, 94}},
        {"rows already exact fill it without being asked again", 60, 20, {{99, 45}}, {98}},
        {"higher than every row: every row", 5000, 20, {}, {}},  // filled below
    };
    for (const auto& start : starts)
    for (const auto& c : cases) {
        SCOPED_TRACE(start.what);
        RowHeights heights = hundredRows(start);
        for (const auto& [row, h] : c.measuredBefore) heights.setExact(row, h);
        std::vector<size_t> expected = c.measured;
        // An empty list stands for every row, from 99 up to 0.
        if (expected.empty())
            for (size_t r = 100; r-- > 0;) expected.push_back(r);
        // The last row asked is the uppermost of the tail. Its top depends only on the rows above
        // it, so measuring the tail must not move it.
        const double topOfTail = heights.top(expected.back());
        std::vector<size_t> asked;
        const size_t count = heights.measureTail(c.height, [&](size_t row) {
            asked.push_back(row);
            return c.exactHeight;
        });
        EXPECT_EQ(asked, expected) << c.what;
        EXPECT_EQ(count, expected.size()) << c.what;
        // The rows above the tail keep their places; the total follows the measures.
        EXPECT_DOUBLE_EQ(heights.top(expected.back()), topOfTail) << c.what;
        double tail = 0;
        for (size_t r = expected.back(); r < 100; ++r) tail += heights.height(r);
        // When 5000 is asked of rows that come to 2000, the tail can reach no more than the total,
        // hence the min.
        EXPECT_GE(tail, std::min(c.height, heights.total())) << c.what;
        EXPECT_DOUBLE_EQ(heights.total(), topOfTail + tail) << c.what;
        EXPECT_EQ(heights.measureTail(c.height, [](size_t) { return 1.0; }), 0u) << c.what << ": measured twice";
    }
    RowHeights none;
    none.reset({}, 400);
    EXPECT_EQ(none.measureTail(100, [](size_t) { return 20.0; }), 0u);
}

TEST(RowHeights, EstimatedLinesCountBreaksAndWrapsByCharacters) {
    // A line holds as many whole characters as fit: 100 / 7 gives 14, so 15 wrap to a second line,
    // and 20 followed by a break and 5 make three. The fourteen accented letters fill one line
    // although UTF-8 stores them in 28 bytes.
    const struct {
        const char* what;
        std::string text;
        double advance, width;
        int lines;
    } cases[] = {
        {"empty: one line", "", 7, 100, 1},
        {"short: one line", "heartbeat ok", 7, 100, 1},
        {"exactly a line's worth", std::string(14, 'x'), 7, 100, 1},
        {"one past a line's worth wraps", std::string(15, 'x'), 7, 100, 2},
        {"its own breaks, an empty paragraph included", "a\n\nb", 7, 100, 3},
        {"a trailing break opens a line", "a\n", 7, 100, 2},
        {"each paragraph wraps on its own", std::string(20, 'x') + "\n" + std::string(5, 'y'), 7, 100, 3},
        {"characters, not bytes", "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", 7, 100, 1},
        {"a column narrower than a character: one a line", "abc", 7, 3, 3},
        {"a hundred thousand characters", std::string(100000, 'x'), 7, 700, 1000},
    };
    for (const auto& c : cases) EXPECT_EQ(RowHeights::estimatedLines(c.text, c.advance, c.width), c.lines) << c.what;
}
