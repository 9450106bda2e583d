#pragma once
#include <nlohmann/json.hpp>
#include <string>

// The one JSON writer behind every dump the system prints. Its form is fixed
// so that the same model always gives the same bytes:
//   - two spaces of indentation per level, one member or element per line;
//   - "key" : value, with a space on each side of the colon;
//   - object keys sorted ascending by their UTF-8 bytes at every level;
//   - "/" written as "\/", other escapes as usual (\" \\ \b \f \n \r \t,
//     remaining control characters as \u00xx), non-ASCII characters raw;
//   - an empty array is "[]" and an empty object "{}";
//   - integers without fraction; other numbers in their shortest form;
//   - no line feed after the closing bracket (callers that print add one).
namespace rigmere::CanonicalJson {

std::string write(const nlohmann::json& value);

}  // namespace rigmere::CanonicalJson
