#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/ConsoleFile.h"
#include "util/Csv.h"

namespace rigmere {

enum class ConsoleCSVKind { channels, outputs, io, eq, cues, macros, log, loads };

namespace ConsoleCSVKinds {
inline constexpr std::array<ConsoleCSVKind, 8> allCases = {
    ConsoleCSVKind::channels, ConsoleCSVKind::outputs, ConsoleCSVKind::io,  ConsoleCSVKind::eq,
    ConsoleCSVKind::cues,     ConsoleCSVKind::macros,  ConsoleCSVKind::log, ConsoleCSVKind::loads};
std::string rawValue(ConsoleCSVKind kind);
// Exact, case-sensitive.
std::optional<ConsoleCSVKind> fromRaw(std::string_view raw);
std::string title(ConsoleCSVKind kind);
// True for the six lists of a session, false for the two of an engine log.
bool needsSession(ConsoleCSVKind kind);
}  // namespace ConsoleCSVKinds

namespace CSV {

// One console list; lines only, no byte-order mark. A file without the
// session or log the kind needs gives the header line alone.
std::string console(ConsoleCSVKind kind, const ConsoleFile& file);

// The command line's refusal of a list the file cannot give: the file name
// followed by " holds a log and no session." or " holds a session and no
// log."; none when the file holds what the kind needs.
std::optional<std::string> consoleMissing(ConsoleCSVKind kind, const ConsoleFile& file);

}  // namespace CSV
}  // namespace rigmere
