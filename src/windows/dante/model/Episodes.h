#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "live/LiveModel.h"
#include "util/ShownText.h"

namespace rigmere {

// The colours of the event log by name; the views turn a name into the tone
// of the appearance shown.
enum class EventTone { ok, warn, alarm, selection, inkFaint };

// One colour rule for every severity: 3 or more alarm, 2 warn, 1 selection,
// anything else ok.
EventTone toneOfSeverity(int64_t severity);
// The colour of one kind of event, for its ticks, dots and titles.
EventTone toneOf(LogEvent::Kind kind);

// A burst of log events with no quiet longer than the gap inside it. The
// events stay where they are (the snapshot's log): an episode points at them.
struct Episode {
    int64_t id = 0;  // position in the list it was built into
    Instant start;   // the first event's time
    Instant end;     // the last event's time (last by position)
    std::vector<const LogEvent*> events;
    std::vector<std::string> devices;  // distinct non-empty device names, first seen first
    int64_t severity = 0;
    ShownText summary;

    size_t count() const { return events.size(); }
    double duration() const { return double(end.micros - start.micros) / 1e6; }
    EventTone tone() const { return toneOfSeverity(severity); }
    std::string durationText() const;

    bool operator==(const Episode&) const = default;
};

namespace Episodes {

// The gap the events page cuts its log at.
inline constexpr double pageGap = 60;

// Cuts the events, in the order given, wherever the quiet after an event is
// longer than `gap` seconds. A quiet of exactly `gap` keeps the burst whole,
// and an event stamped before its predecessor never starts a new one.
std::vector<Episode> build(const std::vector<const LogEvent*>& events, double gap);
// The same over a list of events, which must outlive the episodes.
std::vector<Episode> build(const std::vector<LogEvent>& events, double gap);

// One line saying what a burst was about ("2 lost sync, 1 still out; 1 error").
ShownText summary(const std::vector<const LogEvent*>& events);

// Seconds in words, rounded to whole seconds: "an instant", "42 s",
// "1 min 5 s", "2 h 2 min".
std::string durationText(double seconds);

}  // namespace Episodes

}  // namespace rigmere
