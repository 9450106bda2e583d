#include "windows/common/model/RowHeights.h"

#include <algorithm>
#include <cmath>

namespace rigmere {

void RowHeights::reset(std::vector<double> estimates, double width, bool exact) {
    width_ = width;
    heights_ = std::move(estimates);
    for (double& h : heights_) h = std::max(0.0, h);
    exact_.assign(heights_.size(), exact);
    exactCount_ = exact ? heights_.size() : 0;
    // Built in one pass: each node hands its sum on to its parent.
    tree_.assign(heights_.size() + 1, 0.0);
    for (size_t i = 1; i <= heights_.size(); ++i) {
        tree_[i] += heights_[i - 1];
        const size_t parent = i + (i & (~i + 1));
        if (parent <= heights_.size()) tree_[parent] += tree_[i];
    }
}

void RowHeights::clear() {
    width_ = -1;
    heights_.clear();
    exact_.clear();
    tree_.assign(1, 0.0);
    exactCount_ = 0;
}

void RowHeights::setExact(size_t row, double height) {
    if (row >= heights_.size()) return;
    height = std::max(0.0, height);
    if (!exact_[row]) ++exactCount_;
    exact_[row] = true;
    if (height != heights_[row]) add(row, height - heights_[row]);
    heights_[row] = height;
}

void RowHeights::add(size_t row, double delta) {
    for (size_t i = row + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += delta;
}

double RowHeights::top(size_t row) const {
    double sum = 0;
    for (size_t i = std::min(row, heights_.size()); i > 0; i -= i & (~i + 1)) sum += tree_[i];
    return sum;
}

std::optional<size_t> RowHeights::rowAt(double y) const {
    if (heights_.empty() || y < 0) return std::nullopt;
    // Descends the tree: the most rows whose heights sum to at most y.
    size_t step = 1;
    while (step * 2 <= heights_.size()) step *= 2;
    size_t at = 0;
    double left = y;
    for (; step > 0; step /= 2) {
        if (at + step <= heights_.size() && tree_[at + step] <= left) {
            at += step;
            left -= tree_[at];
        }
    }
    // Rows of no height hold no point: step over them to the band holding y.
    while (at < heights_.size() && heights_[at] <= 0) ++at;
    if (at >= heights_.size()) return std::nullopt;
    return at;
}

size_t RowHeights::measureWindow(double top, double height, const std::function<double(size_t)>& measure) {
    if (heights_.empty()) return 0;
    size_t row = rowAt(std::max(0.0, top)).value_or(heights_.size() - 1);
    // Past the end (the rows came out shorter than the window's place): the
    // window shows the last rows, so those are the ones measured.
    size_t measured = 0;
    if (top >= total()) {
        double from = std::max(0.0, total() - height);
        row = rowAt(from).value_or(0);
    }
    for (; row < heights_.size() && this->top(row) < top + height; ++row) {
        if (exact_[row]) continue;
        setExact(row, measure(row));
        ++measured;
    }
    return measured;
}

size_t RowHeights::measureTail(double height, const std::function<double(size_t)>& measure) {
    size_t measured = 0;
    double filled = 0;
    for (size_t row = heights_.size(); row-- > 0 && filled < height;) {
        if (!exact_[row]) {
            setExact(row, measure(row));
            ++measured;
        }
        filled += heights_[row];
    }
    return measured;
}

int RowHeights::estimatedLines(std::string_view utf8, double advance, double width) {
    const double perLine = advance > 0 ? std::max(1.0, std::floor(width / advance)) : 1e9;
    int lines = 0;
    size_t start = 0;
    while (true) {
        const size_t end = std::min(utf8.find('\n', start), utf8.size());
        // Characters, not bytes: continuation bytes of UTF-8 are not counted.
        size_t characters = 0;
        for (size_t i = start; i < end; ++i) characters += (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
        lines += std::max(1, int(std::ceil(double(characters) / perLine)));
        if (end >= utf8.size()) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace rigmere
