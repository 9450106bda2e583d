#pragma once
#include <string>
#include <string_view>

// A file's own text inside the words we compose around it: sentences of
// errors and alerts, and labels that show a name alone or join it with other
// words.
namespace rigmere::text {

// The most characters of a file's own text that one sentence of ours quotes.
inline constexpr size_t maxQuotedCharacters = 200;

// A file's own text as one of our sentences quotes it: a control character
// (a NUL would end the sentence where it is printed), a line or paragraph
// separator (it would break the sentence's line) or an ill-formed byte
// shows as U+FFFD, a bidirectional control is left out so it cannot reorder
// the sentence around it, and past `maxCharacters` the text is cut and ends
// in "…". A hostile file cannot fill an alert or an error line.
std::string quotedFileText(std::string_view text, size_t maxCharacters = maxQuotedCharacters);

// Whether the code point is an explicit bidirectional formatting character
// (embeddings, overrides, isolates, their terminators, and the marks).
bool isBidiControl(char32_t cp);

// Whether the code point is a C0 control, DEL or a C1 control.
bool isControl(char32_t cp);

// Whether the code point belongs to a block of a right-to-left script
// (Hebrew, Arabic, Syriac, Thaana, N'Ko and their neighbours, the Hebrew and
// Arabic presentation forms, and the right-to-left blocks past the BMP).
bool isRightToLeftLetter(char32_t cp);

// A file's own text as a label shows it, alone or among our words. Each
// control character, line or paragraph separator and ill-formed byte shows
// as U+FFFD, so a label never draws a box or breaks onto a second line. Text
// holding a bidirectional control or a right-to-left letter is then wrapped
// in U+2068 FIRST STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE, which
// ends any override it opens and keeps its direction from pulling in the
// neutrals and digits beside it, so the rest of the label keeps its order.
// Inside the wrap the text's own isolates are balanced: a U+2069 that would
// close the wrap is left out, and an isolate the text leaves open is closed.
// Text holding none of these is returned as it is. What the step changed is
// not written into the text: a copy is made from the text as read
// (copiedFileText), kept beside what is shown.
std::string shownFileText(std::string_view text);

// The label step for a text that may have been through it already, whole or
// in parts (a title joining a name and a model, each through the step): such
// a text comes back as it is. Wrapped again, what follows the name would be
// held inside an isolate whose direction the name sets, so a right-to-left
// name would reorder the model and the place after it. A text counts as
// through the step when it holds no character the step replaces, and each
// bidirectional control and right-to-left letter in it stands inside an
// isolate that the text opens and closes itself; any other text takes the
// step.
std::string shownOnce(std::string_view text);

// A file's own text as a copy of what a label shows gives it (the
// clipboard, the primary selection, a drag, a window's title): every
// character as read, its bidirectional controls and isolates included, but
// for those the label step shows as U+FFFD, which a copy gives as U+FFFD
// too. `keepTabs`: a tab stays a tab, as a log's row shows it.
std::string copiedFileText(std::string_view text, bool keepTabs = false);

// What a label's text is once it leaves the window where no copy was kept
// beside it (a sentence worded elsewhere, quoting names already through the
// step): the text without the isolates the label step wraps around names.
// Each U+2068 goes with the U+2069 that closes it, however deeply wrapped; a
// name's own U+2068 cannot be told from a wrap and goes with them. Other
// isolates (U+2066, U+2067) stay with their closers. A part of a label (a
// selection) may hold one end of a wrap without the other: a U+2069 that
// closes nothing in the part goes, as it most likely ends a wrap.
std::string unisolated(std::string_view shown);

// The same step, by the name the composed labels were written with.
inline std::string isolated(std::string_view text) { return shownFileText(text); }

// One line of a log as its row shows it: the same step, except that a tab
// stays a tab and keeps its tab stop, as the log's own columns rely on.
std::string shownLogLine(std::string_view text);

// A file's own text of several lines (notes a user typed, the text of an
// event), where the text's own line breaks are its lines: each line (ended by
// LF, CR or CR LF) goes through the label step, and the lines are joined by LF.
std::string shownFileLines(std::string_view text);

}  // namespace rigmere::text
