#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "switches/EngageComparison.h"
#include "switches/SwitchRig.h"
#include "windows/common/model/OrderedSteps.h"
#include "windows/common/model/ReadFiles.h"
#include "windows/switches/model/SwitchOpener.h"

namespace rigmere {

// The pair the Links and Topology pages hold against each other: Engage's
// drawing and a set of configurations. The window's rig supplies one side
// (or both); a file the user chooses supplies the other. A load that fails
// never throws: it leaves one sentence in errorMessage and nothing else.
//
// Reading the chosen file and checking the drawing against the
// configurations are the worker's: a load shows once its check is made,
// the new side and the check together, in the order the loads were asked;
// `done` runs then.
class SwitchTopologyModel {
public:
    using Done = std::function<void()>;
    explicit SwitchTopologyModel(std::shared_ptr<const SwitchRig> self);

    void setWorker(ModelWorker worker) { steps_.setWorker(std::move(worker)); }

    const SwitchRig& self() const { return *this_; }
    // The drawing, kept inside the rig it came from.
    const EngageTopology* engage() const { return shown_.drawingFrom ? &*shown_.drawingFrom->engage() : nullptr; }
    // The same drawing, keeping its rig alive for whoever holds it.
    std::shared_ptr<const EngageTopology> sharedEngage() const {
        return shown_.drawingFrom ? std::shared_ptr<const EngageTopology>(shown_.drawingFrom, &*shown_.drawingFrom->engage())
                                  : nullptr;
    }
    const std::shared_ptr<const SwitchRig>& configurations() const { return shown_.configurations; }
    const std::optional<EngageComparison>& comparison() const { return *shown_.comparison; }
    // The same check, kept alive for whoever holds it; a new one for each
    // load that shows.
    const std::shared_ptr<const std::optional<EngageComparison>>& sharedComparison() const { return shown_.comparison; }
    const std::optional<Sentence>& errorMessage() const { return errorMessage_; }
    // Whether the window's rig has configurations and so needs a drawing
    // from another file (else it needs configurations).
    bool wantsDrawing() const { return !this_->switches().empty(); }

    void load(const std::string& path, const SwitchOpener& open, Done done = {});

private:
    struct State {
        std::shared_ptr<const SwitchRig> drawingFrom;  // a rig whose engage() is set
        std::shared_ptr<const SwitchRig> configurations;
        std::shared_ptr<const std::optional<EngageComparison>> comparison =
            std::make_shared<const std::optional<EngageComparison>>();
    };
    static State first(const std::shared_ptr<const SwitchRig>& self);
    static void recompute(State& state);

    std::shared_ptr<const SwitchRig> this_;
    State shown_;
    OrderedSteps<State> steps_;
    std::optional<Sentence> errorMessage_;
    ReadFiles::Claim drawingRead_;         // the file `load` took the drawing from
    ReadFiles::Claim configurationsRead_;  // the file or folder it took configurations from
};

}  // namespace rigmere
