#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "intercom/IntercomDiff.h"
#include "intercom/IntercomIndex.h"
#include "util/Sentence.h"
#include "windows/shell/model/Dispatch.h"
#include "windows/common/model/ReadFiles.h"

namespace rigmere {

// The intercom window's comparison: its own configuration, another save the
// user chose, which of the two is older, their diff, and the sentence of the
// last failed attempt to load another save. A failed load leaves the earlier
// comparison in place.
class IntercomCompareModel {
public:
    // `self` is the window's configuration (none for a file of logs); it
    // shares the life of the opened file.
    explicit IntercomCompareModel(std::shared_ptr<const IntercomIndex> self) : this_(std::move(self)) {}

    const std::shared_ptr<const IntercomIndex>& self() const { return this_; }
    const std::shared_ptr<const IntercomIndex>& other() const { return other_; }
    bool otherIsOlder() const { return otherIsOlder_; }
    const std::optional<IntercomDiff>& diff() const { return diff_; }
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
    // is refused with its reader's sentence.
    void load(const std::string& path, const shell::Dispatch& dispatch);
    void clearError();
    void recompute();

    // Runs after every change of the other save, the order, the diff or the message.
    std::function<void()> changed;

private:
    void notify() {
        if (changed) changed();
    }

    std::shared_ptr<const IntercomIndex> this_;
    std::shared_ptr<const IntercomIndex> other_;
    bool otherIsOlder_ = true;
    std::optional<IntercomDiff> diff_;
    std::optional<Sentence> errorMessage_;
    ReadFiles::Claim read_;  // the file `load` read
};

}  // namespace rigmere
