/*
 * Turns an index, a query and a grouping into the contents of a sidebar. `build` filters the
 * devices by the query, gathers them into sections and makes each row with `deviceRow`. `lines`
 * then flattens views and sections into one list of positions, and `headerOf` leads a header line
 * back to its heading. Lines must therefore be made again whenever the model is rebuilt. Rows
 * point at devices inside the index, so the index has to outlive the model.
 */
#include "windows/dante/model/DanteSidebarModel.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "preset/DeviceTitle.h"
#include "util/NaturalOrder.h"
#include "util/QuotedText.h"
#include "windows/dante/model/DanteWindowModel.h"
#include "windows/dante/model/ShownDevice.h"

namespace rigmere {

std::string_view rawValue(SidebarGrouping grouping) {
    switch (grouping) {
        case SidebarGrouping::role: return "By role in this save";
        case SidebarGrouping::maker: return "By manufacturer";
        case SidebarGrouping::none: return "One list";
    }
    return {};
}

std::optional<SidebarGrouping> sidebarGroupingFromRawValue(std::string_view raw) {
    // The match is exact, case included; other text gives none and leaves the choice of a default
    // to the caller.
    for (SidebarGrouping grouping : allSidebarGroupings)
        if (rawValue(grouping) == raw) return grouping;
    return std::nullopt;
}

ShownText title(DeviceRole role) {
    switch (role) {
        case DeviceRole::both: return "Transmit & receive";
        case DeviceRole::transmitOnly: return "Transmit only";
        case DeviceRole::receiveOnly: return "Receive only";
        case DeviceRole::unpatched: return "Unpatched";
    }
    return {};
}

// Only whether each count is above zero matters: 0 in and 5 out is transmit only, 2 in and 1 out
// is both.
DeviceRole roleOf(const DeviceStats& stats) {
    const bool in = stats.subscriptionsIn > 0;
    const bool out = stats.feedsOut > 0;
    if (in && out) return DeviceRole::both;
    if (in) return DeviceRole::receiveOnly;
    if (out) return DeviceRole::transmitOnly;
    return DeviceRole::unpatched;
}

// The key is also the section's heading, so devices that give no manufacturer gather under one
// readable name instead of a blank one.
std::string makerKey(const Device& device) {
    return device.manufacturerName.empty() ? std::string("Unknown maker") : device.manufacturerName;
}

namespace {

// The noun brings its own leading space. 1 gives "1 matching channel", 3 gives "3 matching
// channels", and 0 takes the "s" too.
ShownText plural(int64_t n, const ShownText& noun) {
    return ShownText::number(n) + noun + (n == 1 ? ShownText() : ShownText("s"));
}

}  // namespace

std::vector<DanteSidebarModel::ViewRow> DanteSidebarModel::viewRows(bool isSnapshot) {
    using C = SidebarItem::Case;
    std::vector<ViewRow> rows = {
        {"Overview", "doc.text", SidebarItem::of(C::overview)},
        {"Search", "magnifyingglass", SidebarItem::of(C::search)},
    };
    // Pushed at this point, not at the end, so that events follow search and precede the signal
    // flow.
    if (isSnapshot) rows.push_back({"Events", "list.bullet.rectangle", SidebarItem::of(C::events)});
    rows.push_back({"Signal flow", "point.3.connected.trianglepath.dotted", SidebarItem::of(C::map)});
    rows.push_back({"Network", "network", SidebarItem::of(C::network)});
    rows.push_back({"Sources", "arrow.up.right.square", SidebarItem::of(C::sources)});
    rows.push_back({"Patch list", "arrow.left.arrow.right", SidebarItem::of(C::patch)});
    rows.push_back({"Compare", "arrow.triangle.branch", SidebarItem::of(C::compare)});
    return rows;
}

DanteSidebarModel::DeviceRow DanteSidebarModel::deviceRow(const PresetIndex& index, const Device& device,
                                                          const Query& query) {
    DeviceRow row;
    row.device = &device;
    // The count decides both the title and the subtitle below; a device can be listed with no
    // matching channel, and then shows its maker instead.
    const int64_t hits = PresetIndex::channelHits(device, query);
    // Where the count of matching channels stands in for the maker and
    // model, the name carries the model if another device shares it; where
    // another shares the model too, the row says which of them it is. The
    // name and the model take the step each, so the name's override ends
    // with the name.
    const ShownText name = hits >= 1 ? DeviceTitle::shownText(index, device) : ShownText::name(device.name);
    row.title = name;
    row.name = hl(name.text(), query);
    if (hits >= 1) {
        row.subtitle = plural(hits, " matching channel");
    } else {
        row.subtitle = shownMakerAndPlace(index, device);
    }
    row.leader = device.isPreferredLeader();
    row.problems = index.stats(device).problems;
    if (row.problems >= 1) row.problemsTooltip = plural(row.problems, " subscription") + " need attention";
    return row;
}

DanteSidebarModel DanteSidebarModel::build(const PresetIndex& index, const Query& query, SidebarGrouping grouping) {
    DanteSidebarModel model;
    model.views = viewRows(index.isSnapshot());
    std::vector<const Device*> visible;
    visible.reserve(index.devices().size());
    // Devices of one name are told apart by their order among that name.
    std::unordered_map<const Device*, size_t> ordinals;
    TextMap<size_t> seen;
    for (const Device& device : index.devices()) {
        // Counted before the filter, so a search never changes which device a row opens: of two
        // devices named "Stage", the second keeps ordinal 1 even when the first is hidden.
        const size_t ordinal = seen[device.name]++;
        if (!PresetIndex::matches(device, query)) continue;
        visible.push_back(&device);
        // Only repeats are stored; a device absent from the map keeps the ordinal its row was made
        // with.
        if (ordinal > 0) ordinals.emplace(&device, ordinal);
    }
    auto rowOf = [&](const Device* device) {
        DeviceRow row = deviceRow(index, *device, query);
        if (auto it = ordinals.find(device); it != ordinals.end()) row.ordinal = it->second;
        return row;
    };

    auto section = [&](const ShownText& key, const std::vector<const Device*>& devices) {
        // The count is of the devices passed in, so under a search it covers the matching ones
        // only, as in "Transmit only · 3".
        Section s{key + " · " + ShownText::number(int64_t(devices.size())), {}};
        s.rows.reserve(devices.size());
        for (const Device* device : devices) s.rows.push_back(rowOf(device));
        model.sections.push_back(std::move(s));
    };

    switch (grouping) {
        case SidebarGrouping::role: {
            std::array<std::vector<const Device*>, 4> byRole;
            // The role's numeric value is the array index, so a further role needs a larger array
            // here as well as an entry in `allDeviceRoles`.
            for (const Device* device : visible) byRole[size_t(roleOf(index.stats(*device)))].push_back(device);
            // Sections follow the order of `allDeviceRoles`, and a role without visible devices
            // gets no heading.
            for (DeviceRole role : allDeviceRoles)
                if (!byRole[size_t(role)].empty()) section(title(role), byRole[size_t(role)]);
            break;
        }
        case SidebarGrouping::maker: {
            // Keys equal under the natural order (case variants) stay apart
            // sections; the map orders them by the plain bytes among equals.
            auto less = [](const std::string& a, const std::string& b) {
                const int order = naturalCompare(a, b);
                return order != 0 ? order < 0 : a < b;
            };
            std::map<std::string, std::vector<const Device*>, decltype(less)> byMaker(less);
            for (const Device* device : visible) byMaker[makerKey(*device)].push_back(device);
            // The map's order becomes the order of the sections, while devices within one keep the
            // index's order.
            for (const auto& [key, devices] : byMaker) section(ShownText::name(key), devices);
            break;
        }
        case SidebarGrouping::none: {
            const ShownText total = ShownText::number(int64_t(index.devices().size()));
            // A search shows both counts, such as "Devices · 3 of 12". Unlike the other groupings,
            // this one adds its section even when nothing matches, so the heading can say "0 of
            // 12".
            Section s{query.isEmpty() ? "Devices · " + total
                                      : "Devices · " + ShownText::number(int64_t(visible.size())) + " of " + total,
                      {}};
            s.rows.reserve(visible.size());
            for (const Device* device : visible) s.rows.push_back(rowOf(device));
            model.sections.push_back(std::move(s));
            break;
        }
    }
    return model;
}

std::vector<DanteSidebarModel::Line> DanteSidebarModel::lines() const {
    std::vector<Line> out;
    // One header for the views and one for each section: 6 views and sections of 3 and 2 rows make
    // 1 + 6 + 4 + 3 = 14 lines.
    size_t total = 1 + views.size();
    for (const auto& s : sections) total += 1 + s.rows.size();
    out.reserve(total);
    out.push_back({Line::Kind::header, 0, 0, std::nullopt});
    for (size_t i = 0; i < views.size(); ++i) out.push_back({Line::Kind::view, 0, i, views[i].item});
    for (size_t s = 0; s < sections.size(); ++s) {
        // Header lines number their section from 1, because 0 stands for the views' header; the
        // device lines below use the plain index into `sections`.
        out.push_back({Line::Kind::header, s + 1, 0, std::nullopt});
        for (size_t r = 0; r < sections[s].rows.size(); ++r)
            out.push_back({Line::Kind::device, s, r, SidebarItem::device(sections[s].rows[r].device->name,
                                                                        sections[s].rows[r].ordinal)});
    }
    return out;
}

// Takes header lines only, as it undoes their shift by one. The result refers into the model, or
// to a static text for the views, so a section's heading is valid only while the model stays
// unchanged.
const ShownText& DanteSidebarModel::headerOf(const Line& line) const {
    static const ShownText views = viewsHeader;
    return line.section == 0 ? views : sections[line.section - 1].header;
}

}  // namespace rigmere
