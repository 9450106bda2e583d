/*
 * Turns a rig into the ordered list of pages to photograph, each with a name, a sidebar selection
 * and a search text. A rig without switches gets the topology and links pages alone. Otherwise the
 * list is fixed but for one entry, the page of the switch that sampleSwitch picks.
 */
#include "windows/switches/model/SwitchShotsModel.h"

namespace rigmere::SwitchShotsModel {

const SwitchConfig* sampleSwitch(const SwitchRig& rig, const std::optional<std::string>& wanted) {
    if (wanted)
        for (const auto& sw : rig.switches())
            if (sw.name() == *wanted) return &sw;
    // Also reached when `wanted` matches no switch, so an unknown name still yields a sample.
    const SwitchConfig* chosen = nullptr;
    size_t best = 0;
    std::string bestName;
    for (const auto& sw : rig.switches()) {
        const size_t ports = sw.configuredPorts().size();
        std::string name = sw.name();
        // `!chosen` lets a first switch with no ports in, since 0 does not beat the starting best.
        // With ports 4, 9, 9 on switches c, b, a, the choice moves from c to b to a.
        if (!chosen || ports > best || (ports == best && name < bestName)) {
            chosen = &sw;
            best = ports;
            bestName = std::move(name);
        }
    }
    return chosen;
}

std::vector<Shot> shots(const SwitchRig& rig, const std::optional<std::string>& search,
                        const std::optional<std::string>& wanted) {
    using Case = SwitchItem::Case;
    if (rig.switches().empty())
        return {{"switch-topology", SwitchItem::of(Case::topology), ""}, {"switch-links", SwitchItem::of(Case::links), ""}};
    std::vector<Shot> out = {
        {"switch-overview", SwitchItem::of(Case::overview), ""},
        {"switch-vlans", SwitchItem::of(Case::vlans), ""},
        {"switch-multicast", SwitchItem::of(Case::multicast), ""},
        {"switch-av", SwitchItem::of(Case::av), ""},
        {"switch-management", SwitchItem::of(Case::management), ""},
        {"switch-links", SwitchItem::of(Case::links), ""},
        {"switch-topology", SwitchItem::of(Case::topology), ""},
        {"switch-checks", SwitchItem::of(Case::checks), ""},
        {"switch-compare", SwitchItem::of(Case::compare), ""},
    };
    if (const SwitchConfig* sample = sampleSwitch(rig, wanted))
        out.push_back({"switch-device", SwitchItem::device(sample->key), ""});
    // The default replaces only an absent search; one that is present but empty stays empty.
    out.push_back({"switch-search", SwitchItem::of(Case::vlans), search.value_or("Dante")});
    return out;
}

}  // namespace rigmere::SwitchShotsModel
