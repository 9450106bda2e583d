/*
 * Gathers every VLAN of the rig in one flat list, sorts it by id and then by switch, and cuts it
 * into one entry per id. The entries point into the rig, which must outlive them unchanged.
 */
#include "windows/switches/model/SwitchVLANIndex.h"

#include <algorithm>

namespace rigmere {

SwitchVLANIndex::SwitchVLANIndex(const SwitchRig& rig) {
    struct Found {
        int64_t id;
        size_t switchIndex;
        const SwitchVLAN* vlan;
    };
    std::vector<Found> found;
    const auto& switches = rig.switches();
    for (size_t s = 0; s < switches.size(); ++s)
        for (const auto& vlan : switches[s].vlans) found.push_back({vlan.id, s, &vlan});
    // Stable, so a switch that lists an id twice keeps its first VLAN first.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.id != b.id ? a.id < b.id : a.switchIndex < b.switchIndex;
    });
    for (size_t i = 0; i < found.size(); ++i) {
        const Found& f = found[i];
        if (entries.empty() || entries.back().id != f.id) entries.push_back({f.id, {}});
        // Equal neighbours are one switch repeating an id. Switch 0 with 10, 20, 10 and switch 1
        // with 10 give 10 on both switches, once each, and 20 on switch 0.
        if (i > 0 && found[i - 1].id == f.id && found[i - 1].switchIndex == f.switchIndex) continue;
        entries.back().on.push_back({&switches[f.switchIndex], f.vlan});
    }
}

ShownText SwitchVLANIndex::label(const SwitchVLAN& vlan) {
    const ShownText number = ShownText::number(vlan.id);
    // VLAN 20 named "20" reads "20", not "20 20".
    if (vlan.name.empty() || vlan.name == number.text()) return number;
    return number + " " + ShownText::name(vlan.name);
}

}  // namespace rigmere
