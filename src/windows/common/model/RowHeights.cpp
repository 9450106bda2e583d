/*
 * Keeps the heights of a list's rows, estimated at first and exact once measured, and converts
 * between rows and vertical positions. Partial sums sit in a binary indexed tree, so a lookup or a
 * changed height takes a logarithmic number of steps. Rows are stored either one by one or, after
 * resetUniform, as one shared estimate with maps for the measured exceptions. Both forms go
 * through height, node and add, so heights and sums must change together, as setExact does.
 */
#include "windows/common/model/RowHeights.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace rigmere {

// Moving a number leaves it in the source, so the scalars are exchanged for their empty values;
// otherwise the source would still count rows whose heights have gone.
RowHeights& RowHeights::operator=(RowHeights&& other) noexcept {
    width_ = std::exchange(other.width_, -1);
    count_ = std::exchange(other.count_, 0);
    heights_ = std::move(other.heights_);
    exact_ = std::move(other.exact_);
    tree_ = std::move(other.tree_);
    estimate_ = std::exchange(other.estimate_, 0);
    measured_ = std::move(other.measured_);
    treeDelta_ = std::move(other.treeDelta_);
    exactCount_ = std::exchange(other.exactCount_, 0);
    return *this;
}

void RowHeights::reset(std::vector<double> estimates, double width, bool exact) {
    width_ = width;
    heights_ = std::move(estimates);
    count_ = heights_.size();
    // No height may be negative: rowAt relies on sums that never fall from one row to the next.
    for (double& h : heights_) h = std::max(0.0, h);
    exact_.assign(heights_.size(), exact);
    exactCount_ = exact ? heights_.size() : 0;
    estimate_ = 0;
    measured_.clear();
    treeDelta_.clear();
    // Built in one pass: each node hands its sum on to its parent.
    tree_.assign(heights_.size() + 1, 0.0);
    for (size_t i = 1; i <= heights_.size(); ++i) {
        tree_[i] += heights_[i - 1];
        // i & (~i + 1) is the lowest set bit of i, which is also how many rows node i sums: node 6
        // covers rows 4 and 5 and hands on to node 8. Children have lower indices, so a node is
        // complete when its turn comes.
        const size_t parent = i + (i & (~i + 1));
        if (parent <= heights_.size()) tree_[parent] += tree_[i];
    }
}

// Costs the same for any count, as nothing is stored per row until one is measured.
void RowHeights::resetUniform(size_t count, double estimate, double width) {
    clear();
    width_ = width;
    count_ = count;
    estimate_ = std::max(0.0, estimate);
}

void RowHeights::clear() {
    width_ = -1;
    count_ = 0;
    heights_.clear();
    exact_.clear();
    tree_.assign(1, 0.0);
    estimate_ = 0;
    measured_.clear();
    treeDelta_.clear();
    exactCount_ = 0;
}

bool RowHeights::isExact(size_t row) const {
    if (uniform()) return measured_.count(row) > 0;
    return row < exact_.size() && exact_[row];
}

double RowHeights::height(size_t row) const {
    if (row >= count_) return 0;
    if (!uniform()) return heights_[row];
    const auto own = measured_.find(row);
    return own == measured_.end() ? estimate_ : own->second;
}

void RowHeights::setExact(size_t row, double height) {
    if (row >= count_) return;
    height = std::max(0.0, height);
    // Read before the new height is stored, since the tree takes only the difference: 20 measured
    // as 26 adds 6.
    const double before = this->height(row);
    // Counts a row once, however often it is measured again.
    if (!isExact(row)) ++exactCount_;
    if (uniform()) {
        measured_[row] = height;
    } else {
        exact_[row] = true;
        heights_[row] = height;
    }
    if (height != before) add(row, height - before);
}

void RowHeights::keepExactOf(const RowHeights& measured) {
    // Rows are matched by index, so heights from a list of another length are not taken over.
    if (measured.count_ != count_) return;
    if (measured.uniform()) {
        for (const auto& [row, height] : measured.measured_) setExact(row, height);
        return;
    }
    for (size_t row = 0; row < count_; ++row)
        if (measured.exact_[row]) setExact(row, measured.heights_[row]);
}

