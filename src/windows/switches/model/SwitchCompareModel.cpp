#include "windows/switches/model/SwitchCompareModel.h"

#include "windows/switches/model/RigClaim.h"
#include "windows/switches/model/SwitchChangesTable.h"

namespace rigmere {

void SwitchCompareModel::recompute(State& state, const SwitchRig& self) {
    std::optional<std::vector<SwitchChange>> changes;
    if (state.other) {
        const SwitchRig& older = state.otherIsOlder ? *state.other : self;
        const SwitchRig& newer = state.otherIsOlder ? self : *state.other;
        changes = SwitchDiff::compare(older, newer);
    }
    state.changes = std::make_shared<const std::optional<std::vector<SwitchChange>>>(std::move(changes));
    state.table = state.other ? std::make_shared<const StripedTable>(SwitchChangesTable::of(
                                    self, *state.other, state.otherIsOlder, **state.changes, Query()))
                              : nullptr;
}

void SwitchCompareModel::setOtherIsOlder(bool older, Done done) {
    steps_.ask([this, self = this_, older, done = std::move(done)](State& ahead) -> ModelStep {
        ahead.otherIsOlder = older;
        recompute(ahead, *self);
        return [this, state = ahead, done] {
            shown_ = state;
            if (done) done();
        };
    });
}

void SwitchCompareModel::set(std::shared_ptr<const SwitchRig> other, bool isOlder) {
    steps_.ask([this, self = this_, other = std::move(other), isOlder](State& ahead) -> ModelStep {
        ahead.other = other;
        ahead.otherIsOlder = isOlder;
        recompute(ahead, *self);
        return [this, state = ahead] {
            shown_ = state;
            read_.reset();
        };
    });
}

void SwitchCompareModel::load(const std::string& path, const SwitchOpener& open, Done done) {
    steps_.ask([this, self = this_, path, open, done = std::move(done)](State& ahead) -> ModelStep {
        std::optional<Sentence> refusal;
        std::shared_ptr<const SwitchRig> rig = SwitchOpeners::openOrSay(path, open, refusal);
        if (!refusal && !rig)
            refusal = SwitchOpeners::nameOf(path) + Sentence(" holds no NETGEAR switch configuration to compare with.");
        if (refusal)
            return [this, refusal = std::move(*refusal), done] {
                errorMessage_ = refusal;
                if (done) done();
            };
        ahead.other = std::move(rig);
        ahead.otherIsOlder = true;
        recompute(ahead, *self);
        return [this, state = ahead, path, done] {
            shown_ = state;
            read_ = claimRig("the compared file", path, *shown_.other);
            if (done) done();
        };
    });
}

}  // namespace rigmere
