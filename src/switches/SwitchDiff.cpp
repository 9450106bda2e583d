/*
 * Compares two switch configurations, or two whole rigs, and returns the differences as rows of
 * text. Each setting is first worded as a string and a row appears when the two wordings differ,
 * so the wording functions and field tables decide what counts as a change. The same wordings feed
 * the likeness facts that tell switches of one name apart, which keeps pairing and rows in step. A
 * rig comparison pairs the switches first, then writes one row for each unpaired switch and runs
 * every pair through the single-switch comparison. Row order is simply the order of the calls.
 */
#include "switches/SwitchDiff.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_set>

#include "switches/SwitchLookup.h"
#include "switches/SwitchWords.h"
#include "util/Numbers.h"
#include "util/Text.h"
#include "util/Likeness.h"
#include "util/TwinPairing.h"

namespace rigmere {

namespace {

// Indexed by the value of Kind, and kindFromWord casts the index back, so the words must stay in
// the order the enum declares them.
constexpr std::array<std::string_view, 3> kKindWords = {"Added", "Removed", "Changed"};

using Kind = SwitchChange::Kind;

// An empty text stands for "not set": "" to "On" is added, "On" to "" is removed, "10" to "20" is
// changed. Two empty texts would read as added, but field drops equal texts before asking.
Kind kindOf(const std::string& before, const std::string& after) {
    if (before.empty()) return Kind::added;
    if (after.empty()) return Kind::removed;
    return Kind::changed;
}

// An unset number is the empty text while zero is "0", so going from unset to 0 still gives a row.
std::string number(const std::optional<int64_t>& value) { return value ? std::to_string(*value) : std::string(); }

// Off is the empty text, so switching a flag on reads as added and switching it off as removed,
// and an off flag adds nothing to a likeness.
std::string flag(bool on) { return on ? "On" : ""; }

// Keeps three states apart: unset is empty, while an explicit false has words of its own, so a
// change from unset to false shows up.
std::string election(const std::optional<bool>& value) {
    if (!value) return "";
    return *value ? "Takes part" : "Does not take part";
}

std::string profileText(const std::optional<SwitchAVProfile>& profile) {
    if (!profile) return "";
    return profile->name + " (" + profile->type + ")";
}

// std::map runs in ascending key order, so equal maps always give equal text. {0: 1, 5: 3} becomes
// "0→1 5→3", and an empty map becomes the empty text.
std::string mapText(const std::map<int64_t, int64_t>& map) {
    std::string out;
    for (const auto& [key, value] : map) {
        if (!out.empty()) out += " ";
        out += std::to_string(key) + "\u2192" + std::to_string(value);
    }
    return out;
}

// Only what `name` returns enters the text, so a change elsewhere in an item gives no row. The
// items keep their order, so the same names in another order read as a change.
template <typename T, typename Name>
std::string names(const std::vector<T>& items, Name name, std::string_view separator) {
    std::vector<std::string> parts;
    parts.reserve(items.size());
    for (const auto& item : items) parts.push_back(name(item));
    return text::join(parts, separator);
}

// A VLAN's fields as the comparison words them, in the order of its rows;
// the row names one "VLAN <id>" followed by the suffix.
struct VLANField {
    std::string_view area;
    std::string_view suffix;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    std::string (*text)(const SwitchVLAN&);
};

// Both compareVLANs and likeness walk this table, so an entry added here reaches the rows and the
// pairing together. Each suffix starts with a space because it is appended directly: "VLAN 10" and
// " querier" give "VLAN 10 querier".
const VLANField kVLANFields[] = {
    {"VLAN", " name", [](const SwitchVLAN& v) { return v.name; }},
    {"VLAN", " routing address", [](const SwitchVLAN& v) { return v.routingAddress; }},
    {"IGMP", " IGMP-Plus", [](const SwitchVLAN& v) { return flag(v.igmpPlus); }},
    {"IGMP", " MLD-Plus", [](const SwitchVLAN& v) { return flag(v.mldPlus); }},
    {"IGMP", " snooping", [](const SwitchVLAN& v) { return flag(v.igmpSnooping); }},
    {"IGMP", " querier", [](const SwitchVLAN& v) { return flag(v.querier); }},
    {"IGMP", " querier address", [](const SwitchVLAN& v) { return v.querierAddress; }},
    {"IGMP", " querier election", [](const SwitchVLAN& v) { return election(v.querierElection); }},
    {"VLAN", " AV profile", [](const SwitchVLAN& v) { return profileText(v.profile); }},
};

// A switch-wide field as the comparison words it.
struct SwitchField {
    std::string_view area;
    std::string_view what;
    std::string (*text)(const SwitchConfig&);
};

// The fields before the VLANs and ports, in the order of their rows.
const SwitchField kSwitchFields[] = {
    {"Switch", "Model", [](const SwitchConfig& c) { return c.model; }},
    {"Switch", "Firmware", [](const SwitchConfig& c) { return c.firmware; }},
    {"Switch", "Location", [](const SwitchConfig& c) { return c.location; }},
};

// The fields after the ports, in the order of their rows.
const SwitchField kSettingFields[] = {
    {"Spanning tree", "Bridge priority", [](const SwitchConfig& c) { return number(c.stpBridgePriority()); }},
    {"Spanning tree", "Other lines", [](const SwitchConfig& c) { return text::join(c.stpLines, "; "); }},
    {"IGMP", "Switch-wide lines", [](const SwitchConfig& c) { return text::join(c.igmpLines, "; "); }},
    {"IGMP", "Querier interval", [](const SwitchConfig& c) { return number(c.querierInterval); }},
    {"QoS", "Trust", [](const SwitchConfig& c) { return c.trust; }},
    {"QoS", "802.1p to queue", [](const SwitchConfig& c) { return mapText(c.dot1p); }},
    {"QoS", "DSCP to queue", [](const SwitchConfig& c) { return mapText(c.dscp); }},
    {"QoS", "Policies", [](const SwitchConfig& c) { return names(c.policies, [](const auto& p) { return p.name; }, ", "); }},
    {"Management", "Management address", [](const SwitchConfig& c) { return c.managementAddress; }},
    {"Management", "Management VLAN", [](const SwitchConfig& c) { return number(c.managementVLAN); }},
    {"Management", "Default gateway", [](const SwitchConfig& c) { return c.defaultGateway; }},
    {"Management", "Routes", [](const SwitchConfig& c) { return text::join(c.routes, "; "); }},
    {"Management", "Users", [](const SwitchConfig& c) { return names(c.users, [](const auto& u) { return u.name; }, ", "); }},
    {"Management", "SNMP users",
     [](const SwitchConfig& c) { return names(c.snmpUsers, [](const auto& u) { return u.name; }, ", "); }},
    {"Management", "NTP servers", [](const SwitchConfig& c) { return text::join(c.ntpServers, ", "); }},
    {"Management", "Logging", [](const SwitchConfig& c) { return text::join(c.logging, "; "); }},
};

// A VLAN's display text as the switch that has it shows it: the id, and its
// name when that says more than the id.
std::string vlanText(int64_t id, const SwitchVLAN& vlan) {
    // VLAN 10 named "Audio" gives "10 Audio"; with no name, or with the name "10", it gives just
    // "10".
    std::string digits = std::to_string(id);
    if (vlan.name.empty() || vlan.name == digits) return digits;
    return digits + " " + vlan.name;
}

using Lookup = SwitchLookup;

// Position k here names w[k] in words, so a key inserted or moved must be inserted or moved there
// too.
constexpr std::array<std::string_view, 11> kPortKeys = {
    "Description", "LAG",   "LAG name",       "Untagged", "Tagged", "PVID", "PTP transparent clock",
    "Broadcast storm control", "Spanning tree", "Service policy", "Speed"};

// A port's wording, one text per key in the order of kPortKeys; a key
// without a wording is the empty text, as a missing key reads.
std::array<std::string, kPortKeys.size()> words(const Lookup& side, const SwitchPort* port) {
    // A null port, meaning this side lacks it, leaves every text empty. A port found on one side
    // only is therefore listed setting by setting, not as a single row.
    std::array<std::string, kPortKeys.size()> w;
    if (!port) return w;
    w[0] = port->description;
    if (port->lag) w[1] = "lag " + std::to_string(*port->lag);
    if (port->isLAG()) {
        // Skips the four characters of "lag ", so "lag 3" looks up the name of LAG 3. substr needs
        // an id at least that long, and a number that does not parse looks up -1 instead.
        auto n = numbers::parseInt(std::string_view(port->id).substr(4));
        auto found = side.config.lagNames.find(n ? *n : -1);
        if (found != side.config.lagNames.end()) w[2] = found->second;
    }
    // `side` must be the lookup of the configuration that holds the port, since both the LAG name
    // and the VLAN membership are taken from it.
    SwitchPort::Membership m = side.membership(*port);
    w[3] = SwitchWords::ranges(m.untagged);
    w[4] = SwitchWords::ranges(m.tagged);
    // Worded for every port that exists, so a port present on one side only gives at least this
    // row.
    w[5] = std::to_string(m.pvid);
    // These three are worded only in the state worth reporting. Turning storm control off thus
    // reads as "Off" added, and turning it back on as "Off" removed.
    if (port->ptpTransparent) w[6] = "On";
    if (port->stormBroadcastOff) w[7] = "Off";
    if (port->stpOff) w[8] = "Off";
    w[9] = port->servicePolicy;
    w[10] = port->speed;
    return w;
}

// Gathers the rows of one switch under one name, in the order they are reported.
class SwitchRows {
public:
    explicit SwitchRows(std::string switchName) : switchName_(std::move(switchName)) {}

