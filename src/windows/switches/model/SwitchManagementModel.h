#pragma once
#include "preset/Query.h"
#include "switches/SwitchRig.h"
#include "windows/common/model/StripedTable.h"
#include "windows/switches/model/SwitchHeading.h"

namespace rigmere {

// The management page: how each switch is reached and who can reach it, one
// row per switch in each of two tables, thinned by the search. Users and
// SNMP entries go by name and communities by their access word: no
// password, key or community string reaches a cell.
struct SwitchManagementModel {
    SwitchHeading heading;
    StripedTable network;
    StripedTable access;

    SwitchManagementModel(const SwitchRig& rig, const Query& query);
};

}  // namespace rigmere
