#include "windows/switches/model/SwitchComparePageModel.h"

#include <algorithm>
#include <map>

#include "switches/SwitchTitles.h"
#include "util/FileNameText.h"
#include "util/QuotedText.h"
#include "util/Text.h"

namespace rigmere {
namespace {

bool kept(const SwitchChange& change, const Query& query) {
    if (query.isEmpty()) return true;
    for (const std::string* text : {&change.switchName, &change.area, &change.what, &change.before, &change.after})
        if (query.matches(*text)) return true;
    return false;
}

}  // namespace

std::vector<std::string> SwitchComparePageModel::areaSummary(const std::vector<SwitchChange>& changes) {
    std::map<std::string, int64_t> byArea;
    for (const auto& change : changes) ++byArea[change.area];
    std::vector<std::string> out;
    out.reserve(byArea.size());
    for (const auto& [area, n] : byArea)
        out.push_back(std::to_string(n) + " " + (text::upper(area) == area ? area : text::lower(area)));
    // Byte order on purpose: a count of 10 sorts before a count of 2.
    std::sort(out.begin(), out.end());
    return out;
}

ShownText SwitchComparePageModel::shownAreaSummary(const std::vector<SwitchChange>& changes) {
    // The areas are our own words, counted.
    return ShownText::worded(text::join(areaSummary(changes), ", "));
}

SwitchComparePageModel::SwitchComparePageModel(const SwitchCompareModel& model, const Query& query) {
    const auto& other = model.other();
    heading.title = "Compare";
    otherIsOlder = model.otherIsOlder();
    if (model.errorMessage()) error = *model.errorMessage();
    if (!other) {
        heading.subtitle =
            "Choose another date of these switches (a configuration, a folder or an Engage backup) to see what "
            "changed.";
        buttonTitle = "Compare With\u2026";
        return;
    }
    const SwitchRig& older = otherIsOlder ? *other : model.self();
    const SwitchRig& newer = otherIsOlder ? model.self() : *other;
    heading.subtitle = "From " + ShownText::fileName(older.name()) + " to " + ShownText::fileName(newer.name()) +
                       ", switch by switch (paired by name): what each file sets that the other does not.";
    buttonTitle = "Another\u2026";
    showsPicker = true;

    static const std::vector<SwitchChange> none;
    const std::vector<SwitchChange>& all = model.changes() ? *model.changes() : none;
    StripedTable table;
    table.title = "Changes";
    table.note = SwitchHeading::count(int64_t(all.size()), "change");
    if (!all.empty()) table.note += " \u00B7 " + shownAreaSummary(all);
    table.columns = {{"Switch", 190}, {"Area", 110}, {"What", 230},
                     {"Change", 80},  {"Before", 200}, {"After", std::nullopt}};
    table.query = query;
    table.empty = "No differences.";
    table.wraps = true;
    // A switch is named as this window's rig names it, whichever way the
    // picker points; one only the other rig holds, as that rig does, and a
    // place it counts says so.
    const SwitchTitles ownTitles(model.self()), otherTitles(*other);
    for (const auto& change : all) {
        if (!kept(change, query)) continue;
        const std::string& ownKey = otherIsOlder ? change.newerKey : change.olderKey;
        const std::string& otherKey = otherIsOlder ? change.olderKey : change.newerKey;
        const ShownText switchText =
            TwinTitle::inRow(ownTitles.titleOfKey(ownKey), otherTitles.titleOfKey(otherKey), TwinWords::inOtherSave,
                             ShownText::name(change.switchName));
        table.rows.push_back({switchText, ShownText::worded(change.area), ShownText::name(change.what),
                              ShownText::worded(SwitchChange::kindWord(change.kind)), ShownText::name(change.before),
                              ShownText::name(change.after)});
    }
    changes = std::move(table);
}

}  // namespace rigmere
