#pragma once
#include <optional>
#include <string>
#include <vector>

#include "switches/SwitchRig.h"
#include "windows/switches/model/SwitchItem.h"

// What the render mode photographs of a switch rig, apart from any window.
namespace rigmere::SwitchShotsModel {

struct Shot {
    std::string name;
    SwitchItem selection;
    std::string search;
    bool operator==(const Shot&) const = default;
};

// The first switch whose display name is exactly `wanted`; else the one
// with the most configured ports, of equals the one whose name sorts first
// (plain byte order), of equal names the earlier. None for no switches.
const SwitchConfig* sampleSwitch(const SwitchRig& rig, const std::optional<std::string>& wanted);

// The shots in order. `search` is RIGMERE_SHOT_SEARCH (none: "Dante");
// `wanted` is RIGMERE_SHOT_SWITCH.
std::vector<Shot> shots(const SwitchRig& rig, const std::optional<std::string>& search,
                        const std::optional<std::string>& wanted);

}  // namespace rigmere::SwitchShotsModel
