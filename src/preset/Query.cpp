#include "preset/Query.h"

#include "util/Text.h"

namespace rigmere {

namespace {

bool isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Folding ASCII text only lowers its letters, so most cells of a table are
// searched in place without building a folded copy.
bool containsAsciiFolded(std::string_view text, std::string_view foldedNeedle) {
    if (foldedNeedle.size() > text.size()) return false;
    for (size_t i = 0; i + foldedNeedle.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < foldedNeedle.size() && asciiLower(text[i + k]) == foldedNeedle[k]) ++k;
        if (k == foldedNeedle.size()) return true;
    }
    return false;
}

}  // namespace

Query::Query(std::string_view text) : raw_(text::trimWhitespace(text)), folded_(fold(raw_)) {}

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
