/*
 * Decides what the Dante window shows next from values alone: a selection, a search text or a
 * device name goes in, and a page, a new selection or a title comes out. Nothing is kept between
 * calls; searchChanged and searchSubmitted take the state and hand back a changed copy, which the
 * caller has to store. Their selection, like the one openDevice finds, is what route turns into a
 * page. The title functions first resolve an item, a live record or a name to a device of the
 * index and let DeviceTitle word it, falling back to the name.
 */
#include "windows/dante/model/DanteWindowModel.h"

#include <algorithm>

#include "preset/DeviceTitle.h"
#include "util/QuotedText.h"

namespace rigmere::DanteWindowModel {

using Case = SidebarItem::Case;
using Page = Route::Page;

Route route(const std::optional<SidebarItem>& selection, const PresetIndex& index) {
    if (!selection) return {};
    switch (selection->kind) {
        case Case::overview: return {Page::overview, {}};
        case Case::map: return {Page::map, {}};
        case Case::network: return {Page::network, {}};
        case Case::sources: return {Page::sources, {}};
        case Case::patch: return {Page::patch, {}};
        case Case::compare: return {Page::compare, {}};
        case Case::search: return {Page::search, {}};
        case Case::events: return {Page::events, {}};
        // A device item the index cannot resolve gets the absent page, its name kept for
        // absentText. The route carries no ordinal, so two devices of one name give equal routes
        // and only the selection tells them apart.
        case Case::device:
            return {deviceOf(index, *selection) ? Page::device : Page::absent, selection->name};
    }
    return {};
}

ShownText absentText(const std::string& name) {
    return ShownText::name(name) +
           " was not visible to Dante Controller when this preset was saved, so the save holds no entry for it. "
           "Subscriptions to it stay, by name, and connect when it appears.";
}

namespace {

// The pages that give way to the search page when a search is typed.
bool yieldsToSearch(const std::optional<SidebarItem>& selection) {
    // With nothing selected there is no page to keep. The search page is not in the list below: if
    // it yielded too, the second keystroke would store the search itself as the page to return to.
    if (!selection) return true;
    return selection->kind == Case::overview || selection->kind == Case::map || selection->kind == Case::network;
}

bool isSearch(const std::optional<SidebarItem>& selection) {
    return selection && selection->kind == Case::search;
}

}  // namespace

// On the overview, typing "amp" selects the search and remembers the overview; typing on changes
// nothing, and clearing the field selects the overview again and forgets it. On a page that does
// not yield, such as a device's, the state comes back as it was.
SearchState searchChanged(const SearchState& state, const std::string& text) {
    SearchState next = state;
    if (!Query(text).isEmpty()) {
        if (yieldsToSearch(state.selection)) {
            next.returnTo = state.selection;
            next.selection = SidebarItem::of(Case::search);
        }
    } else if (isSearch(state.selection)) {
        // Nothing is remembered when the search began without a selection, or when Return opened
        // it from a page that does not yield and none was held before; the overview stands in
        // then.
        next.selection = state.returnTo ? state.returnTo : SidebarItem::of(Case::overview);
        next.returnTo.reset();
    }
    return next;
}

// Unlike typing, this leaves whatever page is shown, and returnTo stays as it was.
SearchState searchSubmitted(const SearchState& state, const std::string& text) {
    SearchState next = state;
    if (!Query(text).isEmpty()) next.selection = SidebarItem::of(Case::search);
    return next;
}

std::optional<SidebarItem> openDevice(const PresetIndex& index, const std::string& name,
                                      const std::optional<SidebarItem>& shown) {
    // Keeping the shown item preserves its ordinal, so a link to "Amp" from the second "Amp" does
    // not jump to the first. An item the index cannot resolve is not kept here.
    if (shown && shown->isDevice() && shown->name == name && deviceOf(index, *shown)) return shown;
    const auto& missing = index.stats().missingDevices;
    // A missing name still yields an item, which route then sends to the absent page.
    if (index.device(name) || std::find(missing.begin(), missing.end(), name) != missing.end())
        return SidebarItem::device(name);
    return std::nullopt;
}

const Device* deviceOf(const PresetIndex& index, const SidebarItem& item) {
    return item.isDevice() ? index.device(item.name, item.ordinal) : nullptr;
}

SidebarItem itemOf(const PresetIndex& index, const Device& device) {
    return SidebarItem::device(device.name, index.ordinal(device));
}

std::string deviceTitle(const PresetIndex& index, const Device& device) { return DeviceTitle::of(index, device); }

std::string shownDeviceTitle(const PresetIndex& index, const Device& device) { return DeviceTitle::shown(index, device); }

std::string shownDeviceTitle(const PresetIndex& index, const SidebarItem& item) { return shownTitle(index, item).text(); }

Sentence deviceSentence(const PresetIndex& index, const Device& device) {
    const std::string telling = DeviceTitle::telling(index, device);
    // The facts after the name took their steps where they were worded.
    return Sentence::name(device.name) + (telling.empty() ? Sentence() : " \u00B7 " + Sentence::worded(telling));
}

ShownText shownTitle(const PresetIndex& index, const SidebarItem& item) {
    const Device* device = deviceOf(index, item);
    return device ? DeviceTitle::shownText(index, *device) : ShownText::name(item.name);
}

ShownText shownTitleOf(const PresetIndex& index, std::string_view name) {
    const Device* device = index.device(name);
    return device ? DeviceTitle::shownText(index, *device) : ShownText::name(name);
}

ShownText shownTitle(const PresetIndex& index, const LiveDevice& record) {
    const Device* device = index.deviceOf(record);
    return device ? DeviceTitle::shownText(index, *device) : ShownText::name(record.name);
}

std::string deviceTitle(const PresetIndex& index, const SidebarItem& item) {
    const Device* device = deviceOf(index, item);
    return device ? deviceTitle(index, *device) : item.name;
}

std::string shownDeviceTitle(const PresetIndex& index, const LiveDevice& record) {
    const Device* device = index.deviceOf(record);
    return device ? shownDeviceTitle(index, *device) : text::shownFileText(record.name);
}

std::string deviceTitle(const PresetIndex& index, const LiveDevice& record) {
    const Device* device = index.deviceOf(record);
    return device ? deviceTitle(index, *device) : record.name;
}

std::string titleOfName(const PresetIndex& index, std::string_view name) {
    const Device* device = index.device(name);
    return device ? deviceTitle(index, *device) : std::string(name);
}

std::string shownTitleOfName(const PresetIndex& index, std::string_view name) { return shownTitleOf(index, name).text(); }

std::optional<std::string> searchFromRender(const std::string& renderSearch) {
    // The empty test has to come first, since front() on an empty string is undefined.
    if (renderSearch.empty() || renderSearch.front() == '\x01') return std::nullopt;
    return renderSearch;
}

}  // namespace rigmere::DanteWindowModel
