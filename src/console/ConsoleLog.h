/*
 * Holds the result of reading an engine's log: stamped lines, the session loads derived from them,
 * and totals. The parser fills a `ConsoleLog` in one go, and its helpers then answer from those
 * stored lines and counts. Loads refer to lines by id, and the master states run parallel to the
 * lines, so removing or reordering lines alone would break both links.
 */
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/DigicoParser.h"

namespace rigmere {

// The numeric order indexes the text tables and sorts `counts`, so a new kind needs a place in
// those tables and in `allCases`.
enum class ConsoleLogKind { alert, error, master, session, power, sync, update, routine };

namespace ConsoleLogKinds {
inline constexpr std::array<ConsoleLogKind, 8> allCases = {
    ConsoleLogKind::alert, ConsoleLogKind::error,  ConsoleLogKind::master, ConsoleLogKind::session,
    ConsoleLogKind::power, ConsoleLogKind::sync,   ConsoleLogKind::update, ConsoleLogKind::routine};
std::string rawValue(ConsoleLogKind kind);
std::optional<ConsoleLogKind> fromRaw(std::string_view raw);
std::string title(ConsoleLogKind kind);
std::string chip(ConsoleLogKind kind);
}  // namespace ConsoleLogKinds

struct ConsoleLogLine {
    // The line's index in `ConsoleLog::lines` when it comes from `parse`.
    int64_t id = 0;
    std::string day;
    std::string time;
    int64_t uptime = 0;
    std::string text;
    ConsoleLogKind kind = ConsoleLogKind::routine;

    std::string stamp() const { return day + " " + time; }
    bool operator==(const ConsoleLogLine&) const = default;
};

struct ConsoleSessionLoad {
    enum class Role { master, standby, powerUp };
    static std::string rawValue(Role role);
    static std::optional<Role> fromRaw(std::string_view raw);

    // The id of the "loading session" line.
    int64_t id = 0;
    std::string stamp;
    std::string file;
    // Stamp of the "starting session" line; none if another decisive line or the end of the log
    // came first.
    std::optional<std::string> started;
    Role role = Role::standby;
    bool fromPartner = false;
    // Set only for a load with `fromPartner`, from the first save after its start.
    std::optional<std::string> savedAs;

    std::string fileName() const;
    bool operator==(const ConsoleSessionLoad&) const = default;
};

struct ConsoleLog {
    std::vector<ConsoleLogLine> lines;
    std::vector<std::string> untimed;
    std::vector<ConsoleSessionLoad> loads;
    // Holds only the kinds that occurred.
    std::map<ConsoleLogKind, int64_t> counts;
    int64_t boots = 0;
    // One entry per line; none while the role is unknown since the last software start.
    std::vector<std::optional<bool>> master;

    int64_t flagged() const;
    std::optional<std::string> first() const;
    std::optional<std::string> last() const;
    // Newest day first.
    std::vector<std::pair<std::string, int64_t>> days() const;
    std::optional<std::pair<std::string, std::string>> lastStart() const;
};

// Reads an engine's running log.
namespace ConsoleLogParser {

struct Match {
    std::string day;
    std::string time;
    int64_t uptime = 0;
    std::string text;
};

bool looksLikeLog(ByteView bytes);
std::optional<Match> match(std::string_view line);
ConsoleLogKind kind(std::string_view text);
ConsoleLog parse(ByteView bytes);
std::vector<ConsoleSessionLoad> loads(const std::vector<ConsoleLogLine>& lines);

// A password given in a line is replaced by bullets before the line is kept.
std::string maskSecrets(std::string text);

}  // namespace ConsoleLogParser
}  // namespace rigmere
