#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QColor>
#include <QFont>
#include <QPointF>

#include "diagrams/layout/NetMapLayout.h"
#include "diagrams/layout/NetMapSheet.h"

class QPainter;

namespace rigmere {

class Query;
struct FlowPalette;

// What one drawing of the network map put where, for hover and clicks.
struct NetMapHits {
    std::vector<std::pair<MapRect, std::string>> nodes;             // frame and node id, in drawing order
    std::vector<std::pair<NetLink, std::vector<MapPoint>>> links;  // link and the polyline stroked
};

// Draws a placed network map into any painter, whole or one drafting sheet
// at a time. Holds no state between calls.
namespace NetMapRenderer {

using CutSide = NetMapSheet::CutSide;

// A closed range of layout coordinates.
struct Range {
    double lo = 0;
    double hi = 0;
};
using RefOf = std::function<std::string(MapPoint)>;

// Draws the map (or the sheet the ranges make) and returns what it drew.
// `refOf` names the sheet and zone of a layout point; only with it are
// wires cut at the sheet's edges and flagged.
NetMapHits draw(const NetMapLayout& layout, const FlowPalette& palette, const std::optional<std::string>& hovered,
                const Query& query, QPainter& painter, std::optional<Range> xRange = std::nullopt,
                std::optional<Range> yRange = std::nullopt, const RefOf& refOf = {});

// The smallest rectangle holding every flag box that `draw` puts round the
// sheet these ranges make, outlines included; none when no wire is flagged.
std::optional<MapRect> flagExtent(const NetMapLayout& layout, const FlowPalette& palette, Range xRange, Range yRange,
                                  const RefOf& refOf);

// The pen width of a link by its kind and speed.
double weight(const NetLink& link, const NetMapMetrics& metrics);

// Text turned a quarter turn to read upwards, starting at the point's y.
void vtext(const std::string& text, const QFont& font, const QColor& colour, QPointF at, QPainter& painter);

// A line under the map fitted to a width: whole when it fits; a list (the
// items after the first ": ", split at ", ") that does not fit keeps the
// items that fit and ends with how many more there are ("… AND 4 MORE");
// any other line is left to be cut with "…" where it is drawn.
std::string fitFootLine(const std::string& line, const QFont& font, double width);

// A line under the map as drawn in `most` lines of a width: a list as
// `fitFootLine` fits it, on one line; a sentence that does not fit broken at
// spaces, the words that fit on each line, the last line taking the rest (to
// be cut with "…" where it is drawn, should it still not fit).
std::vector<std::string> footLines(const std::string& line, const QFont& font, double width, int most);

// The key box with its top-left corner at `at`; returns the box's bottom edge.
double drawKey(const NetMapLayout& layout, const FlowPalette& palette, QPointF at, QPainter& painter);
double keyHeight(const NetMapMetrics& metrics);

// Room to keep free beside and above/below each sheet for flags.
double flagZone(const NetMapLayout& layout, const FlowPalette& palette, int sheets);
double flagBand(const NetMapMetrics& metrics);
std::string flagText(const std::string& name, const std::string& ref);

}  // namespace NetMapRenderer

}  // namespace rigmere
