#pragma once
#include <string>
#include <string_view>

// Text the command line prints about a file, as a terminal shows it.
namespace rigmere::text {

// The text with every character a terminal would act on rather than show
// written out in a visible form: a C0 control or DEL as `\x` and two hex
// digits (ESC is `\x1B`), a C1 control or a bidirectional control as `\u{…}`
// (U+202E is `\u{202E}`), and each byte of an ill-formed UTF-8 sequence as
// `\x` and its two hex digits. A name can then neither move the cursor,
// retitle or clear the terminal, start a new line that looks like ours, nor
// reverse the rest of the line. Everything else, other letters and marks
// included, is left as it is.
std::string terminalText(std::string_view text);

}  // namespace rigmere::text
