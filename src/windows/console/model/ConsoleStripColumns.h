#pragma once
#include <functional>
#include <vector>

#include "windows/console/model/ConsoleStripTableModel.h"

namespace rigmere::ConsoleStripColumns {

// What a cell's text (and its chip) takes on one line, in points; the view
// measures with its faces, tests with a fake.
using CellWidth = std::function<double(const ConsoleStripTableModel::Cell& cell)>;

// The share of its width a fixed text column keeps when the table is
// narrower than its fixed columns and its flexible one's least: the window's
// least width leaves the channels table short of them, and the EQ column at
// the end, the only way to a strip's EQ, must not go out of sight.
inline constexpr double keptShare = 2.0 / 3.0;

// The widths of a strip table's columns across `inner` (the table's width
// less its padding). Each fixed column keeps its width, and the flexible one
// at least `leastFlexible`; the room beyond goes first to the name, text and
// insert columns whose text is cut (a long insert label beside a short list
// of feeds), up to what their widest cell needs with `gutter` beside it, and
// the flexible column gives up what it holds beyond its own texts to them;
// the rest stays with the flexible column. Short of room for the fixed
// columns, the text columns (not the number, not the EQ) give up width in
// proportion, down to keptShare of theirs, so the table fits.
std::vector<double> widths(const ConsoleStripTableModel& model, double inner, const CellWidth& cellWidth,
                           double gutter, double leastFlexible);

// The least of the columns' widths together: the narrowest inner width at
// which every column is in sight.
double leastInner(ConsoleStripTableModel::Kind kind, double leastFlexible);

}  // namespace rigmere::ConsoleStripColumns
