/*
 * Rewrites text so that a terminal displays it rather than obeys it. terminalText decodes one code
 * point at a time and picks one of three outputs: bytes in hex, a code point in hex, or the
 * input's own bytes unchanged.
 */
#include "util/TerminalText.h"

#include "util/QuotedText.h"
#include "util/Utf8.h"

namespace rigmere::text {

namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

void appendByte(std::string& out, unsigned char byte) {
    out += "\\x";
    out += hexDigits[byte >> 4];
    out += hexDigits[byte & 0xF];
}

void appendCodePoint(std::string& out, char32_t cp) {
    std::string digits;
    for (int shift = 20; shift >= 0; shift -= 4)
        if (const char32_t digit = (cp >> shift) & 0xF; digit || !digits.empty() || shift < 16)
            digits += hexDigits[digit];
    out += "\\u{" + digits + "}";
}

bool isReplacementCharacter(std::string_view text, size_t start, size_t end) {
    return text.substr(start, end - start) == "\uFFFD";
}

}  // namespace

std::string terminalText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        const char32_t cp = utf8::next(text, pos);
        // U+FFFD may really stand in the text; only when the bytes read are not its own encoding
        // are they shown as malformed.
        if (cp == 0xFFFD && !isReplacementCharacter(text, start, pos)) {
            for (size_t i = start; i < pos; ++i) appendByte(shown, static_cast<unsigned char>(text[i]));
        } else if (cp < 0x20 || cp == 0x7F) {
            appendByte(shown, static_cast<unsigned char>(cp));
        } else if (isControl(cp) || isBidiControl(cp)) {
            appendCodePoint(shown, cp);
        } else {
            shown.append(text, start, pos - start);
        }
    }
    return shown;
}

}  // namespace rigmere::text
