// The controller's logs, one event per line in one of three layouts: the
// event log (tab-separated, epoch milliseconds), the gateway log (a stamp,
// a bracketed header and the message) and the internal and agent logs
// (local date and time, level, message; their clock is corrected).
#include <algorithm>
#include <cmath>

#include "live/SupportParser.h"
#include "util/Numbers.h"
#include "util/Regex.h"
#include "util/Text.h"

namespace rigmere::SupportParser {

namespace {

constexpr int64_t microsPerSecond = 1'000'000;

// --- Lines

// Cuts at every line break the logs may use: LF, CR, VT, FF, NEL, LS, PS.
template <typename Visit>
void forEachLine(std::string_view text, Visit visit) {
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        size_t breakLength = 0;
        if (c >= 0x0A && c <= 0x0D) breakLength = 1;
        else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) breakLength = 2;
        else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                 (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9))
            breakLength = 3;
        if (breakLength == 0) {
            ++i;
            continue;
        }
        visit(text.substr(start, i - start));
        i += breakLength;
        start = i;
    }
    visit(text.substr(start));
}

std::string_view trimChar(std::string_view s, char c) {
    while (!s.empty() && s.front() == c) s.remove_prefix(1);
    while (!s.empty() && s.back() == c) s.remove_suffix(1);
    return s;
}

// --- Numbers and times

// Seconds (or milliseconds) as a decimal text to whole microseconds; none
// when the text is no number or the instant would not fit.
std::optional<int64_t> toMicros(double value, double microsPerUnit) {
    double micros = std::round(value * microsPerUnit);
    if (!std::isfinite(micros) || micros <= -9.2e18 || micros >= 9.2e18) return std::nullopt;
    return static_cast<int64_t>(micros);
}

std::optional<Instant> addMicros(Instant instant, int64_t micros) {
    int64_t sum = 0;
    if (__builtin_add_overflow(instant.micros, micros, &sum)) return std::nullopt;
    return Instant{sum};
}

// A whole ISO 8601 internet date-time: 2024-03-05T08:00:00Z or with a
// signed offset such as +01:00; no fractional seconds.
std::optional<Instant> internetDateTime(std::string_view s) {
    constexpr std::string_view shape = "dddd-dd-ddTdd:dd:dd";
    if (s.size() < shape.size() + 1) return std::nullopt;
    for (size_t i = 0; i < shape.size(); ++i) {
        bool ok = shape[i] == 'd' ? (s[i] >= '0' && s[i] <= '9') : s[i] == shape[i];
        if (!ok) return std::nullopt;
    }
    std::string_view zone = s.substr(shape.size());
    int64_t offset = 0;
    if (zone != "Z") {
        bool shaped = zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':';
        for (size_t i : {1, 2, 4, 5}) shaped = shaped && zone.size() > i && zone[i] >= '0' && zone[i] <= '9';
        if (!shaped) return std::nullopt;
        int hours = (zone[1] - '0') * 10 + (zone[2] - '0');
        int minutes = (zone[4] - '0') * 10 + (zone[5] - '0');
        if (hours > 23 || minutes > 59) return std::nullopt;
        offset = (hours * 3600 + minutes * 60) * microsPerSecond;
        if (zone[0] == '-') offset = -offset;
    }
    auto instant = time::parse(s.substr(0, shape.size()), "yyyy-MM-dd'T'HH:mm:ss", true);
    if (!instant) return std::nullopt;
    return Instant{instant->micros - offset};
}

// "Dante Controller Version" and friends are matched on the message in
// lower case. Full lower-casing differs from the simple mapping for one
// code point only: U+0130 becomes "i" and a combining dot above.
std::string fullLower(std::string_view s) {
    constexpr std::string_view dottedCapitalI = "\xC4\xB0";
    if (s.find(dottedCapitalI) == std::string_view::npos) return text::lower(s);
    std::string expanded;
    expanded.reserve(s.size() + 8);
    for (size_t i = 0; i < s.size(); ++i) {
        if (s.substr(i, 2) == dottedCapitalI) {
            expanded += "i\xCC\x87";
            ++i;
        } else {
            expanded.push_back(s[i]);
        }
    }
    return text::lower(expanded);
}

