/*
 * Turns the comparison model's current state into the plain values the compare page shows. The
 * constructor that takes finished rows fills everything else; the other one delegates to it and
 * then chooses the rows itself through rowsOf. That function is static and takes all it needs as
 * arguments, so it can also run apart from a page and be cut short. It filters with shows and
 * names each row's role with whatOf. Rows hold pointers into the diff, so the diff must outlive
 * them.
 */
#include "windows/intercom/model/IntercomComparePageModel.h"

#include "intercom/IntercomWords.h"
#include "preset/Fmt.h"
#include "util/TwinTitle.h"
#include "windows/intercom/model/IntercomCompareModel.h"
#include "windows/intercom/model/IntercomShown.h"

namespace rigmere {
namespace {

// A save as its line names it: the file's name, and when it was saved.
ShownText saveLine(const IntercomSystem& system) {
    // The save's own date is preferred; the file's date stands in only when there is none, and is
    // worded differently so the two are not confused.
    const ShownText file = ShownText::fileName(system.fileName);
    if (system.saved) return file + " \u00B7 saved " + ShownText::worded(Fmt::date(system.saved));
    if (system.fileModified) return file + " \u00B7 file dated " + ShownText::worded(Fmt::date(system.fileModified));
    return file;
}

}  // namespace

// The area and the search must both agree. An empty query keeps every change of the area, and a
// match in any one of the five texts is enough.
bool IntercomComparePageModel::shows(const IntercomChange& change, std::optional<IntercomChangeArea> area,
                                     const Query& query) {
    if (area && change.area != *area) return false;
    if (query.isEmpty()) return true;
    return query.matches(change.subject) || query.matches(change.field) || query.matches(change.before) ||
           query.matches(change.after) || query.matches(change.department);
}

std::vector<IntercomChangeArea> IntercomComparePageModel::areasOf(const IntercomDiff& diff) {
    // Indexed by the enum's value, so each area's value must be below the size of allChangeAreas.
    // The second loop gives the picker that list's order, whichever change comes first in the
    // diff.
    bool present[allChangeAreas.size()] = {};
    for (const IntercomChange& change : diff.changes) present[size_t(change.area)] = true;
    std::vector<IntercomChangeArea> out;
    for (IntercomChangeArea area : allChangeAreas)
        if (present[size_t(area)]) out.push_back(area);
    return out;
}

std::vector<IntercomComparePageModel::Tile> IntercomComparePageModel::tilesOf(const IntercomDiffSummary& s) {
    const auto tile = [](int64_t value, const ShownText& caption, bool warns) {
        // A count of zero never warns, and the hardware tile passes false, so it stays plain at
        // any count.
        return Tile{ShownText::number(value), caption, warns && value > 0};
    };
    return {tile(s.rolesAdded, "Roles added", true),         tile(s.rolesRemoved, "Roles removed", true),
            tile(s.rolesChanged, "Roles changed", true),     tile(s.keysChanged, "Keys changed", true),
            tile(s.settingsChanged, "Role settings", true),  tile(s.channelsChanged, "Channel changes", true),
            tile(s.hardwareChanged, "Hardware and network", false)};
}

std::optional<ShownText> IntercomComparePageModel::notListedLine(const std::vector<std::string>& keys) {
    if (keys.empty()) return std::nullopt;
    const size_t n = keys.size();
    std::vector<ShownText> labels;
    // Names at most four settings: six keys give four labels and an ellipsis, four keys give four
    // labels and none. The count in the sentence is still the full six.
    for (size_t i = 0; i < n && i < 4; ++i) labels.push_back(ShownText::name(IntercomSettingWords::label(keys[i])));
    ShownText words = ShownText::joined(labels, ", ");
    if (n >= 5) words += " \u2026";
    return "Not listed: " + shownCount(n, "setting") + " that only one of the two saves has (" + words +
           "). The units' software differs between the saves.";
}

ShownText IntercomComparePageModel::whatOf(const IntercomChange& change, const IntercomIndex& own,
                                            const IntercomIndex& other, bool otherIsOlder) {
    const auto titleIn = [](const IntercomIndex& index, const std::optional<size_t>& place) -> std::optional<TwinTitle> {
        // A change may have no place in one of the saves; that side then yields no title, as does
        // a place past the end of the roles.
        if (!place || *place >= index.roles().size()) return std::nullopt;
        return TwinTitle{index.roleTitle(index.roles()[*place])};
    };
    // Places are stored by age, while the row needs them by window. If the other save is the older
    // one, the window's own role sits at the newer place.
    const std::optional<size_t>& here = otherIsOlder ? change.newerPlace : change.olderPlace;
    const std::optional<size_t>& there = otherIsOlder ? change.olderPlace : change.newerPlace;
    return TwinTitle::inRow(titleIn(own, here), titleIn(other, there), TwinWords::inOtherSave,
                            ShownText::name(change.subject));
}

IntercomComparePageModel::IntercomComparePageModel(const IntercomCompareModel& model,
                                                   const IntercomChangeTargets& targets,
                                                   std::optional<IntercomChangeArea> area, const Query& query)
    : IntercomComparePageModel(model, query, {}) {
    // The delegated constructor has already set otherIsOlder, which rowsOf needs to tell the
    // window's save from the other.
    if (model.diff()) rows = rowsOf(*model.diff(), targets, area, query, otherIsOlder);
}

IntercomComparePageModel::IntercomComparePageModel(const IntercomCompareModel& model, const Query& query,
                                                   std::vector<Row> chosen)
    : rows(std::move(chosen)), query(query) {
    fileChosen = model.other() != nullptr;
    fileName = fileChosen ? ShownText::fileName(model.other()->system().fileName, std::string::npos) : ShownText(noFile);
    otherIsOlder = model.otherIsOlder();
    orderEnabled = fileChosen;
    areas.push_back({allChanges, std::nullopt});

    const auto& diff = model.diff();
    // Without a diff the remaining members keep their defaults: no count, no tiles, and the area
    // picker disabled with "All changes" as its only choice.
    if (!diff) return;
    hasComparison = true;
    areaEnabled = true;
    count = shownCount(diff->changes.size(), "change");
    for (IntercomChangeArea each : areasOf(*diff)) areas.push_back({ShownText::worded(plural(each)), each});

    tiles = tilesOf(diff->summary);
    olderLine = "Older: " + saveLine(diff->older->system());
    newerLine = "Newer: " + saveLine(diff->newer->system());
    if (!diff->sameSystem) warning = differentSystems;
    notListed = notListedLine(diff->settingsOnlyInOne);
    // Judged by the whole diff and not by the rows, so a search that finds nothing is not taken
    // for two equal saves.
    identical = diff->changes.empty();
}

std::vector<IntercomComparePageModel::Row> IntercomComparePageModel::rowsOf(
    const IntercomDiff& diff, const IntercomChangeTargets& targets, std::optional<IntercomChangeArea> area,
    const Query& query, bool otherIsOlder, const std::function<bool()>& overtaken) {
    std::vector<Row> rows;
    // The final size is known only when nothing is filtered out; otherwise the list grows as
    // needed.
    rows.reserve(area || !query.isEmpty() ? 0 : diff.changes.size());
    const IntercomIndex& own = otherIsOlder ? *diff.newer : *diff.older;
    const IntercomIndex& other = otherIsOlder ? *diff.older : *diff.newer;
    for (size_t i = 0; i < diff.changes.size(); ++i) {
        // Asked at change 0, 1024, 2048 and so on, which keeps the cost of asking low and lets a
        // walk overtaken before it starts end with no rows.
        if (overtaken && i % 1024 == 0 && overtaken()) break;
        const IntercomChange& change = diff.changes[i];
        if (!shows(change, area, query)) continue;
        // The size is read before the row is added: the second row sees 1 and is striped, the
        // third sees 2 and is not.
        rows.push_back({&change, rows.size() % 2 == 1, targets.target(change, otherIsOlder),
                        whatOf(change, own, other, otherIsOlder)});
    }
    return rows;
}

}  // namespace rigmere
