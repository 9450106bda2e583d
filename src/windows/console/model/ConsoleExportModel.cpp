/*
 * Decides which CSV lists a console file can give and how they are named, while the making of the
 * bytes is passed on to `CSV::console`. Availability rests on the file's session or log being
 * present.
 */
#include "windows/console/model/ConsoleExportModel.h"

#include "windows/common/model/FileNames.h"

namespace rigmere::ConsoleExportModel {

bool available(ConsoleCSVKind kind, const ConsoleFile& file) {
    switch (kind) {
    case ConsoleCSVKind::channels:
    case ConsoleCSVKind::outputs:
    case ConsoleCSVKind::io:
    case ConsoleCSVKind::eq: return file.session().has_value();
    case ConsoleCSVKind::cues: return file.session() && !file.session()->cues.empty();
    case ConsoleCSVKind::macros: return file.session() && !file.session()->macros.empty();
    case ConsoleCSVKind::log:
    case ConsoleCSVKind::loads: return file.log().has_value();
    }
    // Reached only by a value outside the cases above, which counts as not available.
    return false;
}

std::string baseName(const std::string& fileName) {
    const size_t slash = fileName.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = fileName.rfind('.');
    // A dot counts only after the first character of the last path piece: ".ses" and "a.b/c" come
    // back whole, while "shows/a.ses" gives "shows/a", folder included.
    if (dot == std::string::npos || dot <= nameStart) return fileName;
    return fileName.substr(0, dot);
}

std::string proposedName(const ConsoleFile& file, ConsoleCSVKind kind) {
    return FileNames::safeBaseName(baseName(file.fileName())) + " - " + ConsoleCSVKinds::title(kind) + ".csv";
}

std::string menuTitle(ConsoleCSVKind kind) { return ConsoleCSVKinds::title(kind) + " CSV\u2026"; }

std::string bytes(ConsoleCSVKind kind, const ConsoleFile& file) { return CSV::console(kind, file); }

}  // namespace rigmere::ConsoleExportModel
