#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "util/ShownText.h"

namespace rigmere {

// A page of the Dante window: one of the fixed views, or one device's page
// by the device name as the preset spells it. A save may hold two devices of
// one name (of different models); `ordinal` tells them apart: 0 for the first
// of that name in the index's device order, 1 for the next, and so on.
struct SidebarItem {
    enum class Case { overview, map, network, sources, patch, compare, search, events, device };
    Case kind = Case::overview;
    std::string name;    // the device's, for `device` only
    size_t ordinal = 0;  // for `device` only

    static SidebarItem of(Case kind) { return {kind, {}, 0}; }
    static SidebarItem device(std::string name, size_t ordinal = 0) { return {Case::device, std::move(name), ordinal}; }
    bool isDevice() const { return kind == Case::device; }

    bool operator==(const SidebarItem&) const = default;
};

// The views of a device page, in their order.
enum class DeviceMode { flow, receive, transmit, flows, details };
inline constexpr DeviceMode allDeviceModes[] = {DeviceMode::flow, DeviceMode::receive, DeviceMode::transmit,
                                                DeviceMode::flows, DeviceMode::details};
// The picker's label, which is also the mode's identity.
const char* rawValue(DeviceMode mode);
// The same label as the picker shows it.
ShownText shownRawValue(DeviceMode mode);
// Exactly one of the five labels gives its mode; any other text none.
std::optional<DeviceMode> deviceModeFromRawValue(std::string_view text);

}  // namespace rigmere
