#pragma once
#include <string>
#include <string_view>

// A file's name (or a path) where it stands for the file: a row of the recent
// documents, a menu item, a window's or a page's title.
namespace rigmere::text {

// The most characters of a file's name that a row, a menu item or a title
// shows: a name of the most the file system allows would run a menu off the
// screen.
inline constexpr size_t maxShownNameCharacters = 80;

// The name as a sentence quotes it (quotedFileText: no bidirectional control,
// so an override cannot show another name and extension; each control
// character and separator as U+FFFD), then past `maxCharacters` cut in its
// middle to "…", so both its start and its end (where the extension tells
// its kind) stay, and at last isolated as the label step (shownFileText)
// isolates a right-to-left name.
std::string shownFileName(std::string_view name, size_t maxCharacters = maxShownNameCharacters);

// The same name as a copy of it gives it: as the file system holds it, each
// control character and separator as the U+FFFD shown for it; a name cut
// for showing, as cut.
std::string copiedFileName(std::string_view name, size_t maxCharacters = maxShownNameCharacters);

}  // namespace rigmere::text
