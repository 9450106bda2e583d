#include "switches/SwitchDiff.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_set>

#include "switches/SwitchLookup.h"
#include "switches/SwitchWords.h"
#include "util/Numbers.h"
#include "util/Text.h"
#include "util/UnpairedByKey.h"

namespace rigmere {

namespace {

constexpr std::array<std::string_view, 3> kKindWords = {"Added", "Removed", "Changed"};

using Kind = SwitchChange::Kind;

Kind kindOf(const std::string& before, const std::string& after) {
    if (before.empty()) return Kind::added;
    if (after.empty()) return Kind::removed;
    return Kind::changed;
}

std::string number(const std::optional<int64_t>& value) { return value ? std::to_string(*value) : std::string(); }

std::string flag(bool on) { return on ? "On" : ""; }

std::string election(const std::optional<bool>& value) {
    if (!value) return "";
    return *value ? "Takes part" : "Does not take part";
}

std::string profileText(const std::optional<SwitchAVProfile>& profile) {
    if (!profile) return "";
    return profile->name + " (" + profile->type + ")";
}

std::string mapText(const std::map<int64_t, int64_t>& map) {
    std::string out;
    for (const auto& [key, value] : map) {
        if (!out.empty()) out += " ";
        out += std::to_string(key) + "\u2192" + std::to_string(value);
    }
    return out;
}

template <typename T, typename Name>
std::string names(const std::vector<T>& items, Name name, std::string_view separator) {
    std::vector<std::string> parts;
    parts.reserve(items.size());
    for (const auto& item : items) parts.push_back(name(item));
    return text::join(parts, separator);
}

// A VLAN's display text as the switch that has it shows it: the id, and its
// name when that says more than the id.
std::string vlanText(int64_t id, const SwitchVLAN& vlan) {
    std::string digits = std::to_string(id);
    if (vlan.name.empty() || vlan.name == digits) return digits;
    return digits + " " + vlan.name;
}

using Lookup = SwitchLookup;

constexpr std::array<std::string_view, 11> kPortKeys = {
    "Description", "LAG",   "LAG name",       "Untagged", "Tagged", "PVID", "PTP transparent clock",
    "Broadcast storm control", "Spanning tree", "Service policy", "Speed"};

// A port's wording, one text per key in the order of kPortKeys; a key
// without a wording is the empty text, as a missing key reads.
std::array<std::string, kPortKeys.size()> words(const Lookup& side, const SwitchPort* port) {
    std::array<std::string, kPortKeys.size()> w;
    if (!port) return w;
    w[0] = port->description;
    if (port->lag) w[1] = "lag " + std::to_string(*port->lag);
    if (port->isLAG()) {
        auto n = numbers::parseInt(std::string_view(port->id).substr(4));
        auto found = side.config.lagNames.find(n ? *n : -1);
        if (found != side.config.lagNames.end()) w[2] = found->second;
    }
    SwitchPort::Membership m = side.membership(*port);
    w[3] = SwitchWords::ranges(m.untagged);
    w[4] = SwitchWords::ranges(m.tagged);
    w[5] = std::to_string(m.pvid);
    if (port->ptpTransparent) w[6] = "On";
    if (port->stormBroadcastOff) w[7] = "Off";
    if (port->stpOff) w[8] = "Off";
    w[9] = port->servicePolicy;
    w[10] = port->speed;
    return w;
}

class SwitchRows {
public:
    explicit SwitchRows(std::string switchName) : switchName_(std::move(switchName)) {}

