#pragma once
#include "preset/Query.h"
#include "windows/dante/PageTable.h"
#include "windows/dante/TableFaces.h"
#include "windows/dante/model/PatchPageModel.h"

namespace rigmere {

// What a cell of the patch page's table shows of `row`: its text, face and
// tone, and `query`'s match marked. It reads only what it is given, so a
// long patch's cells are measured with it away from the window, as they
// are painted.
PageCell patchCell(const PatchRow& row, PatchPageModel::Column column, const Query& query, const TableFaces& faces);

}  // namespace rigmere
