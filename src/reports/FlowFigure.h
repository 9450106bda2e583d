#pragma once
#include <functional>

#include "drawing/Composer.h"

namespace rigmere {

class FlowLayout;
class PresetIndex;
struct Device;

// A device's flow diagram at the cursor, in chunks that fit the room left
// on each page; new pages open in the report's default orientation. Leaves
// the cursor 8 points below the last chunk.
void flowFigure(Composer& c, const FlowLayout& layout);

// The device's flow diagram with `heading` printed first; nothing at all
// when the diagram has neither sources nor destinations.
void deviceFlowFigure(Composer& c, const PresetIndex& index, const Device& device, bool includeUnused,
                      const std::function<void()>& heading);

}  // namespace rigmere
