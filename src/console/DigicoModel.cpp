/*
 * Turns model values into text for display and builds the errors of the console readers. Each
 * factory pairs a kind with its full sentence, so callers can branch on the kind and show the text
 * as it is.
 */
#include "console/DigicoModel.h"

#include <fmt/format.h>

namespace rigmere {

bool DigicoStrip::isUnnamed() const {
    // An empty name counts as unnamed too.
    return name.find_first_not_of(" \t") == std::string::npos;
}

std::string DigicoCue::numberText() const {
    // The number is in hundredths, padded to two digits: 105 gives "1.05" and 1250 gives "12.50".
    return fmt::format("{}.{:02}", number / 100, number % 100);
}

std::string DigicoSession::consoleName() const {
    // Only this code is translated; others are shown as stored.
    if (console == "SDQ") return "Quantum";
    if (console.empty()) return "DiGiCo";
    return console;
}

DigicoError DigicoError::notAReport(const std::string& reason) {
    // The reason is set mid-sentence and gets its full stop here, so pass it without one.
    return DigicoError(Kind::notAReport, "This is not a DiGiCo console report (.ddr): " + reason + ".");
}

DigicoError DigicoError::tooLarge(const ZipError& refused) {
    return DigicoError(Kind::tooLarge, refused.refusal("This console report"));
}

DigicoError DigicoError::notASession() {
    return DigicoError(Kind::notASession,
                       "This is not a DiGiCo session: a session begins with the word DiGiCo and the console's name.");
}

DigicoError DigicoError::noPortTable() {
    return DigicoError(Kind::noPortTable,
                       "This DiGiCo session holds no port table that Rigmere can read, so it cannot say what is "
                       "patched where.");
}

DigicoError DigicoError::notALog() {
    return DigicoError(Kind::notALog,
                       "This is not a DiGiCo console log: each line of one begins with a date, a time and the "
                       "engine's running count.");
}

}  // namespace rigmere
