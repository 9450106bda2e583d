#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "util/UserError.h"

namespace rigmere {

// What went wrong while reading a zip archive. The message is the sentence
// the user sees; kind() and detail() let callers and tests tell the cases apart.
class ZipError : public UserError {
public:
    enum class Kind { corrupt, unsupported, notAZip, tooLarge };

    // `what` names the damaged part, e.g. "data of logs/controller.log".
    static ZipError corrupt(const std::string& what) {
        return ZipError(Kind::corrupt, what, "The zip archive is damaged: " + what + ".");
    }
    // `feature` names what is not read, e.g. "zip64".
    static ZipError unsupported(const std::string& feature) {
        return ZipError(Kind::unsupported, feature,
                        "The zip archive uses " + feature + ", which Rigmere does not read.");
    }
    static ZipError notAZip() { return ZipError(Kind::notAZip, {}, "This is not a zip archive."); }

    // An entry that would unpack to more than a reader allows: more than
    // `limit` bytes on its own, or, when `wholeArchive`, together with the
    // entries already taken from the same archive. `entry` is its name.
    static ZipError tooLarge(const std::string& entry, int64_t limit, bool wholeArchive) {
        ZipError error(Kind::tooLarge, entry, refusal("The zip archive", entry, limit, wholeArchive));
        error.limit_ = limit;
        error.wholeArchive_ = wholeArchive;
        return error;
    }

    Kind kind() const { return kind_; }
    const std::string& detail() const { return detail_; }
    // For tooLarge: the limit passed and whether it is the archive's budget.
    int64_t limit() const { return limit_; }
    bool wholeArchive() const { return wholeArchive_; }

    // The tooLarge sentence with the reader's own name for the file, e.g.
    // "This console report" gives "This console report is too large to
    // read: sd7q/Log.txt unpacks to more than 64 MiB."
    std::string refusal(std::string_view subject) const { return refusal(subject, detail_, limit_, wholeArchive_); }

private:
    ZipError(Kind kind, std::string detail, const std::string& sentence)
        : UserError(sentence), kind_(kind), detail_(std::move(detail)) {}

    static std::string refusal(std::string_view subject, const std::string& entry, int64_t limit, bool wholeArchive);

    Kind kind_;
    std::string detail_;
    int64_t limit_ = 0;
    bool wholeArchive_ = false;
};

}  // namespace rigmere
