/*
 * Makes the errors of the intercom readers, each with a full sentence for the user. The
 * constructors are private, so every error comes from a named function that fixes its kind
 * together with its wording. Text that comes from the file is passed through quotedFileText before
 * it enters a sentence.
 */
#include "intercom/IntercomFileError.h"

#include <utility>

#include "util/QuotedText.h"
#include "util/Text.h"

namespace rigmere {

// The sentence goes to the base class as the message, while the payload keeps the raw pieces for
// code that needs them unquoted.
IntercomFileError::IntercomFileError(Kind kind, std::vector<std::string> payload, const std::string& sentence)
    : UserError(sentence), kind_(kind), payload_(std::move(payload)) {}

IntercomFileError IntercomFileError::damaged(const std::string& reason) {
    return {Kind::damaged, {reason}, "The save is damaged: " + reason + "."};
}

IntercomFileError IntercomFileError::notASave(const std::vector<std::string>& names) {
    // Limits the sentence to four names, or fewer if there are not as many, so the iterator never
    // passes the end. The payload still receives the full list.
    std::vector<std::string> firstFour(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(names.size(), 4)));
    // "nothing" is our own word and so is not quoted.
    std::string held = firstFour.empty() ? std::string("nothing") : text::quotedFileText(text::join(firstFour, ", "));
    return {Kind::notASave, names,
            "This is not an Arcadia configuration save: it holds " + held + ", and no configuration database."};
}

IntercomFileError IntercomFileError::otherUnit(const std::string& unitType) {
    return {Kind::otherUnit, {unitType},
            "This is a Clear-Com save of a " + text::quotedFileText(unitType) +
                ". Rigmere reads Arcadia Central Station saves; that kind is not read yet."};
}

IntercomFileError IntercomFileError::tableFiles(const std::vector<std::string>& names) {
    return {Kind::tableFiles, names,
            "This save keeps part of its database in table files (" + text::quotedFileText(text::join(names, ", ")) +
                "), which Rigmere does not read."};
}

IntercomFileError IntercomFileError::notGzip() {
    return {Kind::notGzip, {}, "This is not a Clear-Com configuration save (a .cca from CCM's Save)."};
}

IntercomLogError IntercomLogError::notAnEventLog() {
    return {Kind::notAnEventLog,
            "This is not an Arcadia event log (CCM's Event Log export, a .csv headed \u201CEvent Log Export\u201D)."};
}

IntercomLogError IntercomLogError::notASnapshot() {
    return {Kind::notASnapshot,
            "This zip is not an Arcadia Support Info snapshot: it holds no unit logs and no configuration."};
}

// The zip error words the sentence itself, given only the subject to speak of.
IntercomLogError IntercomLogError::tooLarge(const ZipError& refused) {
    return {Kind::tooLarge, refused.refusal("This Support Info snapshot")};
}

}  // namespace rigmere
