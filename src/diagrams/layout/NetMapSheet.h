#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "diagrams/layout/MapLayout.h"
#include "diagrams/layout/NetMapLayout.h"

// The geometry of drawing the network map one drafting sheet at a time:
// which part of a wire lies on a sheet, the flags that name where a cut
// wire goes, and the room the flags and the key take. No text is measured
// here; where a width is needed the caller hands in a measuring function.
namespace rigmere::NetMapSheet {

enum class CutSide { left, right, top, bottom };

// A flag waiting to be placed: where its wire was cut, on which run.
struct PendingFlag {
    bool isBus = false;
    int index = 0;
    MapPoint pt;
    std::string text;
    CutSide side = CutSide::left;
    bool isEnd = false;  // the cut is at the run's last point
};

struct Clipped {
    std::vector<MapPoint> pts;
    std::optional<MapPoint> exit;
    CutSide side = CutSide::left;
};

using Width = std::function<double(const std::string&)>;
using Extend = std::function<void(const PendingFlag&, const std::vector<MapPoint>&)>;

// The leading part of a polyline that lies in the rectangle (grown by 0.01),
// ending at the point where it leaves it.
Clipped clipRect(const std::vector<MapPoint>& pts, const MapRect& rect);

// A node name cut to 21 characters and "…" from 23 on, then " · " and the reference.
std::string flagText(const std::string& name, const std::string& ref);

// How far a flag on a left or right edge stands off the sheet.
double flagReach(const NetMapMetrics& metrics);
// Height kept free above and below a sheet for three rows of flags.
double flagBand(const NetMapMetrics& metrics);
// Width kept free beside a sheet: the widest flag any node could get.
double flagZone(const NetMapLayout& layout, int sheets, const Width& smallTextWidth);

// The key box under the map.
double keyWidth(const NetMapMetrics& metrics);
double keyHeight(const NetMapMetrics& metrics);

// Moves every flag off the sheet edge so none overlap: left and right flags
// stack downwards, top and bottom flags stagger over three rows. `extend`
// receives each flag's stub points, in order from the cut outwards; each
// pending flag's `pt` becomes the stub's outer end.
void placeFlags(std::vector<PendingFlag>& pending, double smallSize, double reach, const Width& smallTextWidth,
                const Extend& extend);

}  // namespace rigmere::NetMapSheet
