#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rigmere {

// An instant as microseconds since 1970-01-01 00:00 UTC, so millisecond
// inputs round-trip exactly.
struct Instant {
    int64_t micros = 0;

    static Instant fromSeconds(double seconds);
    static Instant fromMillis(int64_t millis) { return Instant{millis * 1000}; }
    double seconds() const { return static_cast<double>(micros) / 1e6; }
    // Milliseconds, truncated toward zero.
    int64_t millis() const { return micros / 1000; }

    auto operator<=>(const Instant&) const = default;
};

// Broken-down civil time.
struct CivilTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, micro = 0;
    int weekday = 4;           // 0 = Sunday
    int utcOffsetSeconds = 0;  // of the zone it was taken in
};

namespace time {

CivilTime toLocal(Instant instant);
CivilTime toUtc(Instant instant);

// Local civil time (machine's zone, DST resolved as mktime does) to an instant.
std::optional<Instant> fromLocal(const CivilTime& civil);
std::optional<Instant> fromUtc(const CivilTime& civil);

// Formats with a fixed POSIX (en_US) pattern: y yyyy yy, M MM MMM MMMM,
// d dd, H HH, h hh, m mm, s ss, S.. (fraction), a, EEE EEEE, Z XXX,
// 'quoted text' and '' for a quote. Other letters are written as they are.
std::string format(Instant instant, std::string_view pattern, bool utc = false);
std::string format(const CivilTime& civil, std::string_view pattern);

// Turns many local civil times in a row into instants, each as fromLocal
// gives it, looking the zone's offset up once per civil hour: asking the
// zone costs far more than the arithmetic. An hour in which the offset
// changes is asked about time by time.
class LocalTimes {
public:
    std::optional<Instant> instant(const CivilTime& civil);

private:
    int64_t hour_ = INT64_MIN;     // the civil hour the offset is known for
    std::optional<int64_t> offset_;  // local minus UTC, in microseconds
};

// Reads a text written with one of the numeric patterns above (yyyy MM dd
// HH mm ss SSS, literals); the whole text must match. Missing fields default
// to 1970-01-01 00:00:00.
std::optional<Instant> parse(std::string_view text, std::string_view pattern, bool utc = false);
// The same reading, checked, before it becomes an instant.
std::optional<CivilTime> parseCivil(std::string_view text, std::string_view pattern);

}  // namespace time
}  // namespace rigmere
