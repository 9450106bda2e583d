/*
 * Reads figures, link speeds, port cells, names and dates out of report text. Number parsing is
 * layered: digits are picked out, checked as one decimal, scaled, and cut to an integer that
 * saturates instead of overflowing. parsePortCell() builds a PortInfo from a worded placement, the
 * reverse of PortInfo::text(), and uses speedMb() for the link. Text that cannot be read gives an
 * empty optional or a fallback value, not an exception.
 */
#include "network/NetworkText.h"

#include <cmath>
#include <limits>

#include "util/Numbers.h"
#include "util/Text.h"

namespace rigmere::NetworkText {

std::vector<std::vector<std::string>> matches(const Regex& pattern, std::string_view text) {
    std::vector<std::vector<std::string>> result;
    for (const Regex::Match& m : pattern.findAll(text)) {
        std::vector<std::string> groups;
        groups.reserve(m.groups.size());
        // A group that took no part in the match becomes an empty string, so the later groups keep
        // their index.
        for (const Regex::Span& g : m.groups) groups.emplace_back(g.matched ? g.in(text) : std::string_view());
        result.push_back(std::move(groups));
    }
    return result;
}

// Takes digits with at most one point. Signs, exponents and spaces are refused, so "-1" and "1e3"
// give nothing.
std::optional<double> decimalNumber(std::string_view text) {
    bool digits = false;
    int points = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') digits = true;
        else if (c == '.') ++points;
        else return std::nullopt;
    }
    if (!digits || points > 1) return std::nullopt;
    // A leading zero is added so that ".5" is parsed as "0.5". front() is valid because at least
    // one digit was found.
    return numbers::parseDouble(text.front() == '.' ? "0" + std::string(text) : std::string(text));
}

std::optional<double> digitsAndPoints(std::string_view text) {
    std::string kept;
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '.') kept.push_back(c);
    return decimalNumber(kept);
}

