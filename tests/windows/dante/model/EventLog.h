#pragma once
// Hand-made event logs for the events page's tests: a line is a kind, a
// device and seconds after a fixed local start, with the other fields made up.
#include <string>
#include <vector>

#include "live/LiveModel.h"
#include "util/Time.h"

namespace rigmere::eventlog {

// 2024-03-01 14:00:00 in the test time zone (Europe/Berlin).
inline Instant start() { return *time::fromLocal(CivilTime{2024, 3, 1, 14, 0, 0}); }

inline Instant at(double seconds) { return Instant{start().micros + int64_t(seconds * 1e6)}; }

struct Line {
    LogEvent::Kind kind = LogEvent::Kind::info;
    std::string device;
    double seconds = 0;
    std::string message = "line";
    std::string source = "events";
};

inline std::vector<LogEvent> events(const std::vector<Line>& lines) {
    std::vector<LogEvent> out;
    out.reserve(lines.size());
    int64_t id = 1;
    for (const Line& l : lines) out.emplace_back(id++, at(l.seconds), "INFO", l.device, l.message, l.kind, l.source);
    return out;
}

inline std::vector<const LogEvent*> pointers(const std::vector<LogEvent>& events) {
    std::vector<const LogEvent*> out;
    for (const LogEvent& e : events) out.push_back(&e);
    return out;
}

}  // namespace rigmere::eventlog
