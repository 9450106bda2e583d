/*
 * Shares a table's width in two passes. The first turns each column into a SpareColumn, shrinking
 * the given columns just enough for the shared ones to reach their least; the second lets
 * shareSpareWidth widen the cut columns, and whatever it keeps goes to the shared columns alone.
 */
#include "windows/common/model/TableColumns.h"

#include <algorithm>

#include "windows/common/model/SpareWidth.h"

namespace rigmere {

std::vector<double> fitTableColumns(const std::vector<TableColumn>& columns, double inner) {
    inner = std::max(0.0, inner);
    double given = 0, yielding = 0, sharedLeast = 0;
    size_t shared = 0;
    for (const TableColumn& column : columns) {
        if (column.given) {
            given += *column.given;
            yielding += std::max(0.0, *column.given - column.least);
        } else {
            ++shared;
            sharedLeast += column.least;
        }
    }
    // Given columns make room for the shared columns' least widths.
    const double short_ = shared ? std::max(0.0, sharedLeast - (inner - given)) : 0;
    // The fraction of its slack each given column gives up, at most 1. With inner 300, given
    // columns of 200 (least 100) and 100 (least 50) and a shared least of 60, 60 is short of 150
    // slack: 0.4, so they fall to 160 and 80.
    const double yielded = yielding > 0 ? std::min(short_, yielding) / yielding : 0;

    std::vector<SpareColumn> spans;
    spans.reserve(columns.size());
    for (const TableColumn& column : columns) {
        if (column.given) {
            const double give = std::max(0.0, *column.given - column.least) * yielded;
            spans.push_back({*column.given - give, column.needed, column.grows, column.least});
        } else {
            spans.push_back({column.least, column.needed, true, column.least});
        }
    }
    std::vector<double> widths = shareSpareWidth(spans, inner, Leftover::keep);
    if (shared == 0) return widths;
    double used = 0;
    for (double width : widths) used += width;
    const double rest = inner - used;
    if (rest > 0)
        for (size_t i = 0; i < columns.size(); ++i)
            if (!columns[i].given) widths[i] += rest / double(shared);
    return widths;
}

}  // namespace rigmere
