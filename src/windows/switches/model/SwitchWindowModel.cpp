/*
 * Turns the rig and an optional selection into plain values for the switch window, keeping no
 * state between calls. A selection comes from initialSelection or from the two functions for the
 * file panels, and route resolves it to a page. A device route points at a switch in the list the
 * rig hands out, so the rig must stay alive and unchanged while that route is in use.
 */
#include "windows/switches/model/SwitchWindowModel.h"

namespace rigmere::SwitchWindowModel {

// A given device is not looked up here; if the rig lacks its key, route answers with the empty
// page.
std::optional<SwitchItem> initialSelection(const SwitchRig& rig, const std::optional<SwitchItem>& given) {
    if (given) return given;
    const auto& switches = rig.switches();
    if (switches.size() == 1) return SwitchItem::device(switches.front().key);
    if (switches.size() > 1) return SwitchItem::of(SwitchItem::Case::overview);
    return SwitchItem::of(SwitchItem::Case::topology);
}

Route route(const std::optional<SwitchItem>& selection, const SwitchRig& rig) {
    using Case = SwitchItem::Case;
    using Page = Route::Page;
    if (!selection) return {};
    switch (selection->which) {
    case Case::overview: return {Page::overview};
    case Case::vlans: return {Page::vlans};
    case Case::multicast: return {Page::multicast};
    case Case::av: return {Page::av};
    case Case::management: return {Page::management};
    case Case::links: return {Page::links};
    case Case::topology: return {Page::topology};
    case Case::checks: return {Page::checks};
    case Case::compare: return {Page::compare};
    case Case::device:
        for (const auto& sw : rig.switches())
            if (sw.key == selection->key) return {Page::device, &sw};
        return {};
    }
    // Reached only when `which` holds none of the values above. Without a default label the
    // compiler can warn when a new Case has no page.
    return {};
}

std::optional<std::string> searchFromRender(const std::string& renderSearch) {
    // Emptiness is tested first because front() on an empty string is undefined.
    if (renderSearch.empty() || renderSearch.front() == '\x01') return std::nullopt;
    return renderSearch;
}

std::vector<ExportItem> exportItems(const SwitchRig& rig, bool hasChanges, bool hasDrawing) {
    using Action = ExportItem::Action;
    std::vector<ExportItem> items;
    if (!rig.switches().empty()) {
        for (SwitchCSVKind kind : switchConfigurationLists)
            items.push_back({Action::csv, kind, std::string(title(kind)) + " CSV\u2026", true});
        // The kind is only a filler on these two entries, but ExportItem's equality compares it.
        items.push_back({Action::divider, SwitchCSVKind::ports, "", true});
        items.push_back({Action::changes, SwitchCSVKind::ports, "Changes CSV\u2026", hasChanges});
    }
    // Stands outside the condition, so a rig without switches gets a menu of this one entry.
    items.push_back({Action::topology, SwitchCSVKind::topology, "Topology CSV\u2026", hasDrawing});
    return items;
}

ShownText exportHelp(const SwitchRig& rig) {
    return rig.switches().empty() ? ShownText("Engage's links as CSV")
                                  : ShownText("The ports, VLANs, checks, settings or topology as CSV");
}

SwitchItem afterCompareChosen() { return SwitchItem::of(SwitchItem::Case::compare); }

SwitchItem afterTopologyChosen(const std::optional<SwitchItem>& current) {
    if (current && current->which == SwitchItem::Case::topology) return *current;
    return SwitchItem::of(SwitchItem::Case::links);
}

}  // namespace rigmere::SwitchWindowModel
