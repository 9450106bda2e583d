#pragma once
#include <optional>
#include <vector>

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
    // False while the rig's findings are still being worked out: the page
    // then shows no "Checks" table, and the facts leave out their count.
    bool checksMade = true;
    std::optional<StripedTable> notRead;

    SwitchOverviewModel(const SwitchRig& rig, const Query& query);
    // The findings are worked out once per rig and kept (null while they are
    // being worked out), so a search keystroke only filters them.
    SwitchOverviewModel(const SwitchRig& rig, const std::vector<SwitchRig::Check>* findings, const Query& query);
};

}  // namespace rigmere
