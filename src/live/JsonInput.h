#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "util/UserError.h"

// JSON read from files the user opens. Every document is checked in one
// streaming pass (syntax and nesting depth) before any tree is built, so a
// hostile document costs time and memory in proportion to its size only.
namespace rigmere::JsonInput {

// Text that is not JSON, or JSON nested deeper than maxDepth. The message is
// the parser's own description of what it found.
class JsonError : public UserError {
public:
    using UserError::UserError;
};

// Arrays and objects inside one another, counted from the top level.
constexpr size_t maxDepth = 512;

// Checks the whole text and builds its tree. Throws JsonError.
nlohmann::json parse(std::string_view text);

// Checks the whole text; when its top level is an array, gives the byte
// range of each element (whitespace trimmed) so that the elements can be
// built one at a time. Throws JsonError.
struct TopLevel {
    bool isArray = false;
    std::vector<std::string_view> elements;  // only for an array
};
TopLevel scan(std::string_view text);

// Builds the tree of one element that scan() gave (already checked).
nlohmann::json parseElement(std::string_view element);

// A JSON number with a whole value that fits a signed 64-bit integer
// (48000 and 48000.0 both count); none for anything else.
std::optional<int64_t> wholeNumber(const nlohmann::json& value);

}  // namespace rigmere::JsonInput
