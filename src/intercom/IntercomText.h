#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Small text rules the intercom wording shares: user-perceived characters,
// their Unicode classes, capitalising and the two orders of names.
namespace rigmere::intercomText {

// The extended grapheme clusters of a text, in order.
std::vector<std::string_view> characters(std::string_view text);

// A character is a letter, upper case, cased or numeric by the Unicode
// classes of its scalars (see the .cpp for the exact rule of each).
bool isLetter(std::string_view character);
bool isUppercase(std::string_view character);
bool isNumeric(std::string_view character);

// The first character replaced by its upper-case form, the rest unchanged.
std::string capitalized(std::string_view text);

// An integer in plain decimal.
std::string number(int64_t value);

// A whole value as an integer, any other as the shortest decimal text that
// reads back as the same double. Values beyond the integer range and values
// that are not finite never go through an integer conversion.
std::string decimal(double value);

// Name order: case-folded code points, no numeric reading of digit runs.
// Returns true when a sorts before b.
bool nameLess(std::string_view a, std::string_view b);

// The case-folded code points name order compares; callers that sort many
// texts compute these once.
std::u32string nameKey(std::string_view text);

// Items joined in words: "a", "a and b", "a, b and c".
std::string joinedWithAnd(const std::vector<std::string>& items);

}  // namespace rigmere::intercomText
