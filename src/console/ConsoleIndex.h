#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "console/ConsoleLog.h"
#include "console/DigicoModel.h"

namespace rigmere {

// The console's family numbers and the words shared by its views and lists.
namespace ConsoleWords {
inline constexpr int64_t channels = 1;
inline constexpr int64_t aux = 5;
inline constexpr int64_t groups = 6;
inline constexpr int64_t busses = 7;
inline constexpr int64_t talkbackOut = 9;
inline constexpr int64_t controlGroups = 10;
inline constexpr int64_t talkbackIn = 12;
inline constexpr int64_t matrixIn = 15;
inline constexpr int64_t matrixOut = 16;

// The label prefix of a family; none (unlike the empty prefix of channels)
// for a family that has no prefix.
std::optional<std::string> prefix(int64_t family);
std::string role(ConsoleSessionLoad::Role role);
}  // namespace ConsoleWords

// The read model of one session: lookups by id and what feeds what.
class ConsoleIndex {
public:
    struct Use {
        int64_t strip = 0;  // negative: a copy to the socket of the negated id
        std::string what;
        bool operator==(const Use&) const = default;
    };
    struct Source {
        std::optional<int64_t> strip;
        std::optional<int64_t> port;
        std::string what;
        bool operator==(const Source&) const = default;
    };
    struct Output {
        int64_t socket = 0;
        bool right = false;
        bool operator==(const Output&) const = default;
    };
    struct MacroKey {
        int64_t key = 0;
        std::vector<DigicoMacro> on;
        std::vector<DigicoMacro> off;
        int64_t bank() const { return key / 10 + 1; }
        int64_t keyInBank() const { return key % 10 + 1; }
    };

    explicit ConsoleIndex(DigicoSession session);

    const DigicoSession& session() const { return session_; }
    const std::unordered_map<int64_t, DigicoPort>& portByID() const { return portByID_; }
    const std::unordered_map<int64_t, size_t>& deviceByFamily() const { return deviceByFamily_; }
    const std::unordered_map<int64_t, DigicoStrip>& stripByID() const { return stripByID_; }
    const std::unordered_map<int64_t, std::string>& sectionName() const { return sectionName_; }
    const std::unordered_map<int64_t, int64_t>& parentOfBus() const { return parentOfBus_; }
    const std::unordered_map<int64_t, std::vector<Use>>& uses() const { return uses_; }
    const std::unordered_map<int64_t, std::vector<Source>>& sources() const { return sources_; }
    const std::unordered_map<int64_t, std::vector<Output>>& outputsOf() const { return outputsOf_; }

    // Lookups.
    const DigicoPort* port(int64_t id) const;
    const DigicoStrip* strip(int64_t id) const;
    const DigicoDevice* device(int64_t id) const;
    const DigicoSection* section(int64_t family) const;
    static bool isSocket(int64_t id);

    // Labels and texts. The lists keep the session's names as it writes them
    // (`Names::asWritten`); a window shows each name kept to itself
    // (`Names::isolated`), so one holding a direction override cannot
    // reorder the words and names around it.
    enum class Names { asWritten, isolated };
    std::string label(std::optional<int64_t> id, Names names = Names::asWritten) const;
    std::string stripLabel(const DigicoStrip& strip, Names names = Names::asWritten) const;
    std::string label(std::optional<int64_t> id, bool stereo, Names names = Names::asWritten) const;
    std::string shortLabel(const DigicoStrip& strip) const;
    std::string nameText(const DigicoStrip& strip, Names names = Names::asWritten) const;
    std::string insertLabel(const DigicoInsert& insert, bool stereo, Names names = Names::asWritten) const;
    std::string insertLabel(const DigicoStrip& strip, int which, Names names = Names::asWritten) const;
    std::optional<bool> insertIn(const DigicoStrip& strip, int which) const;
    std::string usesText(int64_t socket, Names names = Names::asWritten) const;
    std::string sourcesText(int64_t socket, Names names = Names::asWritten) const;
    std::string destinationsText(const DigicoStrip& strip, Names names = Names::asWritten) const;
    bool inUse(const DigicoStrip& strip) const;
    std::pair<int64_t, int64_t> socketsInUse(const DigicoDevice& device) const;
    std::optional<std::pair<std::string, std::string>> safety(const DigicoStrip& strip) const;

    // Search tests; `query` is the search text trimmed of blanks.
    bool matches(const DigicoStrip& strip, std::string_view query) const;
    bool matches(const DigicoPort& socket, bool input, std::string_view query) const;
    bool matches(const DigicoCue& cue, std::string_view query) const;
    bool matches(const DigicoMacro& macro, std::string_view query) const;

    // Cues and macros in words.
    std::string groupName(const DigicoCue& cue) const;
    std::string midiText(const DigicoCue& cue) const;
    static std::string midiText(const Bytes& message);
    std::string commandText(const Bytes& command) const;
    std::string stripsText(const DigicoSection& section, int64_t from, int64_t to) const;
    std::vector<MacroKey> macroKeys() const;
    std::vector<DigicoMacro> macrosOnNoKey() const;

private:
    void record(std::optional<int64_t> socket, const DigicoStrip& strip, const std::string& what);

    DigicoSession session_;
    std::unordered_map<int64_t, DigicoPort> portByID_;
    std::unordered_map<int64_t, size_t> deviceByFamily_;
    std::unordered_map<int64_t, DigicoStrip> stripByID_;
    std::unordered_map<int64_t, std::string> sectionName_;
    std::unordered_map<int64_t, int64_t> parentOfBus_;
    std::unordered_map<int64_t, std::vector<Use>> uses_;
    std::unordered_map<int64_t, std::vector<Source>> sources_;
    std::unordered_map<int64_t, std::vector<Output>> outputsOf_;
};

// Two lower-case hexadecimal digits a byte, nothing between them.
std::string hexBytes(const Bytes& bytes);
// "port %04X" of an id that resolves to nothing.
std::string portWords(int64_t id);

}  // namespace rigmere
