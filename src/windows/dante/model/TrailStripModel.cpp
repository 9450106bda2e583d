/*
 * Makes one strip entry per visited page, in the order given, marking each entry whose item equals
 * the current one.
 */
#include "windows/dante/model/TrailStripModel.h"

#include "windows/dante/model/DanteWindowModel.h"

namespace rigmere::TrailStripModel {

std::vector<Entry> entries(const std::vector<SidebarItem>& trail, const std::optional<SidebarItem>& current,
                           const PresetIndex& index) {
    std::vector<Entry> out;
    out.reserve(trail.size());
    for (const SidebarItem& item : trail) {
        const bool here = current && *current == item;
        ShownText title = DanteWindowModel::shownTitle(index, item);
        // The tooltip copies the title's text here, before the title is moved into the entry on
        // the next line.
        ShownText tooltip = here ? ShownText("You are here") : "Back to " + title;
        out.push_back({std::move(title), item, here, std::move(tooltip)});
    }
    return out;
}

}  // namespace rigmere::TrailStripModel
