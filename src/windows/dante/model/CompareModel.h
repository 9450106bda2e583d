#pragma once
#include "util/Sentence.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "preset/PresetDiff.h"
#include "preset/PresetIndex.h"
#include "windows/common/model/OrderedSteps.h"
#include "windows/common/model/ReadFiles.h"
#include "windows/dante/model/CompareRows.h"

namespace rigmere {

// The Dante window's comparison of its own preset with another save of it:
// which save is loaded, which of the two is the older, the changes from the
// older to the newer, and the last failure to read another save.
//
// Reading the other save and comparing the two are the worker's: a change
// asked (a load, a new order, new network data) shows once its comparison is
// made, the saves, the order and the changes together, in the order the
// changes were asked; `done`, where a change takes one, runs then.
class CompareModel {
public:
    // Reads a file into a preset; throws with the reader's sentence. Any thread.
    using Reader = std::function<Preset(const std::string& path)>;
    using Done = std::function<void()>;

    explicit CompareModel(std::shared_ptr<const PresetIndex> self, Reader reader = readFile);

    void setWorker(ModelWorker worker) { steps_.setWorker(std::move(worker)); }

    // The window's own preset with new network data: the same save, so the
    // comparison is recomputed, never dropped.
    void setSelf(std::shared_ptr<const PresetIndex> self, Done done = {});
    // The window's file to compare with, given at opening: the older save.
    void setOther(std::shared_ptr<const PresetIndex> other);
    // Reads another save; a failure keeps the comparison shown and sets the
    // message. `done` runs once either shows.
    void load(const std::string& path, Done done = {});

    bool otherIsOlder() const { return shown_.otherIsOlder; }
    // Recomputes on every assignment, also of the value it has.
    void setOtherIsOlder(bool older, Done done = {});

    const PresetIndex& self() const { return *shown_.self; }
    const std::shared_ptr<const PresetIndex>& other() const { return shown_.other; }
    const std::optional<PresetDiff>& diff() const { return *shown_.diff; }
    // The compare page's rows of the same comparison, made with it.
    const std::shared_ptr<const CompareRows>& rows() const { return shown_.rows; }
    std::string olderName() const;
    std::string newerName() const;

    const std::optional<Sentence>& errorMessage() const { return errorMessage_; }
    void clearError() { errorMessage_.reset(); }

    // Any kind the command line compares: a preset, a support-data zip or a
    // bare device list, read whole and handed to the Dante reader.
    static Preset readFile(const std::string& path);

private:
    struct State {
        std::shared_ptr<const PresetIndex> self;
        std::shared_ptr<const PresetIndex> other;
        bool otherIsOlder = true;
        std::shared_ptr<const std::optional<PresetDiff>> diff = std::make_shared<const std::optional<PresetDiff>>();
        std::shared_ptr<const CompareRows> rows = std::make_shared<const CompareRows>();
    };
    static void recompute(State& state);
    // Asks `change` of the state ahead, compares, and shows the result.
    void askChange(std::function<void(State&)> change, Done done, bool otherChanged);

    Reader reader_;
    State shown_;
    OrderedSteps<State> steps_;
    std::optional<Sentence> errorMessage_;
    ReadFiles::Claim read_;  // the save loaded by `load`
};

}  // namespace rigmere
