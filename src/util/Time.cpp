/*
 * Converts between instants in microseconds, broken-down civil times and patterned text. The C
 * library supplies the calendar and zone rules on whole seconds, and the microseconds are split
 * off before each call and added back after it. Formatting goes from an instant through a
 * CivilTime to text; parsing goes the other way, with parseCivil checking the fields before
 * fromUtc or fromLocal turns them into an instant. LocalTimes keeps the last civil hour and its
 * offset between calls, so it pays off when neighbouring times arrive together.
 */
#include "util/Time.h"

#include <cmath>
#include <ctime>

#include <fmt/format.h>

namespace rigmere {

Instant Instant::fromSeconds(double seconds) {
    // Rounds to the nearest microsecond, since a decimal fraction held in a double may land just
    // below the whole number meant.
    return Instant{static_cast<int64_t>(std::llround(seconds * 1e6))};
}

namespace time {

namespace {

constexpr int64_t kMicrosPerSecond = 1'000'000;

// Rounds toward negative infinity where plain division rounds toward zero: -1 / 1000000 is 0, but
// floorDiv gives -1. The correction applies only when there is a remainder and the signs differ.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

CivilTime fromTm(const std::tm& tm, int micro) {
    CivilTime c;
    // std::tm counts years from 1900 and months from 0; CivilTime holds the calendar year and
    // months 1 to 12. toTm undoes both shifts.
    c.year = tm.tm_year + 1900;
    c.month = tm.tm_mon + 1;
    c.day = tm.tm_mday;
    c.hour = tm.tm_hour;
    c.minute = tm.tm_min;
    c.second = tm.tm_sec;
    c.weekday = tm.tm_wday;
    c.utcOffsetSeconds = static_cast<int>(tm.tm_gmtoff);
    c.micro = micro;
    return c;
}

std::tm toTm(const CivilTime& c) {
    std::tm tm{};
    tm.tm_year = c.year - 1900;
    tm.tm_mon = c.month - 1;
    tm.tm_mday = c.day;
    tm.tm_hour = c.hour;
    tm.tm_min = c.minute;
    tm.tm_sec = c.second;
    // A negative value makes mktime decide for itself whether daylight saving time applies. The
    // offset stored in the CivilTime is not consulted.
    tm.tm_isdst = -1;
    return tm;
}

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

bool isPatternLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

CivilTime toLocal(Instant instant) {
    // Flooring keeps micro within 0 to 999999 before 1970 too: an instant of -1 gives second -1
    // and micro 999999.
    int64_t secs = floorDiv(instant.micros, kMicrosPerSecond);
    int micro = static_cast<int>(instant.micros - secs * kMicrosPerSecond);
    std::time_t t = static_cast<std::time_t>(secs);
    std::tm tm{};
    localtime_r(&t, &tm);
    return fromTm(tm, micro);
}

CivilTime toUtc(Instant instant) {
    int64_t secs = floorDiv(instant.micros, kMicrosPerSecond);
    int micro = static_cast<int>(instant.micros - secs * kMicrosPerSecond);
    std::time_t t = static_cast<std::time_t>(secs);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return fromTm(tm, micro);
}

std::optional<Instant> fromLocal(const CivilTime& civil) {
    std::tm tm = toTm(civil);
    // mktime normalizes the fields of the tm it is given, which is a local copy, so the caller's
    // civil time stays as it was.
    std::time_t t = mktime(&tm);
    if (t == static_cast<std::time_t>(-1) && !(civil.year == 1969 && civil.month == 12 && civil.day == 31)) return std::nullopt;
    return Instant{static_cast<int64_t>(t) * kMicrosPerSecond + civil.micro};
}

std::optional<Instant> fromUtc(const CivilTime& civil) {
    std::tm tm = toTm(civil);
    // UTC has no daylight saving time, so the flag toTm leaves undecided is set to zero for
    // timegm.
    tm.tm_isdst = 0;
    std::time_t t = timegm(&tm);
    return Instant{static_cast<int64_t>(t) * kMicrosPerSecond + civil.micro};
}

std::string format(const CivilTime& c, std::string_view pattern) {
    std::string out;
    size_t i = 0;
    while (i < pattern.size()) {
        char ch = pattern[i];
        if (ch == '\'') {
            // A doubled quote must be tested before a quoted run, or it would be taken for an
            // empty run and print nothing.
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                out.push_back('\'');
                i += 2;
                continue;
            }
            size_t end = pattern.find('\'', i + 1);
            // An unclosed quote runs to the end of the pattern; i then passes the size and the
            // loop ends.
            if (end == std::string_view::npos) end = pattern.size();
            out.append(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (!isPatternLetter(ch)) {
            out.push_back(ch);
            ++i;
            continue;
        }
        // n is the length of the run of one letter, which selects the width or the style of the
        // field: M gives 3, MM gives 03, MMM gives Mar and MMMM gives March.
        size_t n = 1;
        while (i + n < pattern.size() && pattern[i + n] == ch) ++n;
        i += n;
        switch (ch) {
            // Two letters print the last two digits, so 2024 gives 24. Any other count is a
            // minimum width: y gives 2024, and yyyy pads the year 987 to 0987.
            case 'y': out += n == 2 ? fmt::format("{:02}", c.year % 100) : fmt::format("{:0{}}", c.year, n); break;
            case 'M':
                if (n >= 4) out += kMonths[c.month - 1];
                else if (n == 3) out += std::string(kMonths[c.month - 1]).substr(0, 3);
                else out += fmt::format("{:0{}}", c.month, n);
                break;
            case 'd': out += fmt::format("{:0{}}", c.day, n); break;
            case 'H': out += fmt::format("{:0{}}", c.hour, n); break;
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            case 'h': out += fmt::format("{:0{}}", c.hour % 12 == 0 ? 12 : c.hour % 12, n); break;
            case 'm': out += fmt::format("{:0{}}", c.minute, n); break;
            case 's': out += fmt::format("{:0{}}", c.second, n); break;
            case 'S': {
                // The digits are cut, not rounded: with micro 45678, SSS takes the first three of
                // "045678" and gives 045. Places past the sixth are filled with zeros.
                std::string micro = fmt::format("{:06}", c.micro);
                for (size_t k = 0; k < n; ++k) out.push_back(k < 6 ? micro[k] : '0');
                break;
            }
            case 'a': out += c.hour < 12 ? "AM" : "PM"; break;
            // The weekday is read from the field as it stands, not worked out from the date, so a
            // CivilTime filled in by hand needs it set to 0 to 6.
            case 'E': out += n >= 4 ? std::string(kDays[c.weekday]) : std::string(kDays[c.weekday]).substr(0, 3); break;
            case 'Z':
            case 'X':
            case 'x': {
                int off = c.utcOffsetSeconds;
                if (ch == 'X' && off == 0) {
                    out.push_back('Z');
                    break;
                }
                char sign = off < 0 ? '-' : '+';
                // The sign is taken first so that the divisions work on a positive number. An
                // offset of -12600 seconds gives 3 hours and 30 minutes, written -03:30 for XXX
                // and -0330 for Z.
                off = off < 0 ? -off : off;
                if (n >= 3 && ch != 'Z') out += fmt::format("{}{:02}:{:02}", sign, off / 3600, off / 60 % 60);
                else out += fmt::format("{}{:02}{:02}", sign, off / 3600, off / 60 % 60);
                break;
            }
            default: out.append(n, ch); break;
        }
    }
    return out;
}

std::string format(Instant instant, std::string_view pattern, bool utc) {
    return format(utc ? toUtc(instant) : toLocal(instant), pattern);
}

// Two positions advance together, i in the pattern and t in the text, and neither ever goes back.
// Number fields are greedy: H against "930" takes "93", which leaves a following mm too little to
// read.
std::optional<CivilTime> parseCivil(std::string_view text, std::string_view pattern) {
    CivilTime c;
    size_t t = 0;
    size_t i = 0;
    auto readNumber = [&](size_t minDigits, size_t maxDigits, int& out) -> bool {
        size_t start = t;
        int64_t value = 0;
        while (t < text.size() && t - start < maxDigits && text[t] >= '0' && text[t] <= '9') {
            value = value * 10 + (text[t] - '0');
            ++t;
        }
        // Too few digits fail the field and leave out untouched. Since signs are not read, a
        // parsed number is never negative.
        if (t - start < minDigits) return false;
        out = static_cast<int>(value);
        return true;
    };
    while (i < pattern.size()) {
        char ch = pattern[i];
        if (ch == '\'') {
            size_t end = pattern.find('\'', i + 1);
            if (end == std::string_view::npos) end = pattern.size();
            std::string_view literal = pattern.substr(i + 1, end - i - 1);
            // For a doubled quote, end is the very next character and the literal comes out empty,
            // so it is replaced by the single quote it stands for.
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') literal = "'";
            // t never passes text.size(), which substr requires; a text that ends early yields a
            // shorter piece and fails the comparison.
            if (text.substr(t, literal.size()) != literal) return std::nullopt;
            t += literal.size();
            i = end + 1;
            continue;
        }
        if (!isPatternLetter(ch)) {
            if (t >= text.size() || text[t] != ch) return std::nullopt;
            ++t;
            ++i;
            continue;
        }
        size_t n = 1;
        while (i + n < pattern.size() && pattern[i + n] == ch) ++n;
        i += n;
        bool ok = true;
        switch (ch) {
            // A two-digit year is placed in the 2000s: "24" reads as 2024 and "99" as 2099.
            case 'y': ok = readNumber(n == 2 ? 2 : 1, n == 2 ? 2 : 4, c.year); if (n == 2) c.year += 2000; break;
            case 'M': ok = readNumber(n, 2, c.month); break;
            case 'd': ok = readNumber(n, 2, c.day); break;
            case 'H': ok = readNumber(n, 2, c.hour); break;
            case 'm': ok = readNumber(n, 2, c.minute); break;
            case 's': ok = readNumber(n, 2, c.second); break;
            case 'S': {
                int frac = 0;
                size_t start = t;
                // Exactly n digits are required, and they are then scaled to microseconds: "045"
                // for SSS reads as 45 and is multiplied by 1000 to 45000.
                ok = readNumber(n, n, frac);
                size_t digits = t - start;
                int micro = frac;
                for (size_t k = digits; k < 6; ++k) micro *= 10;
                for (size_t k = 6; k < digits; ++k) micro /= 10;
                c.micro = micro;
                break;
            }
            // Letters without a numeric reading here, such as a, E or Z, refuse the whole text,
            // although format can write them.
            default: return std::nullopt;
        }
        if (!ok) return std::nullopt;
    }
    if (t != text.size()) return std::nullopt;
    // Second 60 is let through for a leap second. Hour, minute and second need no lower bound, as
    // only digits were read.
    if (c.month < 1 || c.month > 12 || c.day < 1 || c.hour > 23 || c.minute > 59 || c.second > 60)
        return std::nullopt;
    // A day past the end of its month is refused rather than rolled over
    // into the next month.
    static constexpr int daysIn[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The table allows 29 days in February, and this test takes the 29th away in common years:
    // 2000 and 2024 are leap years, 1900 is not.
    bool leap = (c.year % 4 == 0 && c.year % 100 != 0) || c.year % 400 == 0;
    if (c.day > daysIn[c.month - 1] || (c.month == 2 && c.day == 29 && !leap)) return std::nullopt;
    return c;
}

std::optional<Instant> parse(std::string_view text, std::string_view pattern, bool utc) {
    std::optional<CivilTime> c = parseCivil(text, pattern);
    if (!c) return std::nullopt;
    return utc ? fromUtc(*c) : fromLocal(*c);
}

namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls at the very end.
    y -= m <= 2;
    // An era is 400 years, or 146097 days, after which the calendar repeats. The era is rounded
    // down, so yearOfEra stays within 0 to 399 for negative years too.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;
    const int64_t dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1970-01-01, y is 1969, era 4, yearOfEra 369 and dayOfYear 306, so dayOfEra is 135080;
    // 584388 + 135080 - 719468 is 0.
    return era * 146097 + dayOfEra - 719468;
}

// The civil time's fields read as if it were UTC, in seconds.
int64_t civilSeconds(const CivilTime& c) {
    return daysFromCivil(c.year, c.month, c.day) * 86400 + int64_t{c.hour} * 3600 + int64_t{c.minute} * 60 + c.second;
}

}  // namespace

std::optional<Instant> LocalTimes::instant(const CivilTime& civil) {
    // Only a time inside its hour is looked up by hour; a leap second, say,
    // is left to the zone.
    bool plain = civil.month >= 1 && civil.month <= 12 && civil.day >= 1 && civil.day <= 31 && civil.hour >= 0 &&
                 civil.hour <= 23 && civil.minute >= 0 && civil.minute <= 59 && civil.second >= 0 && civil.second <= 59 &&
                 civil.micro >= 0 && civil.micro < kMicrosPerSecond;
    // Day 31 of a shorter month still counts as plain: daysFromCivil runs on into the next month,
    // as mktime does.
    if (!plain) return fromLocal(civil);
    int64_t seconds = civilSeconds(civil);
    int64_t hour = floorDiv(seconds, 3600);
    // hour_ starts at INT64_MIN, which no plain time reaches, so the first one always asks the
    // zone.
    if (hour != hour_) {
        hour_ = hour;
        // The old offset is cleared before the new hour is asked about, so a failed or mixed
        // answer cannot leave the previous hour's offset in use.
        offset_.reset();
        // The offset holds for the hour when its first and last second agree.
        CivilTime first = civil, last = civil;
        first.minute = first.second = first.micro = 0;
        last.minute = last.second = 59;
        last.micro = 0;
        auto atFirst = fromLocal(first);
        auto atLast = fromLocal(last);
        if (atFirst && atLast) {
            int64_t firstOffset = civilSeconds(first) * kMicrosPerSecond - atFirst->micros;
            int64_t lastOffset = civilSeconds(last) * kMicrosPerSecond - atLast->micros;
            // In a zone two hours ahead of UTC both differences are 7200000000. If they disagree,
            // offset_ stays empty while hour_ is kept, so later times of that hour go to fromLocal
            // without probing its ends again.
            if (firstOffset == lastOffset) offset_ = firstOffset;
        }
    }
    if (!offset_) return fromLocal(civil);
    // Local minus UTC is subtracted to get back to UTC: 14:30 with an offset of two hours becomes
    // 12:30.
    return Instant{seconds * kMicrosPerSecond + civil.micro - *offset_};
}

}  // namespace time
}  // namespace rigmere
