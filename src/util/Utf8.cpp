/*
 * Converts between UTF-8 bytes and code points and counts or cuts text by user-perceived
 * characters. Decoding goes through next(), which tries the strict validSequenceLength() and, when
 * that fails, asks maximalSubpart() how many bytes one U+FFFD replaces. repair() and decode() loop
 * over next(), and the grapheme functions hand its code points to utf8proc in order. isValid()
 * uses the strict check alone.
 */
#include "util/Utf8.h"

#include <utf8proc.h>

namespace rigmere::utf8 {

namespace {

// Length of the valid UTF-8 sequence starting at `pos`, or 0 when invalid.
size_t validSequenceLength(std::string_view s, size_t pos, char32_t& cp) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(pos);
    if (b0 < 0x80) { cp = b0; return 1; }
    size_t len;
    char32_t min;
    // `min` is the smallest code point that needs this length, so an overlong form is refused
    // below: C0 80 decodes to 0, which is under 0x80.
    if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; min = 0x10000; }
    else return 0;
    // Tested before the loop, so a truncated sequence is never read past the end.
    if (pos + len > s.size()) return 0;
    for (size_t i = 1; i < len; ++i) {
        unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // The bit patterns alone still admit surrogates and values past the Unicode range: F4 90 80 80
    // adds up to 0x110000.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+20AC splits into 2, 0x02 and 0x2C, giving E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Length of the longest prefix of a well-formed sequence starting at `pos`
// (at least 1), so that a broken sequence becomes one U+FFFD, as the Unicode
// "maximal subpart" practice asks.
size_t maximalSubpart(std::string_view s, size_t pos) {
    auto b0 = static_cast<unsigned char>(s[pos]);
    size_t len;
    // These bound the second byte only. The narrower ranges below leave out overlong forms,
    // surrogates and values above U+10FFFF, so ED A0 80 breaks after ED and becomes three
    // replacements.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) len = 2;
    else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else return 1;
    size_t taken = 1;
    // For E2 82 41 this stops at 41 with two bytes taken, so the letter after the broken sequence
    // survives.
    while (taken < len && pos + taken < s.size()) {
        auto b = static_cast<unsigned char>(s[pos + taken]);
        if (taken == 1 ? (b < lo || b > hi) : (b & 0xC0) != 0x80) break;
        ++taken;
    }
    return taken;
}

char32_t next(std::string_view text, size_t& pos) {
    char32_t cp = 0;
    size_t len = validSequenceLength(text, pos, cp);
    if (len == 0) {
        // Moves on by at least one byte, which is what ends the callers' loops; `pos` must be
        // inside the text.
        pos += maximalSubpart(text, pos);
        return 0xFFFD;
    }
    pos += len;
    return cp;
}

std::string repair(std::string_view bytes) {
    if (isValid(bytes)) return std::string(bytes);
    std::string out;
    // U+FFFD takes three bytes and may replace a single one, so the result can outgrow the input;
    // the spare eight cover four such cases.
    out.reserve(bytes.size() + 8);
    size_t pos = 0;
    while (pos < bytes.size()) append(out, next(bytes, pos));
    return out;
}

bool isValid(std::string_view bytes) {
    size_t pos = 0;
    char32_t cp;
    while (pos < bytes.size()) {
        if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
            ++pos;
            continue;
        }
        size_t len = validSequenceLength(bytes, pos, cp);
        if (len == 0) return false;
        pos += len;
    }
    return true;
}

std::u32string decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) out.push_back(next(text, pos));
    return out;
}

std::string encode(std::u32string_view cps) {
    std::string out;
    out.reserve(cps.size());
    for (char32_t cp : cps) append(out, cp);
    return out;
}

size_t graphemeCount(std::string_view text) {
    size_t count = 0;
    size_t pos = 0;
    // Carries what utf8proc remembers between pairs, such as flag halves already joined, so one
    // state must serve the whole text.
    utf8proc_int32_t state = 0;
    char32_t previous = 0;
    bool first = true;
    while (pos < text.size()) {
        char32_t cp = next(text, pos);
        // The opening code point has no predecessor to compare with, so it counts unasked; "e"
        // followed by U+0301 counts once.
        if (first || utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(previous),
                                                      static_cast<utf8proc_int32_t>(cp), &state)) {
            ++count;
        }
        first = false;
        previous = cp;
    }
    return count;
}

std::string_view graphemePrefix(std::string_view text, size_t count) {
    size_t seen = 0;
    size_t pos = 0;
    utf8proc_int32_t state = 0;
    char32_t previous = 0;
    bool first = true;
    while (pos < text.size()) {
        const size_t start = pos;
        char32_t cp = next(text, pos);
        if (first || utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(previous),
                                                      static_cast<utf8proc_int32_t>(cp), &state)) {
            // Cutting only where the next cluster starts keeps combining marks with their base. A
            // `count` of 0 returns an empty view here.
            if (seen == count) return text.substr(0, start);
            ++seen;
        }
        first = false;
        previous = cp;
    }
    return text;
}

}  // namespace rigmere::utf8
