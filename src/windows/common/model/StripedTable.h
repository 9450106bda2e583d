#pragma once
#include <optional>
#include <string>
#include <vector>

#include "preset/Query.h"

namespace rigmere {

// A titled table of worded rows, as a page hands it to the striped table
// view: the page has already worded, filtered and ordered the rows; the view
// only lays them out and marks the query's first match in each cell.
struct StripedTable {
    struct Column {
        std::string title;
        std::optional<double> width;  // points; none: shares what is left
        // A shared column: the least it keeps on a narrow page, taken from
        // the given columns (or what its widest text needs, when less), so
        // its texts stay readable rather than cut to its title's width.
        std::optional<double> least = std::nullopt;
        bool operator==(const Column&) const = default;
    };

    static constexpr const char* defaultEmpty = "None.";

    std::string title;
    std::string note;
    std::vector<Column> columns;
    // Cell texts by column position; a short row shows "—" in its missing
    // cells, a long one only as many cells as there are columns.
    std::vector<std::vector<std::string>> rows;
    Query query;
    std::string empty = defaultEmpty;  // shown in place of rows when there are none
    bool wraps = false;                // false: a cell shows at most two lines
    bool singleLine = false;           // with wraps false: a cell shows one line, cut with "…"

    bool operator==(const StripedTable&) const = default;
};

}  // namespace rigmere
