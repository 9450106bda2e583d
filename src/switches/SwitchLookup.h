#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "switches/SwitchConfig.h"

namespace rigmere {

// The first VLAN and the first port of each id of one switch, and its VLAN
// ids, worked out once so that the lists, the dump and the comparison can
// look up a port's LAG interface or a VLAN inside their loops without
// scanning the switch again.
struct SwitchLookup {
    explicit SwitchLookup(const SwitchConfig& config) : config(config), vlanIDs(config.vlanIDs()) {
        vlans.reserve(config.vlans.size());
        for (const auto& v : config.vlans) vlans.try_emplace(v.id, &v);
        ports.reserve(config.ports.size());
        for (const auto& p : config.ports) ports.try_emplace(p.id, &p);
    }

    const SwitchVLAN* vlan(int64_t id) const {
        auto found = vlans.find(id);
        return found == vlans.end() ? nullptr : found->second;
    }
    const SwitchPort* port(const std::string& id) const {
        auto found = ports.find(id);
        return found == ports.end() ? nullptr : found->second;
    }
    // As SwitchConfig::effectivePort: a LAG member goes by its LAG interface.
    const SwitchPort& effective(const SwitchPort& port) const {
        if (!port.lag) return port;
        const SwitchPort* lag = this->port("lag " + std::to_string(*port.lag));
        return lag ? *lag : port;
    }
    // As SwitchConfig::membership.
    SwitchPort::Membership membership(const SwitchPort& port) const { return effective(port).membership(vlanIDs); }

    const SwitchConfig& config;
    std::vector<int64_t> vlanIDs;
    std::unordered_map<int64_t, const SwitchVLAN*> vlans;
    std::unordered_map<std::string, const SwitchPort*> ports;
};

}  // namespace rigmere
