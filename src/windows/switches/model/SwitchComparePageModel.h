#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "preset/Query.h"
#include "switches/SwitchDiff.h"
#include "windows/common/model/StripedTable.h"
#include "windows/switches/model/SwitchCompareModel.h"
#include "windows/switches/model/SwitchHeading.h"

namespace rigmere {

// The Compare page as the window's compare model stands: before another rig
// is chosen only the invitation and the "Compare With…" button; after, the
// From/to subtitle, the older/newer picker, "Another…" and the Changes
// table. A recorded error shows above whatever else there is.
struct SwitchComparePageModel {
    static constexpr char olderChoice[] = "It is older";
    static constexpr char newerChoice[] = "It is newer";

    SwitchHeading heading;  // no facts
    bool showsPicker = false;
    bool otherIsOlder = true;  // the picker's choice
    ShownText buttonTitle;
    std::optional<ShownText> error;
    std::shared_ptr<const StripedTable> changes;

    // What the search leaves of a comparison: made here, or away from the
    // window (a long comparison) and handed in, or still being made there.
    enum class Search { madeHere, made, beingMade };
    // The changes the query keeps: with no query the model's own table;
    // else `filtered` as `search` says (no table while it is being made).
    SwitchComparePageModel(const SwitchCompareModel& model, const Query& query, Search search = Search::madeHere,
                           std::shared_ptr<const StripedTable> filtered = nullptr);

    // "2 vlan, 1 switch, 3 QoS": per area the number of its changes and the
    // area (lower-cased unless it is all capitals), in plain string order.
    static std::vector<std::string> areaSummary(const std::vector<SwitchChange>& changes);
    // The same joined by ", " as the Changes table's note ends.
    static ShownText shownAreaSummary(const std::vector<SwitchChange>& changes);
};

}  // namespace rigmere
