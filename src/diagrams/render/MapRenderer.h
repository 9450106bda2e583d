#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QPainterPath>
#include <QPointF>

#include "diagrams/layout/MapLayout.h"
#include "diagrams/render/DiagramText.h"

class QPainter;

namespace rigmere {

class Query;
struct FlowPalette;

// One wire run as drawn, with the polyline stroked (flag stubs included).
// `edge` points into the layout the hits were drawn from.
struct MapWireHit {
    const MapEdge* edge = nullptr;
    std::vector<MapPoint> pts;
};

// What one drawing of the signal-flow map put where, for hover and clicks.
// A view hit-tests boxes before wires and takes the first entry that answers.
struct MapHits {
    // Frame and id of every box of the drawing (of the sheet, when the map is
    // drawn a sheet at a time), in layout order, whether or not the device
    // showed it.
    std::vector<std::pair<MapRect, std::string>> nodes;
    // Every run drawn, in drawing order, except that the runs of wires touching
    // the selected device come first so that they win a click. On a raster
    // device only the runs that reach what it shows are made, so a tile of the
    // window lists the wires near it alone: the window's map finds the wire
    // under the pointer in the layout's wire index instead.
    std::vector<MapWireHit> edges;
};

// Draws a laid-out signal-flow map into any painter whose y axis points down,
// whole or one drafting sheet at a time. Holds no state between calls; the
// text operations and flag rules it shares with the network map are in
// DiagramText.h and SheetCuts.h.
namespace MapRenderer {

// A closed range of layout coordinates.
struct Range {
    double lo = 0;
    double hi = 0;
};
// Names the sheet and drafting zone a layout point is drawn on.
using RefOf = std::function<std::string(MapPoint)>;

// Draws the map in layout points. `zoom` is the sheet's scale on screen (1 on
// paper); only the hop radius depends on it. With a range given only that part
// of the map is drawn, and with `refOf` as well the wires are cut at the
// sheet's edges and flagged with the far device's name and sheet.
MapHits draw(const MapLayout& layout, const FlowPalette& palette, const std::optional<std::string>& hovered,
             const std::optional<std::string>& selected, const Query& query, double zoom, QPainter& painter,
             std::optional<Range> xRange = std::nullopt, std::optional<Range> yRange = std::nullopt,
             const RefOf& refOf = {}, const TextEngine& engine = TextEngine::shared());

// The smallest rectangle holding every flag box that `draw` puts round the
// sheet these ranges make (its wires cut and flagged through `refOf`), its
// outline included; none when no wire is flagged. A printer keeps that much
// of the figure in the sheet's window, so every flag reads whole.
std::optional<MapRect> flagExtent(const MapLayout& layout, const FlowPalette& palette, Range xRange, Range yRange,
                                  const RefOf& refOf, const TextEngine& engine = TextEngine::shared());

// What hovering the box or wire `hovered` adds to a whole drawing of the map
// made without hover (same palette, selection, query and zoom): the item in
// its hot style, with the tags it passes under drawn on top again. A view
// keeps the drawing without hover and lays this over it, so that a change of
// hover redraws one item instead of the map. The box of a device absent from
// the file is unfilled, so its hover cannot be laid over: draw the map whole.
void drawHover(const MapLayout& layout, const FlowPalette& palette, const std::string& hovered,
               const std::optional<std::string>& selected, const Query& query, double zoom, QPainter& painter,
               const TextEngine& engine = TextEngine::shared());

// A selection naming no device: drawn with it, every box and wire looks as
// those away from a selection do, whichever device is selected.
extern const std::string awayFromAll;

// Where a drawing of the map with `selected` (no hover; any query, same
// palette and zoom) can differ from one with `awayFromAll`: the boxes wired
// to the device, and its wires with their hops, arrowheads and tags. A view
// keeps the drawing away from all and redraws only these parts for a
// selection. Empty for a name that is no device's.
std::vector<MapRect> selectionReach(const MapLayout& layout, const FlowPalette& palette, const std::string& selected,
                                    double zoom, const TextEngine& engine = TextEngine::shared());

// The map on paper, for reports: the whole map, or the sheet the ranges make,
// with no hover, no selection and no query, its top-left layout corner (the
// ranges' lower bounds, else 0) placed at `origin` and scaled by `scale`.
// The painter's state is restored afterwards.
MapHits drawOnPage(const MapLayout& layout, const FlowPalette& palette, QPainter& painter, QPointF origin,
                   double scale = 1, std::optional<Range> xRange = std::nullopt,
                   std::optional<Range> yRange = std::nullopt, const RefOf& refOf = {},
                   const TextEngine& engine = TextEngine::shared());

// One vertical stretch of a drawn wire, which horizontal stretches of other
// wires hop over.
struct VerticalRun {
    std::string id;  // the wire's
    double x = 0;
    double y0 = 0;  // upper end
    double y1 = 0;  // lower end
};

// The path `draw` strokes for one run of the wire `id`: each horizontal
// stretch longer than 2.5 r bridges the vertical runs of other wires that
// cross it clear of its ends, crossings closer than 1.3 m sharing a bridge.
QPainterPath wirePath(const std::string& id, const std::vector<MapPoint>& pts, double r, double m,
                      const std::vector<VerticalRun>& verticals);

// The radius of the hops that horizontal wire stretches make over the
// vertical stretches of other wires, at a zoom.
double hopRadius(const MapMetrics& metrics, double zoom);

// Whether hops of `radius` points are drawn where a point covers
// `pixelsPerPoint` device pixels: a hop less than half a pixel high cannot be
// told from a straight wire, so it is neither computed nor drawn.
bool hopsShown(double radius, double pixelsPerPoint);

// Whether text of `size` points is drawn where a point covers
// `pixelsPerPoint` device pixels: glyphs under a pixel tall leave no shape.
bool textShown(double size, double pixelsPerPoint);

// How many device pixels a point covers in the painter's present transform;
// infinite on anything but a raster device (a PDF page may be enlarged at will).
double pixelsPerPoint(const QPainter& painter);

// Whether a solid or dashed line `width` points wide, stroked where a point
// covers `lineScale` device pixels (see lineScale), leaves any ink. A line
// thinner than a device pixel is drawn as a pixel-wide line at an opacity of
// 256 × its width in pixels, cut to a whole number of 256ths: under one 256th
// nothing is painted, however long the line.
bool strokeShown(double width, double lineScale);

// The scale Qt's raster engine puts a thin line's opacity by, with the
// painter's present transform: the larger of its x and y scales when it
// neither rotates nor shears and draws anti-aliased; else infinite (no line
// is counted as leaving no ink).
double lineScale(const QPainter& painter);

}  // namespace MapRenderer
}  // namespace rigmere
