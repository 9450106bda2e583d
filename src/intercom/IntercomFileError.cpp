#include "intercom/IntercomFileError.h"

#include <utility>

#include "util/Text.h"

namespace rigmere {

IntercomFileError::IntercomFileError(Kind kind, std::vector<std::string> payload, const std::string& sentence)
    : UserError(sentence), kind_(kind), payload_(std::move(payload)) {}

IntercomFileError IntercomFileError::damaged(const std::string& reason) {
    return {Kind::damaged, {reason}, "The save is damaged: " + reason + "."};
}

IntercomFileError IntercomFileError::notASave(const std::vector<std::string>& names) {
    std::vector<std::string> firstFour(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(names.size(), 4)));
    std::string held = firstFour.empty() ? std::string("nothing") : text::join(firstFour, ", ");
    return {Kind::notASave, names,
            "This is not an Arcadia configuration save: it holds " + held + ", and no configuration database."};
}

namespace {

// The file's own words inside a sentence: a control character (a NUL would
// end the sentence where it is printed) shows as the replacement character.
std::string shownInSentence(const std::string& text) {
    std::string shown;
    shown.reserve(text.size());
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) shown += "\uFFFD";
        else shown += c;
    }
    return shown;
}

}  // namespace

IntercomFileError IntercomFileError::otherUnit(const std::string& unitType) {
    return {Kind::otherUnit, {unitType},
            "This is a Clear-Com save of a " + shownInSentence(unitType) +
                ". Rigmere reads Arcadia Central Station saves; that kind is not read yet."};
}

IntercomFileError IntercomFileError::tableFiles(const std::vector<std::string>& names) {
    return {Kind::tableFiles, names,
            "This save keeps part of its database in table files (" + text::join(names, ", ") +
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

IntercomLogError IntercomLogError::tooLarge(const ZipError& refused) {
    return {Kind::tooLarge, refused.refusal("This Support Info snapshot")};
}

}  // namespace rigmere
