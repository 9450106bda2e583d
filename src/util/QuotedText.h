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

// The name step's own marks. Each is a code point no version of Unicode has
// given a character, so no file's text means anything by one; each is
// invisible, takes no room and orders nothing (the bidirectional algorithm
// leaves it out, as it leaves out a joiner). They record what the step
// changed in a name's own isolates, so that what leaves a window can undo
// exactly that and nothing of the name's own. The step leaves a mark it
// meets as it is, so a text through the step already keeps its marks if it
// goes through again.
//
// Right after U+2068 FIRST STRONG ISOLATE: the isolate is the name's own,
// not a wrap of the step. Right after U+2069 POP DIRECTIONAL ISOLATE: the
// closer is one the step added to an isolate the name left open.
inline constexpr char32_t turnedIsolateMark = 0x2065;
// Where the name holds a U+2069 that closes nothing: standing as itself it
// would close the step's wrap around the name.
inline constexpr char32_t strayCloserMark = 0xFFF0;

// Whether the code point is one of the name step's marks.
inline bool isStepMark(char32_t cp) { return cp == turnedIsolateMark || cp == strayCloserMark; }

// A file's own text as a label shows it, alone or among our words. Each
// control character, line or paragraph separator and ill-formed byte shows
// as U+FFFD, so a label never draws a box or breaks onto a second line. Text
// holding a bidirectional control or a right-to-left letter is then wrapped
// in U+2068 FIRST STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE, which
// ends any override it opens and keeps its direction from pulling in the
// neutrals and digits beside it, so the rest of the label keeps its order. Inside the wrap the text's own
// isolates are balanced: a U+2069 that would close the wrap stands as
// strayCloserMark, and an isolate the text leaves open is closed by a
// U+2069 marked turnedIsolateMark; the text's own U+2068 is marked
// turnedIsolateMark too. Text holding none of these is returned as it is.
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

// What a label's text is once it leaves the window (a copy, a drag, the
// primary selection, a field filled from a title): the text less exactly
// what the label step added, so each name's own characters come out as they
// were shown, its own isolates included. The step's wraps go, each U+2068
// (without a mark) with the U+2069 that closes it, however deeply wrapped
// (a text composed of wrapped names may be wrapped again); a U+2069 goes or
// stays with the isolate it closes, but for one marked as added; a stray
// closer's mark gives the name's U+2069 back; the marks go. A part of a
// label (a selection) may hold one end of a wrap without the other: a
// U+2069 that closes nothing in the part goes, as it most likely ends a wrap.
std::string unisolated(std::string_view shown);

// A label's text where nothing can be taken out of it (a page of a report,
// a picture): without the step's marks. They take no room, but a PDF would
// still hold a glyph for each; without them the text is what the step gave
// before it marked anything, so what is printed keeps its bytes.
std::string withoutStepMarks(std::string_view shown);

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
