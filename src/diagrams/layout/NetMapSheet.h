#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagrams/layout/MapLayout.h"
#include "diagrams/layout/NetMapLayout.h"
#include "diagrams/layout/SheetCuts.h"

// The geometry of drawing the network map one drafting sheet at a time:
// which part of a wire lies on a sheet, the label of the flag that names
// where a cut wire goes, and the room the flags and the key take. The flags
// are placed by the diagrams' shared rules (SheetCuts.h) with this map's
// reach. No text is measured here; where a width is needed the caller hands
// in a measuring function.
namespace rigmere::NetMapSheet {

// The same four edges as every diagram's sheet cuts.
using CutSide = MapRenderer::CutSide;

struct Clipped {
    std::vector<MapPoint> pts;
    std::optional<MapPoint> exit;
    CutSide side = CutSide::left;
};

using Width = std::function<double(const std::string&)>;

// The leading part of a polyline that lies in the rectangle (grown by 0.01),
// ending at the point where it leaves it.
Clipped clipRect(const std::vector<MapPoint>& pts, const MapRect& rect);

// A node name cut to 21 characters and "…" from 23 on, shown as names are
// (controls replaced, isolated where its direction could run on), then
// " · " and the reference.
std::string flagText(const std::string& name, const std::string& ref);

// How far a flag on a left or right edge stands off the sheet.
double flagReach(const NetMapMetrics& metrics);
// Height kept free above and below a sheet for three rows of flags
// (the diagrams' shared rule with this map's reach).
double flagBand(const NetMapMetrics& metrics);
// Width kept free beside a sheet: the widest flag any node could get.
double flagZone(const NetMapLayout& layout, int sheets, const Width& smallTextWidth);

// The key box under the map.
double keyWidth(const NetMapMetrics& metrics);
double keyHeight(const NetMapMetrics& metrics);
// The key's eight row texts, the left column's four then the right's.
const std::array<std::string_view, 8>& keyLabels();
// The width each row text has beside its swatch.
double keyTextWidth(const NetMapMetrics& metrics);
// The width from the map's left edge that the key takes whole: the margin
// on its left, the box and the same margin on its right.
double footWidth(const NetMapMetrics& metrics);

}  // namespace rigmere::NetMapSheet
