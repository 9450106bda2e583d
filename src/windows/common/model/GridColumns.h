#pragma once
#include <vector>

namespace rigmere {

// The columns of a grid of cells filled row by row (a page header's facts):
// as many columns as the width holds at `least` each, every column as wide
// as the others up to `most`; room left in the row goes to the cells that
// would be cut. When cells would still be cut, fewer columns are tried, and
// the count that cuts the fewest cells wins (the most columns among equals),
// so an address is read whole on a second row rather than elided on one.
struct GridColumns {
    double least = 0, most = 0, gap = 0;

    // The column widths for cells needing `needs` (in reading order) across
    // `width`; one column at least.
    std::vector<double> widths(const std::vector<double>& needs, double width) const;
    // The most columns the width holds at the least width.
    int mostColumns(double width) const;
};

}  // namespace rigmere