    void field(std::string_view area, std::string what, std::string before, std::string after) {
        if (before == after) return;
        Kind kind = kindOf(before, after);
        rows_.push_back({kind, switchName_, std::string(area), std::move(what), std::move(before), std::move(after)});
    }
    void fixed(Kind kind, std::string_view area, std::string what, std::string before, std::string after) {
        rows_.push_back({kind, switchName_, std::string(area), std::move(what), std::move(before), std::move(after)});
    }
    std::vector<SwitchChange> take() { return std::move(rows_); }

private:
    std::string switchName_;
    std::vector<SwitchChange> rows_;
};

void compareVLANs(SwitchRows& rows, const Lookup& a, const Lookup& b) {
    std::vector<int64_t> ids = a.vlanIDs;
    ids.insert(ids.end(), b.vlanIDs.begin(), b.vlanIDs.end());
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (int64_t id : ids) {
        const SwitchVLAN* older = a.vlan(id);
        const SwitchVLAN* newer = b.vlan(id);
        if (!older) {
            rows.fixed(Kind::added, "VLAN", vlanText(id, *newer), "", newer->name);
            continue;
        }
        if (!newer) {
            rows.fixed(Kind::removed, "VLAN", vlanText(id, *older), older->name, "");
            continue;
        }
        const std::string p = "VLAN " + std::to_string(id);
        rows.field("VLAN", p + " name", older->name, newer->name);
        rows.field("VLAN", p + " routing address", older->routingAddress, newer->routingAddress);
        rows.field("IGMP", p + " IGMP-Plus", flag(older->igmpPlus), flag(newer->igmpPlus));
        rows.field("IGMP", p + " MLD-Plus", flag(older->mldPlus), flag(newer->mldPlus));
        rows.field("IGMP", p + " snooping", flag(older->igmpSnooping), flag(newer->igmpSnooping));
        rows.field("IGMP", p + " querier", flag(older->querier), flag(newer->querier));
        rows.field("IGMP", p + " querier address", older->querierAddress, newer->querierAddress);
        rows.field("IGMP", p + " querier election", election(older->querierElection), election(newer->querierElection));
        rows.field("VLAN", p + " AV profile", profileText(older->profile), profileText(newer->profile));
    }
}

void comparePorts(SwitchRows& rows, const Lookup& a, const Lookup& b) {
    std::vector<const std::string*> ids;
    std::unordered_set<std::string_view> seen;
    for (const SwitchConfig* config : {&a.config, &b.config})
        for (const auto& p : config->ports)
            if (seen.insert(p.id).second) ids.push_back(&p.id);
    for (const std::string* id : ids) {
        auto before = words(a, a.port(*id));
        auto after = words(b, b.port(*id));
        for (size_t k = 0; k < kPortKeys.size(); ++k)
            rows.field("Port", *id + " " + text::asciiLower(kPortKeys[k]), std::move(before[k]), std::move(after[k]));
    }
}

void compareOtherLines(SwitchRows& rows, const SwitchConfig& a, const SwitchConfig& b) {
    std::unordered_set<std::string_view> olderLines(a.other.begin(), a.other.end());
    std::unordered_set<std::string_view> newerLines(b.other.begin(), b.other.end());
    for (const auto& line : a.other)
        if (!newerLines.contains(line)) rows.fixed(Kind::removed, "Other line", line, "", "");
    for (const auto& line : b.other)
        if (!olderLines.contains(line)) rows.fixed(Kind::added, "Other line", line, "", "");
}

}  // namespace

std::string_view SwitchChange::kindWord(Kind kind) { return kKindWords[static_cast<size_t>(kind)]; }

std::optional<SwitchChange::Kind> SwitchChange::kindFromWord(std::string_view word) {
    for (size_t i = 0; i < kKindWords.size(); ++i)
        if (kKindWords[i] == word) return static_cast<Kind>(i);
    return std::nullopt;
}

std::string SwitchChange::id() const {
    return std::string(kindWord(kind)) + "|" + switchName + "|" + area + "|" + what + "|" + before + "|" + after;
}

namespace SwitchDiff {

std::vector<SwitchChange> compare(const SwitchConfig& older, const SwitchConfig& newer) {
    SwitchRows rows(newer.name());
    rows.field("Switch", "Model", older.model, newer.model);
    rows.field("Switch", "Firmware", older.firmware, newer.firmware);
    rows.field("Switch", "Location", older.location, newer.location);

    const Lookup a(older), b(newer);
    compareVLANs(rows, a, b);
    comparePorts(rows, a, b);

    rows.field("Spanning tree", "Bridge priority", number(older.stpBridgePriority()), number(newer.stpBridgePriority()));
    rows.field("Spanning tree", "Other lines", text::join(older.stpLines, "; "), text::join(newer.stpLines, "; "));

    rows.field("IGMP", "Switch-wide lines", text::join(older.igmpLines, "; "), text::join(newer.igmpLines, "; "));
    rows.field("IGMP", "Querier interval", number(older.querierInterval), number(newer.querierInterval));

    auto policyNames = [](const SwitchConfig& c) { return names(c.policies, [](const auto& p) { return p.name; }, ", "); };
    rows.field("QoS", "Trust", older.trust, newer.trust);
    rows.field("QoS", "802.1p to queue", mapText(older.dot1p), mapText(newer.dot1p));
    rows.field("QoS", "DSCP to queue", mapText(older.dscp), mapText(newer.dscp));
    rows.field("QoS", "Policies", policyNames(older), policyNames(newer));

    auto userNames = [](const SwitchConfig& c) { return names(c.users, [](const auto& u) { return u.name; }, ", "); };
    auto snmpNames = [](const SwitchConfig& c) { return names(c.snmpUsers, [](const auto& u) { return u.name; }, ", "); };
    rows.field("Management", "Management address", older.managementAddress, newer.managementAddress);
    rows.field("Management", "Management VLAN", number(older.managementVLAN), number(newer.managementVLAN));
    rows.field("Management", "Default gateway", older.defaultGateway, newer.defaultGateway);
    rows.field("Management", "Routes", text::join(older.routes, "; "), text::join(newer.routes, "; "));
    rows.field("Management", "Users", userNames(older), userNames(newer));
    rows.field("Management", "SNMP users", snmpNames(older), snmpNames(newer));
    rows.field("Management", "NTP servers", text::join(older.ntpServers, ", "), text::join(newer.ntpServers, ", "));
    rows.field("Management", "Logging", text::join(older.logging, "; "), text::join(newer.logging, "; "));

    compareOtherLines(rows, older, newer);
    return rows.take();
}

std::vector<SwitchChange> compare(const SwitchRig& older, const SwitchRig& newer) {
    // The n-th switch of a name meets the n-th older switch of that name, so
    // a rig compared with itself pairs every switch with itself even where a
    // name repeats. Names are worked out once per switch.
    const auto& olderSwitches = older.switches();
    const auto& newerSwitches = newer.switches();
    std::vector<std::string> olderNames, newerNames;
    olderNames.reserve(olderSwitches.size());
    newerNames.reserve(newerSwitches.size());
    for (const auto& s : olderSwitches) olderNames.push_back(s.name());
    for (const auto& s : newerSwitches) newerNames.push_back(s.name());

    UnpairedByKey olderByName;
    for (size_t i = 0; i < olderNames.size(); ++i) olderByName.add(olderNames[i], i);
    std::vector<bool> paired(olderSwitches.size(), false);
    std::vector<std::optional<size_t>> partners;
    partners.reserve(newerSwitches.size());
    for (const auto& name : newerNames) partners.push_back(olderByName.take(name, paired));

    std::vector<SwitchChange> out;
    for (size_t i = 0; i < olderNames.size(); ++i)
        if (!paired[i])
            out.push_back({Kind::removed, olderNames[i], "Switch", olderNames[i], "", "", olderSwitches[i].key});
    for (size_t i = 0; i < newerNames.size(); ++i)
        if (!partners[i])
            out.push_back({Kind::added, newerNames[i], "Switch", newerNames[i], "", "", newerSwitches[i].key});
    for (size_t i = 0; i < newerNames.size(); ++i) {
        if (!partners[i]) continue;
        auto rows = compare(olderSwitches[*partners[i]], newerSwitches[i]);
        for (SwitchChange& row : rows) row.switchKey = newerSwitches[i].key;
        out.insert(out.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    }
    return out;
}

}  // namespace SwitchDiff
}  // namespace rigmere
