#include "windows/dante/model/TrailStripModel.h"

namespace rigmere::TrailStripModel {

std::vector<Entry> entries(const std::vector<SidebarItem>& trail, const std::optional<SidebarItem>& current) {
    std::vector<Entry> out;
    out.reserve(trail.size());
    for (const SidebarItem& item : trail) {
        const bool here = current && *current == item;
        out.push_back({item.name, item, here, here ? std::string("You are here") : "Back to " + item.name});
    }
    return out;
}

}  // namespace rigmere::TrailStripModel
