/*
 * Turns a rig into a tree of JSON values and has CanonicalJson write it as text. The work goes
 * down level by level, from the rig to each switch and from there to its VLANs and ports, with the
 * drawing added beside the switches when there is one. Objects are keyed by id or name, so where a
 * key repeats the later entry replaces the earlier; only the file names at the top are made
 * distinct first.
 */
#include "switches/SwitchDump.h"

#include <unordered_set>

#include <nlohmann/json.hpp>

#include "switches/SwitchLookup.h"
#include "util/CanonicalJson.h"

namespace rigmere::SwitchDump {

namespace {

using Json = nlohmann::json;

// An unset value is written as null, so its key is still present and unset stays distinct from 0
// or false.
template <typename T>
Json optionalValue(const std::optional<T>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// JSON keys are strings, so the numbers are written in decimal and sort as text: "10" comes before
// "2".
Json keyedByNumber(const std::map<int64_t, int64_t>& map) {
    Json out = Json::object();
    for (const auto& [key, value] : map) out[std::to_string(key)] = value;
    return out;
}

// A VLAN without a profile gets two empty strings, whereas an unset querier election is null.
Json vlanObject(const SwitchVLAN& v) {
    return Json{{"name", v.name},
                {"snooping", v.igmpSnooping},
                {"igmp_plus", v.igmpPlus},
                {"mld_plus", v.mldPlus},
                {"querier", v.querier},
                {"querier_address", v.querierAddress},
                {"querier_election", optionalValue(v.querierElection)},
                {"routing", v.routingAddress},
                {"profile", v.profile ? v.profile->type : std::string()},
                {"profile_name", v.profile ? v.profile->name : std::string()}};
}

// The VLANs come from the lookup's membership, so `lookup` must be built over the configuration
// that holds the port.
Json portObject(const SwitchLookup& lookup, const SwitchPort& p) {
    SwitchPort::Membership m = lookup.membership(p);
    return Json{{"description", p.description},
                {"lag", optionalValue(p.lag)},
                {"untagged", m.untagged},
                {"tagged", m.tagged},
                {"pvid", m.pvid},
                {"ptp", p.ptpTransparent},
                {"stp_off", p.stpOff},
                {"storm_off", p.stormBroadcastOff}};
}

Json switchObject(const SwitchConfig& s) {
    // One lookup serves all the ports of the switch.
    const SwitchLookup lookup(s);
    Json vlans = Json::object();
    for (const auto& v : s.vlans) vlans[std::to_string(v.id)] = vlanObject(v);
    Json ports = Json::object();
    for (const auto& p : s.ports) ports[p.id] = portObject(lookup, p);
    Json lagNames = Json::object();
    for (const auto& [lag, name] : s.lagNames) lagNames[std::to_string(lag)] = name;
    // Users and SNMP users are arrays of names in the configuration's order; nothing else about
    // them is written.
    Json users = Json::array();
    for (const auto& u : s.users) users.push_back(u.name);
    Json snmpUsers = Json::array();
    for (const auto& u : s.snmpUsers) snmpUsers.push_back(u.name);
    // SNMP communities appear only as a count, so their text does not reach the output.
    return Json{{"name", s.name()},
                {"model", s.model},
                {"firmware", s.firmware},
                {"serial", s.serial},
                {"av_ui", s.hasAVUI},
                {"vlans", std::move(vlans)},
                {"ports", std::move(ports)},
                {"lag_names", std::move(lagNames)},
                {"stp_priority", keyedByNumber(s.stpPriority)},
                {"trust", s.trust},
                {"dot1p", keyedByNumber(s.dot1p)},
                {"dscp", keyedByNumber(s.dscp)},
                {"management", s.managementAddress},
                {"management_vlan", optionalValue(s.managementVLAN)},
                {"users", std::move(users)},
                {"snmp_users", std::move(snmpUsers)},
                {"communities", static_cast<int64_t>(s.snmpCommunities.size())}};
}

Json engageObject(const EngageTopology& t) {
    Json switches = Json::object();
    for (const auto& s : t.switches) switches[s.name] = Json{{"serial", s.serial}, {"greyed", s.greyed}};
    Json links = Json::object();
    for (const auto& link : t.links)
        links[link.id()] = Json{{"a", link.a},
                                {"b", link.b},
                                {"a_ports", link.aPorts()},
                                {"b_ports", link.bPorts()},
                                {"colours", link.colours}};
    // Of the unread items only the number is written.
    return Json{{"site", t.site},
                {"drawn", t.drawn},
                {"switches", std::move(switches)},
                {"links", std::move(links)},
                {"unread", static_cast<int64_t>(t.unread.size())}};
}

}  // namespace

std::string json(const SwitchRig& rig) {
    // A backup may hold two configurations of one short file name in
    // different folders. Keyed by the name alone the later would replace the
    // earlier, so each repeat is keyed "name (2)", "name (3)", … in rig
    // order, never taking a key that is another file's own name.
    std::unordered_set<std::string> fileNames;
    // Gathered before any key is given out, so that a made-up key can avoid the name of a file
    // that comes later.
    for (const auto& s : rig.switches()) fileNames.insert(s.fileName);
    std::unordered_set<std::string> used;
    Json switches = Json::object();
    for (const auto& s : rig.switches()) {
        std::string key = s.fileName;
        // The n > 2 test lets a file's own name through on the first pass, since that name is
        // always in fileNames. For files "a", "a", "a (2)", the second tries "a (2)", finds it is
        // another file's name and takes "a (3)"; the third then keeps "a (2)".
        for (int n = 2; used.contains(key) || (n > 2 && fileNames.contains(key)); ++n)
            key = s.fileName + " (" + std::to_string(n) + ")";
        used.insert(key);
        switches[key] = switchObject(s);
    }
    Json skipped = Json::array();
    for (const auto& name : rig.skipped()) skipped.push_back(name);
    Json top{{"source", std::string(SwitchRig::sourceTitle(rig.source()))},
             {"skipped", std::move(skipped)},
             {"switches", std::move(switches)}};
    // Without a drawing the key is absent, not null.
    if (rig.engage()) top["engage"] = engageObject(*rig.engage());
    return CanonicalJson::write(top);
}

}  // namespace rigmere::SwitchDump
