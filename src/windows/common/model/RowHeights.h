#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rigmere {

// The heights of a long list's rows at one width. Every row starts with an
// estimate (cheap: no text laid out); the view measures a row exactly when
// it comes near the screen and the exact height is kept until the width or
// the rows change. Tops are running sums kept in a Fenwick tree, so finding
// the row under a point, a row's top and replacing an estimate each cost
// the logarithm of the count, not a pass over the rows.
//
// Rows that all share one estimate (a long table before its rows' own
// estimates are made, away from the window) keep no height of each: only
// the rows measured, so that such a start costs nothing per row.
class RowHeights {
public:
    RowHeights() = default;
    RowHeights(const RowHeights&) = default;
    RowHeights& operator=(const RowHeights&) = default;
    // What is moved from holds no rows.
    RowHeights(RowHeights&& other) noexcept { *this = std::move(other); }
    RowHeights& operator=(RowHeights&& other) noexcept;

    // Forgets every height: one row per estimate, measured at `width`; with
    // `exact`, the heights given are the rows' own (a short list measures
    // every row at once).
    void reset(std::vector<double> estimates, double width, bool exact = false);
    // Forgets every height: `count` rows, each estimated `estimate` high,
    // at `width`. Costs the same whatever the count.
    void resetUniform(size_t count, double estimate, double width);
    // Forgets every height and the width: the next use measures afresh.
    void clear();

    double width() const { return width_; }
    size_t count() const { return count_; }
    bool isExact(size_t row) const;
    double height(size_t row) const;
    // Replaces a row's height with its measured one.
    void setExact(size_t row, double height);
    // Keeps here the rows `measured` has measured (of the same rows at the
    // same width): its own estimates give way to these ones'. Costs what
    // `measured` measured when it started uniform, a pass otherwise.
    void keepExactOf(const RowHeights& measured);

    // The top of a row (the total past the last row).
    double top(size_t row) const;
    double total() const { return top(count_); }
    // The row whose band holds `y`; none above the first or past the last.
    std::optional<size_t> rowAt(double y) const;

    // Makes every row that shows in the window [top, top + height) exact,
    // asking `measure` for each height not yet measured. It measures from the
    // first row in the window down, so measuring never moves a row above the
    // window, and keeps on while the window is not filled (exact rows may come
    // out shorter than their estimates). Returns how many it measured.
    size_t measureWindow(double top, double height, const std::function<double(size_t)>& measure);
    // Makes the last rows exact, from the last row up, until the exact rows
    // fill `height`: a view scrolled to its end then shows its last rows at
    // their own heights, however the estimates above them err. Returns how
    // many it measured.
    size_t measureTail(double height, const std::function<double(size_t)>& measure);

    // How many rows were measured exactly since the last reset.
    size_t exactCount() const { return exactCount_; }

    // How many lines a text takes at `width` when its characters are about
    // `advance` wide: its own line breaks, each paragraph wrapped by its
    // length. An estimate, never less than one line.
    static int estimatedLines(std::string_view utf8, double advance, double width);

private:
    void add(size_t row, double delta);
    // The sum a node of the tree stands for: the heights of the `i & -i` rows up to row i - 1.
    double node(size_t i) const;
    bool uniform() const { return heights_.empty() && count_ > 0; }

    double width_ = -1;
    size_t count_ = 0;
    // Each row's height, whether it is exact, and the Fenwick tree over the
    // heights (1-based); all empty when the rows started uniform.
    std::vector<double> heights_;
    std::vector<bool> exact_;
    std::vector<double> tree_;
    // Rows that started uniform: the shared estimate, the rows measured
    // (all exact), and the tree's nodes where they differ from the estimate.
    double estimate_ = 0;
    std::unordered_map<size_t, double> measured_;
    std::unordered_map<size_t, double> treeDelta_;
    size_t exactCount_ = 0;
};

}  // namespace rigmere
