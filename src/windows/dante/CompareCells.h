#pragma once
#include <cstdint>

#include "preset/Query.h"
#include "windows/dante/PageTable.h"
#include "windows/dante/TableFaces.h"
#include "windows/dante/model/ComparePageModel.h"
#include "windows/dante/model/CompareRows.h"

namespace rigmere {

// What a cell of the compare page's table shows of the change at `at`
// among `rows`' changes: its text, face and tone, and `query`'s match
// marked. It reads only what it is given, so a long comparison's cells are
// measured with it away from the window, as they are painted.
PageCell compareCell(const CompareRows& rows, uint32_t at, ComparePageModel::Column column, const Query& query,
                     const TableFaces& faces);

}  // namespace rigmere
