/*
 * Answers questions about a switch configuration that has already been read: its display name,
 * which ports matter, and which VLANs a port carries. SwitchConfig::membership() first swaps a
 * port in a LAG for the LAG's own interface, then lets SwitchPort::membership() work out the VLANs
 * from the mode and the list of known VLAN numbers. The lookups are linear searches that return
 * pointers into the configuration's own lists, valid while those lists are unchanged. The error
 * sentences and the hashes of the stored types stand at the end.
 */
#include "switches/SwitchConfig.h"

#include <algorithm>
#include <unordered_set>

#include "util/Hash.h"
#include "util/Numbers.h"
#include "util/QuotedText.h"

namespace rigmere {

namespace {

std::vector<int64_t> sortedUnique(std::vector<int64_t> values) {
    std::sort(values.begin(), values.end());
    // std::unique drops only equal neighbours, hence the sort before it: {3, 1, 3} becomes {1, 3}.
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

bool contains(const std::vector<int64_t>& values, int64_t value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The number after "lag " of a LAG interface id; -1 when it is no number.
int64_t lagNumber(std::string_view id) {
    // The id must have at least four characters, or substr throws; both callers ask isLAG() first.
    auto number = numbers::parseInt(id.substr(4));
    return number ? *number : -1;
}

}  // namespace

// Three modes have their own rules; any other mode, the empty one included, falls to the
// participation model at the end. The VLANs passed in matter only for a trunk without an allowed
// list.
SwitchPort::Membership SwitchPort::membership(const std::vector<int64_t>& vlans) const {
    Membership result;
    if (mode == "access") {
        int64_t vlan = accessVLAN.value_or(1);
        result.untagged = {vlan};
        result.pvid = vlan;
        return result;
    }
    if (mode == "hybrid") {
        // Both lists are taken as configured and only sorted, so duplicates stay in.
        result.untagged = hybridUntagged;
        std::sort(result.untagged.begin(), result.untagged.end());
        result.tagged = hybridTagged;
        std::sort(result.tagged.begin(), result.tagged.end());
        result.pvid = pvid.value_or(1);
        return result;
    }
    if (mode == "trunk") {
        int64_t native = nativeVLAN.value_or(1);
        std::vector<int64_t> carried;
        // A list that is present but empty differs from none at all: the first carries nothing,
        // the second carries every known VLAN.
        if (allowed) {
            carried = *allowed;
        } else {
            carried = vlans;
            // The native VLAN may be missing from the known ones; if it is there already,
            // sortedUnique removes the double. With VLANs {1, 10, 20} and native 10 the port ends
            // up with 1 and 20 tagged and 10 untagged.
            carried.push_back(native);
            carried = sortedUnique(std::move(carried));
            result.trunkAllowsAll = true;
        }
        bool nativeCarried = false;
        result.tagged.reserve(carried.size());
        for (int64_t vlan : carried) {
            if (vlan == native)
                nativeCarried = true;
            else
                result.tagged.push_back(vlan);
        }
        // An allowed list may leave the native VLAN out. With {20, 30} and native 1 there is no
        // untagged VLAN, yet the pvid is still 1.
        if (nativeCarried) result.untagged = {native};
        result.pvid = native;
        return result;
    }
    // Participation model: a port belongs to VLAN 1 unless that is excluded
    // or left to automatic participation; an explicit include survives.
    std::vector<int64_t> members = include;
    if (!contains(exclude, 1) && !contains(autoVLANs, 1)) members.push_back(1);
    members = sortedUnique(std::move(members));
    // Sorted because the binary searches below depend on it.
    std::vector<int64_t> excluded = sortedUnique(exclude);
    std::vector<int64_t> taggedVLANs = sortedUnique(tagging);
    for (int64_t vlan : members) {
        // VLAN 1 is exempt here since its exclusion was dealt with above; it is a member now only
        // if it was included or not excluded. With include {1, 10, 20}, exclude {1, 20} and
        // tagging {10}, VLAN 1 is untagged, 10 is tagged and 20 drops out.
        if (vlan != 1 && std::binary_search(excluded.begin(), excluded.end(), vlan)) continue;
        bool isTagged = std::binary_search(taggedVLANs.begin(), taggedVLANs.end(), vlan);
        (isTagged ? result.tagged : result.untagged).push_back(vlan);
    }
    result.pvid = pvid.value_or(1);
    return result;
}

std::string SwitchConfig::name() const {
    if (!sysname.empty()) return sysname;
    if (!hostname.empty()) return hostname;
    size_t componentStart = fileName.find_last_of('/');
    componentStart = componentStart == std::string::npos ? 0 : componentStart + 1;
    size_t dot = fileName.find_last_of('.');
    // The dot must lie inside the last path component and not at its start, so "a.b/config" and
    // ".cfg" are returned whole. Otherwise just the extension goes and the folders stay:
    // "site/core.cfg" gives "site/core".
    if (dot == std::string::npos || dot <= componentStart) return fileName;
    return fileName.substr(0, dot);
}

std::string SwitchConfig::modelTitle() const { return model.empty() ? "NETGEAR switch" : "NETGEAR " + model; }

std::vector<int64_t> SwitchConfig::vlanIDs() const {
    std::vector<int64_t> ids;
    ids.reserve(vlans.size());
    for (const SwitchVLAN& v : vlans) ids.push_back(v.id);
    return ids;
}

const SwitchVLAN* SwitchConfig::vlan(int64_t id) const {
    for (const SwitchVLAN& v : vlans)
        if (v.id == id) return &v;
    return nullptr;
}

const SwitchPort* SwitchConfig::port(std::string_view id) const {
    for (const SwitchPort& p : ports)
        if (p.id == id) return &p;
    return nullptr;
}

// A port in a LAG is represented by the LAG's interface, so it is left out itself, and a LAG
// without member ports is left out too. With port 1 in LAG 1, port 2 in none, and the interfaces
// "lag 1" and "lag 2", the result is port 2 and "lag 1".
std::vector<const SwitchPort*> SwitchConfig::carriers() const {
    // Gathered in a pass of its own, because a LAG's interface may come before its members in the
    // list.
    std::unordered_set<int64_t> lagsInUse;
    for (const SwitchPort& p : ports)
        if (p.lag) lagsInUse.insert(*p.lag);
    std::vector<const SwitchPort*> result;
    for (const SwitchPort& p : ports) {
        if (p.lag) continue;
        if (!p.isLAG() || lagsInUse.count(lagNumber(p.id))) result.push_back(&p);
    }
    return result;
}

std::vector<const SwitchPort*> SwitchConfig::configuredPorts() const {
    std::vector<const SwitchPort*> result;
    for (const SwitchPort& p : ports) {
        bool configured = !p.description.empty() || p.lag || !p.include.empty() || !p.exclude.empty() ||
                          !p.autoVLANs.empty() || !p.tagging.empty() || p.pvid || !p.mode.empty() ||
                          p.ptpTransparent || p.stormBroadcastOff || p.stpOff || p.stpEdge || !p.speed.empty() ||
                          !p.igmp.empty() || !p.other.empty();
        // A LAG with no settings of its own still counts when it has been given a name.
        if (!configured && p.isLAG()) configured = lagNames.count(lagNumber(p.id)) > 0;
        if (configured) result.push_back(&p);
    }
    return result;
}

// Follows one step only: the LAG interface's own lag is not looked at. When that interface is not
// in the list, the result refers to the argument itself, so the caller must not pass a temporary
// and keep the reference.
const SwitchPort& SwitchConfig::effectivePort(const SwitchPort& p) const {
    if (!p.lag) return p;
    const SwitchPort* lagInterface = port("lag " + std::to_string(*p.lag));
    return lagInterface ? *lagInterface : p;
}

SwitchPort::Membership SwitchConfig::membership(const SwitchPort& p) const {
    return effectivePort(p).membership(vlanIDs());
}

std::optional<int64_t> SwitchConfig::stpBridgePriority() const {
    // Only the entry under key 0 counts; priorities under other keys do not stand in for it.
    auto it = stpPriority.find(0);
    if (it == stpPriority.end()) return std::nullopt;
    return it->second;
}

// The detail follows the full stop after a space, so it should be a whole sentence.
SwitchConfigError SwitchConfigError::emptyFolder(std::string_view detail) {
    std::string sentence = "This folder holds no NETGEAR switch configuration.";
    if (!detail.empty()) {
        sentence += ' ';
        sentence += detail;
    }
    return SwitchConfigError(Kind::emptyFolder, sentence);
}

SwitchConfigError SwitchConfigError::unreadable(std::string_view reason) {
    // The reason closes the sentence as it is, with no full stop added, unlike in
    // unreadableDrawing below.
    return SwitchConfigError(Kind::unreadable,
                             "The switch configurations could not be read: " + std::string(reason));
}

SwitchConfigError SwitchConfigError::unreadableDrawing(std::string_view name, std::string_view reason) {
    // The reason continues the sentence and brings no full stop: "is empty" gives "The topology
    // drawing is empty." when there is no name, and otherwise the quoted name stands before "is".
    return SwitchConfigError(Kind::unreadable, "The topology drawing " +
                                                   (name.empty() ? std::string() : "\u201C" + text::quotedFileText(name) + "\u201D ") +
                                                   std::string(reason) + ".");
}

SwitchConfigError SwitchConfigError::notAConfig() {
    return SwitchConfigError(Kind::notAConfig,
                             "This is not a NETGEAR switch configuration: it does not begin with "
                             "\"!Current Configuration\" or \"!AVUI Configuration\".");
}

SwitchConfigError SwitchConfigError::engageTechSupport() {
    return SwitchConfigError(Kind::engageTechSupport,
                             "This is NETGEAR Engage's tech-support file, and Rigmere finds no switch in its "
                             "topology drawing. (The copy of the site beside the drawing is encrypted, and "
                             "Rigmere cannot read it.)");
}

}  // namespace rigmere

// Equal values must give equal hashes, so a hash here may feed only fields that equality compares
// as well. Leaving a field out costs no more than extra collisions.
size_t std::hash<rigmere::SwitchAVProfile>::operator()(const rigmere::SwitchAVProfile& p) const {
    rigmere::Hasher h;
    h.feed(p.name);
    h.feed(p.type);
    h.feed(p.color);
    h.feed(p.settings);
    return h.finish();
}

size_t std::hash<rigmere::SwitchDHCPPool>::operator()(const rigmere::SwitchDHCPPool& p) const {
    rigmere::Hasher h;
    // The loop runs over pointers because an initializer list of strings would copy all five.
    for (const std::string* field : {&p.name, &p.network, &p.router, &p.lease, &p.dns}) h.feed(*field);
    return h.finish();
}

size_t std::hash<rigmere::SwitchClass>::operator()(const rigmere::SwitchClass& c) const {
    rigmere::Hasher h;
    h.feed(c.name);
    h.feed(c.matches);
    return h.finish();
}

size_t std::hash<rigmere::SwitchPolicy>::operator()(const rigmere::SwitchPolicy& p) const {
    rigmere::Hasher h;
    h.feed(p.name);
    h.feed(p.direction);
    h.feed(static_cast<uint64_t>(p.classes.size()));
    // The actions are not fed, so policies that differ only in those share a hash and are told
    // apart by equality.
    for (const auto& c : p.classes) h.feed(c.name);
    return h.finish();
}

size_t std::hash<rigmere::SwitchVLAN>::operator()(const rigmere::SwitchVLAN& v) const {
    rigmere::Hasher h;
    h.feed(v.id);
    h.feed(v.name);
    h.feed(v.routingAddress);
    h.feed(v.routingDescription);
    h.feed(v.igmpSnooping);
    h.feed(v.igmpPlus);
    h.feed(v.mldPlus);
    h.feed(v.querier);
    h.feed(v.querierAddress);
    h.feed(v.querierElection);
    h.feed(v.fastLeave);
    h.feed(v.igmpTimers);
    h.feed(v.profile);
    return h.finish();
}

size_t std::hash<rigmere::SwitchPort>::operator()(const rigmere::SwitchPort& p) const {
    rigmere::Hasher h;
    h.feed(p.id);
    h.feed(p.description);
    h.feed(p.lag);
    h.feed(p.lagStatic);
    h.feed(p.include);
    h.feed(p.exclude);
    h.feed(p.autoVLANs);
    h.feed(p.tagging);
    h.feed(p.pvid);
    h.feed(p.ingressFilter);
    h.feed(p.mode);
    h.feed(p.hybridUntagged);
    h.feed(p.hybridTagged);
    h.feed(p.accessVLAN);
    h.feed(p.nativeVLAN);
    h.feed(p.allowed);
    h.feed(p.ptpTransparent);
    h.feed(p.servicePolicy);
    h.feed(p.cosQueueStrict);
    h.feed(p.stormBroadcastOff);
    h.feed(p.stpOff);
    h.feed(p.stpEdge);
    h.feed(p.speed);
    h.feed(p.igmp);
    h.feed(p.other);
    return h.finish();
}
