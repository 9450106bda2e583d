#pragma once
// The working state of one configuration-save parse, shared by its passes.
// Each map is built by one pass and only read by later ones.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "intercom/ArcadiaParser.h"
#include "intercom/ArcadiaRecord.h"
#include "intercom/IntercomSystem.h"
#include "intercom/SavedRecords.h"

namespace rigmere::arcadia {

// The kinds there is one of for every role: default roles, role sets, the
// documents role sets own, units. They are most of a save, so their
// documents are kept as text and decoded one at a time where a pass reads
// them, rather than held decoded next to the model being built.
inline constexpr std::string_view defaultRoleKind = "3.23.";
inline constexpr std::string_view roleSetKind = "3.88.";
inline constexpr std::string_view ownedKind = "3.99.";
inline constexpr std::string_view unitKind = "1.04.";
inline const std::vector<std::string_view> kindsKeptAsText{defaultRoleKind, roleSetKind, ownedKind, unitKind};

// Decodes documents one at a time: a record it gives lives until the next.
class OneAtATime {
public:
    ArcadiaRecord operator()(const SavedRecords::Doc& doc) {
        arena_.clear();
        return ArcadiaRecord(SavedRecords::body(doc, reader_, arena_));
    }

private:
    ArcadiaJson::Reader reader_;
    ArcadiaJson::Arena arena_;
};

struct RoleSettings {
    std::string role;
    std::string type;
    // The default role's settings as the odd-setting search compares them,
    // in key order: every one but key sets, GPIO and groups.
    std::vector<std::pair<std::string, ArcadiaParser::ValueText>> values;
};

struct Parse {
    Parse(const SavedRecords& store, IntercomSystem& system) : store(store), system(system) {}

    const SavedRecords& store;
    IntercomSystem& system;
    // Documents whose top-level type is the base station's, in id order.
    std::vector<ArcadiaRecord> systemDocs;

    std::map<int64_t, std::string> channelNames;
    std::unordered_map<std::string, int64_t> channelNumbers;
    std::unordered_map<std::string, std::string> portNames;
    std::map<std::pair<int64_t, int64_t>, std::string> portIds;
    std::vector<SavedRecords::Doc> portDocs;
    std::unordered_map<int64_t, std::string> roleLabels;
    std::unordered_map<std::string, std::vector<std::string>> unitsByRole;
    std::unordered_map<std::string, int64_t> portChannels;
    std::vector<RoleSettings> roleSettings;
    // Role passes.
    std::unordered_map<int64_t, SavedRecords::Doc> defaultRoles;
    // Role set id to the default-role numbers of the documents it owns.
    std::unordered_map<std::string, std::vector<std::optional<int64_t>>> roleLinks;
    // Partyline pass: channel number to its port uses, in document order.
    std::unordered_map<int64_t, std::vector<IntercomPortUse>> channelUses;
    // Documents of a kind kept as text that a later pass holds decoded.
    ArcadiaJson::Arena decoded;

    // Resource paths.
    std::optional<std::string> portId(std::string_view path) const;
    std::optional<std::string> named(std::string_view path) const;
    // The same name as a page shows it (IntercomSystem::shownPortNames).
    std::optional<std::string> shownNamed(std::string_view path) const;
};

// Path pieces between "/", empty ones dropped. No path the passes read has
// more than eight, so only eight are kept (a resource path is met for every
// key of every role, and this sets nothing aside on the heap); a longer path
// counts nine pieces.
class PathPieces {
public:
    static constexpr size_t kept = 8;
    explicit PathPieces(std::string_view path);
    size_t size() const { return count_; }
    std::string_view operator[](size_t i) const { return pieces_[i]; }

private:
    std::array<std::string_view, kept> pieces_;
    size_t count_ = 0;
};
inline PathPieces pathPieces(std::string_view path) { return PathPieces(path); }
// "api", any, `collection`, a decimal integer: that integer.
std::optional<int64_t> collectionNumber(const PathPieces& pieces, std::string_view collection);

// Channels, device ports, units, partyline ports, stray ports, transceivers.
void readChannels(Parse& parse);
void readDevicePorts(Parse& parse);
void readUnits(Parse& parse);
void readPartyline(Parse& parse);
void readTransceivers(Parse& parse);
// Base-station audio ports, Dante lines, GPIO, network ports, logic events.
void readBaseStation(Parse& parse);
// Default roles, role sets (labels) and role-owned documents; then each
// role's settings as the odd-setting search compares them; then the roles.
void readRoleDocuments(Parse& parse);
void readRoleSettings(Parse& parse);
void readRoles(Parse& parse);

}  // namespace rigmere::arcadia
