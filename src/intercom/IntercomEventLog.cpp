/*
 * Turns the CSV text of an event-log export into a list of events that can be counted, dated and
 * grouped by unit. The constructor drives it: the bytes are repaired and freed of byte-order
 * marks, split into rows, and checked for the title. The first row naming both needed columns then
 * says where each value of the later rows is found. Each description is masked before it is stored
 * or searched for a unit, so code working on the events sees only the masked text. The counts and
 * the unit list are worked out anew from the stored events on each call.
 */
#include "intercom/IntercomEventLog.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include <utf8proc.h>

#include "intercom/IntercomFileError.h"
#include "intercom/IntercomSecrets.h"
#include "intercom/IntercomText.h"
#include "util/NaturalOrder.h"
#include "util/Numbers.h"
#include "util/Utf8.h"

namespace rigmere {
namespace {

constexpr std::string_view title = "Event Log Export";
constexpr std::string_view byteOrderMark = "\uFEFF";

// Marks are removed wherever they stand, not just at the front. The search resumes at the same
// position after an erase, so two marks in a row both go.
std::string decoded(std::string_view data) {
    std::string text = utf8::repair(data);
    for (size_t at = text.find(byteOrderMark); at != std::string::npos; at = text.find(byteOrderMark, at))
        text.erase(at, byteOrderMark.size());
    return text;
}

// False when the range runs past the end, so callers may ask about positions the text does not
// have.
bool digitsAt(std::string_view s, size_t at, size_t count) {
    if (at + count > s.size()) return false;
    for (size_t i = at; i < at + count; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Checks nothing itself: the range must have passed digitsAt first. The counts used here are at
// most 4, so the int cannot overflow.
int number(std::string_view s, size_t at, size_t count) {
    int v = 0;
    for (size_t i = at; i < at + count; ++i) v = v * 10 + (s[i] - '0');
    return v;
}

// yyyy-MM-ddTHH:mm:ss.fraction then Z or ±hh:mm; nothing else.
std::optional<Instant> internetDate(std::string_view s) {
    // The length test comes before the first direct index, so positions up to 19 exist when they
    // are read. The fraction is required: a stamp ending in "12:00:00Z" has 20 characters but no
    // '.' at 19 and is refused.
    if (!digitsAt(s, 0, 4) || s.size() < 20 || s[4] != '-' || !digitsAt(s, 5, 2) || s[7] != '-' || !digitsAt(s, 8, 2) ||
        s[10] != 'T' || !digitsAt(s, 11, 2) || s[13] != ':' || !digitsAt(s, 14, 2) || s[16] != ':' ||
        !digitsAt(s, 17, 2) || s[19] != '.')
        return std::nullopt;
    size_t p = 20;
    int micro = 0;
    int digits = 0;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
        // Digits past the sixth are read but dropped, which cuts the fraction to microseconds and
        // keeps micro below 1,000,000 however long it is.
        if (digits < 6) micro = micro * 10 + (s[p] - '0');
        ++digits;
        ++p;
    }
    if (digits == 0) return std::nullopt;
    // Pads a short fraction to six digits: ".25" is read as 25 with two digits, and four more
    // steps make it 250000 microseconds.
    for (int d = digits; d < 6; ++d) micro *= 10;
    int offset = 0;
    if (p < s.size() && s[p] == 'Z') {
        ++p;
    } else if (p < s.size() && (s[p] == '+' || s[p] == '-') && digitsAt(s, p + 1, 2) && p + 3 < s.size() &&
               s[p + 3] == ':' && digitsAt(s, p + 4, 2)) {
        int hours = number(s, p + 1, 2);
        int minutes = number(s, p + 4, 2);
        if (hours > 23 || minutes > 59) return std::nullopt;
        offset = (hours * 60 + minutes) * 60 * (s[p] == '-' ? -1 : 1);
        p += 6;
    } else {
        return std::nullopt;
    }
    // Text left over after the zone makes the whole stamp invalid.
    if (p != s.size()) return std::nullopt;
    CivilTime civil;
    civil.year = number(s, 0, 4);
    civil.month = number(s, 5, 2);
    civil.day = number(s, 8, 2);
    civil.hour = number(s, 11, 2);
    civil.minute = number(s, 14, 2);
    civil.second = number(s, 17, 2);
    // A coarse check only: 31 April passes here and is caught by the round trip below. A leap
    // second, :60, is refused.
    if (civil.month < 1 || civil.month > 12 || civil.day < 1 || civil.day > 31 || civil.hour > 23 ||
        civil.minute > 59 || civil.second > 59)
        return std::nullopt;
    auto utc = time::fromUtc(civil);
    if (!utc) return std::nullopt;
    // A day past the month's end does not come back as itself.
    CivilTime back = time::toUtc(*utc);
    if (back.day != civil.day || back.month != civil.month) return std::nullopt;
    // The civil time was read as if it were UTC, so the zone's offset is taken away:
    // 12:00:00.5+02:00 has an offset of 7200 seconds and becomes 10:00:00.5 UTC.
    return Instant{utc->micros + micro - int64_t{offset} * 1'000'000};
}

// The match is exact, case and spaces included, and the first of two equal names wins.
std::optional<size_t> column(const std::vector<std::string>& header, std::string_view name) {
    auto it = std::find(header.begin(), header.end(), name);
    if (it == header.end()) return std::nullopt;
    return static_cast<size_t>(it - header.begin());
}

// A missing column, a short row and text that is no integer all give 0, which as a level reads as
// "Information".
int64_t integerField(const std::vector<std::string>& row, std::optional<size_t> at) {
    if (!at || *at >= row.size()) return 0;
    return numbers::parseInt(row[*at]).value_or(0);
}

// The text with leading and trailing characters of the set removed; empty when it holds nothing
// else. The result is a view into the argument.
std::string_view trimmed(std::string_view s, std::string_view set) {
    size_t b = s.find_first_not_of(set);
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(set) - b + 1);
}

// The extended grapheme clusters of a text, one at a time, so a long text
// needs no list of them.
class Clusters {
public:
    // Reads the first code point ahead, because a break is decided between two neighbours:
    // current_ is the last one read and pos_ the byte after it. The text is only viewed and must
    // outlive this object and the clusters it hands out.
    explicit Clusters(std::string_view text) : text_(text) {
        if (!text_.empty()) current_ = utf8::next(text_, pos_);
    }

