#pragma once
#include <optional>
#include <string>
#include <vector>

#include "preset/Query.h"
#include "switches/EngageComparison.h"
#include "switches/SwitchRig.h"
#include "windows/common/model/StripedTable.h"
#include "windows/switches/model/SwitchHeading.h"
#include "windows/switches/model/SwitchTopologyModel.h"

namespace rigmere {

// The Links page: the links the configurations name and, once Engage's
// drawing is at hand, every drawn link checked against the configurations.
// The search only highlights here: it removes no row from any table.
struct SwitchLinksModel {
    SwitchHeading heading;  // its facts stand apart, over the button
    ShownText facts;
    ShownText buttonTitle;
    std::optional<ShownText> error;
    std::vector<StripedTable> tables;  // in page order

    SwitchLinksModel(const SwitchRig& rig, const SwitchTopologyModel& model, const Query& query);

    // The VLANs cell of a drawn link checked: the first end's VLANs when
    // both ends are configured and carry the same VLANs port by port,
    // "Differ" when they do not, nothing when an end is not configured.
    static ShownText checkedVLANs(const EngageLinkCheck& check);
    // The VLANs cell of a link the configurations name.
    static ShownText namedVLANs(const SwitchRig::Link& link);
    // Port numbers as drawn: in their order, neither sorted nor ranged.
    static ShownText ports(const std::vector<int64_t>& numbers);
};

}  // namespace rigmere
