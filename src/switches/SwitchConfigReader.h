#pragma once
// The reader state shared by the line readers of one parse. Private to
// src/switches (and its tests).
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "switches/SwitchConfig.h"

namespace rigmere::SwitchConfigParser {

using Words = std::vector<std::string_view>;

// How a carriage return and line feed pair splits: as one break, or as two
// breaks with an empty piece between them.
enum class CrLf { oneBreak, twoBreaks };

// Pieces of `text` between line breaks (LF, VT, FF, CR, U+0085, U+2028,
// U+2029). Empty pieces are kept; callers skip them.
std::vector<std::string_view> splitLines(std::string_view text, CrLf crlf);

// Pieces between single spaces, runs of spaces giving no empty words.
Words splitWords(std::string_view line);

// True when the line's first words are exactly these keywords.
inline bool is(const Words& w, std::initializer_list<std::string_view> keywords) {
    if (w.size() < keywords.size()) return false;
    size_t i = 0;
    for (std::string_view keyword : keywords)
        if (w[i++] != keyword) return false;
    return true;
}

// Words from position n on joined by single spaces; empty when there are none.
std::string rest(const Words& words, size_t n);

std::string_view trimSpacesAndTabs(std::string_view s);

// Text between the first two double quotes of the line; empty without a pair.
std::string quoted(std::string_view line);

// The line after `prefix`, trimmed, with one pair of matching surrounding
// double quotes or apostrophes removed.
std::string quotedOrRest(std::string_view line, std::string_view prefix);

// `value` without one pair of matching surrounding double quotes or
// apostrophes: the quotes the switch writes around a name with spaces.
std::string withoutQuotes(std::string_view value);

class Reader {
public:
    SwitchConfig c;

    size_t vlanIndex(int64_t id);
    size_t portIndex(std::string_view id);
    // The line with its secrets masked; the masks are counted on the switch.
    std::string keep(std::string_view line);
    // Masks only to count: nothing of the line is stored.
    void countSecrets(std::string_view line);

    void readHeader(std::string_view text);
    std::map<int64_t, SwitchAVProfile> readAVUI(std::string_view text);
    void readCommands(std::string_view text);
    void readGlobal(const Words& words, std::string_view line);
    void readPort(size_t index, const Words& words, std::string_view line);
    bool readVLANIGMP(const Words& words);
    void readSmart(std::string_view text);

    // Whether a list's numbers name VLANs that the reader then creates.
    enum class ListUse { numbers, createsVLANs };
    // SwitchWords::list, within the file's allowance of expanded numbers.
    std::optional<std::vector<int64_t>> list(std::string_view text, ListUse use);

    // A range list expands a few bytes into thousands of numbers, and a VLAN
    // record is far larger than a number; past this allowance (in numbers,
    // a created VLAN weighing kVLANWeight) a file's lists stop reading, so
    // hostile input cannot allocate without bound.
    static constexpr int64_t kListAllowance = int64_t{1} << 22;
    static constexpr int64_t kVLANWeight = 64;

private:
    void readSmartPort(size_t index, std::string_view line, const Words& words);

    std::unordered_map<int64_t, size_t> vlanByID_;
    std::unordered_map<std::string, size_t> portByID_;
    std::set<std::pair<std::string, std::string>> smartSnmpUsers_;
    int64_t listAllowance_ = kListAllowance;
};

}  // namespace rigmere::SwitchConfigParser
