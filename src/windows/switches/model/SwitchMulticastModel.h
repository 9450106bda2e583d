#pragma once
#include <string>
#include <vector>

#include "preset/Query.h"
#include "switches/SwitchRig.h"
#include "windows/common/model/StripedTable.h"
#include "windows/switches/model/SwitchHeading.h"

namespace rigmere {

// The rows of the multicast and spanning-tree page before any search:
// spanning tree and switch-wide IGMP per switch, and IGMP and MLD per VLAN
// and switch. The per-VLAN rows go through every VLAN of every switch, so
// they are built once per rig and a search only filters them.
class SwitchMulticastRows {
public:
    using Row = StripedTable::Row;

    explicit SwitchMulticastRows(const SwitchRig& rig);

    const std::vector<Row>& spanningTree() const { return spanningTree_; }
    const std::vector<Row>& igmp() const { return igmp_; }
    const std::vector<Row>& switchWide() const { return switchWide_; }
    // How many switches set a bridge priority.
    size_t bridgePriorities() const { return bridgePriorities_; }

private:
    std::vector<Row> spanningTree_;
    std::vector<Row> igmp_;
    std::vector<Row> switchWide_;
    size_t bridgePriorities_ = 0;
};

// The page: what each switch's file sets for spanning tree and for IGMP and
// MLD, never what the network does; three tables of the rows that pass the
// search.
struct SwitchMulticastModel {
    SwitchHeading heading;
    StripedTable spanningTree;
    StripedTable igmp;
    StripedTable switchWide;
    // False while the rig's rows are still being built: the page then shows
    // its heading alone, without the count, and no table.
    bool built = true;

    SwitchMulticastModel(const SwitchMulticastRows& rows, const Query& query);
    static SwitchMulticastModel building();

private:
    SwitchMulticastModel();
};

}  // namespace rigmere
