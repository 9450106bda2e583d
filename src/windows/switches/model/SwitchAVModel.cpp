#include "windows/switches/model/SwitchAVModel.h"

#include <algorithm>
#include <map>

#include "switches/SwitchLookup.h"
#include "switches/SwitchTitles.h"
#include "util/QuotedText.h"
#include "util/Text.h"
#include "windows/switches/model/SwitchRowFilter.h"
#include "windows/switches/model/SwitchVLANIndex.h"

namespace rigmere {
namespace {

using Row = SwitchRowFilter::Row;

std::vector<Row> profileRows(const SwitchRig& rig) {
    std::vector<Row> rows;
    const SwitchTitles titles(rig);
    for (const auto& sw : rig.switches()) {
        if (!sw.hasAVUI) continue;
        // A VLAN is labelled by the switch's first VLAN of its id, looked up
        // without a scan per VLAN.
        const SwitchLookup lookup(sw);
        for (const auto& vlan : sw.vlans)
            if (vlan.profile)
                rows.push_back({titles.shown(sw), SwitchVLANIndex::label(*lookup.vlan(vlan.id)), vlan.profile->name,
                                vlan.profile->type, text::join(vlan.profile->settings, ", ")});
    }
    return rows;
}

std::string servicePolicies(const SwitchConfig& sw) {
    std::vector<std::string> names;
    size_t ports = 0;
    for (const auto& port : sw.ports) {
        if (port.servicePolicy.empty()) continue;
        names.push_back(text::isolated(port.servicePolicy));
        ++ports;
    }
    if (ports == 0) return "";
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return text::join(names, ", ") + " on " + std::to_string(ports) + " ports";
}

std::vector<Row> qosRows(const SwitchRig& rig) {
    std::vector<Row> rows;
    const SwitchTitles titles(rig);
    for (const auto& sw : rig.switches()) {
        std::vector<std::string> strict;
        for (int64_t queue : sw.cosQueueStrict) strict.push_back(std::to_string(queue));
        Row row{titles.shown(sw),
                sw.trust,
                SwitchAVModel::pairs(sw.dot1p),
                SwitchAVModel::pairs(sw.dscp),
                text::join(strict, " "),
                servicePolicies(sw)};
        if (std::all_of(row.begin() + 1, row.end(), [](const std::string& cell) { return cell.empty(); })) continue;
        rows.push_back(std::move(row));
    }
    return rows;
}

const SwitchClass* classNamed(const SwitchConfig& sw, const std::string& name) {
    for (const auto& definition : sw.classes)
        if (definition.name == name) return &definition;
    return nullptr;
}

// A class written alike on several switches is one row. Entries are found
// by their four cells as a tuple: joining them with a separator would merge
// two different rows when a cell holds the separator.
std::vector<Row> classRows(const SwitchRig& rig) {
    struct Entry {
        Row cells;
        std::vector<std::string> on;
    };
    std::vector<Entry> entries;
    std::map<Row, size_t> entryOf;
    const SwitchTitles titles(rig);
    for (const auto& sw : rig.switches()) {
        for (const auto& policy : sw.policies) {
            const std::string policyCell =
                policy.direction.empty() ? policy.name : text::isolated(policy.name) + " (" + text::isolated(policy.direction) + ")";
            for (const auto& cls : policy.classes) {
                const SwitchClass* definition = classNamed(sw, cls.name);
                Row cells{policyCell, cls.name, definition ? text::join(definition->matches, "; ") : "",
                          text::join(cls.actions, "; ")};
                auto [slot, added] = entryOf.try_emplace(cells, entries.size());
                if (added) entries.push_back({std::move(cells), {}});
                entries[slot->second].on.push_back(titles.shown(sw));
            }
        }
    }
    auto sortKey = [](const Entry& entry) { return entry.cells[0] + entry.cells[1] + entry.cells[2] + entry.cells[3]; };
    std::vector<std::pair<std::string, size_t>> order;
    order.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) order.emplace_back(sortKey(entries[i]), i);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    const size_t switchCount = rig.switches().size();
    std::vector<Row> rows;
    rows.reserve(entries.size());
    for (const auto& [key, i] : order) {
        Entry& entry = entries[i];
        Row row = std::move(entry.cells);
        row.push_back(entry.on.size() == switchCount ? "All " + std::to_string(switchCount)
                                                     : text::join(entry.on, ", "));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<Row> ptpRows(const SwitchRig& rig) {
    std::vector<Row> rows;
    const SwitchTitles titles(rig);
    for (const auto& sw : rig.switches()) {
        std::vector<std::string> ports;
        for (const auto& port : sw.ports)
            if (port.ptpTransparent) ports.push_back(port.id);
        if (!sw.ptpTransparent && ports.empty()) continue;
        rows.push_back({titles.shown(sw), sw.ptpTransparent ? "On" : "", text::join(ports, ", ")});
    }
    return rows;
}

}  // namespace

std::string SwitchAVModel::pairs(const std::map<int64_t, int64_t>& map) {
    std::vector<std::string> entries;
    entries.reserve(map.size());
    for (const auto& [key, value] : map) entries.push_back(std::to_string(key) + "\u2192" + std::to_string(value));
    return text::join(entries, "  ");
}

SwitchAVModel::SwitchAVModel(const SwitchRig& rig, const Query& query) {
    size_t withAVUI = 0;
    for (const auto& sw : rig.switches())
        if (sw.hasAVUI) ++withAVUI;
    heading.title = "AV and QoS";
    heading.subtitle =
        "Each VLAN's AV profile where the file carries NETGEAR's AV UI block (a startup configuration does; a running "
        "configuration does not), then how each switch queues traffic, and where the PTP transparent clock is on.";
    heading.facts = std::to_string(withAVUI) + " of " + std::to_string(rig.switches().size()) +
                    " files carry AV profiles";

    profiles.title = "AV profiles";
    profiles.columns = {{"Switch", 210}, {"VLAN", 200}, {"Profile", 170}, {"Type", 130}, {"Settings on", std::nullopt}};
    profiles.rows = SwitchRowFilter::kept(profileRows(rig), query);
    profiles.note = SwitchHeading::count(int64_t(profiles.rows.size()), "VLAN") + " \u00B7 from the AV UI block";
    profiles.empty = withAVUI > 0 ? "No profile matches."
                                  : "None of these files carries the AV UI block: it is in a startup configuration (an "
                                    "Engage backup's), not in a running configuration.";
    profiles.wraps = false;

    qos.title = "QoS";
    qos.note = "the marking each switch trusts and the queue each value goes to";
    qos.columns = {{"Switch", 210},         {"Trusts", 80},         {"802.1p \u2192 queue", 230},
                   {"DSCP \u2192 queue", 200}, {"Strict queues", 110}, {"Service policy", std::nullopt}};
    qos.rows = SwitchRowFilter::kept(qosRows(rig), query);
    qos.empty = "No switch sets QoS.";
    qos.wraps = true;

    policies.title = "Policies and their classes";
    policies.note = "a class written once for every switch that has it the same";
    policies.columns = {{"Policy", 160}, {"Class", 150}, {"Matches", 260}, {"Actions", 150}, {"On", std::nullopt}};
    policies.rows = SwitchRowFilter::kept(classRows(rig), query);
    policies.empty = "No switch has a policy.";
    policies.wraps = true;

    ptp.title = "PTP transparent clock";
    ptp.note = "switch-wide, and the ports and LAGs it is on";
    ptp.columns = {{"Switch", 210}, {"Switch-wide", 100}, {"Ports and LAGs", std::nullopt}};
    ptp.rows = SwitchRowFilter::kept(ptpRows(rig), query);
    ptp.empty = "No switch sets the PTP transparent clock.";
    ptp.wraps = true;

    for (StripedTable* table : {&profiles, &qos, &policies, &ptp}) table->query = query;
}

}  // namespace rigmere
