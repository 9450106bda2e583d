#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "switches/SwitchDiff.h"
#include "switches/SwitchRig.h"
#include "windows/switches/model/SwitchOpener.h"
#include "windows/common/model/ReadFiles.h"

namespace rigmere {

// What the switch window compares its rig with: another date of the same
// switches, and the changes from the older of the two to the newer. A load
// that fails never throws: it leaves one sentence in errorMessage, which
// stays until another load fails.
class SwitchCompareModel {
public:
    explicit SwitchCompareModel(std::shared_ptr<const SwitchRig> self) : this_(std::move(self)) {}

    const SwitchRig& self() const { return *this_; }
    const std::shared_ptr<const SwitchRig>& other() const { return other_; }
    bool otherIsOlder() const { return otherIsOlder_; }
    const std::optional<std::vector<SwitchChange>>& changes() const { return changes_; }
    const std::optional<Sentence>& errorMessage() const { return errorMessage_; }

    // Every assignment compares again, with the sides as they now stand.
    void setOtherIsOlder(bool older);
    void set(std::shared_ptr<const SwitchRig> other, bool isOlder);
    // Reads `path` and compares with it, taken as the older side.
    void load(const std::string& path, const SwitchOpener& open);

private:
    void recompute();

    std::shared_ptr<const SwitchRig> this_;
    std::shared_ptr<const SwitchRig> other_;
    bool otherIsOlder_ = true;
    std::optional<std::vector<SwitchChange>> changes_;
    std::optional<Sentence> errorMessage_;
    ReadFiles::Claim read_;  // the file or folder `load` read
};

}  // namespace rigmere
