#pragma once
#include <vector>

#include "drawing/Composer.h"
#include "intercom/IntercomIndex.h"
#include "intercom/IntercomStations.h"

namespace rigmere::IntercomDepartmentBlock {

// The height of each role's row, five key cells to a line.
std::vector<double> rowHeights(const IntercomDepartment& department, const IntercomIndex& index);

// A department's band, headings and one row per role with its device, units
// and keys; moves on to new pages as the page-choice rules say.
void draw(Composer& c, const IntercomDepartment& department, const IntercomIndex& index,
          const IntercomStations* stations);

}  // namespace rigmere::IntercomDepartmentBlock
