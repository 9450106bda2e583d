#include "network/NetworkMatch.h"

namespace rigmere {

std::string PortInfo::speedText() const {
    if (speedMb < 1) return "\u2014";
    if (speedMb < 1000) return std::to_string(speedMb) + "M";
    return std::to_string(speedMb / 1000) + "G";
}

std::string PortInfo::shortText() const {
    if (beyond) return "beyond " + std::to_string(port);
    return (behind ? "behind " : "") + std::to_string(port) + " \u00B7 " + speedText();
}

std::optional<PortInfo> NetworkInfo::port() const {
    if (ports.empty()) return std::nullopt;
    return ports.front();
}

std::optional<NetworkInfo> NetworkMatch::info(const std::string& device) const {
    auto found = byDevice.find(device);
    if (found == byDevice.end()) return std::nullopt;
    return found->second;
}

std::optional<PortInfo> NetworkMatch::port(const std::string& device) const {
    auto found = byDevice.find(device);
    if (found == byDevice.end()) return std::nullopt;
    return found->second.port();
}

std::optional<std::string> NetworkMatch::switchName(const std::string& device) const {
    auto first = port(device);
    if (!first) return std::nullopt;
    return first->switchName;
}

}  // namespace rigmere
