#pragma once
// The working state of one configuration-save parse, shared by its passes.
// Each map is built by one pass and only read by later ones.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "intercom/ArcadiaRecord.h"
#include "intercom/IntercomSystem.h"
#include "intercom/SavedRecords.h"

namespace rigmere::arcadia {

struct RoleSettings {
    std::string role;
    std::string type;
    // The default role's settings; the odd-setting search passes over
    // its key sets, GPIO and groups.
    const ArcadiaJson::Value* settings = nullptr;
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
    std::unordered_map<int64_t, ArcadiaRecord> defaultRoles;
    std::unordered_map<std::string, std::vector<ArcadiaRecord>> ownedDocs;
    // Partyline pass: channel number to its port uses, in document order.
    std::unordered_map<int64_t, std::vector<IntercomPortUse>> channelUses;

    // Resource paths.
    std::optional<std::string> portId(std::string_view path) const;
    std::optional<std::string> named(std::string_view path) const;
};

// Path pieces between "/", empty ones dropped.
std::vector<std::string_view> pathPieces(std::string_view path);
// "api", any, `collection`, a decimal integer: that integer.
std::optional<int64_t> collectionNumber(const std::vector<std::string_view>& pieces, std::string_view collection);

// Channels, device ports, units, partyline ports, stray ports, transceivers.
void readChannels(Parse& parse);
void readDevicePorts(Parse& parse);
void readUnits(Parse& parse);
void readPartyline(Parse& parse);
void readTransceivers(Parse& parse);
// Base-station audio ports, Dante lines, GPIO, network ports, logic events.
void readBaseStation(Parse& parse);
// Default roles, role sets (labels) and role-owned documents; then the roles.
void readRoleDocuments(Parse& parse);
void readRoles(Parse& parse);

}  // namespace rigmere::arcadia
