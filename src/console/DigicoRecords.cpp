/*
 * Recognises cue, group-name and macro records in the raw bytes of a session by their layout.
 * cues() searches forwards for a marker, groups() backwards, and macros(), whose records have no
 * marker, tries offset after offset. Each passes a candidate offset to its own parsing function,
 * which gives up at the first length, count or bound that does not fit, so a caller gets a whole
 * record or nothing. Bounds are tested before the bytes behind them are read.
 */
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "console/DigicoParser.h"

namespace rigmere::DigicoParser {

namespace {

constexpr uint8_t cueHead[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x01};
constexpr uint8_t groupHead[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x02};

// Gregorian date of a count of days since 1970-01-01.
void civilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    // Moves day 0 to 0000-03-01, so that a leap day falls at the end of its counted year.
    // 1970-01-01 then gives era 4, day 135080 of the era, year 369 and day 306 of that year, which
    // the last lines turn into 1 January 1970.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

}  // namespace

std::string stamp(double days) {
    // Rounds to whole seconds: 45000.5 days become 3888043200 seconds and print as 2023-03-15
    // 12:00.
    double seconds = std::floor(days * 86400 + 0.5);
    // Tested before the cast, because converting NaN or an out-of-range double to an integer is
    // undefined.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 1e15) return "";
    int64_t total = int64_t(seconds);
    int64_t day = total / 86400, rest = total % 86400;
    // The remainder takes the sign of the total: -1 second is rest -1 of day 0 and becomes 23:59
    // of the day before.
    if (rest < 0) {
        rest += 86400;
        --day;
    }
    int64_t y;
    unsigned m, d;
    civilFromDays(day - 25569, y, m, d);  // 1899-12-30 is 25569 days before 1970-01-01
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}", y, m, d, rest / 3600, rest % 3600 / 60);
}

// Returns the cue and the offset just past it, where cues() resumes. The id is left to the caller.
std::optional<std::pair<DigicoCue, size_t>> cueAt(ByteView b, size_t p) {
    size_t n = b.size();
    auto reaches = [&](uint64_t end) { return end <= n; };
    if (!reaches(uint64_t(p) + 7) || std::memcmp(b.data() + p, cueHead, 5) != 0 || b[p + 6] != 0) return std::nullopt;
    uint64_t L = b[p + 5];
    if (!reaches(p + 7 + L) || !printable(b.subspan(p + 7, L))) return std::nullopt;
    if (!reaches(p + 15 + L)) return std::nullopt;
    double date = f64(b, p + 7 + L);
    // Written so that NaN fails too. The limits lie at 1982-02-18 and 2119-01-11 and turn away
    // bytes that merely resemble a cue.
    if (!(date > 30000 && date < 80000)) return std::nullopt;
    if (!reaches(p + 17 + L)) return std::nullopt;
    uint64_t A = u16(b, p + 15 + L);
    if (A > 8192 || !reaches(p + 25 + L + A)) return std::nullopt;
    uint64_t C = u32(b, p + 21 + L + A);
    uint64_t area = p + 25 + L + A;
    if (C > 8192 || !reaches(area + C)) return std::nullopt;
    DigicoCue cue;
    // Size-prefixed entries have to fill the area exactly. With C = 4 the bytes 03 90 3C 7F give
    // one three-byte entry; a fifth byte 01 would claim a byte beyond the area and reject the cue.
    for (uint64_t e = area; e < area + C;) {
        uint64_t E = b[e];
        if (E == 0 || e + 1 + E > area + C) return std::nullopt;
        cue.midi.emplace_back(b.begin() + e + 1, b.begin() + e + 1 + E);
        e += 1 + E;
    }
    uint64_t R = area + C;
    if (!reaches(R + 12)) return std::nullopt;
    uint64_t M = u16(b, R + 10);
    if (M > 8192) return std::nullopt;
    uint64_t S = R + 12 + M;
    if (!reaches(S + 10)) return std::nullopt;
    uint64_t K = u16(b, S);
    // The number and the group lie within the first 8 of these K bytes, hence the lower limit.
    if (K < 8 || K > 512 || !reaches(S + 4 + K)) return std::nullopt;
    uint64_t T = u16(b, S + 2 + K);
    if (T > 4096 || !reaches(S + 4 + K + T)) return std::nullopt;
    cue.number = int64_t(u32(b, S + 2));
    cue.name = latin1(b.subspan(p + 7, L));
    cue.stored = stamp(date);
    cue.group = int64_t(u16(b, S + 8));
    cue.note = latin1(b.subspan(S + 4 + K, T));
    return std::make_pair(std::move(cue), size_t(S + 4 + K + T));
}

