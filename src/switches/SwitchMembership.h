#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "switches/SwitchConfig.h"

namespace rigmere {

// Every port's VLAN membership, worked out once per switch so that asking
// "does port p carry VLAN v" costs a binary search in a sorted list. A trunk that allows every
// VLAN is held as a flag rather than as a list of all the switch's VLANs,
// so a switch with thousands of VLANs and many trunks stays small.
class SwitchMembership {
public:
    explicit SwitchMembership(const SwitchConfig& config);

    // `port` is an index into config.ports; LAG members answer with their
    // LAG interface's settings.
    bool untagged(size_t port, int64_t vlan) const;
    bool tagged(size_t port, int64_t vlan) const;
    bool carries(size_t port, int64_t vlan) const { return untagged(port, vlan) || tagged(port, vlan); }
    int64_t pvid(size_t port) const;
    bool trunkAllowsAll(size_t port) const;

    // Indexes of the ports that carry the VLAN, in port order.
    std::vector<size_t> portsCarrying(int64_t vlan) const;

    size_t portCount() const { return entryOfPort_.size(); }

private:
    struct Entry {
        std::vector<int64_t> untagged;  // sorted, without repeats
        std::vector<int64_t> tagged;
        int64_t pvid = 1;
        bool allowsAll = false;  // every VLAN of the switch but the native one is tagged
    };
    std::vector<Entry> entries_;
    std::vector<size_t> entryOfPort_;
    std::vector<int64_t> switchVLANs_;  // sorted, without repeats
};

}  // namespace rigmere
