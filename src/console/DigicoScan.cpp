/*
 * Supplies the byte and search helpers and reads the marked structures of a session: port tables,
 * parameter blocks and port records that lie outside the tables. Candidates are found by marker,
 * and length and count tests drop those that do not fit. portTable() and orphans() hand their
 * record chains to walkAll() before reading ports, and orphans() needs a map of known tables such
 * as portTable() returns. liveRun() picks its result from the output of blocks().
 */
#include <algorithm>
#include <cstring>
#include <set>

#include "console/DigicoParser.h"
#include "console/RecordWalk.h"

namespace rigmere {

// Latin-1 values equal Unicode code points, so a byte from 0x80 up becomes two bytes of UTF-8: E9
// gives C3 A9.
std::string latin1(ByteView bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (uint8_t b : bytes) {
        if (b < 0x80) {
            out.push_back(char(b));
        } else {
            out.push_back(char(0xC0 | (b >> 6)));
            out.push_back(char(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

namespace DigicoParser {

namespace {

constexpr uint8_t tableMarker[] = {0xCA, 0x00, 0x6C, 0x00};
constexpr uint8_t blockMarker[] = {0xDA, 0x00, 0x3A, 0x00};
constexpr size_t tableHead = 116;
constexpr size_t portRecord = 42;
constexpr size_t blockHead = 62;

// Every offset where a four-byte marker begins, ascending.
std::vector<size_t> markers(ByteView bytes, const uint8_t (&marker)[4]) {
    std::vector<size_t> found;
    size_t from = 0;
    while (auto at = find(bytes, ByteView(marker, 4), from)) {
        found.push_back(*at);
        from = *at + 1;
    }
    return found;
}

// Reads as far as j + 41, so the caller must have checked that portRecord bytes are there. The
// name is cut at 31 bytes, whatever its length byte says.
DigicoPort readPort(ByteView b, size_t j, int64_t position) {
    size_t length = std::min<size_t>(b[j + 8], 31);
    return DigicoPort{int64_t(u16(b, j + 4)), int64_t(u16(b, j + 6)), latin1(b.subspan(j + 9, length)),
                      b[j + 41] == 2, position};
}

// The size byte leaves out the four-byte head, so 38 leads 42 bytes on. Even a size of 0 advances
// by 4, which walkAll() relies on.
size_t nextRecord(ByteView b, size_t j) { return j + 4 + b[j + 2]; }

// Latin-1 white space as a regular expression's \s sees it.
bool isSpace(uint8_t c) { return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0; }

}  // namespace

double f64(ByteView b, size_t at) {
    uint64_t bits = u32(b, at) | u32(b, at + 4) << 32;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Joins two 16-bit halves into the bits of a float: lo 0 and hi 0x3F80 give 1.0. The masks keep a
// negative half from spilling into the other.
float number(int64_t lo, int64_t hi) {
    uint32_t bits = uint32_t(lo & 0xFFFF) | uint32_t(hi & 0xFFFF) << 16;
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Bytes from 0x80 up count as printable, and an empty slice passes.
bool printable(ByteView slice) {
    return std::all_of(slice.begin(), slice.end(), [](uint8_t c) { return c >= 0x20 && c != 0x7F; });
}

std::optional<size_t> find(ByteView bytes, ByteView pattern, size_t from) {
    if (pattern.empty() || from >= bytes.size() || bytes.size() - from < pattern.size()) return std::nullopt;
    const void* hit = memmem(bytes.data() + from, bytes.size() - from, pattern.data(), pattern.size());
    if (!hit) return std::nullopt;
    return size_t(static_cast<const uint8_t*>(hit) - bytes.data());
}

// Finds the last occurrence that ends at or before `before`, which may exceed the size. With a
// limit of 10 and a five-byte pattern, starts 0 to 5 are possible.
std::optional<size_t> rfind(ByteView bytes, ByteView pattern, size_t before) {
    size_t limit = std::min(before, bytes.size());
    if (pattern.empty() || limit < pattern.size()) return std::nullopt;
    size_t searchEnd = limit - pattern.size() + 1;  // candidate starts lie below this
    while (searchEnd > 0) {
        const void* hit = memrchr(bytes.data(), pattern[0], searchEnd);
        if (!hit) return std::nullopt;
        size_t p = size_t(static_cast<const uint8_t*>(hit) - bytes.data());
        if (std::memcmp(bytes.data() + p, pattern.data(), pattern.size()) == 0) return p;
        searchEnd = p;
    }
    return std::nullopt;
}

bool looksLikeSession(ByteView data) {
    return data.size() >= 27 && std::memcmp(data.data(), "DiGiCo", 6) == 0;
}

// Matches by hand a head word, a name, .SES and a v with one character, parted by white space, all
// within the first 26 bytes. With AB as the name and v7 at the end it returns AB and 7; without a
// match it returns two empty strings.
std::pair<std::string, std::string> header(ByteView data) {
    ByteView head = data.first(std::min<size_t>(data.size(), 26));
    size_t n = head.size();
    auto spaces = [&](size_t i) {
        size_t j = i;
        while (j < n && isSpace(head[j])) ++j;
        return j;
    };
    for (size_t start = 0; start + 6 <= n; ++start) {
        if (std::memcmp(head.data() + start, "DiGiCo", 6) != 0) continue;
        size_t i = start + 6, j = spaces(i);
        if (j == i) continue;
        i = j;
        while (j < n && !isSpace(head[j])) ++j;
        if (j == i) continue;
        i = j;
        j = spaces(i);
        if (j == i || j + 4 > n || std::memcmp(head.data() + j, ".SES", 4) != 0) continue;
        i = j + 4;
        j = spaces(i);
        if (j == i || j + 2 > n || head[j] != 'v' || isSpace(head[j + 1])) continue;
        size_t end = j + 2;
        std::vector<ByteView> pieces;
        size_t pieceStart = start;
        for (size_t k = start; k <= end; ++k) {
            // Splits at the plain space alone although the match accepted other white space too,
            // so a header parted by tabs can yield two pieces or fewer and then an empty result.
            if (k == end || head[k] == ' ') {
                if (k > pieceStart) pieces.push_back(head.subspan(pieceStart, k - pieceStart));
                pieceStart = k + 1;
            }
        }
        if (pieces.size() <= 2) return {};
        return {latin1(pieces[1]), latin1(pieces.back().subspan(1))};
    }
    return {};
}

// Works in three steps: collect plausible heads, walk all their chains together, then read the
// ports of chains that completed. heads, walks and ends share one index.
TableMap portTable(ByteView b) {
    size_t n = b.size();
    TableMap tables;
    if (n < 4) return tables;
    std::vector<size_t> heads;
    std::vector<console::Walk> walks;
    for (size_t p : markers(b, tableMarker)) {
        if (p + tableHead > n) continue;
        size_t length = b[p + 5];
        if (length < 1 || length > 31) continue;
        ByteView name = b.subspan(p + 6, length);
        if (!std::all_of(name.begin(), name.end(), [](uint8_t c) { return c >= 0x20 && c <= 0x7E; })) continue;
        heads.push_back(p);
        walks.push_back({p + tableHead, u32(b, p + 112), b[p + 4]});
    }
    auto valid = [&](size_t j, int family) {
        // The 42 bytes must be present for readPort(). Byte 5 holds a single family, so at most
        // one tag is valid at an offset, as walkAll() requires.
        return j + portRecord <= n && b[j] == 0xCB && b[j + 1] == 0 && b[j + 3] == 0 && b[j + 5] == family;
    };
    auto ends = console::walkAll(walks, valid, [&](size_t j) { return nextRecord(b, j); });
    for (size_t i = 0; i < heads.size(); ++i) {
        int64_t family = walks[i].tag;
        // The first completed table of a family wins. Its records all passed `valid` during the
        // walk, so the loop below reads them without testing again.
        if (!ends[i].completed || tables.count(family)) continue;
        Table table{latin1(b.subspan(heads[i] + 6, b[heads[i] + 5])), {}};
        size_t j = walks[i].start;
        for (uint64_t r = 0; r < walks[i].budget; ++r) {
            table.ports.push_back(readPort(b, j, int64_t(r)));
            j = nextRecord(b, j);
        }
        tables.emplace(family, std::move(table));
    }
    return tables;
}

std::vector<Block> blocks(ByteView b) {
    size_t n = b.size();
    std::vector<Block> found;
    for (size_t p : markers(b, blockMarker)) {
        if (p + blockHead > n) continue;
        size_t length = b[p + 8];
        uint64_t count = u32(b, p + 48);
        // Rules out a table of parameters that would run past the data. A block at 100 with 3
        // parameters ends at 100 + 62 + 24 = 186.
        if (length >= 32 || count > 4000 || p + blockHead + 8 * count > n) continue;
        Block block;
        block.at = int64_t(p);
        block.end = int64_t(p + blockHead + 8 * count);
        block.type = int64_t(u32(b, p + 4));
        block.name = latin1(b.subspan(p + 9, length));
        block.params.reserve(count);
        for (size_t r = p + blockHead; r < size_t(block.end); r += 8)
            block.params.push_back({int64_t(u16(b, r)), int64_t(u16(b, r + 2)), int64_t(u16(b, r + 4)),
                                    int64_t(u16(b, r + 6))});
        found.push_back(std::move(block));
    }
    return found;
}

// The first match wins. A missing parameter gives 0, 0, which a caller cannot tell from a stored
// pair of zeros.
std::pair<int64_t, int64_t> Block::value(int64_t param, int64_t index) const {
    for (const Param& p : params)
        if (p.param == param && p.index == index) return {p.lo, p.hi};
    return {0, 0};
}

// Splits the blocks wherever the gap between neighbours is neither 12 nor 62 bytes, and returns
// the last run that holds both a type 1 and a type 17 block, or nothing if there is none.
std::vector<Block> liveRun(const std::vector<Block>& all) {
    std::vector<std::pair<size_t, size_t>> runs;  // [first, last) in `all`
    for (size_t i = 0; i < all.size(); ++i) {
        int64_t gap = i ? all[i].at - all[i - 1].end : 0;
        if (i == 0 || (gap != 12 && gap != 62)) runs.push_back({i, i});
        runs.back().second = i + 1;
    }
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        bool inputs = false, sockets = false;
        for (size_t i = run->first; i < run->second; ++i) {
            inputs |= all[i].type == 1;
            sockets |= all[i].type == 17;
        }
        if (inputs && sockets) return std::vector<Block>(all.begin() + run->first, all.begin() + run->second);
    }
    return {};
}

std::vector<Block> liveRun(ByteView bytes) { return liveRun(blocks(bytes)); }

// Collects port records that lie in the gaps between known tables and whose family has no table.
// They are recognised by the size byte of a record inside those tables.
TableMap orphans(ByteView b, const TableMap& tables) {
    size_t n = b.size();
    TableMap result;
    if (n < 4) return result;
    std::vector<size_t> heads;
    std::vector<console::Walk> walks;
    bool anyStepped = false;
    for (size_t p : markers(b, tableMarker)) {
        if (p + tableHead > n || !tables.count(b[p + 4]) || b[p + 5] < 1 || b[p + 5] > 31) continue;
        heads.push_back(p);
        walks.push_back({p + tableHead, u32(b, p + 112), 0});
        anyStepped |= walks.back().budget > 0 && p + tableHead + 4 <= n;
    }
    // With no record stepped over there is no size byte to build the search pattern from.
    if (!anyStepped) return result;
    auto ends = console::walkAll(
        walks, [&](size_t j, int) { return j + 4 <= n; }, [&](size_t j) { return nextRecord(b, j); });

    // The size byte of the last record stepped over by the last table that stepped any.
    uint8_t size = 0;
    for (size_t i = walks.size(); i-- > 0;) {
        if (walks[i].budget == 0 || walks[i].start + 4 > n) continue;
        size_t j = walks[i].start, last = j;
        // Walked once more because WalkEnd keeps the end of a chain but not the offset of its last
        // record.
        for (uint64_t r = 0; r < walks[i].budget && j + 4 <= n; ++r) {
            last = j;
            j = nextRecord(b, j);
        }
        size = b[last + 2];
        break;
    }

    // Spans merged into disjoint ranges so that a candidate is tested by bisection.
    std::vector<std::pair<size_t, size_t>> spans;
    spans.reserve(heads.size());
    // A chain that broke off still covers the bytes up to its break.
    for (size_t i = 0; i < heads.size(); ++i) spans.push_back({heads[i], ends[i].end});
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<size_t, size_t>> merged;
    size_t maxEnd = 0;
    for (auto& s : spans) {
        maxEnd = std::max(maxEnd, s.second);
        // Touching spans merge as well: 100 to 300, 200 to 250 and 300 to 400 become 100 to 400.
        if (!merged.empty() && s.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, s.second);
        else
            merged.push_back(s);
    }
    auto inSpan = [&](size_t q) {
        // SIZE_MAX sorts the probe behind a span that starts at q, so the range just before the
        // result is the one that could hold q.
        auto it = std::upper_bound(merged.begin(), merged.end(), std::make_pair(q, SIZE_MAX));
        return it != merged.begin() && q < std::prev(it)->second;
    };
    const uint8_t head[] = {0xCB, 0x00, size, 0x00};
    size_t q = merged.front().first;
    while (auto at = find(b, ByteView(head, 4), q)) {
        q = *at;
        // The search stops at the furthest table end; records beyond it are not collected.
        if (q + 4 > maxEnd) break;
        if (!inSpan(q) && q + portRecord <= n && !tables.count(b[q + 5]) &&
            printable(b.subspan(q + 9, std::min<size_t>(b[q + 8], 31)))) {
            Table& table = result[b[q + 5]];
            table.ports.push_back(readPort(b, q, int64_t(table.ports.size())));
        }
        ++q;
    }
    return result;
}

}  // namespace DigicoParser
}  // namespace rigmere
