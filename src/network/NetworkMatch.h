#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "util/Time.h"

// Stand-ins for the network import: only what the preset index and the Dante
// lists read. The network subsystem replaces them with its own.
namespace rigmere {

// One switch port where a device was found.
struct PortInfo {
    std::string switchName;
    int64_t port = 0;
    int64_t speedMb = 0;
    bool behind = false;
    bool beyond = false;

    // "—", "100M" or "1G".
    std::string speedText() const;
    // "beyond 3", or "12 · 1G" with "behind " in front when the port is behind.
    std::string shortText() const;
};

// One device as the network monitor saw it.
struct NetworkInfo {
    std::string ip;
    std::optional<Instant> lastSeen;
    std::string danteVersion;
    std::vector<PortInfo> ports;  // the first is the device's main port

    std::optional<PortInfo> port() const;
};

// A loaded monitor system; its contents belong to the network subsystem.
struct NetworkSource {};

// A preset's devices joined to one monitor system by MAC address.
struct NetworkMatch {
    NetworkSource source;
    std::unordered_map<std::string, NetworkInfo> byDevice;  // preset device name → its match
    std::vector<std::string> unmatched;
    std::unordered_map<std::string, PortInfo> primaryByDevice;
    std::unordered_map<std::string, PortInfo> secondaryByDevice;

    std::optional<NetworkInfo> info(const std::string& device) const;
    std::optional<PortInfo> port(const std::string& device) const;
    std::optional<std::string> switchName(const std::string& device) const;
};

}  // namespace rigmere
