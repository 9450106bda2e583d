/*
 * Cuts a wire to one sheet and sizes the room around it. clipRect yields the wire's leading part
 * and the edge it leaves by, flagText the label for that cut. flagZone measures those same labels
 * to reserve width, and the key's sizes are all multiples of smallSize. Nothing here keeps state.
 */
#include "diagrams/layout/NetMapSheet.h"

#include <algorithm>
#include <cmath>

#include "util/QuotedText.h"
#include "util/Utf8.h"
#include "util/WorkProgress.h"

namespace rigmere::NetMapSheet {

namespace {

bool inside(MapPoint p, const MapRect& r) {
    return r.minX() - 0.01 <= p.x && p.x <= r.maxX() + 0.01 && r.minY() - 0.01 <= p.y && p.y <= r.maxY() + 0.01;
}

}  // namespace

Clipped clipRect(const std::vector<MapPoint>& pts, const MapRect& rect) {
    Clipped out;
    size_t kept = 0;
    while (kept < pts.size() && inside(pts[kept], rect)) ++kept;
    // A wire wholly inside comes back whole with no exit; one starting outside comes back empty,
    // even if it enters later. Side means something only when exit is set.
    if (kept == pts.size() || kept == 0) {
        if (kept) out.pts = pts;
        return out;
    }
    out.pts.assign(pts.begin(), pts.begin() + static_cast<std::ptrdiff_t>(kept));
    const MapPoint q = pts[kept - 1], c = pts[kept];
    // Segments are taken as level or upright, so one coordinate carries over: with x from 0 to
    // 100, (90,40) to (130,40) exits right at (100,40).
    if (std::fabs(q.y - c.y) < 0.01) {
        out.side = c.x < rect.minX() ? CutSide::left : CutSide::right;
        out.exit = MapPoint{c.x < rect.minX() ? rect.minX() : rect.maxX(), q.y};
    } else {
        out.side = c.y < rect.minY() ? CutSide::top : CutSide::bottom;
        out.exit = MapPoint{q.x, c.y < rect.minY() ? rect.minY() : rect.maxY()};
    }
    out.pts.push_back(*out.exit);
    return out;
}

std::string flagText(const std::string& name, const std::string& ref) {
    std::string shown = name;
    // 22 graphemes stay whole, since 21 plus the ellipsis would be no shorter.
    if (utf8::graphemeCount(name) >= 23) shown = std::string(utf8::graphemePrefix(name, 21)) + "…";
    // Shown as every name is: an override or a right-to-left name kept to
    // itself, so the reference after it reads as written.
    return text::isolated(shown) + " · " + ref;
}

double flagReach(const NetMapMetrics& m) { return 0.3 * m.groupGap; }

double flagBand(const NetMapMetrics& m) { return MapRenderer::flagBand(m.smallSize, flagReach(m)); }

double flagZone(const NetMapLayout& layout, int sheets, const Width& smallTextWidth) {
    const std::string ref = "SHT " + std::to_string(sheets) + " · H5";
    double widest = 0;
    for (const NetNode& node : layout.nodes()) {
        // Every name measured: a report stopping stops between them.
        WorkProgress::checkCurrent();
        widest = std::max(widest, smallTextWidth(flagText(node.name, ref)));
    }
    // The 8 matches the padding flagFrame adds to a box's text.
    return widest + 8 + flagReach(layout.metrics());
}

// Two columns of 30 × smallSize; keyTextWidth repeats that 30, so change both together. At
// smallSize 10 the box is 610 wide.
double keyWidth(const NetMapMetrics& m) { return m.smallSize + 2 * (30 * m.smallSize); }

double keyHeight(const NetMapMetrics& m) { return m.smallSize + m.smallSize * 1.7 * 4; }

const std::array<std::string_view, 8>& keyLabels() {
    static constexpr std::array<std::string_view, 8> labels = {
        "PRIMARY DANTE LINK \u00B7 PEN = LINK SPEED", "SECONDARY DANTE LINK \u00B7 MAC ONE ABOVE",
        "OTHER INTERFACE \u00B7 VLAN TAGGED",         "UPLINK \u00B7 PORT NAMES AT EACH END",
        "UNMANAGED SWITCH \u00B7 NOT READ",           "PORT UP \u00B7 LINK NOT READ",
        "100M \u00B7 1G \u00B7 10G PENS",               "\u2192 CONTINUES AT THE NAMED SWITCH PORT",
    };
    return labels;
}

double keyTextWidth(const NetMapMetrics& m) { return 30 * m.smallSize - 4.2 * m.smallSize - m.smallSize; }

double footWidth(const NetMapMetrics& m) { return m.margin + keyWidth(m) + m.margin; }

}  // namespace rigmere::NetMapSheet