    void field(std::string_view area, std::string what, std::string before, std::string after) {
        if (before == after) return;
        // Worked out before the texts are moved into the row, which leaves them unspecified.
        Kind kind = kindOf(before, after);
        rows_.push_back({kind, switchName_, std::string(area), std::move(what), std::move(before), std::move(after)});
    }
    // Takes the kind from the caller and compares nothing. It is for rows whose two texts may both
    // be empty, such as an added VLAN without a name, which field would drop as equal.
    void fixed(Kind kind, std::string_view area, std::string what, std::string before, std::string after) {
        rows_.push_back({kind, switchName_, std::string(area), std::move(what), std::move(before), std::move(after)});
    }
    // Hands the rows over by move, so it is called last.
    std::vector<SwitchChange> take() { return std::move(rows_); }

private:
    std::string switchName_;
    std::vector<SwitchChange> rows_;
};

void compareVLANs(SwitchRows& rows, const Lookup& a, const Lookup& b) {
    // The ids of both sides, each once and ascending: {1, 10} and {10, 20} give 1, 10, 20. Sorting
    // must come first because std::unique drops only neighbouring repeats.
    std::vector<int64_t> ids = a.vlanIDs;
    ids.insert(ids.end(), b.vlanIDs.begin(), b.vlanIDs.end());
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (int64_t id : ids) {
        const SwitchVLAN* older = a.vlan(id);
        const SwitchVLAN* newer = b.vlan(id);
        // Every id comes from one side or the other, so when the older switch lacks it the newer
        // is expected to have it and is dereferenced unchecked. A VLAN on one side only gives a
        // single row, not one per field.
        if (!older) {
            rows.fixed(Kind::added, "VLAN", vlanText(id, *newer), "", newer->name);
            continue;
        }
        if (!newer) {
            rows.fixed(Kind::removed, "VLAN", vlanText(id, *older), older->name, "");
            continue;
        }
        // Built from the id alone, so renaming a VLAN does not alter how its rows are titled.
        const std::string p = "VLAN " + std::to_string(id);
        for (const VLANField& field : kVLANFields)
            rows.field(field.area, p + std::string(field.suffix), field.text(*older), field.text(*newer));
    }
}

void comparePorts(SwitchRows& rows, const Lookup& a, const Lookup& b) {
    // Ports of the older side come first in their own order, then those only the newer has: 1, 2
    // against 2, 3 gives 1, 2, 3. The pointers and views refer to strings inside the
    // configurations, which must not change meanwhile.
    std::vector<const std::string*> ids;
    std::unordered_set<std::string_view> seen;
    for (const SwitchConfig* config : {&a.config, &b.config})
        for (const auto& p : config->ports)
            if (seen.insert(p.id).second) ids.push_back(&p.id);
    for (const std::string* id : ids) {
        auto before = words(a, a.port(*id));
        auto after = words(b, b.port(*id));
        // Each text is used once, so it can be moved into its row.
        for (size_t k = 0; k < kPortKeys.size(); ++k)
            rows.field("Port", *id + " " + text::asciiLower(kPortKeys[k]), std::move(before[k]), std::move(after[k]));
    }
}

// Asks only whether the other side has the line anywhere, so a line that merely moved gives no
// row. The line itself is the row's `what`, with both texts empty, hence fixed.
void compareOtherLines(SwitchRows& rows, const SwitchConfig& a, const SwitchConfig& b) {
    std::unordered_set<std::string_view> olderLines(a.other.begin(), a.other.end());
    std::unordered_set<std::string_view> newerLines(b.other.begin(), b.other.end());
    for (const auto& line : a.other)
        if (!newerLines.contains(line)) rows.fixed(Kind::removed, "Other line", line, "", "");
    for (const auto& line : b.other)
        if (!olderLines.contains(line)) rows.fixed(Kind::added, "Other line", line, "", "");
}

// What the comparison reads of one switch, fact by fact, as its rows word
// it: the switch-wide fields, each VLAN's fields, each port's wording and
// the other lines. An empty text reads as a missing one, as in the rows: a
// switch may hold thousands of VLANs with nothing set.
Likeness likeness(const SwitchConfig& config) {
    Likeness facts;
    // The field goes in along with its text, so "Off" for spanning tree and "Off" for storm
    // control are given as different facts.
    const auto addSet = [&facts](const std::string& text, const auto&... field) {
        if (!text.empty()) facts.add(field..., text);
    };
    for (const SwitchField& field : kSwitchFields) addSet(field.text(config), field.area, field.what);
    for (const SwitchField& field : kSettingFields) addSet(field.text(config), field.area, field.what);
    const Lookup side(config);
    for (int64_t id : side.vlanIDs) {
        const SwitchVLAN* vlan = side.vlan(id);
        if (!vlan) continue;
        // The VLAN's presence is a fact of its own, so switches that share VLANs with nothing set
        // still resemble each other.
        facts.add("VLAN", id);
        for (const VLANField& field : kVLANFields) addSet(field.text(*vlan), field.area, id, field.suffix);
    }
    std::unordered_set<std::string_view> seen;
    for (const auto& port : config.ports) {
        // A repeated port id counts once, with the wording of its first entry.
        if (!seen.insert(port.id).second) continue;
        const auto wording = words(side, &port);
        for (size_t k = 0; k < kPortKeys.size(); ++k) addSet(wording[k], "Port", port.id, kPortKeys[k]);
    }
    // Other lines count as a set, as their rows do.
    std::unordered_set<std::string_view> lines;
    for (const auto& line : config.other)
        if (lines.insert(line).second) facts.add("Other line", line);
    return facts;
}

}  // namespace

std::string_view SwitchChange::kindWord(Kind kind) { return kKindWords[static_cast<size_t>(kind)]; }

// Matches the exact spelling: "Added" is found, "added" gives none.
std::optional<SwitchChange::Kind> SwitchChange::kindFromWord(std::string_view word) {
    for (size_t i = 0; i < kKindWords.size(); ++i)
        if (kKindWords[i] == word) return static_cast<Kind>(i);
    return std::nullopt;
}

// For example "Changed|SW1|VLAN|VLAN 10 name|Audio|Video". The configuration keys are not part of
// it, so equal rows of two switches sharing a name have equal ids.
std::string SwitchChange::id() const {
    return std::string(kindWord(kind)) + "|" + switchName + "|" + area + "|" + what + "|" + before + "|" + after;
}

namespace SwitchDiff {

// Leaves olderKey and newerKey empty; the rig comparison fills them in.
std::vector<SwitchChange> compare(const SwitchConfig& older, const SwitchConfig& newer) {
    SwitchRows rows(newer.name());
    for (const SwitchField& field : kSwitchFields)
        rows.field(field.area, std::string(field.what), field.text(older), field.text(newer));

    // Built once and shared by the VLAN and port steps.
    const Lookup a(older), b(newer);
    compareVLANs(rows, a, b);
    comparePorts(rows, a, b);

    for (const SwitchField& field : kSettingFields)
        rows.field(field.area, std::string(field.what), field.text(older), field.text(newer));

    compareOtherLines(rows, older, newer);
    return rows.take();
}

std::vector<SwitchChange> compare(const SwitchRig& older, const SwitchRig& newer, const std::function<bool()>& stopped) {
    // A switch and its spare share a host name: switches of one name pair
    // equal ones first, then the most alike, then in order, so a rig
    // compared with a copy of itself, under any file names, pairs every
    // switch with itself. Names are worked out once per switch.
    const auto& olderSwitches = older.switches();
    const auto& newerSwitches = newer.switches();
    std::vector<std::string> olderNames, newerNames;
    olderNames.reserve(olderSwitches.size());
    newerNames.reserve(newerSwitches.size());
    for (const auto& s : olderSwitches) olderNames.push_back(s.name());
    for (const auto& s : newerSwitches) newerNames.push_back(s.name());

    const auto keys = [](const std::vector<std::string>& names) {
        return std::vector<TwinPairing::Key>(names.begin(), names.end());
    };
    // Likenesses are passed as functions of an index, one for each rig, and read the switches by
    // reference.
    TwinPairing pairing(
        olderSwitches.size(), newerSwitches.size(), [&](size_t i) { return likeness(olderSwitches[i]); },
        [&](size_t i) { return likeness(newerSwitches[i]); });
    pairing.pairBy(keys(olderNames), keys(newerNames));
    std::vector<std::optional<size_t>> partners;
    partners.reserve(newerSwitches.size());
    // partnerOf takes a newer index and gives the older one, while isPaired below takes an older
    // index. With older A, B and newer B, C, partners is {1, none}: A is removed and C is added.
    for (size_t i = 0; i < newerSwitches.size(); ++i) partners.push_back(pairing.partnerOf(i));

    std::vector<SwitchChange> out;
    for (size_t i = 0; i < olderNames.size(); ++i)
        if (!pairing.isPaired(i))
            out.push_back({Kind::removed, olderNames[i], "Switch", olderNames[i], "", "", olderSwitches[i].key, ""});
    for (size_t i = 0; i < newerNames.size(); ++i)
        if (!partners[i])
            out.push_back({Kind::added, newerNames[i], "Switch", newerNames[i], "", "", "", newerSwitches[i].key});
    for (size_t i = 0; i < newerNames.size(); ++i) {
        // Asked before each newer switch is looked at; by then the rows for removed and added
        // switches are already in `out`.
        if (stopped && stopped()) break;
        if (!partners[i]) continue;
        auto rows = compare(olderSwitches[*partners[i]], newerSwitches[i]);
        for (SwitchChange& row : rows) {
            row.olderKey = olderSwitches[*partners[i]].key;
            row.newerKey = newerSwitches[i].key;
        }
        out.insert(out.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    }
    return out;
}

}  // namespace SwitchDiff
}  // namespace rigmere
