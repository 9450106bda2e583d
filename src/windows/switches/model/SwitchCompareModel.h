#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "switches/SwitchDiff.h"
#include "switches/SwitchRig.h"
#include "windows/common/model/OrderedSteps.h"
#include "windows/common/model/ReadFiles.h"
#include "windows/common/model/StripedTable.h"
#include "windows/switches/model/SwitchOpener.h"

namespace rigmere {

// What the switch window compares its rig with: another date of the same
// switches, and the changes from the older of the two to the newer. A load
// that fails never throws: it leaves one sentence in errorMessage, which
// stays until another load fails.
//
// Reading the other rig and comparing the two are the worker's: a change
// asked (a load, a new order) shows once its comparison is made, the rig,
// the order and the changes together, in the order the changes were asked;
// `done` runs then.
class SwitchCompareModel {
public:
    using Done = std::function<void()>;
    explicit SwitchCompareModel(std::shared_ptr<const SwitchRig> self) : this_(std::move(self)) {}

    void setWorker(ModelWorker worker) { steps_.setWorker(std::move(worker)); }

    const SwitchRig& self() const { return *this_; }
    const std::shared_ptr<const SwitchRig>& sharedSelf() const { return this_; }
    const std::shared_ptr<const SwitchRig>& other() const { return shown_.other; }
    bool otherIsOlder() const { return shown_.otherIsOlder; }
    const std::optional<std::vector<SwitchChange>>& changes() const { return *shown_.changes; }
    // The same changes as they stand, kept for whoever holds them past a new comparison.
    std::shared_ptr<const std::optional<std::vector<SwitchChange>>> sharedChanges() const { return shown_.changes; }
    // The Compare page's Changes table of them, with no search: made with
    // the comparison. None before another rig is chosen.
    const std::shared_ptr<const StripedTable>& changesTable() const { return shown_.table; }
    const std::optional<Sentence>& errorMessage() const { return errorMessage_; }

    // Every assignment compares again, with the sides as they now stand.
    void setOtherIsOlder(bool older, Done done = {});
    void set(std::shared_ptr<const SwitchRig> other, bool isOlder);
    // Reads `path` and compares with it, taken as the older side.
    void load(const std::string& path, const SwitchOpener& open, Done done = {});

private:
    struct State {
        std::shared_ptr<const SwitchRig> other;
        bool otherIsOlder = true;
        std::shared_ptr<const std::optional<std::vector<SwitchChange>>> changes =
            std::make_shared<const std::optional<std::vector<SwitchChange>>>();
        std::shared_ptr<const StripedTable> table;
    };
    static void recompute(State& state, const SwitchRig& self);

    std::shared_ptr<const SwitchRig> this_;
    State shown_;
    OrderedSteps<State> steps_{State{}};
    std::optional<Sentence> errorMessage_;
    ReadFiles::Claim read_;  // the file or folder `load` read
};

}  // namespace rigmere