    bool next(std::string_view& out) {
        if (start_ >= text_.size()) return false;
        for (;;) {
            // No neighbour is left, so the rest is the last cluster. Moving start_ to the end
            // makes the next call return false.
            if (pos_ >= text_.size()) {
                out = text_.substr(start_);
                start_ = text_.size();
                return true;
            }
            size_t at = pos_;
            char32_t cp = utf8::next(text_, pos_);
            // state_ has to last across calls, since some breaks, such as those between flag
            // letters, depend on more than the two neighbouring code points.
            bool boundary = utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(current_),
                                                             static_cast<utf8proc_int32_t>(cp), &state_);
            current_ = cp;
            if (boundary) {
                // The code point just read belongs to the next cluster, so this one ends at the
                // byte before it. For "e", a combining accent and "x", the first result is the "e"
                // with its accent.
                out = text_.substr(start_, at - start_);
                start_ = at;
                return true;
            }
        }
    }

private:
    std::string_view text_;
    size_t start_ = 0;
    size_t pos_ = 0;
    char32_t current_ = 0;
    utf8proc_int32_t state_ = 0;
};

}  // namespace

std::string IntercomLogEvent::levelWord() const {
    if (level > 1) return "Error";
    if (level == 1) return "Warning";
    return "Information";
}

std::vector<std::vector<std::string>> CSVText::rows(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool inQuotes = false;
    // Whole grapheme clusters: a quote or comma carrying a combining mark is
    // an ordinary character, and CR LF is one line end.
    Clusters clusters(text);
    std::string_view c;
    std::string_view ahead;
    // One cluster is always held in reserve, since a quote inside quotes can only be understood by
    // what follows it.
    bool haveAhead = clusters.next(ahead);
    while (haveAhead) {
        c = ahead;
        haveAhead = clusters.next(ahead);
        if (inQuotes) {
            if (c == "\"") {
                if (haveAhead && ahead == "\"") {
                    field.push_back('"');
                    // Skips the second quote of a pair, which would otherwise close the field:
                    // "a""b" within quotes gives a"b.
                    haveAhead = clusters.next(ahead);
                } else {
                    inQuotes = false;
                }
            } else {
                // Commas and line ends within quotes are kept as text. A quote that is never
                // closed takes in everything to the end.
                field.append(c);
            }
        } else if (c == "\"") {
            inQuotes = true;
        } else if (c == ",") {
            row.push_back(std::move(field));
            // A moved-from string has no promised content, so it is cleared before it is used
            // again.
            field.clear();
        } else if (c == "\n" || c == "\r\n" || c == "\r") {
            row.push_back(std::move(field));
            field.clear();
            rows.push_back(std::move(row));
            row.clear();
        } else {
            field.append(c);
        }
    }
    // Keeps a last line that has no line end. After a final line end both are empty, so no extra
    // row appears; a blank line in the middle still gives a row of one empty field.
    if (!field.empty() || !row.empty()) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return rows;
}

bool IntercomEventLog::looksLikeEventLog(std::string_view data) {
    // Only the start is decoded, so the test stays cheap on a large file. The cut may split a
    // character at byte 64, which cannot disturb a title at the front.
    return decoded(data.substr(0, 64)).starts_with(title);
}

