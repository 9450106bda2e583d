/*
 * Builds the CSV exports of a switch rig: ports, VLANs, checks, settings, topology and the changes
 * between configurations. A single entry point picks the builder by kind; the list of changes has
 * its own, as it needs no rig. Each builder gathers rows of text cells in memory and hands them
 * with a header to document, so the cells of a row must stay in the order of its header. A value
 * that is absent or switched off becomes an empty cell. Ports and VLANs take memberships from a
 * lookup made once per switch and check for cancellation before each switch.
 */
#include "switches/SwitchCsv.h"

#include <unordered_map>

#include "switches/EngageComparison.h"
#include "switches/SwitchLinksWords.h"
#include "switches/SwitchLookup.h"
#include "switches/SwitchWords.h"
#include "util/Numbers.h"
#include "util/Text.h"
#include "util/WorkProgress.h"

namespace rigmere {

namespace {

// Both arrays are indexed by the numeric value of SwitchCSVKind, so their entries must follow the
// order of its enumerators. A new kind needs an entry in each.
constexpr std::array<std::string_view, 5> kRawValues = {"ports", "vlans", "checks", "settings", "topology"};
constexpr std::array<std::string_view, 5> kTitles = {"Ports", "VLANs", "Checks", "Settings", "Topology"};

using Rows = std::vector<std::vector<std::string>>;

// Topology rows come in three shapes, and each must fill these 14 columns.
const std::vector<std::string> kTopologyHeader = {
    "Switch A", "Ports A", "Switch B", "Ports B", "Cables", "Drawn", "In the configurations",
    "LAG A", "Named A", "VLANs A", "LAG B", "Named B", "VLANs B", "Notes"};

// The word is written when the flag is set, whatever the word says: flag(p->stpOff, "Off") gives
// "Off" for a port with spanning tree off and an empty cell otherwise.
std::string flag(bool on, std::string_view word = "On") { return on ? std::string(word) : std::string(); }

// An absent number gives an empty cell, which keeps it distinct from a real 0.
std::string number(const std::optional<int64_t>& value) { return value ? std::to_string(*value) : std::string(); }

// "46→5 48→6": the map's entries in ascending order of their keys.
std::string mapText(const std::map<int64_t, int64_t>& map) {
    std::string out;
    for (const auto& [key, value] : map) {
        if (!out.empty()) out += " ";
        out += std::to_string(key) + "\u2192" + std::to_string(value);
    }
    return out;
}

std::string lagCell(const SwitchConfig& s, const SwitchPort& p) {
    // A LAG interface shows only its name, since its id already stands in the Port column. isLAG
    // guarantees the four characters of "lag ", so substr(4) can't throw; "lag 3" looks up 3, and
    // an unreadable number looks up -1.
    if (p.isLAG()) {
        auto n = numbers::parseInt(std::string_view(p.id).substr(4));
        auto found = s.lagNames.find(n ? *n : -1);
        return found != s.lagNames.end() ? found->second : std::string();
    }
    // A member port shows its LAG's number and, when there is one, the name: "lag 3" or "lag 3
    // Stage". A port in no LAG gives an empty cell.
    if (!p.lag) return "";
    std::string cell = "lag " + std::to_string(*p.lag);
    if (auto found = s.lagNames.find(*p.lag); found != s.lagNames.end()) cell += " " + found->second;
    return cell;
}

}  // namespace

std::string_view rawValue(SwitchCSVKind kind) { return kRawValues[static_cast<size_t>(kind)]; }

std::string_view title(SwitchCSVKind kind) { return kTitles[static_cast<size_t>(kind)]; }

// The inverse of rawValue. The match is exact, including case, and an unknown word gives no kind.
std::optional<SwitchCSVKind> switchCSVKindFromRawValue(std::string_view raw) {
    for (size_t i = 0; i < kRawValues.size(); ++i)
        if (kRawValues[i] == raw) return static_cast<SwitchCSVKind>(i);
    return std::nullopt;
}

}  // namespace rigmere

