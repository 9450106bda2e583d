#pragma once
#include <optional>

#include "preset/Query.h"
#include "switches/SwitchRig.h"
#include "windows/common/model/StripedTable.h"
#include "windows/switches/model/SwitchHeading.h"

namespace rigmere {

// The overview page of a rig of configurations: the switches side by side,
// the rig's findings, and the files found beside them that were not read.
// The heading's facts count the whole rig; the search only thins the rows.
struct SwitchOverviewModel {
    SwitchHeading heading;
    StripedTable switches;
    StripedTable checks;
    std::optional<StripedTable> notRead;

    SwitchOverviewModel(const SwitchRig& rig, const Query& query);
};

}  // namespace rigmere