std::string IntercomEventLog::withoutSecrets(std::string_view text) { return IntercomSecrets::maskPinChanges(text); }

IntercomEventLog::Unit IntercomEventLog::unit(std::string_view text) {
    static const std::array<std::string_view, 4> kinds{"Remote Station", "Speaker Station", "Beltpack", "Transceiver"};
    // The order matters, as the first ending found decides: in "Beltpack A PTP is offline", " PTP
    // is" is tried before " offline", so the name is "A" and not "A PTP is".
    static const std::array<std::string_view, 6> endings{" AoIP subsystem", " PTP is", " online",
                                                         " offline",        " error",  " initializing"};
    for (std::string_view kind : kinds) {
        if (!text.starts_with(kind)) continue;
        std::string_view rest = text.substr(kind.size());
        while (!rest.empty() && (rest.front() == ':' || rest.front() == ' ')) rest.remove_prefix(1);
        std::string_view name;
        bool found = false;
        // A colon and space end the name before any ending is tried: "Speaker Station: Stage Left:
        // error" gives "Stage Left".
        if (size_t colon = rest.find(": "); colon != std::string_view::npos) {
            name = rest.substr(0, colon);
            found = true;
        } else {
            for (std::string_view ending : endings) {
                // Searched from the right, so a name that itself contains the ending word is cut
                // at its last occurrence.
                if (size_t at = rest.rfind(ending); at != std::string_view::npos) {
                    name = rest.substr(0, at);
                    found = true;
                    break;
                }
            }
        }
        // With neither a colon nor a known ending the kind is still reported, with an empty name.
        return {std::string(kind), found ? std::string(trimmed(name, " \t")) : std::string()};
    }
    return {};
}

IntercomEventLog::IntercomEventLog(std::string_view data) {
    auto rows = CSVText::rows(decoded(data));
    if (rows.empty() || rows[0].empty() || !rows[0][0].starts_with(title)) throw IntercomLogError::notAnEventLog();
    std::string heading = rows[0][0];
    // What remains of the title line after the title and the spaces and dashes around it: "Event
    // Log Export - Studio A" leaves "Studio A".
    for (size_t at = heading.find(title); at != std::string::npos; at = heading.find(title, at)) heading.erase(at, title.size());
    exported_ = std::string(trimmed(heading, " -"));

    size_t headerRow = rows.size();
    for (size_t i = 0; i < rows.size(); ++i) {
        // The header is sought by its names and not at a fixed row, so other lines may stand
        // between it and the title.
        if (column(rows[i], "timestamp") && column(rows[i], "description")) {
            headerRow = i;
            break;
        }
    }
    if (headerRow == rows.size()) throw IntercomLogError::notAnEventLog();
    const auto& header = rows[headerRow];
    size_t stampAt = *column(header, "timestamp");
    size_t textAt = *column(header, "description");
    auto levelAt = column(header, "level");
    auto codeAt = column(header, "eventCode");
    // The shortest row that holds both required values. The two columns differ, so this is at
    // least 2 and blank lines, with their single field, are dropped below.
    size_t needed = std::max(stampAt, textAt) + 1;

    for (size_t i = headerRow + 1; i < rows.size(); ++i) {
        const auto& row = rows[i];
        if (row.size() < needed) continue;
        IntercomLogEvent event;
        // The id is the event's position in events_; skipped rows leave no gap.
        event.id = static_cast<int64_t>(events_.size());
        event.stamp = row[stampAt];
        // A stamp that cannot be read leaves the time empty, but the event and its original stamp
        // text are kept.
        event.time = internetDate(event.stamp);
        event.level = integerField(row, levelAt);
        event.code = integerField(row, codeAt);
        event.text = withoutSecrets(row[textAt]);
        // Works on the masked text, so what was masked cannot return through the unit's name.
        Unit u = unit(event.text);
        event.unitKind = std::move(u.kind);
        event.unit = std::move(u.name);
        events_.push_back(std::move(event));
    }
}

// Together with errors() this follows the limits of levelWord(): 1 is a warning, 2 and above an
// error, and 0 or less is in neither count.
int64_t IntercomEventLog::warnings() const {
    return std::count_if(events_.begin(), events_.end(), [](const auto& e) { return e.level == 1; });
}

int64_t IntercomEventLog::errors() const {
    return std::count_if(events_.begin(), events_.end(), [](const auto& e) { return e.level >= 2; });
}

std::vector<std::string> IntercomEventLog::units() const {
    std::vector<std::string> out;
    // The views point into the strings of events_, which does not change here. The same name under
    // two kinds of unit is listed once.
    std::unordered_set<std::string_view> seen;
    for (const auto& e : events_)
        if (!e.unit.empty() && seen.insert(e.unit).second) out.push_back(e.unit);
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return naturalCompare(a, b) < 0; });
    return out;
}

}  // namespace rigmere
