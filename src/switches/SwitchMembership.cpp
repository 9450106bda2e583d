/*
 * Works out in the constructor which VLANs each port carries, and answers later questions from
 * those tables. entryOfPort_ leads from a port to its entry, and LAG members share the entry of
 * their LAG interface. A port index past the end carries nothing and reports PVID 1. The tables
 * are copies, so the configuration need not outlive the object, and later changes to it are not
 * seen.
 */
#include "switches/SwitchMembership.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace rigmere {

namespace {

std::vector<int64_t> sortedUnique(std::vector<int64_t> values) {
    std::sort(values.begin(), values.end());
    // std::unique drops only neighbouring repeats, so the sort must come first; holds needs the
    // order too.
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

bool holds(const std::vector<int64_t>& sorted, int64_t value) {
    return std::binary_search(sorted.begin(), sorted.end(), value);
}

}  // namespace

SwitchMembership::SwitchMembership(const SwitchConfig& config) {
    switchVLANs_.reserve(config.vlans.size());
    for (const SwitchVLAN& vlan : config.vlans) switchVLANs_.push_back(vlan.id);
    switchVLANs_ = sortedUnique(std::move(switchVLANs_));

    std::unordered_map<std::string_view, size_t> portByID;
    portByID.reserve(config.ports.size());
    // With repeated ids the first port wins, as in SwitchLookup.
    for (size_t i = 0; i < config.ports.size(); ++i) portByID.try_emplace(config.ports[i].id, i);

    // A port's own entry, computed once even when LAG members share it.
    std::unordered_map<size_t, size_t> entryOfEffective;
    entryOfPort_.reserve(config.ports.size());
    const std::vector<int64_t> noVLANs;
    for (size_t i = 0; i < config.ports.size(); ++i) {
        size_t effective = i;
        if (const auto& lag = config.ports[i].lag) {
            // A member whose LAG interface is not among the ports keeps its own settings.
            auto it = portByID.find("lag " + std::to_string(*lag));
            if (it != portByID.end()) effective = it->second;
        }
        // entries_.size() is the index the new entry will get, so exactly one push_back must
        // follow each insertion.
        auto [slot, inserted] = entryOfEffective.try_emplace(effective, entries_.size());
        if (inserted) {
            const SwitchPort& port = config.ports[effective];
            bool allowsAll = port.mode == "trunk" && !port.allowed;
            // For a trunk that allows all, only the native VLAN is listed; the
            // rest follows from the switch's VLANs.
            SwitchPort::Membership m = port.membership(noVLANs);
            Entry entry;
            entry.untagged = sortedUnique(std::move(m.untagged));
            if (!allowsAll) entry.tagged = sortedUnique(std::move(m.tagged));
            entry.pvid = m.pvid;
            entry.allowsAll = allowsAll;
            entries_.push_back(std::move(entry));
        }
        entryOfPort_.push_back(slot->second);
    }
}

bool SwitchMembership::untagged(size_t port, int64_t vlan) const {
    if (port >= entryOfPort_.size()) return false;
    return holds(entries_[entryOfPort_[port]].untagged, vlan);
}

bool SwitchMembership::tagged(size_t port, int64_t vlan) const {
    if (port >= entryOfPort_.size()) return false;
    const Entry& entry = entries_[entryOfPort_[port]];
    // With switch VLANs 1, 10 and 20 and PVID 1, this trunk tags 10 and 20, but not 1, nor 30,
    // which the switch does not have.
    if (entry.allowsAll) return vlan != entry.pvid && holds(switchVLANs_, vlan);
    return holds(entry.tagged, vlan);
}

int64_t SwitchMembership::pvid(size_t port) const {
    return port < entryOfPort_.size() ? entries_[entryOfPort_[port]].pvid : 1;
}

bool SwitchMembership::trunkAllowsAll(size_t port) const {
    return port < entryOfPort_.size() && entries_[entryOfPort_[port]].allowsAll;
}

std::vector<size_t> SwitchMembership::portsCarrying(int64_t vlan) const {
    std::vector<size_t> ports;
    for (size_t i = 0; i < entryOfPort_.size(); ++i)
        if (carries(i, vlan)) ports.push_back(i);
    return ports;
}

}  // namespace rigmere
