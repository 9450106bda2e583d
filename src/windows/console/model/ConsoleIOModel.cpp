#include "windows/console/model/ConsoleIOModel.h"

#include "util/QuotedText.h"

namespace rigmere {
namespace {

// One side of a device; none when the device has no socket on that side,
// or when a search leaves none of them.
std::optional<StripedTable> sideTable(const ConsoleIndex& index, const DigicoDevice& device, bool input,
                                       const Query& query, bool showUnused) {
    const auto& sockets = input ? device.inputs : device.outputs;
    if (sockets.empty()) return std::nullopt;
    const auto patched = [&](int64_t id) {
        if (input) {
            const auto it = index.uses().find(id);
            return it != index.uses().end() && !it->second.empty();
        }
        const auto it = index.sources().find(id);
        return it != index.sources().end() && !it->second.empty();
    };
    StripedTable table;
    table.title = text::isolated(device.name) + (input ? " \u00B7 inputs" : " \u00B7 outputs");
    table.columns = {{"Socket", 200}, {input ? "Taken by" : "Fed by", std::nullopt}};
    table.query = query;
    table.empty = input ? "Nothing takes any of its inputs." : "Nothing feeds any of its outputs.";
    table.wraps = false;
    for (const auto& socket : sockets) {
        if (!showUnused && !patched(socket.id)) continue;
        if (!index.matches(socket, input, query.raw())) continue;
        table.rows.push_back({text::shownFileText(socket.name),
                              input ? index.usesText(socket.id, ConsoleIndex::Names::isolated)
                                    : index.sourcesText(socket.id, ConsoleIndex::Names::isolated)});
    }
    if (table.rows.empty() && !query.isEmpty()) return std::nullopt;
    table.note = std::to_string(table.rows.size()) + " of " + std::to_string(sockets.size());
    return table;
}

}  // namespace

ConsoleIOModel::ConsoleIOModel(const ConsoleIndex& index, const std::vector<const DigicoDevice*>& devices,
                               const Query& query, bool showUnused)
    : title(titleOf(devices)) {
    for (const DigicoDevice* device : devices)
        for (bool input : {true, false})
            if (auto table = sideTable(index, *device, input, query, showUnused)) tables.push_back(std::move(*table));
}

std::string ConsoleIOModel::titleOf(const std::vector<const DigicoDevice*>& devices) {
    return devices.size() == 1 ? text::shownFileText(devices[0]->name) : "I/O";
}

}  // namespace rigmere
