#pragma once
#include <string>
#include <vector>

#include "preset/Query.h"

namespace rigmere::SwitchRowFilter {

using Row = std::vector<std::string>;

// A row stays when the query is empty or matches at least one of its cells.
inline bool passes(const Row& row, const Query& query) {
    if (query.isEmpty()) return true;
    for (const auto& cell : row)
        if (query.matches(cell)) return true;
    return false;
}

inline std::vector<Row> kept(const std::vector<Row>& rows, const Query& query) {
    if (query.isEmpty()) return rows;
    std::vector<Row> out;
    for (const auto& row : rows)
        if (passes(row, query)) out.push_back(row);
    return out;
}

}  // namespace rigmere::SwitchRowFilter
