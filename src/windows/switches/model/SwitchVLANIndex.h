#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "switches/SwitchRig.h"
#include "util/ShownText.h"

namespace rigmere {

// Every VLAN id of a rig with the switches that define it, worked out in one
// pass over the rig. Asking each switch for each id in turn costs switches ×
// VLANs² when trunks make every switch hold thousands of VLANs; the pages
// that go VLAN by VLAN read this instead.
struct SwitchVLANIndex {
    struct On {
        const SwitchConfig* sw = nullptr;
        const SwitchVLAN* vlan = nullptr;  // the switch's first VLAN of the id
    };
    struct Entry {
        int64_t id = 0;
        std::vector<On> on;  // in the rig's order
    };

    explicit SwitchVLANIndex(const SwitchRig& rig);

    std::vector<Entry> entries;  // ascending by id

    // The id alone, or the id, a blank and the VLAN's name when it has one
    // other than the id's own text.
    static ShownText label(const SwitchVLAN& vlan);
};

}  // namespace rigmere
