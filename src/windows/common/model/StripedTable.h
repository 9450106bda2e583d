#pragma once
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "preset/Query.h"
#include "util/ShownText.h"

namespace rigmere {

// A titled table of worded rows, as a page hands it to the striped table
// view: the page has already worded, filtered and ordered the rows, each
// text made through its step; the view only lays them out and marks the
// query's first match in each cell.
struct StripedTable {
    struct Column {
        ShownText title;
        std::optional<double> width;  // points; none: shares what is left
        // A shared column: the least it keeps on a narrow page, taken from
        // the given columns (or what its widest text needs, when less), so
        // its texts stay readable rather than cut to its title's width.
        std::optional<double> least = std::nullopt;
        bool operator==(const Column&) const = default;
    };

    // One row's cell texts by column position; a short row shows "—" in its
    // missing cells, a long one only as many cells as there are columns.
    struct Row : std::vector<ShownText> {
        using std::vector<ShownText>::vector;
        Row() = default;
        Row(std::vector<ShownText> cells) : std::vector<ShownText>(std::move(cells)) {}
        friend bool operator==(const Row& first, const Row& second) {
            return static_cast<const std::vector<ShownText>&>(first) == static_cast<const std::vector<ShownText>&>(second);
        }
        // Read as plain texts, as a test compares what is shown.
        friend bool operator==(const Row& row, const std::vector<std::string>& plain) {
            return std::equal(row.begin(), row.end(), plain.begin(), plain.end(),
                              [](const ShownText& shown, const std::string& text) { return shown == text; });
        }
    };
    struct Rows : std::vector<Row> {
        using std::vector<Row>::vector;
        Rows() = default;
        friend bool operator==(const Rows& first, const Rows& second) {
            return static_cast<const std::vector<Row>&>(first) == static_cast<const std::vector<Row>&>(second);
        }
        friend bool operator==(const Rows& rows, const std::vector<std::vector<std::string>>& plain) {
            return std::equal(rows.begin(), rows.end(), plain.begin(), plain.end(),
                              [](const Row& row, const std::vector<std::string>& texts) { return row == texts; });
        }
    };

    static constexpr char defaultEmpty[] = "None.";

    ShownText title;
    ShownText note;
    std::vector<Column> columns;
    Rows rows;
    Query query;
    ShownText empty = defaultEmpty;  // shown in place of rows when there are none
    bool wraps = false;                // false: a cell shows at most two lines
    bool singleLine = false;           // with wraps false: a cell shows one line, cut with "…"

    bool operator==(const StripedTable&) const = default;
};

}  // namespace rigmere
