#pragma once
#include <optional>
#include <string>

#include "diagrams/layout/FlowLayout.h"
#include "diagrams/layout/MapLayout.h"
#include "util/ShownText.h"

// What the per-device flow diagram's sheet and pane decide from the layout alone.
namespace rigmere::FlowSheetRules {

// The sheet holds the whole diagram as one piece, with the metrics' pad
// around it.
MapSize sheetSize(const FlowLayout& layout, const FlowMetrics& metrics);

// A double-click on a row opens its far device when that device is in the
// preset; otherwise (no row there, a row without a far device, or a far
// device absent from the preset)
// the device box under the pointer opens. `row` is the first row hit under
// the pointer, `deviceBox` the first device hit.
std::optional<FlowDevice> opens(const FlowLink* row, const std::optional<FlowDevice>& deviceBox);

// The notice shown in place of a diagram with no rows.
inline constexpr char nothingPatchedTitle[] = "Nothing patched";
ShownText nothingPatchedText(const PresetIndex& index, const Device& device);

}  // namespace rigmere::FlowSheetRules
