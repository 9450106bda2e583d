/*
 * Turns laid-out signal-flow and network maps into figures that can be cut over several drafting
 * sheets. mapShape and netShape describe a layout to the tiling as boxes, bands and callbacks, and
 * the two figure classes tie layout, shape and drawing together. A figure's tiling() makes the
 * cuts, holdFlags() then adjusts that same tiling to the flags, and draw() paints one sheet or the
 * whole figure. The shapes' callbacks refer back to the layout, so a shape must not outlive it;
 * the figures hold their layouts by shared ownership.
 */
#include "reports/MapFigures.h"

#include <algorithm>

#include "diagrams/layout/MapWireIndex.h"
#include "diagrams/layout/NetMapSheet.h"
#include "diagrams/layout/SheetCuts.h"
#include "reports/MapRenderers.h"
#include "util/Utf8.h"

namespace rigmere::MapFigures {
namespace {

SheetTiling::Box box(const MapRect& r) { return {r.x, r.y, r.width, r.height}; }

// A node name as a signal-flow flag shows it: cut to 17 characters and "…"
// once it has 19 or more.
std::string flagName(const std::string& name) {
    // Counting decoded characters instead of bytes keeps a cut from splitting a UTF-8 sequence. A
    // name of 18 stays whole because the cut form is itself 18 long, 17 and the ellipsis, so
    // cutting it would save nothing.
    const std::u32string chars = utf8::decode(name);
    if (chars.size() < 19) return name;
    return utf8::encode(chars.substr(0, 17)) + "\u2026";
}

// The reference function holds the tiling by reference, so the part may be used only while that
// tiling lives. Here it is built for a single draw call.
SheetPart partOf(const SheetTiling::Sheet& sheet, const SheetTiling::Tiling& tiling) {
    return {sheet.x, sheet.y, [&tiling](double x, double y) { return tiling.refOf(x, y); }};
}

// Widens every sheet's window to hold the flags its drawing puts round it; a
// figure of one sheet cuts nothing and flags nothing.
template <typename Layout>
void holdingFlags(SheetTiling::Tiling& tiling, const Layout& layout, const MapDrawing<Layout>& drawing) {
    if (tiling.count() < 2 || !drawing.flagExtent) return;
    SheetTiling::holdOverhangs(tiling, [&](const SheetTiling::Sheet& sheet, const SheetTiling::RefOf& refOf)
                                           -> std::optional<SheetTiling::Box> {
        // The part takes the reference function that holdOverhangs hands in, not the tiling's own
        // as partOf does, since the tiling is open to change during this call. No flags are
        // reported as nullopt and not as an empty box, which would still have a position.
        const std::optional<MapRect> flags = drawing.flagExtent(layout, SheetPart{sheet.x, sheet.y, refOf});
        if (!flags) return std::nullopt;
        return box(*flags);
    });
}

// Adapts a signal-flow layout to the sheet figure interface. It shares ownership of the layout, so
// it can still be drawn after the caller has let go of its own pointer. The caller's note fills
// the place where the network figure gives its switch count.
class SignalFlowFigure : public SheetFigure {
public:
    SignalFlowFigure(std::shared_ptr<const MapLayout> layout, std::string note, MapDrawing<MapLayout> drawing)
        : layout_(std::move(layout)), note_(std::move(note)), drawing_(std::move(drawing)) {}
    std::string bandTitle() const override { return "Map"; }
    std::string kind() const override { return mapKind(*layout_); }
    std::string titleDevices() const override { return note_; }
    SheetTiling::Tiling tiling() const override {
        // The shape is made anew on each call. Its flag zone is measured with the renderer's own
        // small type, so the cuts leave room according to the text that will stand there.
        return SheetTiling::tileMap(mapShape(*layout_, drawing_.smallTextWidth), SheetTiling::Geometry::landscape());
    }
    void holdFlags(SheetTiling::Tiling& tiling) const override { holdingFlags(tiling, *layout_, drawing_); }
    void draw(QPainter& p, const SheetTiling::Sheet* sheet, const SheetTiling::Tiling& tiling) const override {
        // A figure without a drawing function paints nothing. A null sheet asks for the whole
        // figure and is passed on as an empty optional, not as a part covering everything, because
        // a part would have its wires cut and flagged.
        if (!drawing_.draw) return;
        drawing_.draw(p, *layout_, sheet ? std::optional<SheetPart>(partOf(*sheet, tiling)) : std::nullopt);
    }

private:
    std::shared_ptr<const MapLayout> layout_;
    std::string note_;
    MapDrawing<MapLayout> drawing_;
};

// The counterpart for the network layout, with its own tiling and shape. Both classes share
// holdingFlags and partOf, so a change to how sheets are flagged or referred to reaches both maps.
class NetworkFigure : public SheetFigure {
public:
    NetworkFigure(std::shared_ptr<const NetMapLayout> layout, MapDrawing<NetMapLayout> drawing)
        : layout_(std::move(layout)), drawing_(std::move(drawing)) {}
    std::string bandTitle() const override { return "Network"; }
    std::string kind() const override { return "DANTE NETWORK"; }
    std::string titleDevices() const override { return std::to_string(layout_->switchCount()) + " switches"; }
    SheetTiling::Tiling tiling() const override {
        return SheetTiling::tileNetwork(netShape(*layout_, drawing_.smallTextWidth), SheetTiling::Geometry::landscape());
    }
    void holdFlags(SheetTiling::Tiling& tiling) const override { holdingFlags(tiling, *layout_, drawing_); }
    void draw(QPainter& p, const SheetTiling::Sheet* sheet, const SheetTiling::Tiling& tiling) const override {
        if (!drawing_.draw) return;
        drawing_.draw(p, *layout_, sheet ? std::optional<SheetPart>(partOf(*sheet, tiling)) : std::nullopt);
    }

private:
    std::shared_ptr<const NetMapLayout> layout_;
    MapDrawing<NetMapLayout> drawing_;
};

}  // namespace

SheetTiling::MapShape mapShape(const MapLayout& layout, const std::function<double(const std::string&)>& width) {
    SheetTiling::MapShape shape;
    shape.width = layout.size().width;
    shape.height = layout.size().height;
    shape.nodes.reserve(layout.nodes().size());
    for (const MapNode& n : layout.nodes()) shape.nodes.push_back(box(n.frame));
    for (const MapGroup& g : layout.groups()) shape.groups.push_back(box(g.frame));
    // unpatched() holds indexes into nodes(). One that is negative or past the end is skipped
    // instead of being used to read outside the list.
    for (int i : layout.unpatched())
        if (i >= 0 && static_cast<size_t>(i) < layout.nodes().size())
            shape.unpatched.push_back(box(layout.nodes()[static_cast<size_t>(i)].frame));
    shape.unpatchedTop = layout.unpatchedTop();
    const MapMetrics& m = layout.metrics();
    shape.margin = m.margin;
    shape.flagBand = MapRenderer::flagBand(m);
    // The widest flag any node could get: its name, then a sample reference.
    std::vector<std::string> names;
    for (const MapNode& n : layout.nodes()) names.push_back(flagName(n.name));
    // The zone depends on the number of sheets because the reference grows with its digits: with
    // 12 sheets a node "Stage" is measured as "Stage · SHT 12 · H5". The widest such text plus 8
    // and the flag reach is the result; without a width function only the 8 and the reach remain.
    // The names are copied in already cut, so a long name asks for no more room than its flag
    // takes.
    shape.flagZone = [names = std::move(names), width, reach = MapRenderer::flagReach(m)](int sheets) {
        const std::string sample = " \u00B7 SHT " + std::to_string(sheets) + " \u00B7 H5";
        double widest = 0;
        if (width)
            for (const std::string& name : names) widest = std::max(widest, width(name + sample));
        return widest + 8 + reach;
    };
    shape.holdsContent = [&layout](const SheetTiling::Range& x, const SheetTiling::Range& y) {
        return mapSheetHoldsContent(layout, x, y);
    };
    return shape;
}

SheetTiling::NetShape netShape(const NetMapLayout& layout, const std::function<double(const std::string&)>& width) {
    SheetTiling::NetShape shape;
    shape.width = layout.size().width;
    shape.height = layout.size().height;
    shape.nodes.reserve(layout.nodes().size());
    for (const NetNode& n : layout.nodes()) shape.nodes.push_back(box(n.frame));
    for (const NetGroupSpan& g : layout.groups()) shape.columns.emplace_back(g.x0, g.x1);
    shape.footTop = layout.footTop();
    shape.footWidth = NetMapSheet::footWidth(layout.metrics());
    shape.flagBand = NetMapSheet::flagBand(layout.metrics());
    // Without a width function the zone is 0 here, whereas mapShape still leaves its fixed part.
    // The layout is held by reference, the width function by value.
    shape.flagZone = [&layout, width](int sheets) {
        return width ? NetMapSheet::flagZone(layout, sheets, width) : 0.0;
    };
    shape.holdsContent = [&layout](const SheetTiling::Range& x, const SheetTiling::Range& y) {
        return networkSheetHoldsContent(layout, x, y);
    };
    return shape;
}

// What the renderers draw on a sheet, told apart from an empty one. A sheet
// of the network map shows the boxes whose middles lie on it (with their
// links and open ports), the buses with an end on it, and the key and notes
// on the sheet at the left of the row holding the foot.
bool networkSheetHoldsContent(const NetMapLayout& layout, const SheetTiling::Range& x, const SheetTiling::Range& y) {
    // Both ends of a range count, so a point exactly on a cut belongs to the sheets on either
    // side. The slack widens that further: with an upper end of 500 and a slack of 0.01, a point
    // at 500.005 is still on the sheet.
    auto on = [&](MapPoint p, double slack) {
        return p.x >= x.lower - slack && p.x <= x.upper + slack && p.y >= y.lower - slack && p.y <= y.upper + slack;
    };
    for (const NetNode& n : layout.nodes())
        if (on(MapPoint{n.frame.midX(), n.frame.y + n.frame.height / 2}, 0)) return true;
    // A path of fewer than two points has no two ends to test, and the size check also keeps
    // front() and back() away from an empty path.
    for (const NetBus& bus : layout.buses())
        if (bus.path.size() >= 2 && (on(bus.path.front(), 0.01) || on(bus.path.back(), 0.01))) return true;
    // Testing one point below the foot's top settles a cut that runs right along it. With the foot
    // at 400 the test point is 401, so a sheet ending at 400 does not hold the foot and the one
    // starting there does. The 0.5 lets the leftmost sheet start a rounding error away from 0.
    const double foot = layout.footTop() + 1;
    return x.lower <= 0.5 && foot >= y.lower && foot <= y.upper;
}

// A sheet of the signal-flow map shows the boxes whose middles lie on it, the
// stretches of wires that cross it, and the captions anchored on it.
bool mapSheetHoldsContent(const MapLayout& layout, const SheetTiling::Range& x, const SheetTiling::Range& y) {
    const MapRect rect{x.lower, y.lower, x.upper - x.lower, y.upper - y.lower};
    // These ranges are half open, unlike the network map's. A box whose middle lies at 500,
    // between sheets 0 to 500 and 500 to 1000, counts for the second sheet only.
    auto holds = [&](MapPoint p) { return p.x >= x.lower && p.x < x.upper && p.y >= y.lower && p.y < y.upper; };
    for (const MapNode& n : layout.nodes())
        if (holds(MapPoint{n.frame.midX(), n.frame.y + n.frame.height / 2})) return true;
    // The padded box is just a coarse net for the wire index, so that a wire lying along the
    // sheet's edge is still offered. MapRenderer::reaches then decides against the sheet's true
    // bounds.
    const MapRect near{rect.x - 0.02, rect.y - 0.02, rect.width + 0.04, rect.height + 0.04};
    for (int i : layout.wireIndex().meeting(near))
        if (MapRenderer::reaches(layout.edges()[static_cast<size_t>(i)], rect)) return true;
    const MapMetrics& m = layout.metrics();
    auto loosely = [&](MapPoint p) {
        return p.x >= x.lower - 0.01 && p.x < x.upper + 0.01 && p.y >= y.lower - 0.01 && p.y < y.upper + 0.01;
    };
    // The two points tested from here on are the captions' anchors. They have to follow the
    // renderer's placing of the captions, or a sheet that holds nothing but a caption would be
    // taken for empty and not printed.
    if (!layout.unpatched().empty() && loosely(MapPoint{m.margin + 1, layout.unpatchedTop() + 0.35 * m.headerH}))
        return true;
    // This caption counts only from two groups on, the same limit at which mapKind starts to name
    // the number of groups.
    return layout.groups().size() >= 2 && loosely(MapPoint{m.margin + 1, layout.noteTop() + 0.9 * m.smallSize});
}

std::string mapKind(const MapLayout& layout) {
    const size_t groups = layout.groups().size();
    return groups < 2 ? std::string("SIGNAL FLOW") : "SIGNAL FLOW \u00B7 " + std::to_string(groups) + " GROUPS";
}

std::unique_ptr<SheetFigure> signalFlowMap(std::shared_ptr<const MapLayout> layout, std::string note,
                                           MapDrawing<MapLayout> drawing) {
    return std::make_unique<SignalFlowFigure>(std::move(layout), std::move(note), std::move(drawing));
}

std::unique_ptr<SheetFigure> networkMap(std::shared_ptr<const NetMapLayout> layout, MapDrawing<NetMapLayout> drawing) {
    return std::make_unique<NetworkFigure>(std::move(layout), std::move(drawing));
}

}  // namespace rigmere::MapFigures

namespace rigmere {

// The hooks are set up on the first call and returned as a changeable reference, so whatever a
// caller sets stays in force for later callers until it is set back.
FigureHooks& figureHooks() {
    static FigureHooks hooks = Reports::printMapRenderers();
    return hooks;
}

}  // namespace rigmere
