#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preset/PresetIndex.h"
#include "util/ShownText.h"
#include "windows/dante/model/DanteItem.h"

namespace rigmere {

// How the sidebar groups its devices; the titles are also the menu's.
enum class SidebarGrouping { role, maker, none };
inline constexpr std::array<SidebarGrouping, 3> allSidebarGroupings = {SidebarGrouping::role, SidebarGrouping::maker,
                                                                        SidebarGrouping::none};
std::string_view rawValue(SidebarGrouping grouping);
std::optional<SidebarGrouping> sidebarGroupingFromRawValue(std::string_view raw);

// What a device does in the patch of this save.
enum class DeviceRole { both, transmitOnly, receiveOnly, unpatched };
inline constexpr std::array<DeviceRole, 4> allDeviceRoles = {DeviceRole::both, DeviceRole::transmitOnly,
                                                              DeviceRole::receiveOnly, DeviceRole::unpatched};
ShownText title(DeviceRole role);
DeviceRole roleOf(const DeviceStats& stats);

// "Unknown maker" for an empty manufacturer name; a name of blanks stays.
std::string makerKey(const Device& device);

// The left column of the Dante window: the fixed views, then every device
// that the search matches, grouped. Rebuilt on every change of the query or
// the grouping; the rows are plain values for one painted list.
struct DanteSidebarModel {
    struct ViewRow {
        ShownText title;
        std::string symbol;
        SidebarItem item;
        bool operator==(const ViewRow&) const = default;
    };
    struct DeviceRow {
        const Device* device = nullptr;
        // Which device of its name it is (SidebarItem::ordinal): each row opens its own page.
        size_t ordinal = 0;
        ShownText title;  // as the row shows it
        Highlight name;   // the same, with the query's match marked
        ShownText subtitle;  // "n matching channel(s)" or maker and model
        bool leader = false;
        int64_t problems = 0;
        ShownText problemsTooltip;  // empty without problems
    };
    struct Section {
        ShownText header;
        std::vector<DeviceRow> rows;
    };

    std::vector<ViewRow> views;
    std::vector<Section> sections;

    static constexpr char viewsHeader[] = "Views";
    static constexpr char leaderText[] = "leader";
    static constexpr char leaderTooltip[] = "Preferred clock leader";

    static DanteSidebarModel build(const PresetIndex& index, const Query& query, SidebarGrouping grouping);
    static std::vector<ViewRow> viewRows(bool isSnapshot);
    static DeviceRow deviceRow(const PresetIndex& index, const Device& device, const Query& query);

    // One list row each: the views' header, the views, then each section's
    // header and devices. What the painted list walks.
    struct Line {
        enum class Kind { header, view, device };
        Kind kind = Kind::header;
        size_t section = 0;  // for a header: 0 the views, n the (n-1)th section; else the row's section
        size_t row = 0;
        std::optional<SidebarItem> item;
    };
    std::vector<Line> lines() const;
    const ShownText& headerOf(const Line& line) const;
};

}  // namespace rigmere
