#include "windows/switches/model/SwitchVLANsModel.h"

#include <algorithm>
#include <map>

#include "switches/SwitchTitles.h"
#include "util/QuotedText.h"
#include "util/Text.h"
#include "windows/switches/model/SwitchRowFilter.h"
#include "windows/switches/model/SwitchVLANIndex.h"

namespace rigmere {
namespace {

struct Carried {
    int64_t untagged = 0;
    int64_t tagged = 0;
};

std::vector<int64_t> sortedUnique(std::vector<int64_t> values) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// Adds, for every VLAN the switch defines, how many of its carriers hold the
// VLAN untagged and tagged. A trunk that allows every VLAN tags all of the
// switch's VLANs but its native one; it is counted as a flag, not expanded
// into a list of every VLAN for every such trunk.
void countCarriers(const SwitchConfig& sw, std::map<int64_t, Carried>& carried) {
    const std::vector<int64_t> defined = sortedUnique(sw.vlanIDs());
    auto definedHere = [&defined](int64_t id) { return std::binary_search(defined.begin(), defined.end(), id); };
    int64_t trunksAllowingAll = 0;
    std::map<int64_t, int64_t> nativeOfAllowingAll;
    for (const SwitchPort* carrier : sw.carriers()) {
        const SwitchPort& port = sw.effectivePort(*carrier);
        // No VLAN list given: a trunk that allows all lists only its native VLAN.
        SwitchPort::Membership membership = port.membership({});
        for (int64_t id : sortedUnique(std::move(membership.untagged)))
            if (definedHere(id)) ++carried[id].untagged;
        if (membership.trunkAllowsAll) {
            ++trunksAllowingAll;
            ++nativeOfAllowingAll[membership.pvid];
            continue;
        }
        for (int64_t id : sortedUnique(std::move(membership.tagged)))
            if (definedHere(id)) ++carried[id].tagged;
    }
    if (trunksAllowingAll == 0) return;
    for (int64_t id : defined) {
        auto native = nativeOfAllowingAll.find(id);
        carried[id].tagged += trunksAllowingAll - (native == nativeOfAllowingAll.end() ? 0 : native->second);
    }
}

ShownText share(size_t k, size_t of) {
    if (k == 0) return {};
    if (k == of) return "On";
    return ShownText::number(static_cast<long long>(k)) + " of " + ShownText::number(static_cast<long long>(of));
}

// Each distinct text once, in the order of the texts as shown.
ShownText distinctJoined(std::vector<ShownText> texts, const ShownText& separator) {
    const auto byText = [](const ShownText& a, const ShownText& b) { return a.text() < b.text(); };
    std::sort(texts.begin(), texts.end(), byText);
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    return ShownText::joined(texts, separator);
}

}  // namespace

SwitchVLANRows::SwitchVLANRows(const SwitchRig& rig) {
    std::map<int64_t, Carried> carried;
    for (const auto& sw : rig.switches()) countCarriers(sw, carried);
    const SwitchVLANIndex index(rig);
    const SwitchTitles titles(rig);
    const ShownText switchCount = ShownText::number(static_cast<long long>(rig.switches().size()));
    rows_.reserve(index.entries.size());
    for (const auto& entry : index.entries) {
        std::vector<ShownText> names, types, routed;
        size_t igmpPlus = 0, mldPlus = 0;
        for (const auto& on : entry.on) {
            // Names of several switches share a cell: each is shown on its own.
            if (!on.vlan->name.empty()) names.push_back(ShownText::name(on.vlan->name));
            if (on.vlan->profile) types.push_back(ShownText::name(on.vlan->profile->type));
            if (on.vlan->igmpPlus) ++igmpPlus;
            if (on.vlan->mldPlus) ++mldPlus;
            if (!on.vlan->routingAddress.empty())
                routed.push_back(titles.shownText(*on.sw) + ": " + ShownText::name(on.vlan->routingAddress));
        }
        const auto found = carried.find(entry.id);
        const Carried counts = found == carried.end() ? Carried{} : found->second;
        rows_.push_back({ShownText::number(entry.id), distinctJoined(std::move(names), " / "),
                         distinctJoined(std::move(types), ", "),
                         ShownText::number(static_cast<long long>(entry.on.size())) + " of " + switchCount,
                         share(igmpPlus, entry.on.size()), share(mldPlus, entry.on.size()),
                         ShownText::number(counts.untagged), ShownText::number(counts.tagged),
                         ShownText::joined(routed, "; ")});
    }
}

SwitchVLANsModel::SwitchVLANsModel() {
    heading.title = "VLANs";
    heading.subtitle =
        "Every VLAN on any of these switches: its name, its AV profile where the file carries one, how many switches "
        "have it, how many ports and LAGs carry it untagged and tagged, and where it is routed.";
}

SwitchVLANsModel SwitchVLANsModel::building() {
    SwitchVLANsModel model;
    model.built = false;
    return model;
}

SwitchVLANsModel::SwitchVLANsModel(const SwitchVLANRows& rows, const Query& query) : SwitchVLANsModel() {
    // One row per VLAN id of the rig, so the unfiltered rows count them all.
    heading.facts = SwitchHeading::count(int64_t(rows.rows().size()), "VLAN");

    table.title = "VLANs";
    table.columns = {{"VLAN", 70},     {"Name", 170},     {"AV profile", 120}, {"Switches", 90},
                     {"IGMP-Plus", 90}, {"MLD-Plus", 90}, {"Untagged", 80},    {"Tagged", 70},
                     {"Routed on", std::nullopt}};
    table.rows = SwitchRowFilter::kept(rows.rows(), query);
    table.query = query;
    table.empty = "No VLAN matches.";
    table.wraps = true;
    table.note = SwitchHeading::count(int64_t(table.rows.size()), "VLAN") +
                 " \u00B7 a LAG's ports are counted once, as the LAG; a LAG with no member port is not counted";
}

}  // namespace rigmere