// `s` in lower case as fullLower gives it, in `scratch`: plain ASCII, the
// usual case, is lowered in place of the last text and allocates nothing.
std::string_view lowered(std::string_view s, std::string& scratch) {
    scratch.assign(s);
    for (char& c : scratch) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            scratch = fullLower(s);
            break;
        }
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return scratch;
}

LogEvent::Kind kindOf(std::string_view source, std::string_view message, std::string_view level, std::string& scratch) {
    using Kind = LogEvent::Kind;
    if (source == "gateway") return Kind::gateway;
    std::string_view lower = lowered(message, scratch);
    auto has = [&](std::string_view phrase) { return lower.find(phrase) != std::string_view::npos; };
    if (source == "internal" && lower.starts_with("dante controller version")) return Kind::info;
    if (has("has been muted")) return Kind::muted;
    if (has("unmuted")) return Kind::unmuted;
    if (has("lost clock sync")) return Kind::syncLost;
    if (has("regained sync")) return Kind::syncRegained;
    if (has("clock leader")) return Kind::leaderChange;
    if (has("does not match the subnet")) return Kind::addressMismatch;
    std::string_view lowerLevel = lowered(level, scratch);
    if (lowerLevel.starts_with("err") || lowerLevel.starts_with("crit")) return Kind::error;
    return Kind::info;
}

// What a layout read from one line, before its kind is decided: parts of
// the line, and how the message is made of them.
struct Line {
    Instant time;
    std::string_view level;
    std::string_view device;
    std::string_view message;
    std::string_view module;  // when not empty, the message is written after it and ": "
    bool tabsAsSpaces = false;  // the message's tab-separated fields are joined by spaces
};

// --- Layout A: the event log.

// Sequence number, epoch milliseconds, level and device, each ended by a
// tab; the rest is the message, whose own tabs separate its words.
std::optional<Line> readEventLine(std::string_view line) {
    std::string_view fields[4];
    size_t at = 0;
    for (auto& field : fields) {
        size_t tab = line.find('\t', at);
        if (tab == std::string_view::npos) return std::nullopt;
        field = line.substr(at, tab - at);
        at = tab + 1;
    }
    auto millis = numbers::parseDouble(fields[1]);
    if (!millis) return std::nullopt;
    auto micros = toMicros(*millis, 1000.0);
    if (!micros) return std::nullopt;
    // Quotes are trimmed the same whether the tabs are spaces yet or not.
    std::string_view message = trimChar(line.substr(at), '"');
    return Line{Instant{*micros}, fields[2], trimChar(fields[3], '"'), message, {},
                message.find('\t') != std::string_view::npos};
}

// --- Layout B: the gateway log.

const Regex& friendlyNamePattern() {
    static const Regex pattern(R"re(friendlyName": String\("([^"]+)"\))re");
    return pattern;
}

std::optional<Line> readGatewayLine(std::string_view line) {
    auto open = line.find(": [");
    if (open == std::string_view::npos) return std::nullopt;
    std::string_view stamp = line.substr(0, open);
    std::string_view rest = line.substr(open + 3);
    auto close = rest.find("] ");
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view header = rest.substr(0, close);
    std::string_view message = rest.substr(close + 2);

    std::optional<Instant> time = time::parse(stamp, "yyyy-MM-dd'T'HH:mm:ss.SSSSSS");
    if (!time) time = time::parse(stamp.substr(0, 19), "yyyy-MM-dd'T'HH:mm:ss");

    std::vector<std::string_view> words;
    for (auto word : text::split(header, ' '))
        if (!word.empty()) words.push_back(word);

    // The header's own date-time is the better clock: the stamp is local
    // and may be off by the zone. Only its fraction of a second is kept.
    if (!words.empty()) {
        if (auto header = internetDateTime(words[0])) {
            std::vector<std::string_view> pieces;
            for (auto piece : text::split(stamp, '.'))
                if (!piece.empty()) pieces.push_back(piece);
            int64_t fraction = 0;
            if (pieces.size() >= 2) {
                if (auto seconds = numbers::parseDouble("0." + std::string(pieces[1]))) {
                    auto micros = toMicros(*seconds, 1e6);
                    if (!micros) return std::nullopt;
                    fraction = *micros;
                }
            }
            time = addMicros(*header, fraction);
            if (!time) return std::nullopt;
        }
    }
    if (!time) return std::nullopt;

    Line out{*time, words.size() >= 2 ? words[1] : std::string_view(), {}, message};
    if (auto match = friendlyNamePattern().find(message)) {
        std::vector<std::string_view> pieces;
        for (auto piece : text::split(match->groups[0].in(message), '"'))
            if (!piece.empty()) pieces.push_back(piece);
        if (pieces.size() >= 3) out.device = pieces[2];
    }
    if (words.size() >= 3) out.module = words[2];
    return out;
}

