#pragma once
#include <optional>
#include <string>
#include <vector>

#include "preset/PresetIndex.h"
#include "windows/dante/model/DanteItem.h"

// What the render mode photographs of a Dante preset, apart from any window.
namespace rigmere::DanteShotsModel {

struct Shot {
    std::string name;
    std::optional<SidebarItem> selection;
    std::string search;  // a search text, or a render cue
    bool operator==(const Shot&) const = default;
};

// The first device with the most subscriptions in plus feeds out; none only
// when the preset holds no device.
const Device* topDevice(const PresetIndex& index);
// The first device with 1 to 7 subscriptions in and at least one feed out;
// it may be the top device.
const Device* smallDevice(const PresetIndex& index);

// The list shots in order.
std::vector<Shot> shots(const PresetIndex& index);

// The device the sidebar picture shows selected.
inline constexpr char sidebarDevice[] = "OB-2-Band";

// The recent files the welcome picture lists: a preset, a support-data
// export, an intercom save and a console session, in that order.
std::vector<std::string> sampleRecents();

}  // namespace rigmere::DanteShotsModel
