/*
 * Turns the raw bytes of an engine's running log into stamped lines with a kind, counts per kind
 * and a list of session loads. Bytes are cut into lines, decoded from Latin-1 and matched against
 * a fixed stamp; a line that fits is masked, classified and stored, and any other non-blank line
 * is kept apart as untimed. Once the lines are in, a second pass looks back and ahead from each
 * load to tell how it went. That pass leans on the kinds set in the first, so changing a prefix in
 * the classifier also moves the point where a load's search stops.
 */
#include "console/ConsoleLog.h"

#include <algorithm>
#include <cstring>

namespace rigmere {

namespace {

// White space of text decoded from Latin-1: the ASCII blanks and breaks,
// NEL and NO-BREAK SPACE (two bytes each in UTF-8).
size_t blankAt(std::string_view s, size_t i) {
    // Returns the blank's width in bytes, or 0 when there is none, so callers use it both as the
    // test and as the step. `i` must lie inside the text.
    unsigned char c = static_cast<unsigned char>(s[i]);
    if ((c >= 0x09 && c <= 0x0D) || c == 0x20) return 1;
    if (c == 0xC2 && i + 1 < s.size() && (s[i + 1] == '\x85' || s[i + 1] == '\xA0')) return 2;
    return 0;
}

size_t blankBefore(std::string_view s, size_t end) {
    // Mirrors `blankAt` for the bytes that end at `end`, which must be at least 1. The lead byte
    // 0xC2 has to be checked because 0xA0 also ends other letters: "à" is C3 A0 and must stay.
    unsigned char c = static_cast<unsigned char>(s[end - 1]);
    if ((c >= 0x09 && c <= 0x0D) || c == 0x20) return 1;
    if (end >= 2 && s[end - 2] == '\xC2' && (s[end - 1] == '\x85' || s[end - 1] == '\xA0')) return 2;
    return 0;
}

std::string_view trimEnd(std::string_view s) {
    size_t end = s.size();
    while (end > 0) {
        size_t w = blankBefore(s, end);
        if (!w) break;
        end -= w;
    }
    return s.substr(0, end);
}

std::string_view trim(std::string_view s) {
    s = trimEnd(s);
    size_t begin = 0;
    while (begin < s.size()) {
        size_t w = blankAt(s, begin);
        if (!w) break;
        begin += w;
    }
    return s.substr(begin);
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// " NAK " followed by one or more digits and " received".
bool holdsNak(std::string_view text) {
    // A hit without digits or without " received" does not end the search; it resumes one
    // character further on, so a later " NAK " in the same line still counts.
    for (size_t at = text.find(" NAK "); at != std::string_view::npos; at = text.find(" NAK ", at + 1)) {
        size_t i = at + 5, digits = i;
        while (digits < text.size() && isDigit(text[digits])) ++digits;
        if (digits > i && text.substr(digits, 9) == " received") return true;
    }
    return false;
}

// Only `a` is folded, so `b` must be given in lower case. Letters outside ASCII are compared byte
// for byte.
bool asciiEqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Line pieces of raw bytes with CR bytes dropped.
template <typename Each>
void eachLine(ByteView bytes, Each&& each) {
    // Reused from one piece to the next, so a callback must copy whatever it wants to keep after
    // it returns.
    std::string buffer;
    size_t start = 0;
    // Goes one step past the last byte so that a final line with no line feed is delivered too.
    // Input that is empty or ends in a line feed therefore yields an empty last piece, which
    // callbacks have to tolerate.
    for (size_t i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes[i] != '\n') continue;
        ByteView piece = bytes.subspan(start, i - start);
        // An empty piece may have no storage behind it at all (an empty entry of a report).
        if (!piece.empty() && std::memchr(piece.data(), '\r', piece.size())) {
            buffer.clear();
            for (uint8_t b : piece)
                if (b != '\r') buffer.push_back(char(b));
            each(ByteView(reinterpret_cast<const uint8_t*>(buffer.data()), buffer.size()));
        } else {
            each(piece);
        }
        start = i + 1;
    }
}

}  // namespace

namespace ConsoleLogKinds {

std::string rawValue(ConsoleLogKind kind) {
    // Indexed by the enumerator's number, so the order here must follow the enum, as it must in
    // the two tables below.
    static const char* raw[] = {"alert", "error", "master", "session", "power", "sync", "update", "routine"};
    return raw[int(kind)];
}

std::optional<ConsoleLogKind> fromRaw(std::string_view raw) {
    // Goes through `allCases`, so a kind missing from that list could be written by `rawValue` but
    // not read back.
    for (ConsoleLogKind kind : allCases)
        if (rawValue(kind) == raw) return kind;
    return std::nullopt;
}

std::string title(ConsoleLogKind kind) {
    static const char* titles[] = {"Alerts", "Errors", "Audio master", "Sessions", "Start and shut down",
                                   "Audio sync", "Updates", "Routine"};
    return titles[int(kind)];
}

std::string chip(ConsoleLogKind kind) {
    // Routine lines have an empty chip.
    static const char* chips[] = {"Alert", "Error", "Master", "Session", "Power", "Sync", "Update", ""};
    return chips[int(kind)];
}

}  // namespace ConsoleLogKinds

std::string ConsoleSessionLoad::rawValue(Role role) {
    switch (role) {
        case Role::master: return "audio master";
        case Role::standby: return "standby";
        case Role::powerUp: return "power-up";
    }
    return "";
}

std::optional<ConsoleSessionLoad::Role> ConsoleSessionLoad::fromRaw(std::string_view raw) {
    for (Role role : {Role::master, Role::standby, Role::powerUp})
        if (rawValue(role) == raw) return role;
    return std::nullopt;
}

std::string ConsoleSessionLoad::fileName() const {
    // Trailing backslashes are dropped before the last part is taken: "D:\shows\a.ses" gives
    // "a.ses" and "D:\shows\" gives "shows". A path of nothing but backslashes comes back whole.
    std::string_view rest = file;
    while (!rest.empty() && rest.back() == '\\') rest.remove_suffix(1);
    if (rest.empty()) return file;
    size_t slash = rest.rfind('\\');
    return std::string(slash == std::string_view::npos ? rest : rest.substr(slash + 1));
}

int64_t ConsoleLog::flagged() const {
    int64_t sum = 0;
    // A kind without lines has no entry in `counts`, hence the lookup instead of direct indexing.
    for (ConsoleLogKind kind : {ConsoleLogKind::alert, ConsoleLogKind::error})
        if (auto it = counts.find(kind); it != counts.end()) sum += it->second;
    return sum;
}

std::optional<std::string> ConsoleLog::first() const {
    return lines.empty() ? std::nullopt : std::optional<std::string>(lines.front().stamp());
}

std::optional<std::string> ConsoleLog::last() const {
    return lines.empty() ? std::nullopt : std::optional<std::string>(lines.back().stamp());
}

std::vector<std::pair<std::string, int64_t>> ConsoleLog::days() const {
    // Days are written year first, so the map's text order is date order and walking it backwards
    // gives the newest day first.
    std::map<std::string, int64_t> perDay;
    for (const auto& line : lines) ++perDay[line.day];
    return std::vector<std::pair<std::string, int64_t>>(perDay.rbegin(), perDay.rend());
}

std::optional<std::pair<std::string, std::string>> ConsoleLog::lastStart() const {
    static const std::string prefix = "starting software version ";
    // Searches from the end so that the latest start wins. "starting software version 12 on X on
    // Y" gives "12" and "X"; without any " on " the second text is empty.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (!startsWith(line->text, prefix)) continue;
        std::string_view rest = std::string_view(line->text).substr(prefix.size());
        size_t on = rest.find(" on ");
        if (on == std::string_view::npos) return std::make_pair(std::string(rest), std::string());
        std::string_view after = rest.substr(on + 4);
        return std::make_pair(std::string(rest.substr(0, on)), std::string(after.substr(0, after.find(" on "))));
    }
    return std::nullopt;
}

