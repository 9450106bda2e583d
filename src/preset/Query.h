#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "util/Fold.h"

namespace rigmere {

// The search text of a page. Matching ignores letter case and diacritics;
// every list page filters its rows with it.
class Query {
public:
    Query() = default;
    explicit Query(std::string_view text);

    // What a search looks for in the text typed or pasted into its field:
    // without bidirectional controls and the name step's marks (which order
    // letters on screen and are none of them, and come along with a name
    // pasted from elsewhere), then blanks and tabs trimmed from both ends;
    // line breaks stay. A field holding marks only looks for nothing.
    static std::string searched(std::string_view typed);

    // The text as typed, blanks and tabs trimmed from both ends: what a
    // sentence quotes back to the user, the text's own overrides included;
    // empty where the query seeks nothing.
    const std::string& raw() const { return raw_; }
    // What the query looks for, as searched() gives it.
    const std::string& sought() const { return sought_; }
    // A query of marks only is as empty as a field with nothing in it.
    bool isEmpty() const { return sought_.empty(); }

    // Whether `text` contains the query; false for an empty query or text.
    bool matches(std::string_view text) const;

    // The original byte range of the first match in `text`, if any.
    std::optional<TextRange> firstMatch(std::string_view text) const;

    bool operator==(const Query& other) const { return raw_ == other.raw_; }

private:
    std::string raw_;
    std::string sought_;
    std::string folded_;  // sought_ folded once, so matching many texts folds only them
};

// A text with the first match of a query marked for the views to style.
struct Highlight {
    std::string text;
    std::optional<TextRange> match;  // byte range in `text`; none when nothing to mark
    bool operator==(const Highlight&) const = default;
};

// The first case- and diacritic-insensitive match of `query` in `text`;
// the plain text when the query is empty or absent from it.
Highlight hl(std::string_view text, const Query& query);

}  // namespace rigmere