int64_t truncated(double value) {
    // Converting NaN or an out-of-range double to an integer is undefined in C++, so these cases
    // are settled before the cast.
    if (std::isnan(value)) return 0;
    // 2^63 is exactly representable; anything at or above it saturates.
    constexpr double limit = 9223372036854775808.0;
    if (value >= limit) return std::numeric_limits<int64_t>::max();
    if (value <= -limit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(std::trunc(value));
}

int64_t saturatingTimes(double value, double factor) { return truncated(value * factor); }

namespace {

// A figure followed by a unit letter; only the whole match's digits and points are read.
int64_t figureBefore(const Regex& pattern, std::string_view text, double factor, int64_t unreadable) {
    // -1 means that the unit was not found, which keeps it apart from a real figure of 0. A figure
    // that is found but malformed gives `unreadable`.
    auto m = pattern.find(text);
    if (!m) return -1;
    auto number = digitsAndPoints(m->groups[0].in(text));
    return number ? saturatingTimes(*number, factor) : unreadable;
}

}  // namespace

int64_t speedMb(std::string_view text) {
    static const Regex gigabit("([0-9.]+)\\s*G");
    static const Regex megabit("([0-9.]+)\\s*M");
    std::string upper = text::upper(text);
    // Gigabits are tried first and win when both units appear. "2.5 Gbit" gives 2.5 × 1000 = 2500,
    // "100M" gives 100, and "1.2.3G", with two points, falls back to 1000. Text with neither unit
    // gives 0, which PortInfo treats as no speed reported.
    int64_t g = figureBefore(gigabit, upper, 1000, 1000);
    if (g >= 0) return g;
    int64_t m = figureBefore(megabit, upper, 1, 100);
    if (m >= 0) return m;
    return 0;
}

namespace {

// The last "/"-separated number of a port designation.
std::optional<int64_t> lastPortNumber(std::string_view designation) {
    std::string_view last;
    // Empty parts are ignored: "1/0/12" gives 12 and "3/" gives 3.
    for (std::string_view part : text::split(designation, '/'))
        if (!part.empty()) last = part;
    if (last.empty()) return std::nullopt;
    return numbers::parseInt(last);
}

}  // namespace

PortCell parsePortCell(std::string_view cell, std::string_view link, std::string_view vlan, const IpOf& ipOf) {
    static const Regex beyondForm("^beyond (.+?) \u00B7 port ([0-9/]+)$");
    static const Regex onForm("^(.+?) \u00B7 (behind )?port ([0-9/]+)(?: \u00B7 (.*))?$");
    std::string_view t = text::trimWhitespace(cell);
    if (t.empty() || t == "\u2014") return {};
    std::string lowered = text::lower(t);
    if (lowered.find("not located") != std::string::npos || lowered.find("not resolvable") != std::string::npos)
        return {std::nullopt, std::string(t)};

    // This form must be tried first, because the next pattern would also match "beyond SW-1 · port
    // 3" and take "beyond SW-1" as the switch name. A port that cannot be parsed, such as "/",
    // falls through, and the cell is returned as plain text.
    if (auto m = beyondForm.find(t)) {
        if (auto port = lastPortNumber(m->groups[2].in(t))) {
            std::string_view captured = m->groups[1].in(t);
            PortInfo info{std::string(text::trimWhitespace(captured)), ipOf(captured), *port, 0, "", false, true, ""};
            return {std::move(info), ""};
        }
    }
    // "SW-1 · behind port 1/0/12 · desk" gives switch "SW-1", behind set, port 12 and note "desk".
    if (auto m = onForm.find(t)) {
        if (auto port = lastPortNumber(m->groups[3].in(t))) {
            std::string name(text::trimWhitespace(m->groups[1].in(t)));
            std::string ip = ipOf(name);
            bool behind = m->groups[2].matched && !m->groups[2].in(t).empty();
            std::string note = m->groups[4].matched ? std::string(m->groups[4].in(t)) : std::string();
            PortInfo info{std::move(name), std::move(ip), *port, speedMb(link), vlan == "\u2014" ? "" : std::string(vlan),
                          behind, false, std::move(note)};
            return {std::move(info), ""};
        }
    }
    return {std::nullopt, std::string(t)};
}

// Makes spellings of one name comparable: each run of hyphens, underscores and spaces becomes one
// space, so "FOH--Desk_1" and "foh desk 1" share a key. A run at either end also leaves a space.
std::string nameKey(std::string_view input) {
    std::string collapsed;
    collapsed.reserve(input.size());
    bool inRun = false;
    for (char c : input) {
        if (c == '-' || c == '_' || c == ' ') {
            if (!inRun) collapsed.push_back(' ');
            inRun = true;
        } else {
            collapsed.push_back(c);
            inRun = false;
        }
    }
    return text::lower(collapsed);
}

bool dayExists(int year, int month, int day) {
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    // Century years are leap years only when divisible by 400: 2000 has a 29 February, 1900 does
    // not.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int length = lengths[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= length;
}

// Accepts "YYYY-MM-DDThh:mm:ss" followed directly by "Z" or an offset such as "+02:00". Fractional
// seconds and second 60 are refused.
std::optional<Instant> internetDate(std::string_view s) {
    auto digits = [&](size_t at, size_t count) -> std::optional<int> {
        if (at + count > s.size()) return std::nullopt;
        int value = 0;
        for (size_t i = at; i < at + count; ++i) {
            if (s[i] < '0' || s[i] > '9') return std::nullopt;
            value = value * 10 + (s[i] - '0');
        }
        return value;
    };
    // The length is tested first, which keeps the fixed positions after it in range; 20 is the
    // shortest form, ending in "Z".
    if (s.size() < 20 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':') return std::nullopt;
    auto year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    auto hour = digits(11, 2), minute = digits(14, 2), second = digits(17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    if (!dayExists(*year, *month, *day) || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
    int offsetSeconds = 0;
    std::string_view zone = s.substr(19);
    if (zone == "Z") {
        offsetSeconds = 0;
    } else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':') {
        auto oh = digits(20, 2), om = digits(23, 2);
        if (!oh || !om || *oh > 23 || *om > 59) return std::nullopt;
        offsetSeconds = (*oh * 3600 + *om * 60) * (zone[0] == '-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    CivilTime civil;
    civil.year = *year;
    civil.month = *month;
    civil.day = *day;
    civil.hour = *hour;
    civil.minute = *minute;
    civil.second = *second;
    auto utc = time::fromUtc(civil);
    if (!utc) return std::nullopt;
    // The offset is how far local time runs ahead of UTC, so it is subtracted: 12:00 at "+02:00"
    // is 7200 seconds ahead and becomes 10:00 UTC.
    return Instant{utc->micros - int64_t{offsetSeconds} * 1'000'000};
}

}  // namespace rigmere::NetworkText
