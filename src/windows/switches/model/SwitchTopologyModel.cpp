#include "windows/switches/model/SwitchTopologyModel.h"

#include "util/QuotedText.h"
#include "windows/switches/model/RigClaim.h"

namespace rigmere {

SwitchTopologyModel::SwitchTopologyModel(std::shared_ptr<const SwitchRig> self) : this_(std::move(self)) {
    if (this_->engage()) drawingFrom_ = this_;
    if (!this_->switches().empty()) configurations_ = this_;
    recompute();
}

void SwitchTopologyModel::load(const std::string& path, const SwitchOpener& open) {
    const Sentence name = SwitchOpeners::nameOf(path);
    std::optional<Sentence> refusal;
    std::shared_ptr<const SwitchRig> rig = SwitchOpeners::openOrSay(path, open, refusal);
    if (refusal) {
        errorMessage_ = std::move(refusal);
        return;
    }
    if (!rig) {
        errorMessage_ = name + (wantsDrawing() ? Sentence(" is not Engage's tech-support file.")
                                               : Sentence(" holds no NETGEAR switch configuration."));
        return;
    }
    if (wantsDrawing()) {
        if (!rig->engage()) {
            errorMessage_ = name + Sentence(" is not Engage's tech-support file: it holds no topology drawing.");
            return;
        }
        drawingFrom_ = std::move(rig);
        drawingRead_ = ReadFiles::claim("the topology drawing", path);
    } else {
        if (rig->switches().empty()) {
            errorMessage_ = name + Sentence(" holds no switch configuration to check the drawing against.");
            return;
        }
        configurations_ = std::move(rig);
        configurationsRead_ = claimRig("the switch configurations", path, *configurations_);
    }
    errorMessage_.reset();
    recompute();
}

void SwitchTopologyModel::recompute() {
    if (engage() && configurations_)
        // The notes quote the drawing's and the files' names as the page shows them.
        comparison_ = EngageComparison::compare(*engage(), *configurations_, text::shownFileText);
    else
        comparison_.reset();
}

}  // namespace rigmere
