/*
 * Fills the report's figure hooks with callbacks that pass the work on to the map renderers in
 * print colours. Each map gets a text measure, a drawing and a flag extent. The three have to
 * agree on type and palette, because the sheets are cut and widened by what the first and last
 * report, and the drawing then has to fit. The callbacks outlive the function that makes them:
 * they hold their fonts by value and the palette by reference.
 */
#include "reports/MapRenderers.h"

#include "diagrams/render/DiagramText.h"
#include "diagrams/render/FlowPalette.h"
#include "diagrams/render/MapRenderer.h"
#include "diagrams/render/NetMapRenderer.h"
#include "preset/Query.h"
#include "reports/MapFigures.h"

namespace rigmere::Reports {

namespace {

// Carries a tiling range over into the range type of whichever renderer is named. The result
// always holds a value, which is why the flag extent callbacks can dereference it without a test;
// the optional is there for the draw calls.
template <typename RendererRange>
std::optional<RendererRange> rangeOf(const SheetTiling::Range& range) {
    return RendererRange{range.lower, range.upper};
}

}  // namespace

FigureHooks printMapRenderers() {
    // The hooks go on using this palette after the return, so it has to stay a reference to the
    // one print() hands out. A local copy would be gone by the time they run.
    const FlowPalette& palette = FlowPalette::print();
    FigureHooks hooks;

    const QFont mapSmall = palette.font(MapMetrics::print.smallSize, false);
    hooks.signalFlowMap = {
        [mapSmall](const std::string& text) { return MapRenderer::measure(text, mapSmall); },
        [&palette](QPainter& painter, const MapLayout& layout, const std::optional<MapFigures::SheetPart>& part) {
            const Query noQuery;
            // Without a part the ranges and the reference function are left out of the call, and
            // the renderer draws the map uncut.
            if (!part) {
                MapRenderer::draw(layout, palette, std::nullopt, std::nullopt, noQuery, 1, painter);
                return;
            }
            // The part's function takes x and y while the renderer passes a point, so this bridges
            // the two. It copies the function and so does not depend on the part staying alive.
            MapRenderer::RefOf refOf = [ref = part->refOf](MapPoint p) { return ref(p.x, p.y); };
            MapRenderer::draw(layout, palette, std::nullopt, std::nullopt, noQuery, 1, painter,
                              rangeOf<MapRenderer::Range>(part->x), rangeOf<MapRenderer::Range>(part->y), refOf);
        },
        [&palette](const MapLayout& layout, const MapFigures::SheetPart& part) {
            MapRenderer::RefOf refOf = [ref = part.refOf](MapPoint p) { return ref(p.x, p.y); };
            return MapRenderer::flagExtent(layout, palette, *rangeOf<MapRenderer::Range>(part.x),
                                           *rangeOf<MapRenderer::Range>(part.y), refOf);
        }};

    // The network map has its own metrics and therefore its own small font, although the measuring
    // below goes through MapRenderer for both maps.
    const QFont netSmall = palette.font(NetMapMetrics::print.smallSize, false);
    hooks.networkMap = {
        [netSmall](const std::string& text) { return MapRenderer::measure(text, netSmall); },
        [&palette](QPainter& painter, const NetMapLayout& layout, const std::optional<MapFigures::SheetPart>& part) {
            const Query noQuery;
            if (!part) {
                NetMapRenderer::draw(layout, palette, std::nullopt, noQuery, painter);
                return;
            }
            NetMapRenderer::RefOf refOf = [ref = part->refOf](MapPoint p) { return ref(p.x, p.y); };
            NetMapRenderer::draw(layout, palette, std::nullopt, noQuery, painter,
                                 rangeOf<NetMapRenderer::Range>(part->x), rangeOf<NetMapRenderer::Range>(part->y),
                                 refOf);
        },
        [&palette](const NetMapLayout& layout, const MapFigures::SheetPart& part) {
            NetMapRenderer::RefOf refOf = [ref = part.refOf](MapPoint p) { return ref(p.x, p.y); };
            return NetMapRenderer::flagExtent(layout, palette, *rangeOf<NetMapRenderer::Range>(part.x),
                                              *rangeOf<NetMapRenderer::Range>(part.y), refOf);
        }};
    return hooks;
}

}  // namespace rigmere::Reports
