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
struct Device;

// A preset's devices joined to one Portolan system: the monitor's record of
// each device and the switch ports of its primary and secondary interfaces.
// Built once by NetworkSource::match, then only read. Names repeat in real
// rigs, so every table is kept by the device's place in its preset, and each
// device is asked about as itself.
struct NetworkMatch {
    std::shared_ptr<const NetworkSource> source;
    // Per device, by its place in the preset: the monitor's record, each
    // record given to one device only.
    std::vector<std::optional<NetworkInfo>> records;
    // The names of the devices without a record, in preset order.
    std::vector<std::string> unmatched;
    // Per device, by its place: the ports its own MAC address and the one
    // above it were seen on.
    std::vector<std::optional<PortInfo>> primaryPorts;
    std::vector<std::optional<PortInfo>> secondaryPorts;

    size_t matched() const;

    // The record of the device at this place in the preset; null for none.
    const NetworkInfo* record(size_t place) const;
    // The devices of `index` without a record, in preset order, each by its
    // title through the label step: `unmatched` as a page or report names them.
    std::vector<std::string> unplacedTitles(const PresetIndex& index) const;
    // The devices of `index` the system knows but saw on no port, in preset
    // order, each by its title through the label step: placed, yet on no
    // switch of the map.
    std::vector<std::string> portlessTitles(const PresetIndex& index) const;

    // One device of `index`, the index of the preset this match joined; a
    // device not of it stands for the first device of its name.
    std::optional<NetworkInfo> info(const PresetIndex& index, const Device& device) const;
    // The port of the device's own MAC address, else the record's first port.
    std::optional<PortInfo> primaryPort(const PresetIndex& index, const Device& device) const;
    std::optional<PortInfo> secondaryPort(const PresetIndex& index, const Device& device) const;
    // The record's first port only.
    std::optional<PortInfo> port(const PresetIndex& index, const Device& device) const;
    std::optional<std::string> switchName(const PresetIndex& index, const Device& device) const;
    // The monitor's record of a device the preset names but does not hold.
    std::optional<NetworkInfo> absentDevice(std::string_view name) const;
    // "SW-1 → SW-2" when the two ends sit on different switches, else "".
    // The receiver is the subscription's own device; the transmitter the
    // first device of the name it gives.
    std::string pathText(const PresetIndex& index, const Subscription& subscription) const;
    // The same as a page shows it, each switch name through the label step.
    std::string shownPathText(const PresetIndex& index, const Subscription& subscription) const;

    // A device of these lists is named twice: as the lists write it
    // (`device`, DeviceTitle::of) and as a page or a report shows it
    // (`shownDevice`, DeviceTitle::shown: its name and model each through
    // the label step, so a name's override cannot turn the model and place
    // after it).
    struct SwitchLoad {
        std::string name;
        std::string ip;
        std::string model;
        std::vector<std::string> devices;
        std::vector<std::string> shownDevices;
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
        std::string shownDevice;
        bool operator==(const SlowPort&) const = default;
    };
    struct SameSwitchPair {
        std::string device;
        std::vector<PortInfo> ports;
        std::string shownDevice;
        bool operator==(const SameSwitchPair&) const = default;
    };
    struct LabelDrift {
        std::string device;
        int64_t number = 0;
        std::string saved;
        std::string live;
        std::string shownDevice;
        bool operator==(const LabelDrift&) const = default;
        std::string id() const { return device + '\x1F' + std::to_string(number); }
    };
    struct SettingDrift {
        std::string device;
        std::string field;  // "Sample rate", "Latency" or "Encoding"
        std::string saved;
        std::string live;
        std::string shownDevice;
        bool operator==(const SettingDrift&) const = default;
        std::string id() const { return device + '\x1F' + field; }
    };
    struct UnreliableLabels {
        std::string device;
        int64_t entries = 0;
        int64_t channels = 0;
        std::string shownDevice;
        bool operator==(const UnreliableLabels&) const = default;
    };

    std::vector<SwitchLoad> switchLoads(const PresetIndex& index) const;
    std::vector<Crossing> interSwitch(const PresetIndex& index) const;
    std::vector<SlowPort> slowPorts(const PresetIndex& index) const;
    std::vector<SameSwitchPair> sameSwitchPairs(const PresetIndex& index) const;
    std::vector<UnreliableLabels> unreliableLiveLabels(const PresetIndex& index) const;
    std::vector<LabelDrift> labelDrift(const PresetIndex& index) const;
    // The label drift of one device of the index.
    std::vector<LabelDrift> labelDrift(const PresetIndex& index, const Device& device) const;
    std::vector<SettingDrift> settingsDrift(const PresetIndex& index) const;
    // "Portolan system <name> · 5 of 7 devices placed · 1 switches"
    std::string summary() const;

private:
    const NetworkInfo* record(const PresetIndex& index, const Device& device) const;
    const PortInfo* firstPort(const PresetIndex& index, const Device* device) const;
};

}  // namespace rigmere
