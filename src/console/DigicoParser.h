#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "console/DigicoModel.h"

namespace rigmere {

using ByteView = std::span<const uint8_t>;

// One byte, one character: every byte is the code point of the same value,
// written as UTF-8.
std::string latin1(ByteView bytes);

// Reads a console session: finds its port tables, parameter blocks, cues,
// groups and macros by their markers and lines the blocks up with the strips.
namespace DigicoParser {

inline constexpr int64_t stripLimit = 27;
inline constexpr int64_t outputFamily = 77;

struct Param {
    int64_t param = 0;
    int64_t index = 0;
    int64_t lo = 0;
    int64_t hi = 0;
    bool operator==(const Param&) const = default;
};

struct Block {
    int64_t at = 0;
    int64_t end = 0;
    int64_t type = 0;
    std::string name;
    std::vector<Param> params;

    // The first record with that parameter and index; (0, 0) when none.
    std::pair<int64_t, int64_t> value(int64_t param, int64_t index) const;
    bool operator==(const Block&) const = default;
};

struct Table {
    std::string name;
    std::vector<DigicoPort> ports;
    bool operator==(const Table&) const = default;
};
using TableMap = std::map<int64_t, Table>;

// Little-endian readers; callers check the bounds first.
inline uint64_t u16(ByteView b, size_t at) { return uint64_t(b[at]) | uint64_t(b[at + 1]) << 8; }
inline uint64_t u32(ByteView b, size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }
double f64(ByteView b, size_t at);
float number(int64_t lo, int64_t hi);

// Every byte at least 0x20 and not 0x7F.
bool printable(ByteView slice);
std::optional<size_t> find(ByteView bytes, ByteView pattern, size_t from);
// The last occurrence lying wholly before `before` (clamped to the data).
std::optional<size_t> rfind(ByteView bytes, ByteView pattern, size_t before);

bool looksLikeSession(ByteView data);
// Console code and format version from the text header; empty when absent.
std::pair<std::string, std::string> header(ByteView data);

TableMap portTable(ByteView bytes);
std::vector<Block> blocks(ByteView bytes);
std::vector<Block> liveRun(const std::vector<Block>& blocks);
std::vector<Block> liveRun(ByteView bytes);
TableMap orphans(ByteView bytes, const TableMap& tables);

// Lines the blocks of one type up with the ports of the given families.
std::optional<std::map<int64_t, const Block*>> align(const std::vector<Block>& blocks, int64_t type,
                                                     const TableMap& tables, const std::vector<int64_t>& families);
std::optional<DigicoEQ> chain(const Block* block, int64_t type);
std::optional<DigicoFilters> filterPair(const Block* block, int64_t type);

// Cues, groups and macros.
std::optional<std::pair<DigicoCue, size_t>> cueAt(ByteView bytes, size_t offset);
std::vector<std::pair<DigicoCue, size_t>> cues(ByteView bytes, size_t before);
std::string stamp(double days);
std::optional<std::vector<std::string>> groupsAt(ByteView bytes, size_t offset);
std::vector<std::string> groups(ByteView bytes, size_t before);
std::optional<std::vector<DigicoMacro>> macrosAt(ByteView bytes, size_t offset, int lists);
std::vector<DigicoMacro> macros(ByteView bytes, size_t after);

// The whole session; throws DigicoError (notASession, noPortTable).
DigicoSession parse(ByteView data);

}  // namespace DigicoParser
}  // namespace rigmere
