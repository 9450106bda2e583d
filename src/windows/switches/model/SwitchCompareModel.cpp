#include "windows/switches/model/SwitchCompareModel.h"

#include "windows/switches/model/RigClaim.h"

namespace rigmere {

void SwitchCompareModel::setOtherIsOlder(bool older) {
    otherIsOlder_ = older;
    recompute();
}

void SwitchCompareModel::set(std::shared_ptr<const SwitchRig> other, bool isOlder) {
    other_ = std::move(other);
    read_.reset();
    otherIsOlder_ = isOlder;
    recompute();
}

void SwitchCompareModel::load(const std::string& path, const SwitchOpener& open) {
    std::optional<Sentence> refusal;
    std::shared_ptr<const SwitchRig> rig = SwitchOpeners::openOrSay(path, open, refusal);
    if (refusal) {
        errorMessage_ = std::move(refusal);
        return;
    }
    if (!rig) {
        errorMessage_ = SwitchOpeners::nameOf(path) + Sentence(" holds no NETGEAR switch configuration to compare with.");
        return;
    }
    set(std::move(rig), true);
    read_ = claimRig("the compared file", path, *other_);
}

void SwitchCompareModel::recompute() {
    if (!other_) {
        changes_.reset();
        return;
    }
    const SwitchRig& older = otherIsOlder_ ? *other_ : *this_;
    const SwitchRig& newer = otherIsOlder_ ? *this_ : *other_;
    changes_ = SwitchDiff::compare(older, newer);
}

}  // namespace rigmere
