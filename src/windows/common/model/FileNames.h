#pragma once
#include <string>
#include <string_view>

// Names proposed in save panels are built from what a file says about itself
// (a preset, system or site name). Such a name must never steer the panel to
// another folder, a hidden file or an unusable name.
namespace rigmere::FileNames {

// The longest base name proposed, in UTF-8 bytes: file systems stop at 255
// and the caller still appends its own ending (" - Patch Report.pdf").
inline constexpr size_t maxBaseNameBytes = 200;

// `name` made safe as the start of a file name: "/" and "\" become "-",
// a double quote becomes "'" (Qt's file dialog reads a quoted text in its name
// field as a list of files, so the name would reach the disk cut short),
// control characters (C0, DEL, C1, so NUL too), line and paragraph separators
// and ill-formed bytes become a space, bidirectional controls are left out, white space and dots are
// trimmed from the start and white space from the end, and the result is cut
// to `maxBaseNameBytes` on a character boundary. `fallback` (assumed safe) stands in when nothing is left.
std::string safeBaseName(std::string_view name, std::string_view fallback = "Untitled");

}  // namespace rigmere::FileNames
