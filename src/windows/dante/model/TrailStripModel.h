#pragma once
#include <optional>
#include <string>
#include <vector>

#include "preset/PresetIndex.h"
#include "util/ShownText.h"
#include "windows/dante/model/DanteItem.h"

// The strip of devices visited lately, above the Dante window's page.
namespace rigmere::TrailStripModel {

inline constexpr char caption[] = "Trail";
inline constexpr char separator[] = "›";

struct Entry {
    // As the sidebar shows the name, with the model added where the index
    // holds two devices of the name.
    ShownText name;
    SidebarItem item;  // the page the chip opens again
    bool current = false;
    ShownText tooltip;  // "You are here" or "Back to <name>"
    bool operator==(const Entry&) const = default;
};

// The trail's device pages, oldest first. Entries are told apart by
// position: a page given twice is shown twice. The current page is told by
// its item, so of two devices of one name only the one shown is highlighted.
std::vector<Entry> entries(const std::vector<SidebarItem>& trail, const std::optional<SidebarItem>& current,
                           const PresetIndex& index);

// The window shows the strip only for two devices or more.
inline bool isShown(const std::vector<SidebarItem>& trail) { return trail.size() >= 2; }

}  // namespace rigmere::TrailStripModel
