#pragma once
// A generated 52-port switch configuration, one of a folder of them: 48
// access ports on VLANs 2 to 49, and four trunks allowing VLANs 1-4094 whose
// descriptions name the next four switches as their uplinks.
#include <string>

namespace rigmere::bench {

struct GeneratedSwitchShape {
    // Management addresses repeat every so many switches (findings to make).
    int addressesRepeatEvery = 250;
    // Whether each switch sets a spanning-tree bridge priority.
    bool bridgePriority = false;
    // The VLAN database holds VLANs 1 to this one.
    int lastVLAN = 4094;
    // Each access port sits this many VLANs further up, and its description
    // starts with `portWord`: an older date of a folder moves every port.
    int accessVLANShift = 0;
    const char* portWord = "Port";
};

inline std::string generatedSwitch(int unit, int units, GeneratedSwitchShape shape = {}) {
    std::string t = "!Current Configuration:\nvlan database\nvlan 1-" + std::to_string(shape.lastVLAN) +
                    "\nset igmp 10,20\nexit\n";
    t += "hostname \"unit" + std::to_string(unit) + "\"\n";
    if (shape.bridgePriority) t += "spanning-tree priority " + std::to_string(4096 * (1 + unit % 3)) + "\n";
    t += "ip management vlan 1 10.0.0." + std::to_string(unit % shape.addressesRepeatEvery) + " 255.255.255.0\n";
    for (int p = 1; p <= 52; ++p) {
        t += "interface 1/0/" + std::to_string(p) + "\n";
        if (p > 48) {
            t += "description \"unit" + std::to_string((unit + p - 48) % units) + " uplink\"\n";
            t += "switchport mode trunk\nswitchport trunk allowed vlan 1-4094\n";
        } else {
            t += "description \"" + std::string(shape.portWord) + " " + std::to_string(p) + "\"\nswitchport mode access\n";
            t += "switchport access vlan " + std::to_string(1 + p + shape.accessVLANShift) + "\n";
        }
        t += "exit\n";
    }
    return t;
}

}  // namespace rigmere::bench
