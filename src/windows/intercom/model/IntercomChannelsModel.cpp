/*
 * Turns the index into finished text for the channels list and for the page of one channel, so
 * that painting needs no further lookups. The list model filters and highlights by the query; the
 * page model walks the channel's uses once, making a row of each while gathering the totals for
 * its heading. The column functions share one description of the holders table, so the fitted
 * widths and the least width follow the same rules.
 */
#include "windows/intercom/model/IntercomChannelsModel.h"

#include <unordered_set>

#include "windows/intercom/model/IntercomShown.h"
#include "windows/common/model/TableColumns.h"

namespace rigmere {
namespace {

// A port as the lists word it ("Port 2 (Listen only)"), its names kept to
// themselves.
ShownText portText(const IntercomIndex& index, const IntercomPortUse& port) {
    if (port.mode == "Talk-Listen" || port.mode.empty()) return intercomShownName(index, port.port);
    return intercomShownName(index, port.port) + " (" + ShownText::name(port.mode) + " only)";
}

}  // namespace

IntercomChannelsModel::IntercomChannelsModel(const IntercomIndex& index, const FileNotes& notes, const Query& query,
                                             const std::function<bool()>& overtaken) {
    const auto& channels = index.system().channels;
    for (const IntercomChannel& channel : channels) {
        // Asked before each channel, so overtaken work stops after at most one more row.
        if (overtaken && overtaken()) break;
        std::string note = notes.channel(channel.id);
        // The note is fetched first because the search covers it too.
        if (!index.matches(channel, query, note)) continue;
        Row row;
        row.id = channel.id;
        row.number = ShownText::number(channel.id);
        ShownText name = ShownText::name(channel.name);
        // The range is taken before the name is moved into the row on the next line.
        auto nameRange = highlightRange(name.text(), query);
        row.name = {std::move(name), nameRange};
        row.toolTip = "Every role that has " + ShownText::name(channel.name) + ", key by key";
        row.note = std::move(note);
        for (const IntercomPortUse& port : channel.ports) {
            ShownText text = portText(index, port);
            auto range = highlightRange(text.text(), query);
            row.ports.push_back({std::move(text), range});
        }
        const int64_t count = index.roleCount(channel.id);
        row.held = count != 0;
        // The index words the holders with each name through its step.
        row.holders = row.held ? ShownText::worded(index.holdersLine(channel.id, true)) : ShownText(nobody);
        row.roles = ShownText::number(count);
        rows.push_back(std::move(row));
    }
    // Counts the whole save, not the kept rows: 3 rows left of 40 channels read "3 of 40".
    const auto all = ShownText::number(static_cast<long long>(channels.size()));
    count = query.isEmpty() ? all + " channels" : ShownText::number(static_cast<long long>(rows.size())) + " of " + all;
}

namespace {

// A given column's least width is the larger of its need and two thirds of its width, but never
// above its width. At 150 given, a need of 80 leaves 100, a need of 120 leaves 120, and a need of
// 200 leaves 150. The column of width 0 cannot go below its need. A missing entry in `needed`
// counts as 0.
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

// Below this sum the columns cannot all keep their least.
double IntercomChannelModel::leastInner(const std::vector<double>& needed) {
    double sum = 0;
    for (const TableColumn& column : holderColumns(needed)) sum += column.least;
    return sum;
}

IntercomChannelModel::IntercomChannelModel(const IntercomIndex& index, const IntercomChannel& channel)
    : id(channel.id), title(ShownText::name(channel.name)) {
    std::vector<ShownText> ports;
    for (const IntercomPortUse& port : channel.ports) ports.push_back(portText(index, port));
    subtitle = "Channel " + ShownText::number(channel.id) + " \u00B7 " +
               (ports.empty() ? ShownText("no Arcadia port on it") : ShownText::joined(ports, ", "));

    const std::vector<IntercomChannelUse> uses = index.uses(channel.id);
    size_t keys = 0;
    // Sets, because one role can have the channel on several keys and should count once.
    std::unordered_set<int64_t> roles, programs;
    rows.reserve(uses.size());
    for (const IntercomChannelUse& use : uses) {
        if (use.slot) ++keys;
        roles.insert(use.role.id);
        if (use.program) programs.insert(use.role.id);
        Row row;
        row.id = use.id();
        row.departmentCode = use.department;
        row.department = ShownText::name(use.department);
        row.roleId = use.role.id;
        row.roleOrdinal = index.ordinal(use.rolePlace);
        row.role = ShownText::name(use.role.name);
        row.device = ShownText::name(use.role.device.title());
        if (use.slot) row.key = ShownText::name(use.role.keyTitle(*use.slot));
        // A use without a key leaves hasKey false and Talk at none, so the row shows dashes there.
        if (const std::optional<IntercomKey> key = use.key()) {
            row.hasKey = true;
            row.talkText = ShownText::name(key->latch());
            // Only a key that does not latch and has a talk text gets the chip.
            row.talk = key->isLatching() || row.talkText.empty() ? Talk::plain : Talk::chip;
            row.tally = key->tally;
            row.behaviour = ShownText::name(key->behaviour());
        }
        row.program = use.program;
        rows.push_back(std::move(row));
    }
    std::vector<ShownText> parts;
    // A channel without uses still gets this part, so the heading is not blank. One used only as a
    // program shows the second part alone.
    if (keys != 0 || programs.empty()) parts.push_back(shownCount(keys, "key") + " on " + shownCount(roles.size(), "role"));
    if (!programs.empty()) parts.push_back("program for " + ShownText::number(static_cast<long long>(programs.size())));
    counts = ShownText::joined(parts, " \u00B7 ");
}

}  // namespace rigmere
