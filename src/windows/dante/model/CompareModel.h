#pragma once
#include "util/Sentence.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "preset/PresetDiff.h"
#include "preset/PresetIndex.h"
#include "windows/common/model/ReadFiles.h"

namespace rigmere {

// The Dante window's comparison of its own preset with another save of it:
// which save is loaded, which of the two is the older, the changes from the
// older to the newer, and the last failure to read another save.
class CompareModel {
public:
    // Reads a file into a preset; throws with the reader's sentence.
    using Reader = std::function<Preset(const std::string& path)>;

    explicit CompareModel(std::shared_ptr<const PresetIndex> self, Reader reader = readFile);

    // The window's own preset with new network data: the same save, so the
    // comparison is recomputed, never dropped.
    void setSelf(std::shared_ptr<const PresetIndex> self);
    // The window's file to compare with, given at opening: the older save.
    void setOther(std::shared_ptr<const PresetIndex> other);
    // Reads another save; a failure keeps the comparison shown and sets the message.
    void load(const std::string& path);

    bool otherIsOlder() const { return otherIsOlder_; }
    // Recomputes on every assignment, also of the value it has.
    void setOtherIsOlder(bool older);

    const PresetIndex& self() const { return *self_; }
    const std::shared_ptr<const PresetIndex>& other() const { return other_; }
    const std::optional<PresetDiff>& diff() const { return diff_; }
    std::string olderName() const;
    std::string newerName() const;

    const std::optional<Sentence>& errorMessage() const { return errorMessage_; }
    void clearError() { errorMessage_.reset(); }

    // Any kind the command line compares: a preset, a support-data zip or a
    // bare device list, read whole and handed to the Dante reader.
    static Preset readFile(const std::string& path);

private:
    void recompute();

    std::shared_ptr<const PresetIndex> self_;
    Reader reader_;
    std::shared_ptr<const PresetIndex> other_;
    bool otherIsOlder_ = true;
    std::optional<PresetDiff> diff_;
    std::optional<Sentence> errorMessage_;
    ReadFiles::Claim read_;  // the save loaded by `load`
};

}  // namespace rigmere
