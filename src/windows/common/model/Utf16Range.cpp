/*
 * Turns byte ranges of UTF-8 into UTF-16 ranges by decoding from the start of the text and
 * counting units, so the cost grows with the range's end.
 */
#include "windows/common/model/Utf16Range.h"

#include "util/Utf8.h"

namespace rigmere {

std::optional<Utf16Range> utf16Range(std::string_view text, TextRange bytes) {
    if (bytes.begin >= bytes.end || bytes.end > text.size()) return std::nullopt;
    std::optional<int> begin;
    int units = 0;
    size_t pos = 0;
    while (true) {
        if (pos == bytes.begin) begin = units;
        if (pos == bytes.end) break;
        // Stepping over the end means it falls inside a character. A begin inside one is never met
        // and stays unset, which is caught after the loop.
        if (pos > bytes.end || pos >= text.size()) return std::nullopt;
        const char32_t cp = utf8::next(text, pos);
        units += cp > 0xFFFF ? 2 : 1;
    }
    if (!begin) return std::nullopt;
    return Utf16Range{*begin, units - *begin};
}

std::optional<Utf16Range> highlightRange(std::string_view text, const Query& query) {
    const auto match = query.firstMatch(text);
    if (!match) return std::nullopt;
    return utf16Range(text, *match);
}

}  // namespace rigmere
