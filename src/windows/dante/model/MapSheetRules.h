#pragma once
#include <optional>
#include <string>

#include "diagrams/layout/MapLayout.h"
#include "util/ShownText.h"

// What the signal-flow map's sheet and pane decide from the layout alone:
// the rectangle zoom-to-selection frames, which device a double-click opens,
// the box the render mode preselects, and the pane's counts line.
namespace rigmere::MapSheetRules {

// The selected box and every box wired to it, with room beside (0.3 of a
// layer gap) and above and below (a node gap); none without a box of that name.
std::optional<MapRect> selectionRect(const MapLayout& layout, const std::optional<std::string>& selected);

// A double-click opens the device of the box under it when that device is
// in the file; otherwise the transmitting device of the wire under it.
// `box` is the id of the first box under the pointer, `wireSource` the
// transmitter's box id of the first wire within reach; the answer a box id.
std::optional<std::string> opens(const MapLayout& layout, const std::optional<std::string>& box,
                                 const std::optional<std::string>& wireSource);

// The wire a hit test answers with at `p`: of the wires passing within
// `tolerance` of it, the first in layout order, except that with a box
// selected the wires touching it come first. Its index in the layout's edges().
std::optional<size_t> wireAt(const MapLayout& layout, MapPoint p, double tolerance,
                             const std::optional<std::string>& selected);

// The grouped device wired to the most others among those wired to at most
// half the grouped devices (or among all of them when none is), the first in
// layout order on a tie; none when no device belongs to a group.
std::optional<std::string> preselection(const MapLayout& layout);

// "12 devices · 30 wires · 2 unpatched", with " · 3 groups" before the
// unpatched part when there are two groups or more.
ShownText summary(const MapLayout& layout);

}  // namespace rigmere::MapSheetRules
