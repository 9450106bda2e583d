#pragma once
#include <vector>

#include "preset/Query.h"
#include "switches/SwitchRig.h"
#include "windows/common/model/StripedTable.h"
#include "windows/switches/model/SwitchHeading.h"

namespace rigmere {

// The Checks page: the rig's cross-switch findings in the analysis's own
// order, thinned by the search. The heading's facts and the table's note
// count every finding whatever the search; only the rows are filtered.
struct SwitchChecksModel {
    SwitchHeading heading;
    StripedTable table;
    // False while the rig's findings are still being worked out: the page
    // then shows its heading alone, without the count, and no table.
    bool built = true;

    SwitchChecksModel(const SwitchRig& rig, const Query& query);
    // The findings are worked out anew on every read of the rig, so the
    // page reads them once and builds from that list.
    SwitchChecksModel(const std::vector<SwitchRig::Check>& findings, const Query& query);
    static SwitchChecksModel building();

private:
    SwitchChecksModel();
};

}  // namespace rigmere
