#include "windows/switches/model/SwitchCompareModel.h"

#include <exception>

namespace rigmere {

void SwitchCompareModel::setOtherIsOlder(bool older) {
    otherIsOlder_ = older;
    recompute();
}

void SwitchCompareModel::set(std::shared_ptr<const SwitchRig> other, bool isOlder) {
    other_ = std::move(other);
    if (isOlder != otherIsOlder_) setOtherIsOlder(isOlder);
    recompute();
}

void SwitchCompareModel::load(const std::string& path, const SwitchOpener& open) {
    const std::string name = SwitchOpeners::nameOf(path);
    std::shared_ptr<const SwitchRig> rig;
    try {
        rig = open(path);
    } catch (const std::exception& error) {
        errorMessage_ = name + ": " + error.what();
        return;
    }
    if (!rig) {
        errorMessage_ = name + " holds no NETGEAR switch configuration to compare with.";
        return;
    }
    set(std::move(rig), true);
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
