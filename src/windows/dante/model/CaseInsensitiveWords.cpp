#include "windows/dante/model/CaseInsensitiveWords.h"

#include <utf8proc.h>

#include <cstdlib>

#include "util/QuotedText.h"
#include "util/Utf8.h"

namespace rigmere {

namespace {

bool isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool isPrintableAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) return false;
    return true;
}

// Case-folded and composed, marks kept, bidirectional controls and the name
// step's marks left out (a name pasted from elsewhere may come with the
// isolates it was shown in), and each character a label shows as U+FFFD
// (a control character, a separator, an ill-formed byte) as U+FFFD, so a
// copy of what the window shows finds the text it shows.
std::string caseFolded(std::string_view text) {
    if (isPrintableAscii(text)) {
        std::string out(text);
        for (char& c : out) c = lowerAscii(c);
        return out;
    }
    utf8proc_uint8_t* mapped = nullptr;
    const auto options = utf8proc_option_t(UTF8PROC_CASEFOLD | UTF8PROC_COMPOSE | UTF8PROC_STABLE);
    // Ill-formed bytes are read as the U+FFFD a label shows for them.
    const std::string repaired = utf8::isValid(text) ? std::string(text) : utf8::repair(text);
    const utf8proc_ssize_t n = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(repaired.data()),
                                            utf8proc_ssize_t(repaired.size()), &mapped, options);
    if (n < 0) {
        std::string out(repaired);
        for (char& c : out) c = lowerAscii(c);
        return out;
    }
    const std::string_view folded(reinterpret_cast<const char*>(mapped), size_t(n));
    std::string out;
    out.reserve(folded.size());
    for (size_t pos = 0; pos < folded.size();) {
        const size_t at = pos;
        const char32_t cp = utf8::next(folded, pos);
        if (text::isBidiControl(cp)) continue;
        if (text::isControl(cp) || cp == 0x2028 || cp == 0x2029)
            utf8::append(out, 0xFFFD);
        else
            out.append(folded.substr(at, pos - at));
    }
    std::free(mapped);
    return out;
}

bool containsLowered(std::string_view text, std::string_view needle) {
    if (needle.size() > text.size()) return false;
    for (size_t i = 0; i + needle.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < needle.size() && lowerAscii(text[i + k]) == needle[k]) ++k;
        if (k == needle.size()) return true;
    }
    return false;
}

}  // namespace

CaseInsensitiveWords::CaseInsensitiveWords(std::string_view words)
    : folded_(caseFolded(words)), ascii_(isAscii(folded_)) {}

bool CaseInsensitiveWords::isIn(std::string_view text) const {
    if (folded_.empty()) return false;
    // Most log lines are printable ASCII: searched in place, without a
    // folded copy.
    if (isPrintableAscii(text)) return ascii_ && containsLowered(text, folded_);
    return caseFolded(text).find(folded_) != std::string::npos;
}

}  // namespace rigmere
