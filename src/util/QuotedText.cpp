#include "util/QuotedText.h"

#include <algorithm>

#include "util/Utf8.h"

namespace rigmere::text {

bool isBidiControl(char32_t cp) {
    return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}

std::string quotedFileText(std::string_view text, size_t maxCharacters) {
    std::string shown;
    shown.reserve(std::min(text.size(), maxCharacters * 4) + 3);
    size_t count = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = utf8::next(text, pos);
        if (isBidiControl(cp)) continue;
        if (count == maxCharacters) {
            shown += "\u2026";
            break;
        }
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) cp = 0xFFFD;
        utf8::append(shown, cp);
        ++count;
    }
    return shown;
}

std::string isolated(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size())
        if (isBidiControl(utf8::next(text, pos))) return "\u2068" + std::string(text) + "\u2069";
    return std::string(text);
}

}  // namespace rigmere::text
