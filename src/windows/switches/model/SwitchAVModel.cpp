/*
 * Builds the four tables of the AV and QoS page from a rig. For each table a function makes all
 * its rows, the query then thins them, and the constructor sets title, columns and the text for an
 * empty table around them. The functions share no state: each reads the rig and makes its own
 * titles. Cells meet their columns by position, so a change to the cells of a row needs the same
 * change in the column list of the constructor.
 */
#include "windows/switches/model/SwitchAVModel.h"

#include <algorithm>
#include <array>
#include <map>

#include "switches/SwitchLookup.h"
#include "switches/SwitchTitles.h"
#include "util/QuotedText.h"
#include "util/Text.h"
#include "windows/switches/model/SwitchRowFilter.h"
#include "windows/switches/model/SwitchShownNames.h"
#include "windows/switches/model/SwitchVLANIndex.h"

namespace rigmere {
namespace {

using Row = SwitchRowFilter::Row;

// A switch with the AV UI block whose VLANs have no profile gives no row here, yet the constructor
// still counts it among the files that carry profiles.
std::vector<Row> profileRows(const SwitchRig& rig) {
    std::vector<Row> rows;
    const SwitchTitles titles(rig);
    for (const auto& sw : rig.switches()) {
        if (!sw.hasAVUI) continue;
        // A VLAN is labelled by the switch's first VLAN of its id, looked up
        // without a scan per VLAN.
        const SwitchLookup lookup(sw);
        // The lookup's result is dereferenced unchecked: the id comes from the same switch the
        // lookup was made from, so there is a VLAN to find.
        for (const auto& vlan : sw.vlans)
            if (vlan.profile)
                rows.push_back({titles.shownText(sw), SwitchVLANIndex::label(*lookup.vlan(vlan.id)),
                                ShownText::name(vlan.profile->name), ShownText::name(vlan.profile->type),
                                shownNames(vlan.profile->settings, ", ")});
    }
    return rows;
}

// Counts ports, not policies: three ports with the policies B, A and B give "A, B on 3 ports".
// With no policy on any port the cell is empty, which qosRows needs to tell that a switch sets
// nothing.
ShownText servicePolicies(const SwitchConfig& sw) {
    std::vector<std::string> policies;
    size_t ports = 0;
    for (const auto& port : sw.ports) {
        if (port.servicePolicy.empty()) continue;
        policies.push_back(port.servicePolicy);
        ++ports;
    }
    if (ports == 0) return {};
    // In the order of the names as shown, each shown once.
    std::vector<std::pair<std::string, ShownText>> shown;
    shown.reserve(policies.size());
    for (const auto& policy : policies) {
        ShownText name = ShownText::name(policy);
        // std::move is only a cast here. The pair builds its first member, the text, before its
        // second takes the name over, so the sort key is read while the name is still whole.
        shown.emplace_back(name.text(), std::move(name));
    }
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // std::unique drops equal neighbours only, so the sort has to come first. Both compare the
    // shown text, so policies that are shown alike merge into one.
    shown.erase(std::unique(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                shown.end());
    std::vector<ShownText> distinct;
    distinct.reserve(shown.size());
    for (auto& [key, name] : shown) distinct.push_back(std::move(name));
    return ShownText::joined(distinct, ", ") + " on " + ShownText::number(static_cast<long long>(ports)) + " ports";
}

std::vector<Row> qosRows(const SwitchRig& rig) {
    std::vector<Row> rows;
    const SwitchTitles titles(rig);
    for (const auto& sw : rig.switches()) {
        std::vector<ShownText> strict;
        for (int64_t queue : sw.cosQueueStrict) strict.push_back(ShownText::number(queue));
        Row row{titles.shownText(sw),
                ShownText::name(sw.trust),
                ShownText::worded(SwitchAVModel::pairs(sw.dot1p)),
                ShownText::worded(SwitchAVModel::pairs(sw.dscp)),
                ShownText::joined(strict, " "),
                servicePolicies(sw)};
        // The first cell is the switch's title and is left out of the test: a switch is dropped
        // when the five cells of settings after it are all empty.
        if (std::all_of(row.begin() + 1, row.end(), [](const ShownText& cell) { return cell.empty(); })) continue;
        rows.push_back(std::move(row));
    }
    return rows;
}

// The first class of that name wins. Null means the policy names a class the switch does not
// define, which classRows shows with no matches. The pointer leads into the switch's own list and
// holds only as long as that list is unchanged.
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
        std::vector<ShownText> on;
    };
    using Key = std::array<std::string, 4>;
    // The entries stand in the order they were first met, and the map keeps an index into them
    // rather than a pointer, because the vector may move its entries as it grows.
    std::vector<Entry> entries;
    std::map<Key, size_t> entryOf;
    const SwitchTitles titles(rig);
    for (const auto& sw : rig.switches()) {
        for (const auto& policy : sw.policies) {
            const ShownText policyCell =
                policy.direction.empty()
                    ? ShownText::name(policy.name)
                    : ShownText::name(policy.name) + " (" + ShownText::name(policy.direction) + ")";
            for (const auto& cls : policy.classes) {
                const SwitchClass* definition = classNamed(sw, cls.name);
                // The empty list is a named object so that both arms of the choice below are
                // lvalues: the reference then binds to the switch's own list without copying it.
                const std::vector<std::string> noMatches;
                const std::vector<std::string>& matches = definition ? definition->matches : noMatches;
                const Key key{policyCell.text(), cls.name, text::join(matches, "; "), text::join(cls.actions, "; ")};
                // The size before the push is the index the new entry will get. The first class
                // gets 0, a different one 1, and a repeat of the first inserts nothing and finds
                // slot 0 again, so only the switch's title is added to it.
                auto [slot, added] = entryOf.try_emplace(key, entries.size());
                if (added)
                    entries.push_back({Row{policyCell, ShownText::name(cls.name), shownNames(matches, "; "),
                                           shownNames(cls.actions, "; ")},
                                       {}});
                entries[slot->second].on.push_back(titles.shownText(sw));
            }
        }
    }
    auto sortKey = [](const Entry& entry) {
        return entry.cells[0].text() + entry.cells[1].text() + entry.cells[2].text() + entry.cells[3].text();
    };
    std::vector<std::pair<std::string, size_t>> order;
    order.reserve(entries.size());
    // Each key is built once here instead of at every comparison, and the sort moves small pairs
    // of key and index while the entries stay in place.
    for (size_t i = 0; i < entries.size(); ++i) order.emplace_back(sortKey(entries[i]), i);
    // The cells run together without a separator, so different rows can have equal keys: "ab" and
    // "c" give the same as "a" and "bc". The stable sort leaves such rows in the order they were
    // found.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    const size_t switchCount = rig.switches().size();
    std::vector<Row> rows;
    rows.reserve(entries.size());
    for (const auto& [key, i] : order) {
        Entry& entry = entries[i];
        // Each index occurs once in the order, so the cells are moved out of an entry only once;
        // its list of switches is still whole for the last cell.
        Row row = std::move(entry.cells);
        // The count is of all switches in the rig, also those without any policy. In a rig of
        // three, a class found on three reads "All 3", and one found on two lists both titles.
        row.push_back(entry.on.size() == switchCount ? "All " + ShownText::number(static_cast<long long>(switchCount))
                                                     : ShownText::joined(entry.on, ", "));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<Row> ptpRows(const SwitchRig& rig) {
    std::vector<Row> rows;
    const SwitchTitles titles(rig);
    for (const auto& sw : rig.switches()) {
        std::vector<ShownText> ports;
        for (const auto& port : sw.ports)
            if (port.ptpTransparent) ports.push_back(ShownText::name(port.id));
        // A row needs either the switch-wide setting or at least one port. With ports only, the
        // second cell stays empty and the row is kept.
        if (!sw.ptpTransparent && ports.empty()) continue;
        rows.push_back({titles.shownText(sw), sw.ptpTransparent ? ShownText("On") : ShownText(), ShownText::joined(ports, ", ")});
    }
    return rows;
}

}  // namespace

// The ascending order is the map's own; nothing is sorted here.
std::string SwitchAVModel::pairs(const std::map<int64_t, int64_t>& map) {
    std::vector<std::string> entries;
    entries.reserve(map.size());
    for (const auto& [key, value] : map) entries.push_back(std::to_string(key) + "\u2192" + std::to_string(value));
    return text::join(entries, "  ");
}

SwitchAVModel::SwitchAVModel(const SwitchRig& rig, const Query& query) {
    // Counted over the whole rig before any search, because both the heading's facts and the
    // choice of the empty table's text depend on the files and not on the query.
    size_t withAVUI = 0;
    for (const auto& sw : rig.switches())
        if (sw.hasAVUI) ++withAVUI;
    heading.title = "AV and QoS";
    heading.subtitle =
        "Each VLAN's AV profile where the file carries NETGEAR's AV UI block (a startup configuration does; a running "
        "configuration does not), then how each switch queues traffic, and where the PTP transparent clock is on.";
    heading.facts = ShownText::number(static_cast<long long>(withAVUI)) + " of " +
                    ShownText::number(static_cast<long long>(rig.switches().size())) + " files carry AV profiles";

    profiles.title = "AV profiles";
    profiles.columns = {{"Switch", 210}, {"VLAN", 200}, {"Profile", 170}, {"Type", 130}, {"Settings on", std::nullopt}};
    profiles.rows = SwitchRowFilter::kept(profileRows(rig), query);
    // Counts the rows left after the search, so it must follow the line that fills them.
    profiles.note = SwitchHeading::count(int64_t(profiles.rows.size()), "VLAN") + " \u00B7 from the AV UI block";
    // Files with the block but no row left get the short text; only when no file has the block is
    // its absence explained.
    profiles.empty = withAVUI > 0 ? ShownText("No profile matches.")
                                  : ShownText("None of these files carries the AV UI block: it is in a startup "
                                              "configuration (an Engage backup's), not in a running configuration.");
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

    // The loop goes over pointers so that the query is set on the members themselves and not on
    // copies.
    for (StripedTable* table : {&profiles, &qos, &policies, &ptp}) table->query = query;
}

}  // namespace rigmere
