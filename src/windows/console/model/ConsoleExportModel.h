#pragma once
#include <string>

#include "console/ConsoleCsv.h"
#include "console/ConsoleFile.h"

// What the console window's CSV exports decide apart from the panel.
namespace rigmere::ConsoleExportModel {

// Whether the file holds what the list needs: a session for the six
// session lists (and at least one cue or macro for theirs), a log for the
// log and its loads.
bool available(ConsoleCSVKind kind, const ConsoleFile& file);

// The file name less its last extension only ("a.b.ses" gives "a.b"; a
// leading dot starts no extension).
std::string baseName(const std::string& fileName);

// "<base> - <title>.csv", the base made safe for a save panel.
std::string proposedName(const ConsoleFile& file, ConsoleCSVKind kind);

// The toolbar's item: "<title> CSV…".
std::string menuTitle(ConsoleCSVKind kind);

// The bytes written: the command line's list, unchanged.
std::string bytes(ConsoleCSVKind kind, const ConsoleFile& file);

}  // namespace rigmere::ConsoleExportModel
