#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "switches/EngageTopology.h"
#include "switches/SwitchDiff.h"
#include "switches/SwitchRig.h"
#include "util/Csv.h"

namespace rigmere {

// The lists a rig is written out as. The raw values are the words the
// command line takes after --csv.
enum class SwitchCSVKind { ports, vlans, checks, settings, topology };

inline constexpr std::array<SwitchCSVKind, 5> allSwitchCSVKinds{
    SwitchCSVKind::ports, SwitchCSVKind::vlans, SwitchCSVKind::checks, SwitchCSVKind::settings,
    SwitchCSVKind::topology};
// The lists made from configurations alone, without a drawing.
inline constexpr std::array<SwitchCSVKind, 4> switchConfigurationLists{
    SwitchCSVKind::ports, SwitchCSVKind::vlans, SwitchCSVKind::checks, SwitchCSVKind::settings};

std::string_view rawValue(SwitchCSVKind kind);
std::string_view title(SwitchCSVKind kind);
// Exactly one of the five raw values (lower case), else none.
std::optional<SwitchCSVKind> switchCSVKindFromRawValue(std::string_view raw);

}  // namespace rigmere

// Every list is a whole CSV document: byte-order mark, header, CR LF lines.
namespace rigmere::CSV {

std::string switches(SwitchCSVKind kind, const SwitchRig& rig);
std::string switchPorts(const SwitchRig& rig);
std::string switchVLANs(const SwitchRig& rig);
std::string switchChecks(const SwitchRig& rig);
std::string switchSettings(const SwitchRig& rig);
// Each drawn link, held against the configurations when there are any, then
// the links the configurations name that the drawing lacks. No drawing: the
// header alone.
std::string switchTopology(const EngageTopology* engage, const SwitchRig* configurations);

// One line per change, in the given order.
std::string switchChanges(const std::vector<SwitchChange>& changes);

}  // namespace rigmere::CSV
