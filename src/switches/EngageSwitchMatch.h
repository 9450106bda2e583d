#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "switches/EngageTopology.h"
#include "switches/SwitchRig.h"
#include "util/TextHash.h"

namespace rigmere {

// Which configuration each switch Engage drew stands for. A switch and its
// spare share a host name, and a folder lists them in the order of their
// file names, which says nothing of which is which; so a drawn switch is
// matched among the configurations of its host name
//   1. by serial number: the configuration's own, else its file name's
//      (Engage names its copies "StartupConfig-<model>-<serial>.cfg");
//   2. then by how many of the cables drawn at that name its ports agree
//      with (the port's name, or its LAG's, names the switch at the
//      cable's other end);
//   3. then in order: the first configuration left, in the rig's order.
// Each configuration stands beside one drawn switch at most. Built once for
// a drawing and a rig, then only read; the work is linear in the drawing's
// switches and cables and the rig's ports.
class EngageSwitchMatch {
public:
    EngageSwitchMatch(const EngageTopology& topology, const SwitchRig& rig);

    // The configuration (its place in the rig) beside the drawn switch at
    // `drawn` (its place in the drawing's switches); none when its name is
    // no configuration's, or every configuration of it went to another.
    std::optional<size_t> configOf(size_t drawn) const { return partnerOfDrawn_[drawn]; }
    // The configuration the drawing's cables at `name` are checked against:
    // the one beside the first drawn switch of that name, else the one its
    // cables agree with best; none when no configuration has the name.
    std::optional<size_t> configOfName(std::string_view name) const;

    // The serial number a configuration carries: its own, else its file
    // name's; none when neither has one.
    static std::optional<std::string> serialOf(const SwitchConfig& config);

private:
    // One drawn cable at a switch of a name: its port number there and the
    // name at its other end.
    struct CableEnd {
        int64_t port = 0;
        std::string otherTag;
    };

    void match(const std::vector<size_t>& drawn, const std::vector<size_t>& configs,
               const std::vector<CableEnd>& ends, const std::string& name);
    std::vector<size_t> preferred(const std::vector<size_t>& configs, const std::vector<CableEnd>& ends) const;
    size_t agreeing(const SwitchConfig& config, const std::vector<CableEnd>& ends) const;

    const EngageTopology& topology_;
    const SwitchRig& rig_;
    std::vector<std::optional<size_t>> partnerOfDrawn_;
    TextMap<size_t> configOfName_;
};

}  // namespace rigmere
