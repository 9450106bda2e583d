#pragma once
#include <memory>
#include <string>
#include <vector>

#include "preset/Query.h"
#include "switches/SwitchRig.h"
#include "windows/common/model/StripedTable.h"
#include "windows/switches/model/SwitchHeading.h"

namespace rigmere {

// Every VLAN of the rig, one row per id, with what the switches that define
// it say about it together. Building the rows walks every carrier of every
// switch once, so it is done once per rig; a search only filters them.
class SwitchVLANRows {
public:
    explicit SwitchVLANRows(const SwitchRig& rig);

    // Nine cells each, ascending by VLAN id, whatever the search.
    const std::vector<StripedTable::Row>& rows() const { return rows_; }

private:
    std::vector<StripedTable::Row> rows_;
};

// The VLANs page: the heading counts every VLAN; the table keeps the rows
// of which any cell matches the search.
struct SwitchVLANsModel {
    SwitchHeading heading;
    StripedTable table;
    // False while the rig's rows are still being built: the page then shows
    // its heading alone, without the count, and no table.
    bool built = true;

    SwitchVLANsModel(const SwitchVLANRows& rows, const Query& query);
    static SwitchVLANsModel building();

private:
    SwitchVLANsModel();
};

}  // namespace rigmere
