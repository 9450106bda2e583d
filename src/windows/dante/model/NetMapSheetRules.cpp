/*
 * Answers the network map's framing, double-click and counts questions from a finished
 * NetMapLayout, keeping no state. Links and buses name their ends by node id, and an id without a
 * node is passed over.
 */
#include "windows/dante/model/NetMapSheetRules.h"

#include "windows/dante/model/SheetRects.h"

namespace rigmere::NetMapSheetRules {

std::optional<MapRect> selectionRect(const NetMapLayout& layout, const std::optional<std::string>& selected) {
    if (!selected) return std::nullopt;
    const NetNode* node = layout.node(*selected);
    if (!node) return std::nullopt;
    MapRect r = node->frame;
    for (const NetLink& link : layout.links()) {
        if (link.from != *selected && link.to != *selected) continue;
        // The far end is whichever end is not the selected one; a link whose far node is not in
        // the layout adds nothing.
        if (const NetNode* far = layout.node(link.from == *selected ? link.to : link.from))
            r = SheetRects::united(r, far->frame);
    }
    for (const NetBus& bus : layout.buses()) {
        // A bus belongs to the selection when it targets the node or when one of its stubs, which
        // are indices into links(), starts there. Indices out of range are skipped.
        bool mine = bus.target == *selected;
        for (int stub : bus.stubs)
            if (stub >= 0 && static_cast<size_t>(stub) < layout.links().size() &&
                layout.links()[static_cast<size_t>(stub)].from == *selected)
                mine = true;
        if (!mine) continue;
        // Each bend joins as a rectangle of one unit, since the union works on rectangles.
        for (const MapPoint& p : bus.path) r = SheetRects::united(r, MapRect{p.x, p.y, 1, 1});
    }
    const NetMapMetrics& m = layout.metrics();
    return SheetRects::grown(r, m.groupGap / 2, m.nodeGap);
}

std::optional<SidebarItem> opens(const NetMapLayout& layout, const std::optional<std::string>& box,
                                 const std::optional<std::string>& linkFrom) {
    // The order of the list gives the box precedence. A switch under the pointer falls through to
    // the link, whose start must be a device too.
    for (const auto& id : {box, linkFrom})
        if (id)
            if (const NetNode* node = layout.node(*id); node && !node->isSwitch)
                return SidebarItem::device(node->name, node->ordinal);
    return std::nullopt;
}

ShownText summary(const NetMapLayout& layout) {
    auto count = [](size_t n) { return ShownText::number((long long)n); };
    return count(layout.switchCount()) + " switches \u00B7 " + count(layout.deviceCount()) + " devices \u00B7 " +
           count(layout.uplinkCount()) + " uplinks \u00B7 " + count(layout.unplaced().size()) + " not placed";
}

}  // namespace rigmere::NetMapSheetRules
