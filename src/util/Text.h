#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace rigmere::text {

// Unicode white space without line breaks: tab and the space separators (Zs).
bool isWhitespace(char32_t cp);
// White space plus the line breaks U+000A-U+000D, U+0085, U+2028, U+2029.
bool isWhitespaceOrNewline(char32_t cp);

// Trims the sets above from both ends.
std::string_view trimWhitespace(std::string_view s);
std::string_view trimWhitespaceAndNewlines(std::string_view s);

// Splits on a single byte separator, keeping empty pieces.
std::vector<std::string_view> split(std::string_view s, char separator);
std::string join(const std::vector<std::string>& parts, std::string_view separator);

// ASCII-only case helpers for file keywords.
std::string asciiLower(std::string_view s);
std::string asciiUpper(std::string_view s);
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

// Full Unicode upper-casing: one code point may become several (ß gives SS).
std::string upper(std::string_view s);
// Simple Unicode lower-casing.
std::string lower(std::string_view s);

// Each word (separated by spaces, tabs or line breaks) with its first letter
// upper case and the rest lower case.
std::string capitalizedWords(std::string_view s);

// Unicode canonical composition (NFC) of valid UTF-8 text.
std::string composed(std::string_view s);

}  // namespace rigmere::text