namespace ConsoleLogParser {

// Tests the shape only, digits and separators at fixed places, not whether the date or time
// exists. The stamp takes 31 characters including its closing blank, and the text after it may be
// empty.
std::optional<Match> match(std::string_view line) {
    if (line.size() < 31) return std::nullopt;
    static const char pattern[] = "dd/dd/dddd dd:dd:dd dddddddddd ";
    for (size_t i = 0; i < 31; ++i) {
        if (pattern[i] == 'd' ? !isDigit(line[i]) : line[i] != pattern[i]) return std::nullopt;
    }
    Match m;
    // Reorders the date so that it sorts as text: 05/03/2024 becomes 2024-03-05.
    m.day = std::string(line.substr(6, 4)) + "-" + std::string(line.substr(3, 2)) + "-" + std::string(line.substr(0, 2));
    m.time = std::string(line.substr(11, 8));
    // Ten digits can reach 9,999,999,999, which is too large for 32 bits but fits the 64-bit
    // field.
    for (size_t i = 20; i < 30; ++i) m.uptime = m.uptime * 10 + (line[i] - '0');
    m.text = std::string(trim(line.substr(31)));
    return m;
}

bool looksLikeLog(ByteView bytes) {
    ByteView head = bytes.first(std::min<size_t>(bytes.size(), 400));
    // Set by the first line that is not blank, whether the answer is yes or no; later lines are
    // then ignored. If the first 400 bytes hold only blanks it stays unset and the result is
    // false.
    std::optional<bool> answer;
    eachLine(head, [&](ByteView piece) {
        if (answer) return;
        std::string text = latin1(piece);
        std::string_view trimmed = trim(text);
        if (trimmed.empty()) return;
        answer = startsWith(trimmed, "SD7Q Log") || match(trimmed).has_value();
    });
    return answer.value_or(false);
}

// The first test that fits decides, so the order matters: a "Primary audio sync" line that also
// holds "Rx error" is an error, not a sync line.
ConsoleLogKind kind(std::string_view t) {
    auto startsWithAny = [&](std::initializer_list<std::string_view> prefixes) {
        return std::any_of(prefixes.begin(), prefixes.end(), [&](std::string_view p) { return startsWith(t, p); });
    };
    if (startsWith(t, "** System Alert")) return ConsoleLogKind::alert;
    if (startsWith(t, "*** ")) return ConsoleLogKind::error;
    if (holdsNak(t)) return ConsoleLogKind::error;
    if (t.find("Rx error") != std::string_view::npos) return ConsoleLogKind::error;
    if (startsWith(t, "AudioMaster")) return ConsoleLogKind::master;
    // "closing" must be the whole text; as a prefix it would also claim unrelated lines that
    // merely begin with that word.
    if (t == "closing" || startsWithAny({"loading session", "starting session", "closing session", "saving session",
                                         "closing and restarting"}))
        return ConsoleLogKind::session;
    if (startsWithAny({"starting software version", "normal shut down", "quitting to Windows", "restart command",
                       "Engine restarted"}))
        return ConsoleLogKind::power;
    if (startsWith(t, "Primary audio sync")) return ConsoleLogKind::sync;
    if (startsWithAny({"updating ", "update successful", "starting UpgradeQuantum", "WinSCP", ":  Host update"}))
        return ConsoleLogKind::update;
    return ConsoleLogKind::routine;
}

std::string maskSecrets(std::string text) {
    static const std::string_view keywords[] = {"password", "passwd", "passphrase"};
    auto notBlank = [&](size_t i) { return i < text.size() && !blankAt(text, i); };
    // Six is the length of the shortest keyword, so no later position can hold one.
    for (size_t at = 0; at + 6 <= text.size(); ++at) {
        char c = text[at];
        if (c != 'p' && c != 'P') continue;
        for (std::string_view keyword : keywords) {
            if (!asciiEqualNoCase(std::string_view(text).substr(at, keyword.size()), keyword)) continue;
            size_t i = at + keyword.size();
            while (i < text.size() && blankAt(text, i)) i += blankAt(text, i);
            // The cut falls before the "=" or ":", which the replacement's own colon stands in
            // for: "password=abc" becomes "password: ••••", and "Password = abc def" becomes
            // "Password : •••• def".
            size_t before = i;
            if (i >= text.size() || (text[i] != '=' && text[i] != ':')) continue;
            ++i;
            while (i < text.size() && blankAt(text, i)) i += blankAt(text, i);
            // Without a value after the sign there is nothing to replace, and the search goes on.
            if (!notBlank(i)) continue;
            while (notBlank(i)) ++i;
            return text.substr(0, before) + ": \u2022\u2022\u2022\u2022" + text.substr(i);
        }
    }
    return text;
}

ConsoleLog parse(ByteView bytes) {
    ConsoleLog log;
    // Three states: unset until the log tells, then true after a switch to MASTER and false after
    // one to SLAVE. It carries over from line to line.
    std::optional<bool> master;
    eachLine(bytes, [&](ByteView piece) {
        std::string text = latin1(piece);
        // Only the end is trimmed, so a stamp must stand at the very start of the line; an
        // indented one goes to `untimed`.
        std::string_view matched = trimEnd(text);
        auto m = match(matched);
        if (!m) {
            std::string_view trimmed = trim(text);
            if (!trimmed.empty()) log.untimed.push_back(maskSecrets(std::string(trimmed)));
            return;
        }
        // The id is the line's index in `lines`, because the line is appended only at the end of
        // this step.
        ConsoleLogLine line{int64_t(log.lines.size()), std::move(m->day), std::move(m->time), m->uptime,
                            maskSecrets(std::move(m->text)), ConsoleLogKind::routine};
        line.kind = kind(line.text);
        ++log.counts[line.kind];
        if (startsWith(line.text, "starting software version")) {
            ++log.boots;
            // A restarted engine has not reported its role yet, so what the previous run said must
            // not carry over.
            master.reset();
        } else if (line.text == "AudioMaster switched to MASTER") {
            master = true;
        } else if (line.text == "AudioMaster switched to SLAVE") {
            master = false;
        }
        // Pushed once for each stored line, which keeps `master[i]` the state just after
        // `lines[i]`.
        log.master.push_back(master);
        log.lines.push_back(std::move(line));
    });
    // Must wait until the last line is stored, since each load is judged by the lines that follow
    // it.
    log.loads = loads(log.lines);
    return log;
}

// Describes each "loading session" line by the nearest decisive line before it and by the lines
// after it up to the next decisive one. Alerts, errors, sync, update and routine lines are passed
// over in both directions.
std::vector<ConsoleSessionLoad> loads(const std::vector<ConsoleLogLine>& lines) {
    auto decisive = [](ConsoleLogKind k) {
        return k == ConsoleLogKind::master || k == ConsoleLogKind::session || k == ConsoleLogKind::power;
    };
    std::vector<ConsoleSessionLoad> found;
    std::optional<size_t> lastDecisive;  // nearest master, session or power line before the current one
    for (size_t i = 0; i < lines.size(); ++i) {
        const ConsoleLogLine& line = lines[i];
        if (startsWith(line.text, "loading session ")) {
            ConsoleSessionLoad load;
            load.id = line.id;
            load.stamp = line.stamp();
            load.file = line.text.substr(16);
            // Only the first load after a software start counts as power-up: that load is a
            // session line itself, so it becomes the nearest decisive line for the next one.
            bool powerUp = lastDecisive && lines[*lastDecisive].kind == ConsoleLogKind::power &&
                           startsWith(lines[*lastDecisive].text, "starting software version");
            std::string lower = load.file;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
            // The file name must be exactly "_session.ses", in any ASCII case: the 13 characters
            // compared include the backslash before it.
            load.fromPartner = lower.size() >= 13 && lower.compare(lower.size() - 13, 13, "\\_session.ses") == 0;
            auto outcome = ConsoleSessionLoad::Role::standby;
            // Runs in two stages, first to "starting session", then to the switch that shows the
            // console took over as master. A decisive line that fits neither stage ends the search
            // and leaves the role at standby.
            for (size_t j = i + 1; j < lines.size(); ++j) {
                const ConsoleLogLine& next = lines[j];
                if (!load.started) {
                    if (next.text == "starting session")
                        load.started = next.stamp();
                    else if (decisive(next.kind))
                        break;
                } else if (startsWith(next.text, "AudioMaster switching: StartConsole")) {
                    outcome = ConsoleSessionLoad::Role::master;
                    break;
                } else if (startsWith(next.text, "saving session ") && load.fromPartner && !load.savedAs) {
                    // A save is itself a session line, so this case has to come before the general
                    // stop below. Only the first save is taken; a second one ends the search.
                    load.savedAs = next.text.substr(15);
                } else if (decisive(next.kind)) {
                    break;
                }
            }
            // Power-up overrides the outcome, but the search above still runs because it also
            // fills in `started` and `savedAs`.
            load.role = powerUp ? ConsoleSessionLoad::Role::powerUp : outcome;
            found.push_back(std::move(load));
        }
        // Updated after the load is handled, so a load never sees itself as the line before it.
        if (decisive(line.kind)) lastDecisive = i;
    }
    return found;
}

}  // namespace ConsoleLogParser
}  // namespace rigmere
