/*
 * Makes up to two tables for each device, inputs before outputs, by running `sideTable` once a
 * side. A socket must pass two tests to get a row: being patched, unless unused ones are shown,
 * and matching the search. The index supplies the patching, the matching and the words of each
 * row.
 */
#include "windows/console/model/ConsoleIOModel.h"

namespace rigmere {
namespace {

// One side of a device; none when the device has no socket on that side,
// or when a search leaves none of them.
std::optional<StripedTable> sideTable(const ConsoleIndex& index, const DigicoDevice& device, bool input,
                                       const Query& query, bool showUnused) {
    const auto& sockets = input ? device.inputs : device.outputs;
    if (sockets.empty()) return std::nullopt;
    // Inputs are looked up among the uses and outputs among the sources. An id with an empty list
    // counts as unpatched, just like an id with no entry.
    const auto patched = [&](int64_t id) {
        if (input) {
            const auto it = index.uses().find(id);
            return it != index.uses().end() && !it->second.empty();
        }
        const auto it = index.sources().find(id);
        return it != index.sources().end() && !it->second.empty();
    };
    StripedTable table;
    table.title = ShownText::name(device.name) + (input ? ShownText(" \u00B7 inputs") : ShownText(" \u00B7 outputs"));
    table.columns = {{"Socket", 200}, {input ? ShownText("Taken by") : ShownText("Fed by"), std::nullopt}};
    table.query = query;
    table.empty = input ? ShownText("Nothing takes any of its inputs.") : ShownText("Nothing feeds any of its outputs.");
    table.wraps = false;
    for (const auto& socket : sockets) {
        if (!showUnused && !patched(socket.id)) continue;
        if (!index.matches(socket, input, query.sought())) continue;
        // What takes or feeds the socket, worded by the index with each name through its step.
        table.rows.push_back({ShownText::name(socket.name),
                              ShownText::worded(input ? index.usesText(socket.id, ConsoleIndex::Names::isolated)
                                                      : index.sourcesText(socket.id, ConsoleIndex::Names::isolated))});
    }
    // Only a search drops an empty table. Without one it stays, so that its `empty` words can say
    // nothing is patched.
    if (table.rows.empty() && !query.isEmpty()) return std::nullopt;
    // The second number counts every socket of the side, hidden unused ones too: 3 rows from 56
    // sockets read "3 of 56".
    table.note = ShownText::number(table.rows.size()) + " of " + ShownText::number(sockets.size());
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

ShownText ConsoleIOModel::titleOf(const std::vector<const DigicoDevice*>& devices) {
    // No device at all also gives "I/O", so `devices[0]` is read only when it exists.
    return devices.size() == 1 ? ShownText::name(devices[0]->name) : ShownText("I/O");
}

}  // namespace rigmere