namespace rigmere::CSV {

std::string switches(SwitchCSVKind kind, const SwitchRig& rig) {
    switch (kind) {
        case SwitchCSVKind::ports: return switchPorts(rig);
        case SwitchCSVKind::vlans: return switchVLANs(rig);
        case SwitchCSVKind::checks: return switchChecks(rig);
        case SwitchCSVKind::settings: return switchSettings(rig);
        // Topology leaves the switch because it needs its two sources prepared first; the other
        // kinds return directly.
        case SwitchCSVKind::topology: break;
    }
    // A null pointer tells switchTopology that a source is missing. A rig without switches counts
    // as having no configurations, so its drawing is listed by itself instead of being compared
    // with nothing.
    const EngageTopology* engage = rig.engage() ? &*rig.engage() : nullptr;
    return switchTopology(engage, rig.switches().empty() ? nullptr : &rig);
}

std::string switchTopology(const EngageTopology* engage, const SwitchRig* configurations) {
    Rows rows;
    // With a drawing alone, the links are listed as drawn. With both sources, they are compared.
    // Without a drawing the result is the header only, even when configurations are present.
    if (engage && !configurations) {
        for (const auto& link : engage->links) {
            auto numbers = [](const std::vector<int64_t>& ports) {
                std::string out;
                for (int64_t n : ports) out += (out.empty() ? "" : " ") + std::to_string(n);
                return out;
            };
            std::vector<std::string> row{link.a, numbers(link.aPorts()), link.b, numbers(link.bPorts()),
                                         std::to_string(link.cables.size()), SwitchLinksView::drawn(link.colours)};
            // The drawing fills the first six columns; resize adds empty cells for the other
            // eight, which only configurations could fill.
            row.resize(kTopologyHeader.size());
            rows.push_back(std::move(row));
        }
    } else if (engage) {
        // Here the names and ports come from the comparison's two ends, while the cable count and
        // colours still come from the drawn link.
        EngageComparison c = EngageComparison::compare(*engage, *configurations);
        for (const auto& check : c.links)
            rows.push_back({check.a.name, text::join(check.a.ports, " "), check.b.name, text::join(check.b.ports, " "),
                            std::to_string(check.link.cables.size()), SwitchLinksView::drawn(check.link.colours),
                            std::string(EngageLinkCheck::verdictWord(check.verdict)), check.a.lag, check.a.label,
                            SwitchWords::ranges(check.a.vlans), check.b.lag, check.b.label,
                            SwitchWords::ranges(check.b.vlans), text::join(check.notes, " ")});
        // These rows follow the drawn links and stand for ports whose configuration names a link
        // that the drawing lacks. Cables, Drawn, LAGs and VLANs stay empty, and the reason goes
        // under Notes.
        for (const auto& n : c.notDrawn)
            rows.push_back({n.switchName, n.port, n.namedFor, "", "", "", "Named, not drawn", "", "", "", "", "", "",
                            n.why});
    }
    return document(kTopologyHeader, rows);
}

std::string switchPorts(const SwitchRig& rig) {
    Rows rows;
    for (const auto& s : rig.switches()) {
        WorkProgress::checkCurrent();
        // Made once per switch and used for every port of it, so its preparation isn't repeated
        // for each row.
        const SwitchLookup lookup(s);
        const std::string name = s.name();
        for (const SwitchPort* p : s.configuredPorts()) {
            SwitchPort::Membership m = lookup.membership(*p);
            // A trunk that allows every VLAN is written as "All" in place of its tagged ranges.
            // The PTP cell is read from the port that lookup.effective returns, while storm
            // control, spanning tree, policy and speed come from the port's own record.
            rows.push_back({name, p->id, p->description, lagCell(s, *p), SwitchWords::ranges(m.untagged),
                            m.trunkAllowsAll ? std::string("All") : SwitchWords::ranges(m.tagged),
                            std::to_string(m.pvid), flag(lookup.effective(*p).ptpTransparent),
                            flag(p->stormBroadcastOff, "Off"), flag(p->stpOff, "Off"), p->servicePolicy, p->speed,
                            text::join(p->igmp, "; "), text::join(p->other, "; ")});
        }
    }
    return document({"Switch", "Port", "Description", "LAG", "Untagged", "Tagged", "PVID", "PTP transparent clock",
                     "Broadcast storm control", "Spanning tree", "Service policy", "Speed", "IGMP", "Other lines"},
                    rows);
}

std::string switchVLANs(const SwitchRig& rig) {
    Rows rows;
    for (const auto& s : rig.switches()) {
        // An export of the list stops between switches (a switch whose
        // trunks carry every VLAN gives thousands of rows).
        WorkProgress::checkCurrent();
        const SwitchLookup lookup(s);
        const std::string name = s.name();
        // Each carrier's membership is worked out once and spread over the
        // VLANs it names, so a switch with thousands of VLANs on its trunks
        // costs its memberships once rather than once per VLAN.
        std::unordered_map<int64_t, std::vector<const std::string*>> untagged, tagged;
        // A carrier may name a VLAN twice in one list. All entries of a carrier are added before
        // the next one starts, so comparing with the last pointer is enough to keep a port from
        // appearing twice.
        auto add = [](std::vector<const std::string*>& ports, const std::string* id) {
            if (ports.empty() || ports.back() != id) ports.push_back(id);
        };
        // The maps store the addresses of the ids held in the rig's ports instead of copies; they
        // stay valid because the rig is const here and outlives the loop.
        for (const SwitchPort* c : s.carriers()) {
            SwitchPort::Membership m = lookup.membership(*c);
            for (int64_t v : m.untagged) add(untagged[v], &c->id);
            for (int64_t v : m.tagged) add(tagged[v], &c->id);
        }
        // Joins the ports in the order the carriers were visited, such as "1/0/1 1/0/2". A VLAN
        // that no carrier names has no map entry and gives an empty cell.
        auto portsOf = [](const std::unordered_map<int64_t, std::vector<const std::string*>>& map, int64_t id) {
            std::string out;
            auto found = map.find(id);
            if (found == map.end()) return out;
            for (const std::string* port : found->second) {
                if (!out.empty()) out += " ";
                out += *port;
            }
            return out;
        };
        // Rows come from the switch's own VLAN records, so an id that only a port's membership
        // names gets no row.
        for (const auto& v : s.vlans) {
            std::string profile = v.profile ? v.profile->name + " (" + v.profile->type + ")" : std::string();
            // Three states are kept apart: takes part, does not take part, and an empty cell when
            // the configuration says nothing.
            std::string election =
                v.querierElection ? (*v.querierElection ? "Takes part" : "Does not take part") : std::string();
            rows.push_back({name, std::to_string(v.id), v.name, std::move(profile), v.routingAddress,
                            flag(v.igmpSnooping), flag(v.igmpPlus), flag(v.mldPlus), flag(v.querier), v.querierAddress,
                            std::move(election), portsOf(untagged, v.id), portsOf(tagged, v.id)});
        }
    }
    return document({"Switch", "VLAN", "Name", "AV profile", "Routing address", "IGMP snooping", "IGMP-Plus",
                     "MLD-Plus", "Querier", "Querier address", "Querier election", "Untagged ports", "Tagged ports"},
                    rows);
}

std::string switchChecks(const SwitchRig& rig) {
    Rows rows;
    // One row per check, in the order the rig gives them.
    for (const auto& check : rig.checks())
        rows.push_back({std::string(SwitchRig::Check::kindWord(check.kind)), check.area, check.text});
    return document({"Kind", "Area", "Check"}, rows);
}

std::string switchSettings(const SwitchRig& rig) {
    Rows rows;
    // Gives one row per switch, with repeated settings joined inside a cell by "; " so that the
    // number of columns stays fixed.
    for (const auto& s : rig.switches()) {
        std::vector<std::string> users, snmpUsers;
        // Smart switches write no level: the name stands alone.
        for (const auto& u : s.users) users.push_back(u.level.empty() ? u.name : u.name + " (level " + u.level + ")");
        for (const auto& u : s.snmpUsers) snmpUsers.push_back(u.name + " (" + u.group + ")");
        // Shows how many communities there are and the access of each: two entries "ro" and "rw"
        // give "2 (ro, rw)". Without communities the cell stays empty instead of showing 0.
        std::string communities;
        if (!s.snmpCommunities.empty())
            communities =
                std::to_string(s.snmpCommunities.size()) + " (" + text::join(s.snmpCommunities, ", ") + ")";
        // These 18 cells match the header below by position alone; a setting added to one must go
        // to the same place in the other.
        rows.push_back({s.name(), s.model, s.firmware, s.location, number(s.managementVLAN), s.managementAddress,
                        s.defaultGateway, text::join(s.routes, "; "), number(s.stpBridgePriority()), s.trust,
                        mapText(s.dscp), text::join(users, "; "), text::join(snmpUsers, "; "), std::move(communities),
                        text::join(s.ntpServers, "; "), text::join(s.logging, "; "), flag(s.dhcpServer), s.fileName});
    }
    return document({"Switch", "Model", "Firmware", "Location", "Management VLAN", "Management address",
                     "Default gateway", "Routes", "Bridge priority", "QoS trust", "DSCP to queue", "Users",
                     "SNMP users", "SNMP communities", "NTP servers", "Logging", "DHCP server", "File"},
                    rows);
}

// Keeps the order of the given changes, one row each, and takes the switch's name from the change
// itself, so no rig is needed.
std::string switchChanges(const std::vector<SwitchChange>& changes) {
    Rows rows;
    rows.reserve(changes.size());
    for (const auto& c : changes)
        rows.push_back({c.switchName, c.area, c.what, std::string(SwitchChange::kindWord(c.kind)), c.before, c.after});
    return document({"Switch", "Area", "What", "Change", "Before", "After"}, rows);
}

}  // namespace rigmere::CSV
