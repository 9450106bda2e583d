#include "windows/console/model/ConsoleStripColumns.h"

#include <algorithm>

#include "windows/common/model/TableColumns.h"

namespace rigmere::ConsoleStripColumns {

std::vector<double> widths(const ConsoleStripTableModel& model, double inner, const CellWidth& cellWidth,
                           double gutter, double leastFlexible) {
    using Kind = ConsoleStripTableModel::Cell::Kind;
    const auto& columns = ConsoleStripTableModel::columns(model.kind);
    std::vector<double> needs(columns.size(), 0);
    std::vector<bool> grows(columns.size(), false);
    for (const auto& row : model.rows)
        for (size_t c = 0; c < row.cells.size() && c < columns.size(); ++c) {
            const auto& cell = row.cells[c];
            // Numbers and the EQ picture have their own fixed room.
            if (cell.kind == Kind::number || cell.kind == Kind::eq) continue;
            grows[c] = true;
            needs[c] = std::max(needs[c], cellWidth(cell) + gutter);
        }
    std::vector<TableColumn> fit;
    fit.reserve(columns.size());
    for (size_t c = 0; c < columns.size(); ++c) {
        if (columns[c].width) fit.push_back({*columns[c].width, needs[c], *columns[c].width, grows[c]});
        else fit.push_back({std::nullopt, needs[c], leastFlexible, true});
    }
    return fitTableColumns(fit, inner);
}

}  // namespace rigmere::ConsoleStripColumns
