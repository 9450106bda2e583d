#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preset/ChangeKind.h"
#include "preset/PresetModel.h"

namespace rigmere {

// What part of a device a change row is about. The declaration order is the
// order of `<` and of the rows within one device.
enum class ChangeCategory { device, subscription, txLabel, rxName, setting, network, flow };

inline constexpr std::array<ChangeCategory, 7> allChangeCategories{
    ChangeCategory::device,  ChangeCategory::subscription, ChangeCategory::txLabel, ChangeCategory::rxName,
    ChangeCategory::setting, ChangeCategory::network,      ChangeCategory::flow};

constexpr std::string_view rawValue(ChangeCategory category) {
    switch (category) {
        case ChangeCategory::device: return "Device";
        case ChangeCategory::subscription: return "Subscription";
        case ChangeCategory::txLabel: return "Transmit label";
        case ChangeCategory::rxName: return "Receive name";
        case ChangeCategory::setting: return "Setting";
        case ChangeCategory::network: return "Network";
        case ChangeCategory::flow: return "Transmit flow";
    }
    return {};
}

constexpr std::optional<ChangeCategory> changeCategoryFromRawValue(std::string_view raw) {
    for (ChangeCategory category : allChangeCategories)
        if (rawValue(category) == raw) return category;
    return std::nullopt;
}

// One row of a comparison.
struct Change {
    int64_t id = 0;  // creation order, unique within one comparison
    ChangeCategory category = ChangeCategory::device;
    ChangeKind kind = ChangeKind::changed;
    std::string device;              // the newer name, or the only name
    std::optional<int64_t> channelId;  // channel or flow number; none for device, setting, network rows
    std::string channel;             // "Tx 3", "Rx 3", "Flow 3" or empty
    std::string field;
    std::string before;
    std::string after;
    // Where the device stands in each save: its place among that file's
    // devices, none in the file that does not hold it. Names repeat, so a
    // row finds its device by these, never by `device`.
    std::optional<size_t> olderPlace;
    std::optional<size_t> newerPlace;
    // The field, before and after as a page or a report shows them: each
    // name of the files in them through the label step on its own, so none
    // reorders the words or the other name beside it. The lists keep the
    // texts above.
    std::string shownField;
    std::string shownBefore;
    std::string shownAfter;

    bool operator==(const Change&) const = default;
};

struct DiffSummary {
    int64_t devicesAdded = 0;
    int64_t devicesRemoved = 0;
    int64_t devicesRenamed = 0;
    int64_t subsAdded = 0;
    int64_t subsRemoved = 0;
    int64_t subsChanged = 0;
    int64_t labelsChanged = 0;
    int64_t settingsChanged = 0;
    int64_t networkChanged = 0;
    int64_t flowsChanged = 0;

    int64_t total() const {
        return devicesAdded + devicesRemoved + devicesRenamed + subsAdded + subsRemoved + subsChanged +
               labelsChanged + settingsChanged + networkChanged + flowsChanged;
    }
    bool operator==(const DiffSummary&) const = default;
};

// The differences between an older and a newer save of the same network.
// Devices are paired by device id, then by name; channels and flows by
// number. Pure: two presets in, a value out, never a failure.
struct PresetDiff {
    Preset older;
    Preset newer;
    std::vector<Change> changes;  // sorted by device, category, channel number, field
    DiffSummary summary;

    static PresetDiff compare(const Preset& older, const Preset& newer);
};

}  // namespace rigmere

template <>
struct std::hash<rigmere::Change> {
    size_t operator()(const rigmere::Change& change) const noexcept;
};
