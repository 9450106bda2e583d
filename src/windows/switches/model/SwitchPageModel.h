#pragma once

#include "preset/Query.h"
#include "switches/SwitchConfig.h"
#include "windows/common/model/StripedTable.h"
#include "windows/switches/model/SwitchHeading.h"

namespace rigmere {

// One switch's page: what its own file sets port by port, VLAN by VLAN and
// LAG by LAG, and the lines the reader did not interpret. The search thins
// the ports, VLANs and other lines; the LAGs table and the heading's counts
// stay whole.
struct SwitchPageModel {
    SwitchHeading heading;
    StripedTable ports;
    StripedTable vlans;
    StripedTable lags;
    StripedTable other;

    // Every row of the page, worded once per switch; the search only
    // chooses among them, so a keystroke costs a pass over the texts.
    struct Rows {
        SwitchHeading heading;
        StripedTable ports, vlans, lags, other;
    };
    static Rows rows(const SwitchConfig& sw);
    // The same, headed by the switch's title in its rig as a page shows it,
    // which says which switch of a shared host name the page is about.
    static Rows rows(const SwitchConfig& sw, const ShownText& title);

    SwitchPageModel(const SwitchConfig& sw, const Query& query);
    SwitchPageModel(const Rows& rows, const Query& query);

    // A LAG interface: its LAG's name (empty without one). A member port:
    // "lag N", and the LAG's name after a blank when it has one. Any other
    // port: empty.
    static ShownText lagLabel(const SwitchConfig& sw, const SwitchPort& port);
};

}  // namespace rigmere
