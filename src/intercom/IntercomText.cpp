/*
 * Reads UTF-8 text by code point and by user-perceived character, and builds the wording and
 * sorting helpers on top of that. The classifiers expect one character as characters() cuts it,
 * and they look up its Unicode category through utf8proc. Name order compares case-folded keys,
 * while the number functions work without any text input. Nothing here keeps state between calls.
 */
#include "intercom/IntercomText.h"

#include <charconv>
#include <cmath>

#include <utf8proc.h>

#include "util/Numbers.h"
#include "util/Text.h"
#include "util/Utf8.h"

namespace rigmere::intercomText {

namespace {

utf8proc_category_t categoryOf(char32_t cp) {
    return static_cast<utf8proc_category_t>(utf8proc_category(static_cast<utf8proc_int32_t>(cp)));
}

// True when decoding one code point uses up the whole text, so a letter followed by a combining
// mark gives false.
bool isSingleScalar(std::string_view character) {
    size_t pos = 0;
    if (character.empty()) return false;
    utf8::next(character, pos);
    return pos == character.size();
}

// Gives 0 for empty text, which lets callers look up a category before they test for emptiness.
char32_t firstScalar(std::string_view character) {
    size_t pos = 0;
    return character.empty() ? 0 : utf8::next(character, pos);
}

// The mapping test catches symbols outside the letter categories that still have case, such as the
// circled letter Ⓐ.
bool scalarIsCased(char32_t cp) {
    auto category = categoryOf(cp);
    if (category == UTF8PROC_CATEGORY_LU || category == UTF8PROC_CATEGORY_LL || category == UTF8PROC_CATEGORY_LT) return true;
    auto c = static_cast<utf8proc_int32_t>(cp);
    return utf8proc_tolower(c) != c || utf8proc_toupper(c) != c;
}

// Folding can yield several code points, as "ß" gives "ss". If utf8proc reports an error or needs
// more than the buffer holds, the code point is kept unfolded, so no input is dropped from the
// key.
void appendCaseFolded(char32_t cp, std::u32string& out) {
    utf8proc_int32_t buffer[8];
    int last = 0;
    utf8proc_ssize_t n = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(cp), buffer, 8, UTF8PROC_CASEFOLD, &last);
    if (n <= 0 || n > 8) {
        out.push_back(cp);
        return;
    }
    for (utf8proc_ssize_t i = 0; i < n; ++i) out.push_back(static_cast<char32_t>(buffer[i]));
}

}  // namespace

// The results are views into the given text and are valid only as long as it is. For "e", a
// combining acute and "x" they are two characters, the first of them holding two code points.
std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    size_t pos = 0;
    size_t start = 0;
    utf8proc_int32_t state = 0;
    char32_t previous = 0;
    while (pos < text.size()) {
        size_t at = pos;
        char32_t cp = utf8::next(text, pos);
        // The break state must carry over from pair to pair, since some rules, such as the pairing
        // of flag symbols, depend on more than two neighbours. The first code point has no
        // predecessor and is not tested.
        if (at > 0 && utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(previous),
                                                       static_cast<utf8proc_int32_t>(cp), &state)) {
            out.push_back(text.substr(start, at - start));
            start = at;
        }
        previous = cp;
    }
    // The loop pushes a character only when the next one begins, so the last is added here.
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

// The first scalar decides, so a letter with combining marks is still a letter.
bool isLetter(std::string_view character) {
    switch (categoryOf(firstScalar(character))) {
        case UTF8PROC_CATEGORY_LU:
        case UTF8PROC_CATEGORY_LL:
        case UTF8PROC_CATEGORY_LT:
        case UTF8PROC_CATEGORY_LM:
        case UTF8PROC_CATEGORY_LO:
            return !character.empty();
        default:
            return false;
    }
}

// A single scalar counts by its own Uppercase property; a composed character
// (a letter with marks) counts when upper-casing leaves it as it is and it has
// case at all.
bool isUppercase(std::string_view character) {
    if (character.empty()) return false;
    // A digit equals its own upper-case form too, and the cased test keeps "1" from counting as
    // upper case.
    if (isSingleScalar(character))
        return utf8proc_isupper(static_cast<utf8proc_int32_t>(firstScalar(character))) != 0 ||
               (text::upper(character) == character && scalarIsCased(firstScalar(character)));
    bool cased = text::lower(character) != character;
    return cased && text::upper(character) == character;
}

// Covers more than decimal digits: "½" and "Ⅷ" are numeric as well.
bool isNumeric(std::string_view character) {
    switch (categoryOf(firstScalar(character))) {
        case UTF8PROC_CATEGORY_ND:
        case UTF8PROC_CATEGORY_NL:
        case UTF8PROC_CATEGORY_NO:
            return !character.empty();
        default:
            return false;
    }
}

std::string capitalized(std::string_view text) {
    if (text.empty()) return {};
    auto parts = characters(text);
    std::string out = text::upper(parts.front());
    // The rest is cut by the original character's length, because the upper-case form may take a
    // different number of bytes.
    out.append(text.substr(parts.front().size()));
    return out;
}

std::string number(int64_t value) {
    // The longest int64 text has 20 characters, sign included, so the conversion always fits and
    // ec needs no check.
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

std::string decimal(double value) {
    // 2^63 is the first double beyond int64; whole values inside print as integers.
    constexpr double limit = 9223372036854775808.0;
    // Both bounds are strict, so the cast below stays in range. 2.0 prints as "2", while 2.5,
    // infinities and NaN go to the shortest form.
    if (std::isfinite(value) && value == std::trunc(value) && value > -limit && value < limit) {
        if (value == 0) return "0";  // also -0.0
        return number(static_cast<int64_t>(value));
    }
    return numbers::shortest(value);
}

std::u32string nameKey(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) appendCaseFolded(utf8::next(text, pos), out);
    return out;
}

// "Channel 10" sorts before "channel 2", because "1" is less than "2". Both keys are built anew on
// each call.
bool nameLess(std::string_view a, std::string_view b) { return nameKey(a) < nameKey(b); }

std::string joinedWithAnd(const std::vector<std::string>& items) {
    if (items.empty()) return {};
    if (items.size() == 1) return items.front();
    std::string out;
    // Stops one short so that the last item can follow "and". With two items no comma is written.
    for (size_t i = 0; i + 1 < items.size(); ++i) {
        if (i) out += ", ";
        out += items[i];
    }
    out += " and ";
    out += items.back();
    return out;
}

}  // namespace rigmere::intercomText