// `before` limits where a head may end, not how far the body behind it runs. Ids count accepted
// cues, so rejected candidates leave no gaps.
std::vector<std::pair<DigicoCue, size_t>> cues(ByteView b, size_t before) {
    std::vector<std::pair<DigicoCue, size_t>> found;
    size_t p = 0;
    while (auto at = find(b, ByteView(cueHead, 5), p)) {
        p = *at;
        if (p + 5 > before) break;
        if (auto cue = cueAt(b, p)) {
            cue->first.id = int64_t(found.size());
            found.emplace_back(std::move(cue->first), p);
            p = cue->second;
        } else {
            ++p;
        }
    }
    return found;
}

// The caller has already matched the marker. Z counts the bytes after its own two, so Z = 20 leads
// from pos to pos + 22, and N < Z keeps the name inside its entry. One bad entry rejects the whole
// table.
std::optional<std::vector<std::string>> groupsAt(ByteView b, size_t q) {
    uint64_t n = b.size();
    if (uint64_t(q) + 9 > n) return std::nullopt;
    uint64_t count = u32(b, q + 5);
    if (count < 1 || count > 1000) return std::nullopt;
    std::vector<std::string> names;
    uint64_t pos = q + 9;
    for (uint64_t i = 0; i < count; ++i) {
        if (pos + 3 > n) return std::nullopt;
        uint64_t Z = u16(b, pos);
        uint64_t N = b[pos + 2];
        if (Z < 4 || Z > 8192 || N < 1 || N > 31 || N >= Z || pos + 2 + Z > n) return std::nullopt;
        if (!printable(b.subspan(pos + 3, N))) return std::nullopt;
        names.push_back(latin1(b.subspan(pos + 3, N)));
        pos += Z + 2;
    }
    return names;
}

std::vector<std::string> groups(ByteView b, size_t before) {
    size_t limit = before;
    for (int tries = 0; tries < 256; ++tries) {
        auto q = rfind(b, ByteView(groupHead, 5), limit);
        if (!q) break;
        if (auto names = groupsAt(b, *q)) return *names;
        // The last table that parses wins. rfind() wants the whole marker below the limit, so q +
        // 4 rules out the candidate just refused and leads on to an earlier one.
        limit = *q + 4;
    }
    return {};
}

// Each macro is a 40-byte head followed by `lists` command lists. The commands of the first list
// are kept, size field included; of a second list just the count.
std::optional<std::vector<DigicoMacro>> macrosAt(ByteView b, size_t q, int lists) {
    uint64_t n = b.size();
    if (uint64_t(q) + 4 > n) return std::nullopt;
    uint64_t count = u32(b, q);
    if (count < 1 || count > 500) return std::nullopt;
    std::vector<DigicoMacro> found;
    bool anyCommand = false;
    uint64_t pos = q + 4;
    for (uint64_t i = 0; i < count; ++i) {
        if (pos + 40 > n) return std::nullopt;
        uint64_t length = b[pos + 2];
        if (length < 1 || length > 31 || !printable(b.subspan(pos + 3, length))) return std::nullopt;
        DigicoMacro macro;
        macro.id = int64_t(u16(b, pos));
        macro.name = latin1(b.subspan(pos + 3, length));
        macro.mark = b[pos + 34];
        macro.key = b[pos + 35];
        macro.colour.assign(b.begin() + pos + 36, b.begin() + pos + 40);
        uint64_t c = pos + 40;
        for (int list = 0; list < lists; ++list) {
            if (c + 4 > n) return std::nullopt;
            uint64_t commands = u32(b, c);
            if (commands > 256) return std::nullopt;
            c += 4;
            for (uint64_t k = 0; k < commands; ++k) {
                if (c + 2 > n) return std::nullopt;
                uint64_t size = u16(b, c);
                if (size < 6 || size > 1024 || c + size > n) return std::nullopt;
                if (list == 0) macro.commands.emplace_back(b.begin() + c, b.begin() + c + size);
                c += size;
            }
            if (list == 1) macro.more = int64_t(commands);
            anyCommand |= commands > 0;
        }
        found.push_back(std::move(macro));
        pos = c;
    }
    if (!anyCommand) return std::nullopt;
    return found;
}

// The lowest offset that parses wins. Two lists are tried first, so bytes that fit both readings
// are taken as having two.
std::vector<DigicoMacro> macros(ByteView b, size_t after) {
    size_t n = b.size();
    if (n < 5) return {};
    for (size_t q = after; q + 5 <= n; ++q) {
        if (auto found = macrosAt(b, q, 2)) return *found;
        if (auto found = macrosAt(b, q, 1)) return *found;
    }
    return {};
}

}  // namespace rigmere::DigicoParser
