#pragma once
#include <string>

namespace rigmere {

// Which page the switch window's detail column shows. A switch is named by
// its key (SwitchConfig::key), which is unique in its rig where the file name
// is not: a backup keeps every switch's configuration under one short name.
// Two items are equal by case and, for a switch, by its key.
struct SwitchItem {
    enum class Case { overview, vlans, multicast, av, management, links, topology, checks, compare, device };

    Case which = Case::overview;
    std::string key;  // only for `device`

    static SwitchItem of(Case which) { return {which, {}}; }
    static SwitchItem device(std::string key) { return {Case::device, std::move(key)}; }

    bool operator==(const SwitchItem& other) const {
        return which == other.which && (which != Case::device || key == other.key);
    }
};

}  // namespace rigmere
