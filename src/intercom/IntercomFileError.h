#pragma once
#include <string>
#include <vector>

#include "util/UserError.h"
#include "util/ZipError.h"

namespace rigmere {

// The error of the configuration-save reader and its layers (gzip, tar,
// write-ahead log, document store). The message is the user's sentence.
class IntercomFileError : public UserError {
public:
    enum class Kind { damaged, notASave, otherUnit, tableFiles, notGzip };

    // `reason` is a short lower-case clause: "it did not unpack to its stated size".
    static IntercomFileError damaged(const std::string& reason);
    static IntercomFileError notASave(const std::vector<std::string>& names);
    static IntercomFileError otherUnit(const std::string& unitType);
    static IntercomFileError tableFiles(const std::vector<std::string>& names);
    static IntercomFileError notGzip();

    Kind kind() const { return kind_; }
    // The reason, unit type or names the sentence was made from.
    const std::vector<std::string>& payload() const { return payload_; }

private:
    IntercomFileError(Kind kind, std::vector<std::string> payload, const std::string& sentence);

    Kind kind_;
    std::vector<std::string> payload_;
};

// The error of the event-log and Support Info snapshot readers.
class IntercomLogError : public UserError {
public:
    enum class Kind { notAnEventLog, notASnapshot, tooLarge };

    static IntercomLogError notAnEventLog();
    static IntercomLogError notASnapshot();
    // A snapshot entry that would unpack to more than the reader allows.
    static IntercomLogError tooLarge(const ZipError& refused);

    Kind kind() const { return kind_; }

private:
    IntercomLogError(Kind kind, const std::string& sentence) : UserError(sentence), kind_(kind) {}
    Kind kind_;
};

}  // namespace rigmere
