#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "preset/Query.h"
#include "switches/SwitchRig.h"
#include "windows/common/model/StripedTable.h"
#include "windows/switches/model/SwitchHeading.h"

namespace rigmere {

// The AV and QoS page: each VLAN's AV profile where a file carries the AV
// UI block, how each switch marks and queues traffic, its policies with
// their classes, and where the PTP transparent clock is on. Each table
// keeps the rows of which any cell matches the search.
struct SwitchAVModel {
    SwitchHeading heading;
    StripedTable profiles;
    StripedTable qos;
    StripedTable policies;
    StripedTable ptp;

    SwitchAVModel(const SwitchRig& rig, const Query& query);

    // "0→1  2→5": ascending by key, entries two blanks apart.
    static std::string pairs(const std::map<int64_t, int64_t>& map);
};

}  // namespace rigmere
