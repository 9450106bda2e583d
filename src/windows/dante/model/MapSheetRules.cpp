/*
 * Answers the signal-flow map's questions about framing, double-clicks, wire hits and preselection
 * from a finished MapLayout, keeping no state of its own. Boxes are looked up by id through
 * layout.node, and an id without a box counts as no box, not as an error. wireAt answers with an
 * index into layout.edges(), while opens and preselection answer with box ids.
 */
#include "windows/dante/model/MapSheetRules.h"

#include <unordered_map>
#include <unordered_set>

#include "diagrams/layout/MapWireIndex.h"
#include "windows/dante/model/SheetRects.h"
#include "windows/sheet/model/SheetHitTest.h"

namespace rigmere::MapSheetRules {

std::optional<MapRect> selectionRect(const MapLayout& layout, const std::optional<std::string>& selected) {
    if (!selected) return std::nullopt;
    const MapNode* node = layout.node(*selected);
    if (!node) return std::nullopt;
    MapRect r = node->frame;
    for (const std::string& name : layout.wired(*selected))
        if (const MapNode* other = layout.node(name)) r = SheetRects::united(r, other->frame);
    const MapMetrics& m = layout.metrics();
    return SheetRects::grown(r, 0.3 * m.layerGap, m.nodeGap);
}

std::optional<std::string> opens(const MapLayout& layout, const std::optional<std::string>& box,
                                 const std::optional<std::string>& wireSource) {
    // A box whose device is not in the file does not end the search: the wire's source is returned
    // instead, which may itself be empty.
    if (box)
        if (const MapNode* node = layout.node(*box); node && node->inFile) return node->id;
    return wireSource;
}

std::optional<size_t> wireAt(const MapLayout& layout, MapPoint p, double tolerance,
                             const std::optional<std::string>& selected) {
    // A selected id without a box counts as no selection, so the first wire within reach wins
    // outright.
    const bool selecting = selected && layout.node(*selected);
    auto passes = [&](const MapEdge& e) {
        // The wire runs from srcPort through the waypoints to dstPort. The loop ends before the
        // last stretch, so the return tests it; without waypoints that is the whole wire.
        MapPoint a = e.srcPort;
        for (const MapPoint& b : e.waypoints) {
            if (SheetHitTest::segmentDistance(p, a, b) <= tolerance) return true;
            a = b;
        }
        return SheetHitTest::segmentDistance(p, a, e.dstPort) <= tolerance;
    };
    // Candidates come in layout order: the first touching the selection
    // wins, else the first of all.
    std::optional<size_t> first;
    // The index narrows the wires to those meeting a square around `p`; its corners lie farther
    // away than `tolerance`, so passes still measures the real distance.
    const MapRect near{p.x - tolerance, p.y - tolerance, 2 * tolerance, 2 * tolerance};
    for (int i : layout.wireIndex().meeting(near)) {
        const MapEdge& e = layout.edges()[static_cast<size_t>(i)];
        if (!passes(e)) continue;
        if (!selecting || e.src == *selected || e.dst == *selected) return static_cast<size_t>(i);
        if (!first) first = static_cast<size_t>(i);
    }
    return first;
}

std::optional<std::string> preselection(const MapLayout& layout) {
    // Each device's wired set is itself and its distinct neighbours; one pass
    // over the wires gathers them all.
    std::unordered_map<std::string, std::unordered_set<std::string>> neighbours;
    for (const MapEdge& e : layout.edges()) {
        if (!layout.node(e.src) || !layout.node(e.dst)) continue;
        neighbours[e.src].insert(e.dst);
        neighbours[e.dst].insert(e.src);
    }
    auto wiredCount = [&](const MapNode& n) {
        // The leading 1 is the device itself, so a wire from a device to itself must not count
        // again. With a set of itself and two others, that gives 1 + 3 - 1 = 3.
        auto it = neighbours.find(n.id);
        return 1 + (it == neighbours.end() ? 0 : it->second.size() - it->second.count(n.id));
    };
    std::vector<const MapNode*> candidates, preferred;
    for (const MapNode& n : layout.nodes())
        if (n.group >= 0) candidates.push_back(&n);
    // The count includes the device itself. Among 10 candidates, one wired to 4 others passes (2 *
    // 5 <= 10) and one wired to 5 does not (12 > 10).
    for (const MapNode* n : candidates)
        if (2 * wiredCount(*n) <= candidates.size()) preferred.push_back(n);
    const std::vector<const MapNode*>& pool = preferred.empty() ? candidates : preferred;
    const MapNode* best = nullptr;
    size_t bestCount = 0;
    // Only a strictly greater count replaces the best, which keeps the earlier device on a tie.
    for (const MapNode* n : pool)
        if (size_t c = wiredCount(*n); !best || c > bestCount) best = n, bestCount = c;
    if (!best) return std::nullopt;
    return best->id;
}

ShownText summary(const MapLayout& layout) {
    auto count = [](size_t n) { return ShownText::number((long long)n); };
    ShownText s = count(layout.deviceCount()) + " devices \u00B7 " + count(layout.edgeCount()) + " wires";
    if (layout.groups().size() >= 2) s += " \u00B7 " + count(layout.groups().size()) + " groups";
    return s + " \u00B7 " + count(layout.unpatched().size()) + " unpatched";
}

}  // namespace rigmere::MapSheetRules
