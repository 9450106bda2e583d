/*
 * Turns the compare model's state into the Compare page's texts and its Changes table. The
 * constructor works down from what is always shown to what needs a second rig: without one it
 * returns early, leaving the picker off and the table null. With one, the older/newer choice
 * orders the two names, and the table is the model's own, the caller's or one made on the spot.
 */
#include "windows/switches/model/SwitchComparePageModel.h"

#include <algorithm>
#include <map>

#include "windows/switches/model/SwitchChangesTable.h"
#include "util/FileNameText.h"
#include "util/QuotedText.h"
#include "util/Text.h"

namespace rigmere {

// Counts per area in a map, then sorts the finished texts, so the count leads the order. Areas
// "VLAN", "VLAN" and "Switch" give "1 switch", "2 VLAN"; no changes give an empty list.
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

SwitchComparePageModel::SwitchComparePageModel(const SwitchCompareModel& model, const Query& query, Search search,
                                               std::shared_ptr<const StripedTable> filtered) {
    const auto& other = model.other();
    heading.title = "Compare";
    otherIsOlder = model.otherIsOlder();
    // Copied before the early return below, so a load that fails while no other rig is chosen
    // still shows its sentence.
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

    // An empty query takes the ready table whatever `search` says; `beingMade` matches no branch
    // and leaves `changes` null.
    if (query.isEmpty() && model.changesTable())
        changes = model.changesTable();
    else if (search == Search::made)
        changes = std::move(filtered);
    else if (search == Search::madeHere) {
        // A named empty list lets both arms of the conditional be lvalues, so the model's changes
        // are passed on without copying.
        static const std::vector<SwitchChange> none;
        changes = std::make_shared<const StripedTable>(
            SwitchChangesTable::of(model.self(), *other, otherIsOlder, model.changes() ? *model.changes() : none, query));
    }
}

}  // namespace rigmere
