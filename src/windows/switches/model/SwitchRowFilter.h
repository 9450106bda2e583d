#pragma once
#include <vector>

#include "preset/Query.h"
#include "windows/common/model/StripedTable.h"

namespace rigmere::SwitchRowFilter {

using Row = StripedTable::Row;

// A row stays when the query is empty or matches at least one of its cells
// as the page shows them.
inline bool passes(const Row& row, const Query& query) {
    if (query.isEmpty()) return true;
    for (const auto& cell : row)
        if (query.matches(cell.text())) return true;
    return false;
}

inline StripedTable::Rows kept(const std::vector<Row>& rows, const Query& query) {
    StripedTable::Rows out;
    if (query.isEmpty()) {
        out.assign(rows.begin(), rows.end());
        return out;
    }
    for (const auto& row : rows)
        if (passes(row, query)) out.push_back(row);
    return out;
}

}  // namespace rigmere::SwitchRowFilter
