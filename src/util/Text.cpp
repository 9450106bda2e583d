/*
 * Provides the text primitives for trimming, splitting, case mapping and composition over UTF-8
 * held in byte strings. Functions that need Unicode knowledge walk the text with utf8::next, which
 * moves a byte position past one code point, and take their properties and mappings from utf8proc.
 * The ASCII helpers work on bytes and leave those from 0x80 up alone. Trimming and splitting
 * return views into the caller's text, which must outlive them; the other string functions build
 * new strings.
 */
#include "util/Text.h"

#include <utf8proc.h>

#include <cstdlib>

#include "util/Utf8.h"

namespace rigmere::text {

bool isWhitespace(char32_t cp) {
    if (cp == U'\t') return true;
    // Below 0x80 only the space is left to accept, so ASCII never reaches the category lookup.
    if (cp < 0x80) return cp == U' ';
    return utf8proc_category(static_cast<utf8proc_int32_t>(cp)) == UTF8PROC_CATEGORY_ZS;
}

bool isWhitespaceOrNewline(char32_t cp) {
    if (cp >= 0x0A && cp <= 0x0D) return true;
    if (cp == 0x85 || cp == 0x2028 || cp == 0x2029) return true;
    return isWhitespace(cp);
}

namespace {

// Narrows [begin, end) from both sides while pred accepts the outermost code point. The second
// loop stops at begin, so text made up wholly of accepted characters gives an empty view.
template <typename Pred>
std::string_view trimWith(std::string_view s, Pred pred) {
    size_t begin = 0;
    while (begin < s.size()) {
        size_t pos = begin;
        if (!pred(utf8::next(s, pos))) break;
        // begin moves only after pred has accepted the code point, so the first one refused stays
        // in the result.
        begin = pos;
    }
    size_t end = s.size();
    while (end > begin) {
        // Step back to the start of the last code point.
        size_t start = end - 1;
        while (start > begin && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80 && end - start < 4) --start;
        // For a text ending in U+2003 (E2 80 83), start has stepped back over 83 and 80 to E2, and
        // decoding from there must finish exactly at end. If it does not, the tail is not one
        // whole code point and trimming stops instead of cutting into it.
        size_t pos = start;
        char32_t cp = utf8::next(s, pos);
        if (pos != end || !pred(cp)) break;
        end = start;
    }
    return s.substr(begin, end - begin);
}

// The result is built anew because a mapped code point may take a different number of bytes from
// the one it replaces.
std::string mapCodePoints(std::string_view s, utf8proc_int32_t (*map)(utf8proc_int32_t)) {
    std::string out;
    out.reserve(s.size());
    size_t pos = 0;
    while (pos < s.size()) {
        char32_t cp = utf8::next(s, pos);
        utf8::append(out, static_cast<char32_t>(map(static_cast<utf8proc_int32_t>(cp))));
    }
    return out;
}

}  // namespace

std::string_view trimWhitespace(std::string_view s) { return trimWith(s, isWhitespace); }
std::string_view trimWhitespaceAndNewlines(std::string_view s) { return trimWith(s, isWhitespaceOrNewline); }

// There is one more piece than there are separators: "a,,b" gives "a", "" and "b", "a," gives "a"
// and "", and an empty text gives one empty piece.
std::vector<std::string_view> split(std::string_view s, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = s.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, at - start));
        start = at + 1;
    }
}

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

std::string asciiLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string asciiUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // Folding ASCII letters never changes a length, so different sizes settle the answer early and
    // the loop can index both texts.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string upper(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t pos = 0;
    while (pos < s.size()) {
        char32_t cp = utf8::next(s, pos);
        // The special full mappings that simple upper-casing lacks.
        switch (cp) {
            // Each `continue` belongs to the while loop, not the switch, and so skips the simple
            // mapping below.
            case U'ß': out += "SS"; continue;
            case U'ﬀ': out += "FF"; continue;
            case U'ﬁ': out += "FI"; continue;
            case U'ﬂ': out += "FL"; continue;
            case U'ﬃ': out += "FFI"; continue;
            case U'ﬄ': out += "FFL"; continue;
            case U'ﬅ': case U'ﬆ': out += "ST"; continue;
            case U'ŉ': out += "ʼN"; continue;
            default: break;
        }
        utf8::append(out, static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(cp))));
    }
    return out;
}

std::string lower(std::string_view s) {
    // Plain ASCII, the usual case, needs no table.
    std::string out(s);
    for (char& c : out) {
        // The first non-ASCII byte discards the partly lowered copy and maps the whole of s from
        // its start.
        if (static_cast<unsigned char>(c) >= 0x80) return mapCodePoints(s, utf8proc_tolower);
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string capitalizedWords(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t pos = 0;
    bool atWordStart = true;
    while (pos < s.size()) {
        char32_t cp = utf8::next(s, pos);
        if (cp == U' ' || cp == U'\t' || cp == U'\n' || cp == U'\r') {
            utf8::append(out, cp);
            atWordStart = true;
            continue;
        }
        auto mapped = atWordStart ? utf8proc_totitle(static_cast<utf8proc_int32_t>(cp))
                                  : utf8proc_tolower(static_cast<utf8proc_int32_t>(cp));
        utf8::append(out, static_cast<char32_t>(mapped));
        // Any character other than the four separators uses up the word start, even one without
        // case: "1ST o'NEIL" becomes "1st O'neil".
        atWordStart = false;
    }
    return out;
}

std::string composed(std::string_view s) {
    // Repair comes first because utf8proc rejects malformed UTF-8 by returning null. Should
    // composition still fail, the repaired text is returned uncomposed.
    std::string valid = utf8::repair(s);
    utf8proc_uint8_t* result = utf8proc_NFC(reinterpret_cast<const utf8proc_uint8_t*>(valid.c_str()));
    if (!result) return valid;
    std::string out(reinterpret_cast<char*>(result));
    // utf8proc allocates the result with malloc and leaves it to the caller, so it is copied and
    // then freed here.
    std::free(result);
    return out;
}

}  // namespace rigmere::text
