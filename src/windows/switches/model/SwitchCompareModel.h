#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "switches/SwitchDiff.h"
#include "switches/SwitchRig.h"
#include "windows/common/model/LettingGo.h"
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
// `done` runs then. A comparison that a newer change overtakes stops where
// it is: only the last asked is made whole. The comparison a new one
// replaces is let go of through `letGo` (hundreds of thousands of rows).
class SwitchCompareModel {
public:
    using Done = std::function<void()>;
    explicit SwitchCompareModel(std::shared_ptr<const SwitchRig> self) : this_(std::move(self)) {}

    void setWorker(ModelWorker worker) { steps_.setWorker(std::move(worker)); }
    void setLetGo(LetGo letGo) { letGo_ = std::move(letGo); }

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
        // A comparison asked was overtaken before it was made: the next
        // change asked makes it, whatever it changes.
        bool stale = false;
    };
    using Overtaken = std::function<bool()>;
    // Compares the sides as they stand; false when `overtaken` said so
    // before the comparison was whole (the state is then stale).
    static bool recompute(State& state, const SwitchRig& self, const Overtaken& overtaken);
    // Counts the change asked and answers whether a newer one has been asked since.
    Overtaken asked();
    // Shows `state`, letting go of the comparison it replaces.
    void show(const State& state);

    std::shared_ptr<const SwitchRig> this_;
    State shown_;
    // The changes asked so far; read by the worker's thread.
    std::shared_ptr<std::atomic<uint64_t>> asked_ = std::make_shared<std::atomic<uint64_t>>(0);
    LetGo letGo_;
    OrderedSteps<State> steps_{State{}};
    std::optional<Sentence> errorMessage_;
    ReadFiles::Claim read_;  // the file or folder `load` read
};

}  // namespace rigmere
