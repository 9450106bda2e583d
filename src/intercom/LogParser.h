#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace rigmere {

// One line of a unit log: syslog lines ("2024-05-01T12:34:56.789012+00:00
// host tag[pid]: INF:: message") and the intercom software's own lines
// ("2024/05/01 12:34:56.789 … L3 MOD:module message"). A line of neither
// form is kept whole as its text.
struct LogLine {
    int64_t id = 0;
    std::string stamp;   // normalised to "2024-05-01 12:34:56.789"; may be empty
    std::string level;   // "INF", "ERR", "L3" …; may be empty
    std::string source;  // the process or module; may be empty
    std::string text;    // the message, PINs and passwords masked

    bool isError() const { return level == "ERR" || level == "error"; }
    bool isWarning() const { return level == "WRN" || level == "warn"; }

    bool operator==(const LogLine&) const = default;
};

namespace LogParser {

// The lines of a log in file order, split at every line end (LF, CR, CR LF,
// U+2028, U+2029). Never fails.
std::vector<LogLine> lines(std::string_view text);

// One line, given its position.
LogLine line(std::string_view text, int64_t id);

// A time stamp as lines show it: no zone, a space between date and time,
// dashes in the date, at most milliseconds.
std::string normalisedStamp(std::string_view stamp);

}  // namespace LogParser
}  // namespace rigmere
