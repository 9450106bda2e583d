/*
 * Fills what sides it can from the window's rig, then lets each load replace the side that rig
 * does not decide. A load has two halves: the step handed to `steps_` opens the file and changes
 * only `ahead`, and the closure it returns sets the members the pages read. A refused load returns
 * before `ahead` is changed, so the pair stays as it was.
 */
#include "windows/switches/model/SwitchTopologyModel.h"

#include "util/QuotedText.h"
#include "windows/switches/model/RigClaim.h"

namespace rigmere {

SwitchTopologyModel::State SwitchTopologyModel::first(const std::shared_ptr<const SwitchRig>& self) {
    State state;
    if (self->engage()) state.drawingFrom = self;
    if (!self->switches().empty()) state.configurations = self;
    recompute(state);
    return state;
}

// Members are initialised in the order they are declared: first() reads `this_`, and `steps_`
// starts from `shown_`, so the declarations must keep that order.
SwitchTopologyModel::SwitchTopologyModel(std::shared_ptr<const SwitchRig> self)
    : this_(std::move(self)), shown_(first(this_)), steps_(shown_) {}

void SwitchTopologyModel::load(const std::string& path, const SwitchOpener& open, Done done) {
    const bool drawing = wantsDrawing();
    steps_.ask([this, path, open, drawing, done = std::move(done)](State& ahead) -> ModelStep {
        // The returned closure sets only the message, and `done` runs for a refusal too.
        const auto refuse = [this, done](Sentence message) -> ModelStep {
            return [this, message = std::move(message), done] {
                errorMessage_ = message;
                if (done) done();
            };
        };
        const Sentence name = SwitchOpeners::nameOf(path);
        std::optional<Sentence> refusal;
        std::shared_ptr<const SwitchRig> rig = SwitchOpeners::openOrSay(path, open, refusal);
        if (refusal) return refuse(std::move(*refusal));
        if (!rig)
            return refuse(name + (drawing ? Sentence(" is not Engage's tech-support file.")
                                          : Sentence(" holds no NETGEAR switch configuration.")));
        if (drawing) {
            // Keeps the rule that `drawingFrom` holds a rig with a drawing, which engage() and
            // recompute() dereference without asking.
            if (!rig->engage())
                return refuse(name + Sentence(" is not Engage's tech-support file: it holds no topology drawing."));
            ahead.drawingFrom = std::move(rig);
        } else {
            if (rig->switches().empty())
                return refuse(name + Sentence(" holds no switch configuration to check the drawing against."));
            ahead.configurations = std::move(rig);
        }
        // Must follow the change of side and come before `ahead` is copied below, or the new side
        // would show with the old check.
        recompute(ahead);
        // Claimed here, away from the window: a folder's claim looks each of
        // its files up on the disk, and a folder may hold thousands.
        ReadFiles::Claim claim = drawing ? ReadFiles::claim("the topology drawing", path)
                                         : claimRig("the switch configurations", path, *ahead.configurations);
        return [this, state = ahead, drawing, claim, done] {
            shown_ = state;
            if (drawing)
                drawingRead_ = claim;
            else
                configurationsRead_ = claim;
            // A load that succeeds clears the sentence of an earlier refusal; `done` runs last and
            // so finds everything in place.
            errorMessage_.reset();
            if (done) done();
        };
    });
}

void SwitchTopologyModel::recompute(State& state) {
    std::optional<EngageComparison> comparison;
    if (state.drawingFrom && state.configurations)
        // The notes quote the drawing's and the files' names as the page shows them.
        comparison = EngageComparison::compare(*state.drawingFrom->engage(), *state.configurations, text::shownFileText);
    // With a side missing this points to an empty optional and is not null, because comparison()
    // dereferences it unasked.
    state.comparison = std::make_shared<const std::optional<EngageComparison>>(std::move(comparison));
}

}  // namespace rigmere
