#include "windows/switches/model/SwitchChangesTable.h"

#include "switches/SwitchTitles.h"
#include "util/QuotedText.h"
#include "windows/switches/model/SwitchComparePageModel.h"
#include "windows/switches/model/SwitchHeading.h"

namespace rigmere::SwitchChangesTable {
namespace {

bool kept(const SwitchChange& change, const Query& query) {
    if (query.isEmpty()) return true;
    for (const std::string* text : {&change.switchName, &change.area, &change.what, &change.before, &change.after})
        if (query.matches(*text)) return true;
    return false;
}

// How many changes are looked at between two asks whether the query was overtaken.
constexpr size_t askEvery = 4096;

}  // namespace

StripedTable of(const SwitchRig& self, const SwitchRig& other, bool otherIsOlder, const std::vector<SwitchChange>& all,
                const Query& query, const std::function<bool()>& overtaken) {
    StripedTable table;
    table.title = "Changes";
    table.note = SwitchHeading::count(int64_t(all.size()), "change");
    if (!all.empty()) table.note += " \u00B7 " + SwitchComparePageModel::shownAreaSummary(all);
    table.columns = {{"Switch", 190}, {"Area", 110}, {"What", 230},
                     {"Change", 80},  {"Before", 200}, {"After", std::nullopt}};
    table.query = query;
    table.empty = "No differences.";
    table.wraps = true;
    if (query.isEmpty()) table.rows.reserve(all.size());
    // A switch is named as this window's rig names it, whichever way the
    // picker points; one only the other rig holds, as that rig does, and a
    // place it counts says so.
    const SwitchTitles ownTitles(self), otherTitles(other);
    for (size_t i = 0; i < all.size(); ++i) {
        if (overtaken && i % askEvery == 0 && overtaken()) break;
        const SwitchChange& change = all[i];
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
    return table;
}

}  // namespace rigmere::SwitchChangesTable
