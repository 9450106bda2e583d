#pragma once
#include <functional>
#include <vector>

#include "windows/console/model/ConsoleStripTableModel.h"

namespace rigmere::ConsoleStripColumns {

// What a cell's text (and its chip) takes on one line, in points; the view
// measures with its faces, tests with a fake.
using CellWidth = std::function<double(const ConsoleStripTableModel::Cell& cell)>;

// The widths of a strip table's columns across `inner` (the table's width
// less its padding). Each fixed column keeps at least its width, and the
// flexible one at least `leastFlexible`; the room beyond goes first to the
// name, text and insert columns whose text is cut (a long insert label
// beside a short list of feeds), up to what their widest cell needs with
// `gutter` beside it, and the flexible column gives up what it holds beyond
// its own texts to them; the rest stays with the flexible column.
std::vector<double> widths(const ConsoleStripTableModel& model, double inner, const CellWidth& cellWidth,
                           double gutter, double leastFlexible);

}  // namespace rigmere::ConsoleStripColumns
