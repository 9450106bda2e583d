#pragma once
#include <map>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "intercom/IntercomDevice.h"
#include "intercom/IntercomHardware.h"
#include "intercom/IntercomRole.h"
#include "util/Time.h"

namespace rigmere {

struct IntercomDeviceCount {
    IntercomDevice device;
    int64_t count = 0;

    bool operator==(const IntercomDeviceCount&) const = default;
};

// One intercom configuration as a save describes it. Not compared: two
// configurations are told apart by the intercom comparison, not by equality.
struct IntercomSystem {
    std::string maker = "Clear-Com";
    std::string product = "Arcadia";
    std::string unitType;
    std::string name;
    std::string systemId;
    std::string fileName;
    std::optional<Instant> fileModified;
    std::optional<Instant> saved;
    std::string unitClock;
    std::vector<IntercomChannel> channels;
    std::vector<IntercomRole> roles;
    std::vector<IntercomDeviceCount> registered;
    std::vector<IntercomEvent> events;
    std::vector<std::string> strayPorts;
    // A port's name joins its description and its label ("2W 1 “Stage
    // left”"); where the two differ, the same name as a page shows it, each
    // of the two through the label step, by the joined name.
    std::map<std::string, std::string> shownPortNames;
    std::vector<IntercomUnit> units;
    std::vector<IntercomTransceiver> transceivers;
    std::vector<IntercomHardwarePort> hardwarePorts;
    std::vector<IntercomNetworkPort> networkPorts;
    std::vector<IntercomGPIO> gpio;
    std::vector<std::string> danteLines;
    std::vector<IntercomOddSetting> oddSettings;
    int64_t records = 0;
    int64_t deletedRecords = 0;

    std::string productTitle() const { return maker + " " + product; }
    std::optional<Instant> moment() const { return saved ? saved : fileModified; }
};

// Where a program feed comes in and who hears it.
struct IntercomProgramSource {
    enum class Kind { stationInput, basePort };

    Kind kind = Kind::stationInput;
    std::string name;
    bool named = false;
    std::optional<IntercomRole> role;
    std::string port;
    bool on = true;
    std::vector<std::string> channels;
    // Into the index the sources came from: a program input heard on every
    // station of a large save lists thousands of roles, once each for each
    // input, and copies of them would outgrow the machine.
    std::vector<const IntercomRole*> heardBy;

    // "Station program input" and "Base station port", and back.
    static std::string_view rawValue(Kind kind);
    static std::optional<Kind> kindFromRaw(std::string_view raw);

    std::string id() const;
    std::string comesIn() const;

    // The roles heard by compare as roles, wherever they are kept.
    bool operator==(const IntercomProgramSource& other) const;
};

// One use of a channel by a role: on a key slot, or as program.
struct IntercomChannelUse {
    std::string department;
    IntercomRole role;
    std::optional<int64_t> slot;
    bool program = false;
    // The role's place among the index's roles: two roles may share an id.
    size_t rolePlace = 0;

    std::string id() const;
    std::optional<IntercomKey> key() const;

    bool operator==(const IntercomChannelUse&) const = default;
};

// The roles of one department that hold one channel on a key.
struct IntercomHolders {
    struct Use {
        // Points into the index that built the holders, which outlives them
        // and never changes; a copy per use would repeat every role's
        // settings once per channel it holds.
        const IntercomRole* role = nullptr;
        std::vector<int64_t> slots;

        bool operator==(const Use& other) const {
            bool sameRole = role == other.role || (role && other.role && *role == *other.role);
            return sameRole && slots == other.slots;
        }
    };

    std::string department;
    std::vector<Use> uses;
    bool all = false;

    bool isBase() const { return department == "Arcadia"; }

    bool operator==(const IntercomHolders&) const = default;
};

// Sample keys for the key legend of the roles report.
struct IntercomLegendKeys {
    std::optional<IntercomKey> latching;
    std::optional<IntercomKey> nonLatching;
    std::optional<IntercomKey> tally;
    std::optional<IntercomKey> program;
};

}  // namespace rigmere
