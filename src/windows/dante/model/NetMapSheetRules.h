#pragma once
#include <optional>
#include <string>

#include "diagrams/layout/NetMapLayout.h"
#include "util/ShownText.h"
#include "windows/dante/model/DanteItem.h"

// What the network map's sheet and pane decide from the layout alone.
namespace rigmere::NetMapSheetRules {

// The selected box, the boxes at the far end of its links and the bends of
// the buses drawn for it, with half a group gap beside and a node gap above
// and below; none without a node of that id.
std::optional<MapRect> selectionRect(const NetMapLayout& layout, const std::optional<std::string>& selected);

// A double-click opens the device of the box under it (not a switch), or
// else the device at the start of the link under it: that very device, also
// where another shares its name. `box` is the id of the first box under the
// pointer, `linkFrom` the `from` of the first link within reach.
std::optional<SidebarItem> opens(const NetMapLayout& layout, const std::optional<std::string>& box,
                                 const std::optional<std::string>& linkFrom);

// "3 switches · 12 devices · 2 uplinks · 0 not placed".
ShownText summary(const NetMapLayout& layout);

}  // namespace rigmere::NetMapSheetRules