// --- Layout C: the internal and agent logs.

std::optional<Line> readDatedLine(std::string_view line, time::LocalTimes& localTimes) {
    std::string_view pieces[3];
    size_t at = 0;
    for (auto& piece : pieces) {
        while (at < line.size() && line[at] == ' ') ++at;
        size_t start = at;
        while (at < line.size() && line[at] != ' ') ++at;
        if (start == at) return std::nullopt;
        piece = line.substr(start, at - start);
    }
    // The message is everything after the space that ends the level, as is.
    std::string_view message = at < line.size() ? line.substr(at + 1) : std::string_view();
    // "yyyy/MM/dd HH:mm:ss.SSS", read in its two pieces.
    auto date = time::parseCivil(pieces[0], "yyyy/MM/dd");
    auto clock = date ? time::parseCivil(pieces[1], "HH:mm:ss.SSS") : std::nullopt;
    if (!clock) return std::nullopt;
    CivilTime civil = *date;
    civil.hour = clock->hour;
    civil.minute = clock->minute;
    civil.second = clock->second;
    civil.micro = clock->micro;
    auto time = localTimes.instant(civil);
    if (!time) return std::nullopt;
    return Line{*time, trimChar(pieces[2], ':'), {}, message};
}

// The internal and agent logs write the computer's local clock, which may
// be off by whole quarter hours from the file name's start time, and a
// twelve-hour clock that wraps at noon and midnight.
class ClockCorrection {
public:
    explicit ClockCorrection(std::optional<Instant> opened) : opened_(opened) {}

    // None when the corrected time would not fit an instant.
    std::optional<Instant> correct(Instant time) {
        using Wide = __int128;
        constexpr Wide quarterHour = Wide{900} * microsPerSecond;
        constexpr Wide halfDay = Wide{43'200} * microsPerSecond;
        constexpr Wide tolerance = Wide{120} * microsPerSecond;

        if (!decided_ && opened_) {
            Wide d = Wide{opened_->micros} - time.micros;
            Wide magnitude = d < 0 ? -d : d;
            Wide quarters = (magnitude + quarterHour / 2) / quarterHour;  // halves away from zero
            Wide s = (d < 0 ? -quarters : quarters) * quarterHour;
            Wide miss = d - s;
            shift_ = (miss < 0 ? -miss : miss) < tolerance ? s : 0;
            decided_ = true;
        }
        Wide t = Wide{time.micros} + shift_;
        if (previous_) {
            // The smallest number of half days that brings the time to no
            // more than one second before the previous line.
            Wide floor = *previous_ - microsPerSecond;
            if (t < floor) t += (floor - t + halfDay - 1) / halfDay * halfDay;
        }
        if (t < INT64_MIN || t > INT64_MAX) return std::nullopt;
        previous_ = t;
        return Instant{static_cast<int64_t>(t)};
    }

private:
    std::optional<Instant> opened_;
    bool decided_ = false;
    __int128 shift_ = 0;
    std::optional<__int128> previous_;
};

}  // namespace

