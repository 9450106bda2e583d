#pragma once
#include "preset/PresetIndex.h"
#include "util/ShownText.h"

namespace rigmere {

// A device's maker and model as a view shows them, each through the name
// step: "Northfield SB-32", or whichever of the two the file gives.
ShownText shownMakerAndModel(const Device& device);

// The maker and model, then the device's place among those of its name and
// model ("Northfield SB-32 · 1 of 2"): what stands under a device's name on
// a line of its own.
ShownText shownMakerAndPlace(const PresetIndex& index, const Device& device);

// The switches a subscription's audio crosses between, "SW-1 → SW-2", each
// through the name step; empty where the devices share a switch or a
// Portolan system places either on none.
ShownText shownPath(const PresetIndex& index, const Subscription& subscription);

}  // namespace rigmere
