#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/ConsoleIndex.h"
#include "preset/Query.h"
#include "windows/console/model/ConsoleChip.h"

namespace rigmere {

// The rows of a table of console strips (input channels, or output busses),
// worded from the session's index: the page has already chosen and ordered
// the strips; this only words each row, cell by cell, in column order.
struct ConsoleStripTableModel {
    enum class Kind { channels, outputs };

    struct Column {
        ShownText title;
        std::optional<double> width;  // points; none: takes what the others leave
        bool operator==(const Column&) const = default;
    };

    using Chip = ConsoleChip;

    struct Cell {
        enum class Kind { number, name, text, insert, eq };
        Kind kind = Kind::text;
        // number: never highlighted; name, text, insert: the first search
        // match is; eq: the button's help text. Empty text shows as "—".
        ShownText text;
        std::optional<Chip> chip;  // name: the recall-safe chip; insert: in or out
        bool faint = false;        // an insert that is switched out
        bool operator==(const Cell&) const = default;
    };

    struct Row {
        int64_t stripId = 0;
        std::vector<Cell> cells;  // one per column
        bool operator==(const Row&) const = default;
    };

    static constexpr char defaultEmpty[] = "None set up.";

    Kind kind = Kind::channels;
    ShownText title;
    ShownText note;
    std::vector<Row> rows;
    Query query;
    ShownText empty = defaultEmpty;

    ConsoleStripTableModel() = default;
    ConsoleStripTableModel(const ConsoleIndex& index, ShownText title, ShownText note,
                           const std::vector<const DigicoStrip*>& strips, Query query, Kind kind,
                           ShownText empty = defaultEmpty);

    bool operator==(const ConsoleStripTableModel&) const = default;

    static const std::vector<Column>& columns(Kind kind);
    // The sum of the fixed widths: what the table needs before its flexible column.
    static double fixedWidth(Kind kind);
    // The column of the EQ button.
    static size_t eqColumn(Kind kind);

    static Row row(const ConsoleIndex& index, const DigicoStrip& strip, Kind kind);
};

}  // namespace rigmere
