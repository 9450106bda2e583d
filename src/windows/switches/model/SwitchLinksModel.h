#pragma once
#include <memory>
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

// What the Links page is made of: the window's rig, and the drawing, the
// configurations and their check as the topology model shows them when the
// page is asked for. Each is held, so the page can be made away from the
// window while a later load replaces them; two are the same when they hold
// the very same files and check.
struct SwitchLinksSides {
    std::shared_ptr<const SwitchRig> rig;
    std::shared_ptr<const EngageTopology> engage;
    std::shared_ptr<const SwitchRig> configurations;
    std::shared_ptr<const std::optional<EngageComparison>> comparison;
    std::optional<Sentence> error;

    static SwitchLinksSides of(std::shared_ptr<const SwitchRig> rig, const SwitchTopologyModel& model);
    bool operator==(const SwitchLinksSides&) const = default;
};

// The Links page: the links the configurations name and, once Engage's
// drawing is at hand, every drawn link checked against the configurations.
// The search only highlights here: it removes no row from any table.
struct SwitchLinksModel {
    // A page of up to this many configured switches and drawn switches is
    // made where it is asked for; a larger one takes long enough to hold
    // the window (every link of every configuration is resolved, every
    // drawn link worded), so it is made away from it.
    static constexpr size_t configuredAtOnceUpTo = 16;
    static constexpr size_t drawnAtOnceUpTo = 1000;
    static bool madeAtOnce(const SwitchLinksSides& sides);

    SwitchHeading heading;  // its facts stand apart, over the button
    ShownText facts;
    ShownText buttonTitle;
    std::optional<ShownText> error;
    std::vector<StripedTable> tables;  // in page order
    // False while the tables are still being made: the page then shows its
    // heading, its button and a failed load's sentence, with no facts and
    // no table.
    bool built = true;

    SwitchLinksModel(const SwitchRig& rig, const SwitchTopologyModel& model, const Query& query);
    SwitchLinksModel(const SwitchLinksSides& sides, const Query& query);
    static SwitchLinksModel building(const SwitchLinksSides& sides);

    // The VLANs cell of a drawn link checked: the first end's VLANs when
    // both ends are configured and carry the same VLANs port by port,
    // "Differ" when they do not, nothing when an end is not configured.
    static ShownText checkedVLANs(const EngageLinkCheck& check);
    // The VLANs cell of a link the configurations name.
    static ShownText namedVLANs(const SwitchRig::Link& link);
    // Port numbers as drawn: in their order, neither sorted nor ranged.
    static ShownText ports(const std::vector<int64_t>& numbers);

private:
    SwitchLinksModel(const SwitchRig& rig, const EngageTopology* engage, const SwitchRig* configurations,
                     const EngageComparison* comparison, const std::optional<Sentence>& error, const Query& query,
                     bool tables);
};

}  // namespace rigmere
