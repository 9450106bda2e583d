#pragma once
#include <QPainter>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "diagrams/layout/MapLayout.h"
#include "diagrams/layout/NetMapLayout.h"
#include "reports/ReportFigures.h"

// The signal-flow map and the network map as drafting-sheet figures: their
// layouts turned into the tiling's shapes, their drawing kinds and title
// texts. What only a renderer knows, how wide its flag type sets a text and
// how it draws, comes in as a `MapDrawing`.
namespace rigmere::MapFigures {

// The part of a figure one sheet draws, and the reference of any point of it.
struct SheetPart {
    SheetTiling::Range x;
    SheetTiling::Range y;
    std::function<std::string(double x, double y)> refOf;
};

template <typename Layout>
struct MapDrawing {
    // The width of a text in the renderer's small (flag) type, in figure points.
    std::function<double(const std::string&)> smallTextWidth;
    // Draws into a painter scaled to figure coordinates: the whole figure
    // without a part, else the part's nodes with every wire cut at its edges
    // and flagged with the far end's reference.
    std::function<void(QPainter&, const Layout&, const std::optional<SheetPart>&)> draw;
    // Where the flags of a part's cut wires stand, when they stand anywhere:
    // the sheet's window is widened to hold them. Unset: the windows the
    // tiling gives.
    std::function<std::optional<MapRect>(const Layout&, const SheetPart&)> flagExtent;
};

// The tiling's view of each layout; the flag zone measures with `width`.
SheetTiling::MapShape mapShape(const MapLayout& layout, const std::function<double(const std::string&)>& width);
SheetTiling::NetShape netShape(const NetMapLayout& layout, const std::function<double(const std::string&)>& width);

// Whether a sheet responsible for these ranges would show anything of the
// figure; a cell that holds nothing is not printed.
bool mapSheetHoldsContent(const MapLayout& layout, const SheetTiling::Range& x, const SheetTiling::Range& y);
bool networkSheetHoldsContent(const NetMapLayout& layout, const SheetTiling::Range& x, const SheetTiling::Range& y);

// "SIGNAL FLOW", or "SIGNAL FLOW · n GROUPS" from two groups on.
std::string mapKind(const MapLayout& layout);

std::unique_ptr<SheetFigure> signalFlowMap(std::shared_ptr<const MapLayout> layout, std::string note,
                                           MapDrawing<MapLayout> drawing);
std::unique_ptr<SheetFigure> networkMap(std::shared_ptr<const NetMapLayout> layout,
                                        MapDrawing<NetMapLayout> drawing);

}  // namespace rigmere::MapFigures

namespace rigmere {

// The renderers the report draws its figures with: the print map renderers
// until a test sets its own. A figure whose drawing is not set is left out of
// the report.
struct FigureHooks {
    MapFigures::MapDrawing<MapLayout> signalFlowMap;
    MapFigures::MapDrawing<NetMapLayout> networkMap;
    // The signal-flow map's sheets printed: all unless set.
    SheetSample signalFlowSheets;
};
FigureHooks& figureHooks();

}  // namespace rigmere
