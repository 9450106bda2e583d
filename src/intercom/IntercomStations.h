#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "intercom/IntercomLiveProgram.h"
#include "intercom/IntercomSystem.h"

// The live state a Support Info snapshot records, and its join to the
// configuration carried in the same snapshot.
namespace rigmere {

struct IntercomLiveUnit {
    int64_t number = 0;
    std::string type;
    bool online = false;
    std::optional<int64_t> roleSet;
    std::string address;
    bool powerline = false;

    bool operator==(const IntercomLiveUnit&) const = default;
};

struct IntercomLiveAddress {
    std::string mode;
    std::string address;
    std::string mask;
    std::string gateway;

    // The address and its mode word, leaving out empty ones: "10.0.0.5 · Static".
    std::string words() const;

    bool operator==(const IntercomLiveAddress&) const = default;
};

struct IntercomLiveTransceiver {
    // Transceiver endpoints are numbered from here, one per antenna index.
    static constexpr int64_t firstNumber = 16777216;

    int64_t number = 0;
    bool online = false;
    std::optional<IntercomLiveAddress> ivc;
    std::optional<IntercomLiveAddress> aes67;
    std::string band;

    static bool isTransceiverNumber(int64_t n);
    std::string bandWords() const { return band.empty() ? std::string() : band + " GHz"; }

    bool operator==(const IntercomLiveTransceiver&) const = default;
};

struct IntercomLivePack {
    int64_t number = 0;
    bool online = false;
    std::optional<int64_t> transceiver;

    bool operator==(const IntercomLivePack&) const = default;
};

// A live unit joined to the configuration.
struct IntercomStation {
    std::string name;
    std::string type;
    bool online = false;
    std::optional<int64_t> roleSet;
    std::string roleName;
    std::string address;
    bool powerline = false;

    bool operator==(const IntercomStation&) const = default;
};

// The live status of one snapshot, built once and then only read.
class IntercomStations {
public:
    IntercomStations() = default;
    IntercomStations(const std::vector<IntercomLiveUnit>& live, const std::vector<IntercomLiveTransceiver>& transceivers,
                     const std::vector<IntercomLivePack>& packs, std::vector<IntercomLiveProgram> programs,
                     const IntercomSystem& system);

    // Per role id, the stations that reported holding it, in name order.
    std::unordered_map<int64_t, std::vector<IntercomStation>> byRole;
    std::unordered_map<int64_t, IntercomStation> byUnit;
    std::unordered_map<int64_t, IntercomLiveTransceiver> byTransceiver;
    std::unordered_map<int64_t, IntercomLivePack> byPack;
    // Per transceiver number, the names of the beltpacks on it, in name order.
    std::unordered_map<int64_t, std::vector<std::string>> packsOn;
    std::vector<IntercomLiveProgram> programs;

    int64_t online() const;
    int64_t holding() const;
    std::string status(const IntercomUnit& unit) const;
    std::string status(const IntercomTransceiver& transceiver) const;
    std::vector<std::string> packs(const IntercomTransceiver& transceiver) const;
    std::string transceiver(const IntercomUnit& unit, const IntercomSystem& system) const;
    std::vector<std::string> names(const IntercomRole& role) const;
    std::string words(const IntercomLiveProgram::Listener& listener) const;

    // Name order: case-insensitive, no locale, digits read as characters.
    static bool nameComesFirst(std::string_view a, std::string_view b);

private:
    // Station name to the role it holds, for wording listeners without a
    // scan of every station per listener.
    std::unordered_map<std::string, std::string> roleNameByStation_;
};

}  // namespace rigmere
