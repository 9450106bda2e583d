#pragma once
#include <string>
#include <utility>

#include "util/UserError.h"

namespace rigmere {

// What went wrong while reading a zip archive. The message is the sentence
// the user sees; kind() and detail() let callers and tests tell the cases apart.
class ZipError : public UserError {
public:
    enum class Kind { corrupt, unsupported, notAZip };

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

    Kind kind() const { return kind_; }
    const std::string& detail() const { return detail_; }

private:
    ZipError(Kind kind, std::string detail, const std::string& sentence)
        : UserError(sentence), kind_(kind), detail_(std::move(detail)) {}

    Kind kind_;
    std::string detail_;
};

}  // namespace rigmere
