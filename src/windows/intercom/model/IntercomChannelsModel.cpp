#include "windows/intercom/model/IntercomChannelsModel.h"

#include <unordered_set>

#include "util/QuotedText.h"
#include "windows/common/model/TableColumns.h"

namespace rigmere {
namespace {

std::string counted(size_t n, const char* noun) { return std::to_string(n) + " " + noun + (n == 1 ? "" : "s"); }

// A port as the lists word it ("Port 2 (Listen only)"), its names kept to
// themselves.
std::string portText(const IntercomIndex& index, const IntercomPortUse& port) {
    if (port.mode == "Talk-Listen" || port.mode.empty()) return index.shownName(port.port);
    return index.shownName(port.port) + " (" + text::isolated(port.mode) + " only)";
}

}  // namespace

IntercomChannelsModel::IntercomChannelsModel(const IntercomIndex& index, const FileNotes& notes, const Query& query) {
    const auto& channels = index.system().channels;
    for (const IntercomChannel& channel : channels) {
        std::string note = notes.channel(channel.id);
        if (!index.matches(channel, query, note)) continue;
        Row row;
        row.id = channel.id;
        row.number = std::to_string(channel.id);
        std::string name = text::shownFileText(channel.name);
        auto nameRange = highlightRange(name, query);
        row.name = {std::move(name), nameRange};
        row.toolTip = "Every role that has " + text::isolated(channel.name) + ", key by key";
        row.note = std::move(note);
        for (const IntercomPortUse& port : channel.ports) {
            std::string text = portText(index, port);
            auto range = highlightRange(text, query);
            row.ports.push_back({std::move(text), range});
        }
        const int64_t count = index.roleCount(channel.id);
        row.held = count != 0;
        row.holders = row.held ? index.holdersLine(channel.id, true) : nobody;
        row.roles = std::to_string(count);
        rows.push_back(std::move(row));
    }
    count = query.isEmpty() ? std::to_string(channels.size()) + " channels"
                            : std::to_string(rows.size()) + " of " + std::to_string(channels.size());
}

namespace {

std::vector<TableColumn> holderColumns(const std::vector<double>& needed) {
    std::vector<TableColumn> columns;
    for (size_t c = 0; c < std::size(IntercomChannelModel::columns); ++c) {
        const double given = IntercomChannelModel::columns[c].width;
        const double need = c < needed.size() ? needed[c] : 0;
        if (given <= 0) columns.push_back({std::nullopt, need, need, true});
        else columns.push_back({given, need, std::min(given, std::max(need, given * IntercomChannelModel::keptShare)), false});
    }
    return columns;
}

}  // namespace

std::vector<double> IntercomChannelModel::columnWidths(double inner, const std::vector<double>& needed) {
    return fitTableColumns(holderColumns(needed), inner);
}

double IntercomChannelModel::leastInner(const std::vector<double>& needed) {
    double sum = 0;
    for (const TableColumn& column : holderColumns(needed)) sum += column.least;
    return sum;
}

IntercomChannelModel::IntercomChannelModel(const IntercomIndex& index, const IntercomChannel& channel)
    : id(channel.id), title(text::shownFileText(channel.name)) {
    std::string ports;
    for (const IntercomPortUse& port : channel.ports) ports += (ports.empty() ? "" : ", ") + portText(index, port);
    subtitle = "Channel " + std::to_string(channel.id) + " \u00B7 " + (ports.empty() ? "no Arcadia port on it" : ports);

    const std::vector<IntercomChannelUse> uses = index.uses(channel.id);
    size_t keys = 0;
    std::unordered_set<int64_t> roles, programs;
    rows.reserve(uses.size());
    for (const IntercomChannelUse& use : uses) {
        if (use.slot) ++keys;
        roles.insert(use.role.id);
        if (use.program) programs.insert(use.role.id);
        Row row;
        row.id = use.id();
        row.department = text::shownFileText(use.department);
        row.roleId = use.role.id;
        row.roleOrdinal = index.ordinal(use.rolePlace);
        row.role = text::shownFileText(use.role.name);
        row.device = text::shownFileText(use.role.device.title());
        if (use.slot) row.key = text::shownFileText(use.role.keyTitle(*use.slot));
        if (const std::optional<IntercomKey> key = use.key()) {
            row.hasKey = true;
            row.talkText = text::shownFileText(key->latch());
            row.talk = key->isLatching() || row.talkText.empty() ? Talk::plain : Talk::chip;
            row.tally = key->tally;
            row.behaviour = text::shownFileText(key->behaviour());
        }
        row.program = use.program;
        rows.push_back(std::move(row));
    }
    std::vector<std::string> parts;
    if (keys != 0 || programs.empty())
        parts.push_back(counted(keys, "key") + " on " + counted(roles.size(), "role"));
    if (!programs.empty()) parts.push_back("program for " + std::to_string(programs.size()));
    for (size_t i = 0; i < parts.size(); ++i) counts += (i ? " \u00B7 " : "") + parts[i];
}

}  // namespace rigmere
