#include "windows/common/model/SpareWidth.h"

#include <algorithm>

namespace rigmere {

std::vector<double> shareSpareWidth(const std::vector<SpareColumn>& columns, double available, Leftover leftover) {
    std::vector<double> widths;
    widths.reserve(columns.size());
    double used = 0, lacking = 0, growing = 0;
    for (const SpareColumn& column : columns) {
        widths.push_back(column.width);
        used += column.width;
        if (!column.grows) continue;
        lacking += std::max(0.0, column.needed - column.width);
        growing += column.width;
    }
    double spare = available - used;
    if (spare <= 0) return widths;

    // First the cut columns, up to what each needs.
    if (lacking > 0) {
        const double given = std::min(spare, lacking);
        for (size_t i = 0; i < columns.size(); ++i) {
            if (!columns[i].grows) continue;
            const double lack = std::max(0.0, columns[i].needed - columns[i].width);
            widths[i] += given * lack / lacking;
        }
        spare -= given;
    }
    // Then the rest over every growing column.
    if (leftover == Leftover::spread && spare > 0 && growing > 0)
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].grows) widths[i] += spare * columns[i].width / growing;
    return widths;
}

}  // namespace rigmere
