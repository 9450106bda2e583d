#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// JSON as the intercom readers meet it: document bodies, the system
// environment, the live status of a snapshot.
namespace rigmere::ArcadiaJson {

using Json = nlohmann::json;

// Deeper nesting than this is not read: no configuration nests so deep, and
// writing such a value back as text would recurse once per level.
inline constexpr int maxDepth = 256;

// The bytes decoded as one JSON value; none when they do not parse or nest
// beyond maxDepth.
std::optional<Json> parse(std::string_view text);
// The same, only when the value is an object.
std::optional<Json> parseObject(std::string_view text);

// Compact JSON text: no spaces or line breaks, object keys sorted, numbers
// whole where they are whole. With `escapeSlash` a solidus is written "\/";
// with `maskSecrets` every member whose key names a secret is written as
// the mask, at any depth.
std::string compact(const Json& value, bool escapeSlash, bool maskSecrets = false);

// A JSON number as a 64-bit integer, a fraction cut toward zero; none for a
// boolean, anything else, or a number beyond the integer range.
std::optional<int64_t> integer(const Json& value);

}  // namespace rigmere::ArcadiaJson
