/*
 * Lists the pictures to take of a preset, each a name, a page to select and a search text or cue.
 * `shots` adds the fixed pages unconditionally, the device pages only if `topDevice` and
 * `smallDevice` find one, and the event pages only for a snapshot. The devices are picked from
 * their statistics, so the same index gives the same list.
 */
#include "windows/dante/model/DanteShotsModel.h"

#include "windows/common/model/RenderCue.h"
#include "windows/dante/model/DanteWindowModel.h"

namespace rigmere::DanteShotsModel {

namespace {

using Case = SidebarItem::Case;
using Cue = RenderCue::Cue;

std::string cue(Cue which) { return RenderCue::cue(which).value(); }

int64_t patchSize(const PresetIndex& index, const Device& device) {
    const DeviceStats stats = index.stats(device);
    return stats.subscriptionsIn + stats.feedsOut;
}

}  // namespace

const Device* topDevice(const PresetIndex& index) {
    const Device* top = nullptr;
    int64_t most = 0;
    for (const Device& device : index.devices()) {
        const int64_t size = patchSize(index, device);
        // Testing `top` first lets a device with nothing patched win if no other has more. The
        // strict comparison keeps the earlier of equals: sizes 3, 8, 8 give the second device.
        if (!top || size > most) {
            top = &device;
            most = size;
        }
    }
    return top;
}

const Device* smallDevice(const PresetIndex& index) {
    for (const Device& device : index.devices()) {
        const DeviceStats stats = index.stats(device);
        // Both ends count, so 7 subscriptions in still qualify and 8 do not; a device that feeds
        // nothing out is passed over however few it receives.
        if (stats.subscriptionsIn >= 1 && stats.subscriptionsIn <= 7 && stats.feedsOut >= 1) return &device;
    }
    return nullptr;
}

std::vector<Shot> shots(const PresetIndex& index) {
    std::vector<Shot> list;
    // Without a third argument the search stays empty and the shot shows the page as it opens.
    auto add = [&](const char* name, SidebarItem selection, std::string search = {}) {
        list.push_back({name, std::move(selection), std::move(search)});
    };
    add("overview", SidebarItem::of(Case::overview));
    if (const Device* top = topDevice(index)) {
        // The pages of exactly these devices, should another share a name.
        const SidebarItem topPage = DanteWindowModel::itemOf(index, *top);
        add("device-flow", topPage);
        add("device-transmit", topPage, cue(Cue::transmit));
        // With no device small enough, these three shots are left out and the rest of the list is
        // unchanged.
        if (const Device* small = smallDevice(index)) {
            const SidebarItem smallPage = DanteWindowModel::itemOf(index, *small);
            add("device-flow-small", smallPage);
            add("device-flow-small-all", smallPage, cue(Cue::unused));
            add("device-flows-small", smallPage, cue(Cue::flows));
        }
    }
    add("map", SidebarItem::of(Case::map));
    add("network", SidebarItem::of(Case::network));
    add("sources", SidebarItem::of(Case::sources));
    add("patch", SidebarItem::of(Case::patch));
    add("compare", SidebarItem::of(Case::compare));
    add("map-selected", SidebarItem::of(Case::map), cue(Cue::select));
    // Plain search text rather than a cue, here and in the next shot.
    add("search", SidebarItem::of(Case::patch), "RF");
    add("search-results", SidebarItem::of(Case::search), "Violin");
    if (index.isSnapshot()) {
        add("events", SidebarItem::of(Case::events));
        add("events-episode", SidebarItem::of(Case::events), cue(Cue::episode));
    }
    return list;
}

std::vector<std::string> sampleRecents() {
    // The trailing slash matters, as the file names are joined on directly.
    const std::string folder = "/Users/operator/Documents/Show/";
    return {folder + "festival-stage.xml", folder + "dante_controller_data_20260916-081335.zip",
            folder + "riverside-arena_2024-05-01_14-30.cca", folder + "tour-show.ses"};
}

}  // namespace rigmere::DanteShotsModel
