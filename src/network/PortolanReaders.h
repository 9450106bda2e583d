#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "network/NetworkModel.h"

// The two report readers behind NetworkSource::read; internal to src/network.
namespace rigmere::Portolan {

// What an HTML report yields.
struct Parsed {
    std::string name;
    std::optional<Instant> date;
    std::vector<SwitchInfo> switches;
    TextMap<NetworkInfo> byMAC;
    TextMap<NetworkInfo> byHost;
    TextMap<NetworkInfo> byDante;
    TextMap<PortInfo> portByMAC;
};

// One table row: column name to cell text. A column is present even with an empty cell.
class Row {
public:
    void set(std::string column, std::string cell);
    const std::string* get(std::string_view column) const;
    std::string value(std::string_view column) const {
        const std::string* cell = get(column);
        return cell ? *cell : std::string();
    }
    bool has(std::string_view column) const { return get(column) != nullptr; }

private:
    TextMap<std::string> cells_;
};
using Table = std::vector<Row>;

// Tags removed, six entities decoded, trimmed.
std::string stripTags(std::string_view markup);
// Every "<table>" with its rows keyed by the latest header row's names.
std::vector<Table> tables(std::string_view markup);

struct LiveValues {
    int64_t rate = 0;
    int64_t bits = 0;
    int64_t latencyUs = 0;
    int64_t channels = 0;
};
LiveValues parseLive(const Row& row);

// Reads an HTML report; throws NetworkError when it has no sections.
Parsed parseReport(std::string_view page, const std::string& fallbackName);

// Fills `source` from a system report's top-level object; never fails.
void parseJSONReport(NetworkSource& source, const nlohmann::json& top, const std::string& schema);

}  // namespace rigmere::Portolan
