/*
 * Turns the text of a unit log into LogLine entries. lines() cuts the text at its line ends and
 * gives each piece to line(), which tries the syslog form, then the intercom form, and otherwise
 * keeps the piece whole. Both readers pass their time through normalisedStamp(), so stamps of
 * either form look alike. Masking comes last, on whatever text the parse has left.
 */
#include "intercom/LogParser.h"

#include <array>
#include <utility>

#include "intercom/IntercomSecrets.h"
#include "intercom/IntercomText.h"
#include "util/Text.h"
#include "util/Utf8.h"

namespace rigmere::LogParser {
namespace {

// Both separators take three bytes in UTF-8, the width that lines() compares and skips.
constexpr std::string_view lineSeparator = "\u2028";
constexpr std::string_view paragraphSeparator = "\u2029";

struct LevelPrefix {
    std::string_view prefix;
    std::string_view level;
};

// Both spellings lead to the same three-letter codes, which LogLine::isError() and isWarning()
// compare against. No prefix is the start of another, so their order does not matter.
constexpr std::array<LevelPrefix, 8> levelPrefixes{{
    {"INF::", "INF"}, {"ERR::", "ERR"}, {"WRN::", "WRN"}, {"DBG::", "DBG"},
    {"info: ", "INF"}, {"error: ", "ERR"}, {"warn: ", "WRN"}, {"debug: ", "DBG"},
}};

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool looksLikeSyslog(std::string_view line) {
    // The length test must come first, as it keeps the fixed positions in range. Only the
    // separators are checked, not the digits between them.
    return line.size() >= 27 && line[4] == '-' && line[7] == '-' && line[10] == 'T' && line[13] == ':' &&
           line[16] == ':';
}

bool looksLikeIntercom(std::string_view line) {
    // The date may use dashes or slashes, but both separators must be the same.
    return line.size() >= 23 && (line[4] == '-' || line[4] == '/') && line[7] == line[4] && line[10] == ' ' &&
           line[13] == ':' && line[16] == ':';
}

// Returns false only before `out` is touched, as readIntercom() does too, so line() can try one
// after the other on the same LogLine.
bool readSyslog(std::string_view line, LogLine& out) {
    if (!looksLikeSyslog(line)) return false;
    size_t space = line.find(' ');
    if (space == std::string_view::npos) return false;
    out.stamp = normalisedStamp(line.substr(0, space));
    std::string_view rest = line.substr(space + 1);
    // Drops the host name. "host app[812]: INF::ready" then gives source "app", level "INF" and
    // text "ready".
    if (size_t hostEnd = rest.find(' '); hostEnd != std::string_view::npos) rest = rest.substr(hostEnd + 1);
    std::string_view message = rest;
    // Without a ": " there is no tag: the source stays empty and all the rest is the message.
    if (size_t colon = rest.find(": "); colon != std::string_view::npos) {
        std::string_view tag = rest.substr(0, colon);
        out.source = std::string(tag.substr(0, tag.find('[')));
        message = rest.substr(colon + 2);
    }
    for (const auto& [prefix, level] : levelPrefixes) {
        if (message.starts_with(prefix)) {
            out.level = std::string(level);
            message.remove_prefix(prefix.size());
            break;
        }
    }
    out.text = std::string(message);
    return true;
}

// "L" followed only by numeric characters, or by nothing.
bool isIntercomLevel(std::string_view word) {
    if (!word.starts_with('L')) return false;
    for (std::string_view c : intercomText::characters(word.substr(1)))
        if (!intercomText::isNumeric(c)) return false;
    return true;
}

// "2024/05/01 12:34:56.789 TID=7 L3 MOD:audio started" gives level "L3", source "audio" and text
// "started". The level is the word just before " MOD:", and stays empty if that word has another
// form.
bool readIntercom(std::string_view line, LogLine& out) {
    if (!looksLikeIntercom(line)) return false;
    size_t mod = line.find(" MOD:");
    size_t tid = line.find("TID=");
    if (mod == std::string_view::npos || tid == std::string_view::npos) return false;
    // This piece may hold more words after the time; normalisedStamp() cuts them off.
    out.stamp = normalisedStamp(line.substr(0, tid));
    std::string_view head = line.substr(0, mod);
    if (size_t lastSpace = head.rfind(' '); lastSpace != std::string_view::npos) {
        std::string_view word = head.substr(lastSpace + 1);
        if (isIntercomLevel(word)) out.level = std::string(word);
    }
    std::string_view rest = line.substr(mod + 5);
    if (size_t space = rest.find(' '); space != std::string_view::npos) {
        out.source = std::string(rest.substr(0, space));
        out.text = std::string(rest.substr(space + 1));
    } else {
        out.source = std::string(rest);
    }
    return true;
}

std::string masked(const std::string& text) {
    return IntercomSecrets::maskPasswords(IntercomSecrets::maskPinChanges(text));
}

}  // namespace

// "2024/05/01T12:34:56.789012+00:00" loses everything from the "+", then becomes "2024-05-01
// 12:34:56.789012" and ends as "2024-05-01 12:34:56.789".
std::string normalisedStamp(std::string_view stamp) {
    std::string s(stamp.substr(0, stamp.find_first_of("+Z")));
    for (char& c : s) {
        if (c == 'T') c = ' ';
        else if (c == '/') c = '-';
    }
    // Past the date and its separator, a space ends the time.
    size_t skipped = 0;
    size_t pos = 0;
    while (pos < s.size() && skipped < 11) {
        (void)utf8::next(s, pos);
        ++skipped;
    }
    if (size_t space = s.find(' ', pos); space != std::string::npos && skipped == 11) s.resize(space);
    std::string out(trimBlanks(s));
    if (size_t dot = out.find('.'); dot != std::string::npos) {
        std::string_view fraction = std::string_view(out).substr(dot);
        // The count includes the dot, so five or more means over three digits: ".789" stays and
        // ".7891" is cut to ".789".
        if (utf8::decode(fraction).size() >= 5) {
            size_t end = dot + 1;
            for (int i = 0; i < 3 && end < out.size(); ++i) (void)utf8::next(out, end);
            out.resize(end);
        }
    }
    return out;
}

LogLine line(std::string_view text, int64_t id) {
    LogLine out;
    out.id = id;
    if (!readSyslog(text, out) && !readIntercom(text, out)) out.text = std::string(text);
    out.text = masked(std::move(out.text));
    return out;
}

std::vector<LogLine> lines(std::string_view text) {
    std::vector<LogLine> out;
    out.reserve(text.size() / 120);
    size_t start = 0;
    size_t pos = 0;
    // `end` leaves out the line end and `next` is the first byte after it. The id is the number of
    // lines already stored, so ids start at 0 and have no gaps.
    auto emit = [&](size_t end, size_t next) {
        out.push_back(line(text.substr(start, end - start), static_cast<int64_t>(out.size())));
        start = pos = next;
    };
    // "a\r\nb\n\nc" gives "a", "b", an empty line and "c": CR LF counts as one end, and blank
    // lines are kept so that ids match positions.
    while (pos < text.size()) {
        char c = text[pos];
        if (c == '\n') emit(pos, pos + 1);
        else if (c == '\r') emit(pos, pos + 1 < text.size() && text[pos + 1] == '\n' ? pos + 2 : pos + 1);
        else if (text.substr(pos, 3) == lineSeparator || text.substr(pos, 3) == paragraphSeparator) emit(pos, pos + 3);
        else ++pos;
    }
    // Takes a last line that has no line end. Text that finishes with one adds no empty line here.
    if (start < text.size()) out.push_back(line(text.substr(start), static_cast<int64_t>(out.size())));
    return out;
}

}  // namespace rigmere::LogParser