namespace {

// Reads `text` into events that share `texts`. With `inLog`, `text` is
// texts->log, and an event whose texts are plain parts of its line points
// there; every other text is written to texts->written.
void readLog(std::string_view text, std::shared_ptr<LogEvent::Texts> texts, bool inLog, std::optional<Instant> opened,
             std::vector<LogEvent>& events) {
    using Part = LogEvent::Part;
    const std::string source = texts->source;
    enum class Layout { events, gateway, dated };
    const Layout layout = source == "events" ? Layout::events : source == "gateway" ? Layout::gateway : Layout::dated;
    ClockCorrection clock(opened);
    time::LocalTimes localTimes;
    int64_t nextId = 0;
    std::string scratch;
    // Room for a line per line feed, so a long log is not moved as it grows.
    size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (events.capacity() < events.size() + lines) events.reserve(std::max(events.size() + lines, 2 * events.capacity()));
    // An event's texts are no longer than its line, so the log's size bounds what is written.
    if (!inLog) texts->written.reserve(std::min<size_t>(text.size(), UINT32_MAX));

    forEachLine(text, [&](std::string_view raw) {
        std::string_view line = text::trimWhitespace(raw);
        if (line.empty() || line.starts_with("Dante Controller Event Log")) return;
        std::optional<Line> read;
        switch (layout) {
        case Layout::events: read = readEventLine(line); break;
        case Layout::gateway: read = readGatewayLine(line); break;
        case Layout::dated:
            read = readDatedLine(line, localTimes);
            if (read) {
                auto corrected = clock.correct(read->time);
                if (!corrected) return;
                read->time = *corrected;
            }
            break;
        }
        // Parts are kept in 32 bits: an event's texts take at most twice its
        // line, and no real line comes near the gigabytes skipped here.
        if (!read || line.size() > UINT32_MAX / 2 - 1) return;
        if (inLog && read->module.empty() && !read->tabsAsSpaces) {
            auto partOf = [&](std::string_view piece) {
                return piece.empty() ? Part{} : Part{static_cast<uint32_t>(piece.data() - text.data()),
                                                     static_cast<uint32_t>(piece.size())};
            };
            LogEvent::Kind kind = kindOf(source, read->message, read->level, scratch);
            events.emplace_back(nextId++, read->time, texts, false, partOf(read->level), partOf(read->device),
                                partOf(read->message), kind);
            return;
        }
        if (texts->written.size() + 2 * line.size() + 2 > UINT32_MAX) {
            // Only a log of gigabytes gets here: its later events share new texts.
            auto fresh = std::make_shared<LogEvent::Texts>();
            fresh->source = source;
            texts = std::move(fresh);
            inLog = false;
        }
        std::string& written = texts->written;
        const auto level = static_cast<uint32_t>(written.size());
        written.append(read->level);
        const auto device = static_cast<uint32_t>(written.size());
        written.append(read->device);
        const auto message = static_cast<uint32_t>(written.size());
        if (!read->module.empty()) written.append(read->module).append(": ");
        written.append(read->message);
        if (read->tabsAsSpaces) std::replace(written.begin() + message, written.end(), '\t', ' ');
        const std::string_view messageText = std::string_view(written).substr(message);
        LogEvent::Kind kind = kindOf(source, messageText, read->level, scratch);
        events.emplace_back(nextId++, read->time, texts, true, Part{level, device - level},
                            Part{device, message - device}, Part{message, static_cast<uint32_t>(messageText.size())},
                            kind);
    });
}

std::shared_ptr<LogEvent::Texts> textsOf(std::string_view source) {
    auto texts = std::make_shared<LogEvent::Texts>();
    texts->source = std::string(source);
    return texts;
}

}  // namespace

std::vector<LogEvent> parseLog(std::string_view text, std::string_view source, std::optional<Instant> opened) {
    std::vector<LogEvent> events;
    appendLog(text, source, opened, events);
    return events;
}

void appendLog(std::string_view text, std::string_view source, std::optional<Instant> opened, std::vector<LogEvent>& events) {
    readLog(text, textsOf(source), false, opened, events);
}

void appendLog(std::vector<std::byte> log, std::string_view source, std::optional<Instant> opened,
               std::vector<LogEvent>& events) {
    auto texts = textsOf(source);
    texts->log = std::move(log);
    std::string_view text(reinterpret_cast<const char*>(texts->log.data()), texts->log.size());
    readLog(text, texts, text.size() <= UINT32_MAX, opened, events);
}

}  // namespace rigmere::SupportParser
