/*
 * Lays out a grid by trial: starting from the most columns the width holds, each count is given
 * even columns, its spare room shared out, and its cut cells counted. The search goes down one
 * column at a time and keeps the layout with fewest cuts. It holds no state between calls.
 */
#include "windows/common/model/GridColumns.h"

#include <algorithm>
#include <cmath>

#include "windows/common/model/SpareWidth.h"

namespace rigmere {

namespace {

// Points by which a cell may exceed its column and still count as whole:
// widths arrive rounded.
constexpr double tolerance = 0.5;

}  // namespace

// n columns take n * least + (n - 1) * gap, hence the added gap: width 620, least 200 and gap 10
// give 630 / 210 = 3.
int GridColumns::mostColumns(double width) const {
    return std::max(1, int(std::floor((width + gap) / (least + gap))));
}

std::vector<double> GridColumns::widths(const std::vector<double>& needs, double width) const {
    std::vector<double> best;
    size_t bestCut = 0;
    for (int columns = mostColumns(width); columns >= 1; --columns) {
        const size_t count = size_t(columns);
        const double room = width - double(columns - 1) * gap;
        const double even = std::min(most, room / double(columns));
        // Grid columns no cell reaches hold no room.
        std::vector<SpareColumn> spans(count, SpareColumn{0, 0, false});
        for (size_t c = 0; c < count && c < needs.size(); ++c) spans[c] = SpareColumn{even, 0, true};
        for (size_t i = 0; i < needs.size(); ++i) spans[i % count].needed = std::max(spans[i % count].needed, needs[i]);
        std::vector<double> widths = shareSpareWidth(spans, room, Leftover::keep);
        size_t cut = 0;
        for (size_t i = 0; i < needs.size(); ++i) cut += needs[i] > widths[i % count] + tolerance ? 1 : 0;
        // The comparison is strict so that a tie keeps the earlier layout, which has more columns.
        if (best.empty() || cut < bestCut) {
            best = std::move(widths);
            bestCut = cut;
        }
        if (bestCut == 0) break;
    }
    return best;
}

}  // namespace rigmere
