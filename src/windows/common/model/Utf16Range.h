#pragma once
#include <optional>
#include <string_view>

#include "preset/Query.h"
#include "util/Fold.h"

namespace rigmere {

// A range of UTF-16 code units, as Qt's text classes count.
struct Utf16Range {
    int begin = 0;
    int length = 0;
    bool operator==(const Utf16Range&) const = default;
};

// The UTF-16 range of a byte range of UTF-8 `text` (the core's highlight
// ranges are byte ranges; Qt styles UTF-16 positions). Ill-formed bytes count
// as one U+FFFD each, as QString::fromUtf8 decodes them. None when the range
// is empty, runs past the text or does not start and end on a character.
std::optional<Utf16Range> utf16Range(std::string_view text, TextRange bytes);

// Where a view marks the query in a text (the first case- and
// diacritic-insensitive match), in UTF-16 positions of QString::fromUtf8(text);
// none for an empty query or no match.
std::optional<Utf16Range> highlightRange(std::string_view text, const Query& query);

}  // namespace rigmere
