#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "intercom/IntercomDiff.h"
#include "intercom/IntercomIndex.h"
#include "util/Sentence.h"
#include "windows/common/model/OrderedSteps.h"
#include "windows/common/model/ReadFiles.h"
#include "windows/shell/model/Dispatch.h"

namespace rigmere {

// The intercom window's comparison: its own configuration, another save the
// user chose, which of the two is older, their diff, and the sentence of the
// last failed attempt to load another save. A failed load leaves the earlier
// comparison in place.
//
// Reading the other save and comparing the two are the worker's: a change
// asked (a load, a new order) shows once its comparison is made, the other
// save, the order and the diff together, in the order the changes were
// asked.
class IntercomCompareModel {
public:
    // `self` is the window's configuration (none for a file of logs); it
    // shares the life of the opened file.
    explicit IntercomCompareModel(std::shared_ptr<const IntercomIndex> self);

    void setWorker(ModelWorker worker) { steps_.setWorker(std::move(worker)); }

    const std::shared_ptr<const IntercomIndex>& self() const { return this_; }
    const std::shared_ptr<const IntercomIndex>& other() const { return shown_.other; }
    bool otherIsOlder() const { return shown_.otherIsOlder; }
    const std::optional<IntercomDiff>& diff() const { return *shown_.diff; }
    // The diff shown, for work that reads it away from the model's thread
    // while a newer one may come.
    std::shared_ptr<const std::optional<IntercomDiff>> sharedDiff() const { return shown_.diff; }
    const std::optional<Sentence>& errorMessage() const { return errorMessage_; }

    // Every assignment recomputes, the same value too.
    void setOtherIsOlder(bool older);
    // Replaces the other save; without `isOlder` the saves' moments decide
    // (the other is older when its moment is earlier or equal), and when a
    // moment is missing the order stays as it was.
    void set(std::shared_ptr<const IntercomIndex> other, std::optional<bool> isOlder);
    // Reads the file at `path` through the dispatch as the other save. A file
    // no intercom reader takes is said to hold no configuration, whatever
    // the reader that took it found; an intercom file that cannot be read
    // is refused with its reader's sentence. `landed` runs once the outcome
    // shows (the comparison or the message).
    void load(const std::string& path, const shell::Dispatch& dispatch, std::function<void()> landed = {});
    void clearError();
    void recompute();

    // Runs after every change of the other save, the order, the diff or the message.
    std::function<void()> changed;

private:
    struct State {
        std::shared_ptr<const IntercomIndex> other;
        bool otherIsOlder = true;
        // Shared: every state shown keeps its own, never copied.
        std::shared_ptr<const std::optional<IntercomDiff>> diff = std::make_shared<const std::optional<IntercomDiff>>();
    };
    void notify() {
        if (changed) changed();
    }
    // Asks `change` of the state ahead, compares, and shows the result.
    void askChange(std::function<void(State&)> change);
    static void compared(State& state, const std::shared_ptr<const IntercomIndex>& self);
    static void decideOrder(State& state, const std::shared_ptr<const IntercomIndex>& self, std::optional<bool> isOlder);

    std::shared_ptr<const IntercomIndex> this_;
    State shown_;
    OrderedSteps<State> steps_{State{}};
    std::optional<Sentence> errorMessage_;
    ReadFiles::Claim read_;  // the file `load` read
};

}  // namespace rigmere
