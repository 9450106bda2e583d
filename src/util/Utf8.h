#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rigmere::utf8 {

// Decodes bytes as UTF-8, replacing each ill-formed sequence with U+FFFD.
std::string repair(std::string_view bytes);

// True when the bytes are well-formed UTF-8.
bool isValid(std::string_view bytes);

// Appends the UTF-8 encoding of a code point.
void append(std::string& out, char32_t codePoint);

// Code points of valid UTF-8 text (invalid bytes decode as U+FFFD).
std::u32string decode(std::string_view text);
std::string encode(std::u32string_view codePoints);

// Decodes one code point at `pos`, advancing it. An ill-formed sequence gives
// one U+FFFD for its maximal subpart (a truncated three-byte sequence is one
// replacement, a stray continuation byte is one).
char32_t next(std::string_view text, size_t& pos);

// Number of extended grapheme clusters (what a user counts as characters).
size_t graphemeCount(std::string_view text);
// The text's first `count` extended grapheme clusters (all of it when it has
// no more than that), so a cut never splits a user-perceived character.
std::string_view graphemePrefix(std::string_view text, size_t count);

}  // namespace rigmere::utf8
