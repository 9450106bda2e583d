#include "windows/console/model/ConsoleStripColumns.h"

#include <algorithm>

#include "windows/common/model/TableColumns.h"

namespace rigmere::ConsoleStripColumns {

namespace {

// The number column and the EQ picture keep their room; the text columns
// may give some up.
bool yields(ConsoleStripTableModel::Kind kind, size_t column) {
    return column != 0 && column != ConsoleStripTableModel::eqColumn(kind);
}

}  // namespace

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
    // Only a table short of its fixed widths takes room from them.
    const bool short_ = inner < ConsoleStripTableModel::fixedWidth(model.kind) + leastFlexible;
    std::vector<TableColumn> fit;
    fit.reserve(columns.size());
    for (size_t c = 0; c < columns.size(); ++c) {
        if (!columns[c].width) {
            fit.push_back({std::nullopt, needs[c], leastFlexible, true});
            continue;
        }
        const double given = *columns[c].width;
        fit.push_back({given, needs[c], short_ && yields(model.kind, c) ? given * keptShare : given, grows[c]});
    }
    return fitTableColumns(fit, inner);
}

double leastInner(ConsoleStripTableModel::Kind kind, double leastFlexible) {
    const auto& columns = ConsoleStripTableModel::columns(kind);
    double sum = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (!columns[c].width) sum += leastFlexible;
        else sum += yields(kind, c) ? *columns[c].width * keptShare : *columns[c].width;
    }
    return sum;
}

}  // namespace rigmere::ConsoleStripColumns
