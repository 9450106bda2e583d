#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "util/ZipError.h"

#include "util/UserError.h"

namespace rigmere {

// The support-data readers' refusals of a whole file.
class SupportError : public UserError {
public:
    enum class Case { noDevices, notDevices, tooLarge };

    static SupportError noDevices() { return SupportError(Case::noDevices); }
    static SupportError notDevices() { return SupportError(Case::notDevices); }
    // An entry of the export that would unpack to more than the reader allows.
    static SupportError tooLarge(const ZipError& refused) {
        return SupportError(Case::tooLarge, refused.refusal("This support-data export"));
    }
    // An entry of the device list (`position` counted from 1) longer than
    // the reader builds at once.
    static SupportError entryTooLarge(size_t position, int64_t limit);

    Case kind() const { return case_; }
    std::string errorDescription() const { return what(); }

    bool operator==(const SupportError& other) const { return case_ == other.case_; }

private:
    explicit SupportError(Case c) : UserError(sentence(c)), case_(c) {}
    SupportError(Case c, const std::string& sentence) : UserError(sentence), case_(c) {}
    static std::string sentence(Case c);
    Case case_;
};

}  // namespace rigmere
