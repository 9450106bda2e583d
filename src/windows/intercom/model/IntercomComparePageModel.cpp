#include "windows/intercom/model/IntercomComparePageModel.h"

#include "intercom/IntercomCompareView.h"
#include "intercom/IntercomWords.h"
#include "util/FileNameText.h"
#include "util/QuotedText.h"
#include "util/TwinTitle.h"
#include "windows/intercom/model/IntercomCompareModel.h"

namespace rigmere {

bool IntercomComparePageModel::shows(const IntercomChange& change, std::optional<IntercomChangeArea> area,
                                     const Query& query) {
    if (area && change.area != *area) return false;
    if (query.isEmpty()) return true;
    return query.matches(change.subject) || query.matches(change.field) || query.matches(change.before) ||
           query.matches(change.after) || query.matches(change.department);
}

std::vector<IntercomChangeArea> IntercomComparePageModel::areasOf(const IntercomDiff& diff) {
    bool present[allChangeAreas.size()] = {};
    for (const IntercomChange& change : diff.changes) present[size_t(change.area)] = true;
    std::vector<IntercomChangeArea> out;
    for (IntercomChangeArea area : allChangeAreas)
        if (present[size_t(area)]) out.push_back(area);
    return out;
}

std::vector<IntercomComparePageModel::Tile> IntercomComparePageModel::tilesOf(const IntercomDiffSummary& s) {
    const auto tile = [](int64_t value, const char* caption, bool warns) {
        return Tile{std::to_string(value), caption, warns && value > 0};
    };
    return {tile(s.rolesAdded, "Roles added", true),         tile(s.rolesRemoved, "Roles removed", true),
            tile(s.rolesChanged, "Roles changed", true),     tile(s.keysChanged, "Keys changed", true),
            tile(s.settingsChanged, "Role settings", true),  tile(s.channelsChanged, "Channel changes", true),
            tile(s.hardwareChanged, "Hardware and network", false)};
}

std::optional<std::string> IntercomComparePageModel::notListedLine(const std::vector<std::string>& keys) {
    if (keys.empty()) return std::nullopt;
    const size_t n = keys.size();
    std::string words;
    for (size_t i = 0; i < n && i < 4; ++i) words += (i ? ", " : "") + text::isolated(IntercomSettingWords::label(keys[i]));
    if (n >= 5) words += " \u2026";
    return "Not listed: " + std::to_string(n) + " setting" + (n == 1 ? "" : "s") +
           " that only one of the two saves has (" + words + "). The units' software differs between the saves.";
}

ShownText IntercomComparePageModel::whatOf(const IntercomChange& change, const IntercomIndex& own,
                                            const IntercomIndex& other, bool otherIsOlder) {
    const auto titleIn = [](const IntercomIndex& index, const std::optional<size_t>& place) -> std::optional<TwinTitle> {
        if (!place || *place >= index.roles().size()) return std::nullopt;
        return TwinTitle{index.roleTitle(index.roles()[*place])};
    };
    const std::optional<size_t>& here = otherIsOlder ? change.newerPlace : change.olderPlace;
    const std::optional<size_t>& there = otherIsOlder ? change.olderPlace : change.newerPlace;
    return TwinTitle::inRow(titleIn(own, here), titleIn(other, there), TwinWords::inOtherSave,
                            ShownText::name(change.subject));
}

IntercomComparePageModel::IntercomComparePageModel(const IntercomCompareModel& model,
                                                   const IntercomChangeTargets& targets,
                                                   std::optional<IntercomChangeArea> area, const Query& query) {
    fileChosen = model.other() != nullptr;
    fileName = fileChosen ? text::shownFileName(model.other()->system().fileName, std::string::npos) : noFile;
    otherIsOlder = model.otherIsOlder();
    orderEnabled = fileChosen;
    areas.push_back({allChanges, std::nullopt});

    const auto& diff = model.diff();
    if (!diff) return;
    hasComparison = true;
    areaEnabled = true;
    const size_t total = diff->changes.size();
    count = std::to_string(total) + " change" + (total == 1 ? "" : "s");
    for (IntercomChangeArea each : areasOf(*diff)) areas.push_back({plural(each), each});

    tiles = tilesOf(diff->summary);
    olderLine = "Older: " + IntercomCompareView::line(diff->older->system());
    newerLine = "Newer: " + IntercomCompareView::line(diff->newer->system());
    if (!diff->sameSystem) warning = differentSystems;
    notListed = notListedLine(diff->settingsOnlyInOne);
    identical = diff->changes.empty();

    rows.reserve(area || !query.isEmpty() ? 0 : total);
    const IntercomIndex& own = otherIsOlder ? *diff->newer : *diff->older;
    const IntercomIndex& other = otherIsOlder ? *diff->older : *diff->newer;
    for (const IntercomChange& change : diff->changes) {
        if (!shows(change, area, query)) continue;
        rows.push_back({&change, rows.size() % 2 == 1, targets.target(change, otherIsOlder),
                        whatOf(change, own, other, otherIsOlder)});
    }
}

}  // namespace rigmere
