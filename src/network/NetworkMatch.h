#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "network/NetworkModel.h"
#include "preset/Subscription.h"
#include "util/TextHash.h"

namespace rigmere {

class PresetIndex;

// A preset's devices joined to one Portolan system: the monitor's record of
// each device and the switch ports of its primary and secondary interfaces.
// Built once by NetworkSource::match, then only read.
struct NetworkMatch {
    std::shared_ptr<const NetworkSource> source;
    TextMap<NetworkInfo> byDevice;  // preset device name → the monitor's record
    std::vector<std::string> unmatched;
    TextMap<PortInfo> primaryByDevice;
    TextMap<PortInfo> secondaryByDevice;

    size_t matched() const { return byDevice.size(); }

    std::optional<NetworkInfo> info(std::string_view device) const;
    // The port of the device's own MAC address, else the record's first port.
    std::optional<PortInfo> primaryPort(std::string_view device) const;
    std::optional<PortInfo> secondaryPort(std::string_view device) const;
    // The record's first port only.
    std::optional<PortInfo> port(std::string_view device) const;
    std::optional<std::string> switchName(std::string_view device) const;
    // The monitor's record of a device the preset names but does not hold.
    std::optional<NetworkInfo> absentDevice(std::string_view name) const;
    // "SW-1 → SW-2" when the two ends sit on different switches, else "".
    std::string pathText(const Subscription& subscription) const;

    struct SwitchLoad {
        std::string name;
        std::string ip;
        std::string model;
        std::vector<std::string> devices;
        int64_t channelsIn = 0;
        int64_t channelsOut = 0;
        bool operator==(const SwitchLoad&) const = default;
    };
    struct Crossing {
        std::string from;
        std::string to;
        int64_t channels = 0;
        bool operator==(const Crossing&) const = default;
        std::string id() const { return from + '\x1F' + to; }
    };
    struct SlowPort {
        std::string device;
        PortInfo port;
        int64_t channels = 0;
        bool operator==(const SlowPort&) const = default;
    };
    struct SameSwitchPair {
        std::string device;
        std::vector<PortInfo> ports;
        bool operator==(const SameSwitchPair&) const = default;
    };
    struct LabelDrift {
        std::string device;
        int64_t number = 0;
        std::string saved;
        std::string live;
        bool operator==(const LabelDrift&) const = default;
        std::string id() const { return device + '\x1F' + std::to_string(number); }
    };
    struct SettingDrift {
        std::string device;
        std::string field;  // "Sample rate", "Latency" or "Encoding"
        std::string saved;
        std::string live;
        bool operator==(const SettingDrift&) const = default;
        std::string id() const { return device + '\x1F' + field; }
    };
    struct UnreliableLabels {
        std::string device;
        int64_t entries = 0;
        int64_t channels = 0;
        bool operator==(const UnreliableLabels&) const = default;
    };

    std::vector<SwitchLoad> switchLoads(const PresetIndex& index) const;
    std::vector<Crossing> interSwitch(const PresetIndex& index) const;
    std::vector<SlowPort> slowPorts(const PresetIndex& index) const;
    std::vector<SameSwitchPair> sameSwitchPairs(const PresetIndex& index) const;
    std::vector<UnreliableLabels> unreliableLiveLabels(const PresetIndex& index) const;
    std::vector<LabelDrift> labelDrift(const PresetIndex& index) const;
    std::vector<SettingDrift> settingsDrift(const PresetIndex& index) const;
    // "Portolan system <name> · 5 of 7 devices placed · 1 switches"
    std::string summary() const;

private:
    const NetworkInfo* record(std::string_view device) const;
    const PortInfo* firstPort(std::string_view device) const;
};

}  // namespace rigmere