void RowHeights::add(size_t row, double delta) {
    const size_t nodes = count_ + 1;
    // Visits each node whose sum includes the row: with 8 rows, row 2 changes nodes 3, 4 and 8.
    for (size_t i = row + 1; i < nodes; i += i & (~i + 1)) {
        if (uniform())
            treeDelta_[i] += delta;
        else
            tree_[i] += delta;
    }
}

double RowHeights::node(size_t i) const {
    if (!uniform()) return tree_[i];
    const auto delta = treeDelta_.find(i);
    // The estimate's share is computed and only deviations are stored: with an estimate of 20 and
    // row 2 measured as 26, node 4 is 20 * 4 + 6 = 86.
    return estimate_ * double(i & (~i + 1)) + (delta == treeDelta_.end() ? 0.0 : delta->second);
}

// Sums the heights above the row, for row 6 from nodes 6 and 4. A row past the end gives the
// height of all rows.
double RowHeights::top(size_t row) const {
    double sum = 0;
    for (size_t i = std::min(row, count_); i > 0; i -= i & (~i + 1)) sum += node(i);
    return sum;
}

std::optional<size_t> RowHeights::rowAt(double y) const {
    if (count_ == 0 || y < 0) return std::nullopt;
    // Descends the tree: the most rows whose heights sum to at most y.
    size_t step = 1;
    while (step * 2 <= count_) step *= 2;
    size_t at = 0;
    double left = y;
    for (; step > 0; step /= 2) {
        // With heights 10, 20 and 30, y = 30 takes node 2 whole, leaves 0 and lands on row 2: a
        // boundary belongs to the row below it.
        if (at + step <= count_ && node(at + step) <= left) {
            at += step;
            left -= node(at);
        }
    }
    // Rows of no height hold no point: step over them to the band holding y.
    while (at < count_ && height(at) <= 0) ++at;
    if (at >= count_) return std::nullopt;
    return at;
}

size_t RowHeights::measureWindow(double top, double height, const std::function<double(size_t)>& measure) {
    if (count_ == 0) return 0;
    size_t row = rowAt(std::max(0.0, top)).value_or(count_ - 1);
    // Past the end (the rows came out shorter than the window's place): the
    // window shows the last rows, so those are the ones measured.
    size_t measured = 0;
    if (top >= total()) {
        double from = std::max(0.0, total() - height);
        // No row is found when all heights are zero; measuring then starts at the first row.
        row = rowAt(from).value_or(0);
    }
    // The row's top is asked afresh each time, because measuring a row shifts those after it.
    for (; row < count_ && this->top(row) < top + height; ++row) {
        if (isExact(row)) continue;
        setExact(row, measure(row));
        ++measured;
    }
    return measured;
}

size_t RowHeights::measureTail(double height, const std::function<double(size_t)>& measure) {
    size_t measured = 0;
    double filled = 0;
    // Walks up from the last row, adding heights rather than positions, so wrong estimates further
    // up don't matter. Rows already exact fill the space without being counted as measured.
    for (size_t row = count_; row-- > 0 && filled < height;) {
        if (!isExact(row)) {
            setExact(row, measure(row));
            ++measured;
        }
        filled += this->height(row);
    }
    return measured;
}

int RowHeights::estimatedLines(std::string_view utf8, double advance, double width) {
    // Width 100 at advance 7 gives 14 characters a line, so 30 characters make 3 lines. Without a
    // usable advance only line breaks count.
    const double perLine = advance > 0 ? std::max(1.0, std::floor(width / advance)) : 1e9;
    int lines = 0;
    size_t start = 0;
    while (true) {
        const size_t end = std::min(utf8.find('\n', start), utf8.size());
        // Characters, not bytes: continuation bytes of UTF-8 are not counted.
        size_t characters = 0;
        for (size_t i = start; i < end; ++i) characters += (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
        // An empty line still takes one, so empty text gives 1 and "a\n" gives 2.
        lines += std::max(1, int(std::ceil(double(characters) / perLine)));
        if (end >= utf8.size()) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace rigmere
