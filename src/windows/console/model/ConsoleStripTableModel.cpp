/*
 * Words console strips into rows of cells for the two kinds of table. The constructor calls row
 * for each strip, in the order given, and row puts the cells together with the helpers for each
 * kind of cell. The cells built in row and the entries in columns must agree in number and order,
 * since a cell belongs to its column by position alone.
 */
#include "windows/console/model/ConsoleStripTableModel.h"

#include "console/EQMath.h"

namespace rigmere {
namespace {

using Cell = ConsoleStripTableModel::Cell;
using Chip = ConsoleStripTableModel::Chip;
using Kind = ConsoleStripTableModel::Kind;

// The index words its labels with each name through its step
// (Names::isolated): they are shown as worded text.
Cell nameCell(const ConsoleIndex& index, const DigicoStrip& strip) {
    Cell cell{Cell::Kind::name, ShownText::worded(index.nameText(strip, ConsoleIndex::Names::isolated)), std::nullopt, false};
    // No chip unless the index reports a safety for the strip; its first text goes on the chip,
    // its second explains it.
    if (auto safety = index.safety(strip))
        cell.chip = Chip{ShownText::worded(safety->first), ConsoleTone::warn, true, ShownText::worded(safety->second)};
    return cell;
}

Cell textCell(const std::string& text) { return {Cell::Kind::text, ShownText::worded(text), std::nullopt, false}; }

Cell insertCell(const ConsoleIndex& index, const DigicoStrip& strip, int which) {
    Cell cell{Cell::Kind::insert, ShownText::worded(index.insertLabel(strip, which, ConsoleIndex::Names::isolated)),
              std::nullopt, false};
    // Three outcomes: no value leaves the cell without a chip and not faint, true gives "in", and
    // false gives "out" and makes the cell faint.
    if (const std::optional<bool> in = index.insertIn(strip, which)) {
        if (*in) cell.chip = Chip{"in", ConsoleTone::inkContext, false, "The insert is switched in"};
        else cell.chip = Chip{"out", ConsoleTone::warn, false, "The insert is patched and switched out"};
        cell.faint = !*in;
    }
    return cell;
}

Cell eqCell(const DigicoStrip& strip) {
    // The text depends on whether any stage is in, but either way the cell offers to open the EQ,
    // so settings that are switched out can still be looked at.
    const bool anyIn = EQPicture(strip.eq).anyIn();
    return {Cell::Kind::eq,
            anyIn ? ShownText("Open the EQ") : ShownText("The EQ and filters are out: open to see their settings"),
            std::nullopt, false};
}

}  // namespace

ConsoleStripTableModel::ConsoleStripTableModel(const ConsoleIndex& index, ShownText title, ShownText note,
                                               const std::vector<const DigicoStrip*>& strips, Query query, Kind kind,
                                               ShownText empty)
    : kind(kind), title(std::move(title)), note(std::move(note)), query(std::move(query)), empty(std::move(empty)) {
    rows.reserve(strips.size());
    for (const DigicoStrip* strip : strips) rows.push_back(row(index, *strip, kind));
}

const std::vector<ConsoleStripTableModel::Column>& ConsoleStripTableModel::columns(Kind kind) {
    // Built once and handed out by reference. The column with {} for its width is the flexible
    // one.
    static const std::vector<Column> channels{{"Ch", 40},        {"Name", 170},       {"Input", 190},
                                              {"Alt input", 166}, {"Insert A", 150},  {"Insert B", 186},
                                              {"Direct out", {}}, {"EQ", 84}};
    static const std::vector<Column> outputs{{"", 50},         {"Name", 200}, {"Insert A", 176},
                                             {"Insert B", 176}, {"Feeds", {}}, {"EQ", 84}};
    return kind == Kind::channels ? channels : outputs;
}

// The flexible column counts as 0. Channels: 40 + 170 + 190 + 166 + 150 + 186 + 84 = 986; outputs:
// 50 + 200 + 176 + 176 + 84 = 686.
double ConsoleStripTableModel::fixedWidth(Kind kind) {
    double sum = 0;
    for (const auto& column : columns(kind)) sum += column.width.value_or(0);
    return sum;
}

// Holds because EQ is last in both lists: 7 for channels, 5 for outputs. A column added after it
// would break this.
size_t ConsoleStripTableModel::eqColumn(Kind kind) { return columns(kind).size() - 1; }

ConsoleStripTableModel::Row ConsoleStripTableModel::row(const ConsoleIndex& index, const DigicoStrip& strip, Kind kind) {
    Row row{strip.id, {}};
    if (kind == Kind::channels) {
        // Channels show the bare strip number, while outputs below show the index's short label.
        row.cells = {{Cell::Kind::number, ShownText::number(strip.number), std::nullopt, false},
                     nameCell(index, strip),
                     textCell(index.label(strip.main, strip.stereo, ConsoleIndex::Names::isolated)),
                     textCell(index.label(strip.alt, strip.stereo, ConsoleIndex::Names::isolated)),
                     insertCell(index, strip, 0),
                     insertCell(index, strip, 1),
                     textCell(index.label(strip.direct, ConsoleIndex::Names::isolated)),
                     eqCell(strip)};
    } else {
        row.cells = {{Cell::Kind::number, ShownText::worded(index.shortLabel(strip)), std::nullopt, false},
                     nameCell(index, strip),
                     insertCell(index, strip, 0),
                     insertCell(index, strip, 1),
                     textCell(index.destinationsText(strip, ConsoleIndex::Names::isolated)),
                     eqCell(strip)};
    }
    return row;
}

}  // namespace rigmere
