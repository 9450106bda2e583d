#include "preset/Query.h"

#include "util/Text.h"

namespace rigmere {

Query::Query(std::string_view text) : raw_(text::trimWhitespace(text)), folded_(fold(raw_)) {}

bool Query::matches(std::string_view text) const {
    if (folded_.empty() || text.empty()) return false;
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
