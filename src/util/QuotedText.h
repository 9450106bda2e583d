#pragma once
#include <string>
#include <string_view>

// A file's own text inside the words we compose around it: sentences of
// errors and alerts, and labels that join a name with other words.
namespace rigmere::text {

// The most characters of a file's own text that one sentence of ours quotes.
inline constexpr size_t maxQuotedCharacters = 200;

// A file's own text as one of our sentences quotes it: a control character
// (a NUL would end the sentence where it is printed) or an ill-formed byte
// shows as U+FFFD, a bidirectional control is left out so it cannot reorder
// the sentence around it, and past `maxCharacters` the text is cut and ends
// in "…". A hostile file cannot fill an alert or an error line.
std::string quotedFileText(std::string_view text, size_t maxCharacters = maxQuotedCharacters);

// Whether the code point is an explicit bidirectional formatting character
// (embeddings, overrides, isolates, their terminators, and the marks).
bool isBidiControl(char32_t cp);

// A file's own text for a label composed with other words: text holding a
// bidirectional control is wrapped in U+2068 FIRST STRONG ISOLATE and
// U+2069 POP DIRECTIONAL ISOLATE, which ends any override it opens, so the
// rest of the label keeps its order. Other text is returned as it is.
std::string isolated(std::string_view text);

}  // namespace rigmere::text
