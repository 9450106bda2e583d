#pragma once
#include <memory>
#include <optional>
#include <string>

#include "switches/EngageComparison.h"
#include "switches/SwitchRig.h"
#include "windows/switches/model/SwitchOpener.h"
#include "windows/common/model/ReadFiles.h"

namespace rigmere {

// The pair the Links and Topology pages hold against each other: Engage's
// drawing and a set of configurations. The window's rig supplies one side
// (or both); a file the user chooses supplies the other. A load that fails
// never throws: it leaves one sentence in errorMessage and nothing else.
class SwitchTopologyModel {
public:
    explicit SwitchTopologyModel(std::shared_ptr<const SwitchRig> self);

    const SwitchRig& self() const { return *this_; }
    // The drawing, kept inside the rig it came from.
    const EngageTopology* engage() const { return drawingFrom_ ? &*drawingFrom_->engage() : nullptr; }
    // The same drawing, keeping its rig alive for whoever holds it.
    std::shared_ptr<const EngageTopology> sharedEngage() const {
        return drawingFrom_ ? std::shared_ptr<const EngageTopology>(drawingFrom_, &*drawingFrom_->engage()) : nullptr;
    }
    const std::shared_ptr<const SwitchRig>& configurations() const { return configurations_; }
    const std::optional<EngageComparison>& comparison() const { return comparison_; }
    const std::optional<Sentence>& errorMessage() const { return errorMessage_; }
    // Whether the window's rig has configurations and so needs a drawing
    // from another file (else it needs configurations).
    bool wantsDrawing() const { return !this_->switches().empty(); }

    void load(const std::string& path, const SwitchOpener& open);

private:
    void recompute();

    std::shared_ptr<const SwitchRig> this_;
    std::shared_ptr<const SwitchRig> drawingFrom_;  // a rig whose engage() is set
    std::shared_ptr<const SwitchRig> configurations_;
    std::optional<EngageComparison> comparison_;
    std::optional<Sentence> errorMessage_;
    ReadFiles::Claim drawingRead_;         // the file `load` took the drawing from
    ReadFiles::Claim configurationsRead_;  // the file or folder it took configurations from
};

}  // namespace rigmere
