#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/DigicoParser.h"

namespace rigmere {

// What a console report says about the engine that wrote it.
struct ConsoleEngine {
    struct Part {
        int64_t id = 0;
        bool present = false;
        std::string date;
        std::optional<int64_t> temperature;
        bool operator==(const Part&) const = default;
    };
    struct Loop {
        std::string loop;
        bool present = false;
        std::string speed;
        std::optional<int64_t> rate;
        bool operator==(const Loop&) const = default;
    };
    struct Adapter {
        std::string name, description, mac, address, mask, gateway, dhcp;
        bool operator==(const Adapter&) const = default;
    };
    struct Neighbour {
        std::string address, mac;
        bool operator==(const Neighbour&) const = default;
    };

    std::string serial;
    std::optional<int64_t> hostVersion;
    std::optional<int64_t> hostTemperature;
    std::vector<Part> fpgas;
    std::vector<Part> sharcs;
    std::vector<std::pair<int64_t, bool>> dmiSlots;
    std::vector<Loop> loops;
    std::string manufacturer;
    std::map<std::string, std::string> settings;
    std::string hostName;
    std::vector<Adapter> adapters;
    std::vector<Neighbour> neighbours;

    std::optional<int64_t> networkID() const;
    // "A" for network id 0, "B" for 1.
    std::optional<std::string> engineLetter() const;
};

namespace ConsoleReportParser {

// The stored entry names of a zip, in central-directory order.
using EntryNames = std::vector<std::string>;

bool isReport(const EntryNames& names);
// The stored name of the first entry answering to the name (backslashes as
// slashes, any letter case).
std::optional<std::string> entry(const EntryNames& names, const std::string& name);
ConsoleEngine engine(const std::optional<Bytes>& report, const std::optional<Bytes>& ini,
                     const std::optional<Bytes>& network);

}  // namespace ConsoleReportParser
}  // namespace rigmere
