#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "switches/SwitchConfig.h"
#include "switches/SwitchRig.h"

namespace rigmere {

// One difference between two saves of a rig's switches.
struct SwitchChange {
    enum class Kind { added, removed, changed };
    static std::string_view kindWord(Kind kind);
    static std::optional<Kind> kindFromWord(std::string_view word);

    Kind kind = Kind::changed;
    std::string switchName;  // for a paired switch, the newer configuration's name
    std::string area;
    std::string what;
    std::string before;  // empty when the item did not exist or was unset
    std::string after;   // empty when it no longer exists or is unset
    // The key of the configuration the row is about in each rig; empty in
    // the rig that does not hold it. Host names repeat, so a page finds the
    // switch a row is about by these, never by `switchName`.
    std::string olderKey;
    std::string newerKey;

    // The kind's word and the five texts joined by "|".
    std::string id() const;
    bool operator==(const SwitchChange&) const = default;
};

namespace SwitchDiff {

// Pairs the switches by name (those of one name equal ones first, then the
// most alike, then in order) and lists removed switches first, then added
// ones, then the rows of each paired switch in the newer rig's order.
// `stopped`, asked between two switches, ends the comparison early when it
// is no longer wanted (the rows are then incomplete and thrown away).
std::vector<SwitchChange> compare(const SwitchRig& older, const SwitchRig& newer,
                                  const std::function<bool()>& stopped = {});

// The rows of one switch, section by section.
std::vector<SwitchChange> compare(const SwitchConfig& older, const SwitchConfig& newer);

}  // namespace SwitchDiff
}  // namespace rigmere
