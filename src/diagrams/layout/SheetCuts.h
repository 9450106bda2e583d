#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagrams/layout/MapLayout.h"

// What the whole-rig diagrams share apart from drawing: the pen of a wire,
// the label of a wire cut at a drafting sheet's edge, the cutting of a wire's
// polyline to one sheet and the placing of the labels round it. Qt-free;
// the drawing half is in diagrams/render/DiagramText.h.
namespace rigmere::MapRenderer {

// The pen width of a wire that carries this many channels.
double weight(int64_t channels, const MapMetrics& metrics);

// The label of a wire cut at a sheet's edge: the far end's name (names of 19
// characters or more cut to 17 and "…"), " · ", the sheet reference.
std::string flagText(std::string_view name, std::string_view ref);

// The sheet edge a wire leaves by.
enum class CutSide { left, right, top, bottom };

// The label of a cut wire: anchored first at the cut point on the sheet's
// edge, after placement at the outer end of the wire's stub.
struct Flag {
    MapPoint pt;
    std::string text;
    CutSide side = CutSide::left;
    // How far a top or bottom flag's box is moved sideways from its stub, to
    // clear its neighbours or to stay on its sheet; the stub still ends
    // under the box.
    double shift = 0;
    bool operator==(const Flag&) const = default;
};

// One stretch of a polyline that lies on a sheet.
struct CutPiece {
    std::vector<MapPoint> pts;  // at least two
    bool startCut = false;      // begins where the line enters from outside
    bool endCut = false;        // ends where the line leaves the sheet
    bool operator==(const CutPiece&) const = default;
};

// The stretches of an orthogonal polyline on a sheet, each clipped to it
// (a slanted segment is clipped as if vertical). Points within 0.01 of the
// sheet count as on it.
std::vector<CutPiece> pieces(const std::vector<MapPoint>& points, const MapRect& sheet);
// Whether pieces() keeps any stretch of the wire's path on the sheet, told
// without making the path or its pieces: most wires of a large rig miss a
// given sheet.
bool reaches(const MapEdge& wire, const MapRect& sheet);

// The edge a cut point lies on: within 0.02 of the left, else the right,
// else the top, else the bottom.
CutSide sideOf(MapPoint cut, const MapRect& sheet);

// One wire run of a sheet with the flags at its cut ends.
struct FlagRun {
    std::vector<MapPoint> pts;
    std::optional<Flag> start;
    std::optional<Flag> end;
};

// A flag waiting to be placed: the run it belongs to and which end.
struct Pending {
    size_t index = 0;
    bool atEnd = false;
    Flag flag;
};

// Places every flag of one sheet so that each reads whole and leads back to
// its wire. Flags on the left and right edges step down one below the other
// (up again from the sheet's foot when a stack would pass it); flags on the
// top and bottom edges stand in rows outward from the edge, each box over the
// end of its wire's stub, never over another flag's box or over the stub of
// a flag farther out: as many rows as the flags need, most often no more
// than the three the flag band holds. Each run gets the stub that leads out
// to its flag; each flag is moved to the stub's outer end. `textWidth` is
// the width of a flag's text in the small font. With the sheet given, boxes
// keep to the sheet's span along their edge where they can. With `drawn`,
// what the sheet draws of its own (the sheet and the boxes that stand on it,
// one of which may reach past a cut made through it), the flags and their
// jogs stand clear of all of it.
void placeFlags(std::vector<FlagRun>& runs, double smallSize, double flagReach,
                const std::function<double(const std::string&)>& textWidth,
                const std::optional<MapRect>& sheet = std::nullopt, const std::optional<MapRect>& drawn = std::nullopt);

// The box a placed flag is drawn in, beyond its stub's end away from the
// sheet: `textWidth` is the width of its text in the small font.
MapRect flagFrame(const Flag& flag, double textWidth, double smallSize);

// The smallest rectangle holding the boxes of these placed flags with their
// outlines `lineWidth` wide; none without a flag.
std::optional<MapRect> boxesExtent(const std::vector<Flag>& flags, double smallSize, double lineWidth,
                                   const std::function<double(const std::string&)>& textWidth);

// How far the signal-flow map's flags stand off a sheet's left or right edge.
double flagReach(const MapMetrics& metrics);

// The height kept free above and below a sheet for the flags of its top and
// bottom edges: the third row's box, as placeFlags puts it, with a margin of
// a tenth of the small size. A sheet whose flags need more rows gets the
// room from whoever prints it.
double flagBand(double smallSize, double flagReach);
double flagBand(const MapMetrics& metrics);

}  // namespace rigmere::MapRenderer
