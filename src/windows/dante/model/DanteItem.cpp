/*
 * Turns device page modes into labels and back, both ways reading the one table in `rawValue`, so
 * changing a label also changes the text that `deviceModeFromRawValue` accepts.
 */
#include "windows/dante/model/DanteItem.h"

namespace rigmere {

const char* rawValue(DeviceMode mode) {
    switch (mode) {
        case DeviceMode::flow: return "Flow";
        case DeviceMode::receive: return "Receive";
        case DeviceMode::transmit: return "Transmit";
        case DeviceMode::flows: return "Multicast";
        case DeviceMode::details: return "Details";
    }
    return "";
}

ShownText shownRawValue(DeviceMode mode) { return ShownText::worded(rawValue(mode)); }

std::optional<DeviceMode> deviceModeFromRawValue(std::string_view text) {
    for (DeviceMode mode : allDeviceModes)
        if (text == rawValue(mode)) return mode;
    return std::nullopt;
}

}  // namespace rigmere
