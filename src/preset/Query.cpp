#include "preset/Query.h"

#include "util/QuotedText.h"
#include "util/Text.h"
#include "util/Utf8.h"

namespace rigmere {

namespace {

bool isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isAsciiControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

constexpr std::string_view replacement = "\uFFFD";

// Folding ASCII text only lowers its letters and turns each control
// character into U+FFFD, so most cells of a table are searched in place
// without building a folded copy.
bool containsAsciiFolded(std::string_view text, std::string_view foldedNeedle) {
    for (size_t i = 0; i < text.size(); ++i) {
        size_t k = 0;
        for (size_t t = i; k < foldedNeedle.size() && t < text.size(); ++t) {
            if (isAsciiControl(text[t])) {
                if (foldedNeedle.substr(k, replacement.size()) != replacement) break;
                k += replacement.size();
            } else {
                if (asciiLower(text[t]) != foldedNeedle[k]) break;
                ++k;
            }
        }
        if (k == foldedNeedle.size()) return true;
    }
    return false;
}

}  // namespace

std::string Query::searched(std::string_view typed) {
    std::string kept;
    kept.reserve(typed.size());
    for (size_t pos = 0; pos < typed.size();) {
        const size_t at = pos;
        const char32_t cp = utf8::next(typed, pos);
        if (!text::isBidiControl(cp)) kept.append(typed.substr(at, pos - at));
    }
    return std::string(text::trimWhitespace(kept));
}

Query::Query(std::string_view text) : sought_(searched(text)), folded_(fold(sought_)) {
    // A field of marks alone is an empty field in every respect: nothing to
    // quote, and equal to an empty query, so no page takes it for a change.
    if (!sought_.empty()) raw_ = text::trimWhitespace(text);
}

bool Query::matches(std::string_view text) const {
    if (folded_.empty() || text.empty()) return false;
    if (isAscii(text)) return containsAsciiFolded(text, folded_);
    return fold(text).find(folded_) != std::string::npos;
}

std::optional<TextRange> Query::firstMatch(std::string_view text) const {
    if (folded_.empty() || text.empty()) return std::nullopt;
    return FoldedText(text).find(folded_);
}

Highlight hl(std::string_view text, const Query& query) {
    return Highlight{std::string(text), query.firstMatch(text)};
}

}  // namespace rigmere
