#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Cuts a figure larger than a page onto numbered landscape drafting sheets:
// chooses the print scale, the bands and columns, each sheet's window onto
// the figure, and names the sheet and drafting zone where any point of the
// figure is printed ("SHT 2 · B3"). Plain geometry in figure points, y down;
// it measures no text and draws nothing, so it is tried on rectangles alone.
namespace rigmere::SheetTiling {

// A closed range of figure coordinates.
struct Range {
    double lower = 0;
    double upper = 0;
    bool operator==(const Range&) const = default;
    double length() const { return upper - lower; }
};

struct Box {
    double x = 0, y = 0, width = 0, height = 0;
    double minX() const { return x; }
    double maxX() const { return x + width; }
    double minY() const { return y; }
    double maxY() const { return y + height; }
};

// The room one sheet offers the drawing, in page points.
struct Geometry {
    double width = 680;   // sheet width W: the content width less the area inset on both sides
    double height = 393;  // sheet height H: the area height less room for the title block

    // A landscape sheet whose frame starts 29 points below the cursor of a
    // freshly opened page.
    static Geometry landscape(double contentWidth = 708, double frameTop = 89, double pageHeight = 612);
};

// One printed sheet, in the order sheets are numbered.
struct Sheet {
    int xi = 0;  // column (or row range) index within its band
    int yi = 0;  // band index
    Range x;     // the part of the figure this sheet is responsible for
    Range y;
    double x0 = 0, sliceW = 1;  // the window drawn: the responsibility widened by the flag room
    double y0 = 0, sliceH = 1;
    double scale = 1;
    bool operator==(const Sheet&) const = default;
};

// The sheets of one figure with their bands and, per band, their x ranges.
struct Tiling {
    Geometry geometry;
    double scale = 1;                      // the chosen scale (the network map's base scale)
    std::vector<Range> bands;              // top to bottom
    std::vector<std::vector<Range>> rows;  // per band, left to right
    std::vector<Sheet> sheets;             // the printed sheets, band by band, left to right; number = position + 1
    std::vector<std::vector<int>> numbers; // per band and x range, its sheet's number; 0 when it holds nothing

    bool empty() const { return sheets.empty(); }
    int count() const { return static_cast<int>(sheets.size()); }
    // The 1-based number of the sheet printing a point, and the reference
    // "SHT n · B3" of the drafting zone that holds it. A point of a cell that
    // got no sheet belongs to the nearest printed sheet.
    int sheetAt(double px, double py) const;
    std::string refOf(double px, double py) const;
};

// The zone letters across a drafting frame: 13, "I" left out.
inline constexpr std::string_view zoneLetters = "ABCDEFGHJKLMN";
inline constexpr double zoneSize = 96;

// The middle of every gap wider than 1 point between the intervals, once
// the intervals have reached past `from`; ascending.
std::vector<double> freeCuts(std::vector<std::pair<double, double>> intervals, double from);

// Covers lo...hi with ⌈(hi − lo) / maxLen⌉ ranges, cutting at the given
// cuts nearest an even split where they leave the rest able to fit. maxLen > 0.
std::vector<Range> shares(double lo, double hi, const std::vector<double>& cuts, double maxLen);

// The signal-flow map as the tiling sees it.
struct MapShape {
    double width = 0, height = 0;
    std::vector<Box> nodes;
    std::vector<Box> groups;
    std::vector<Box> unpatched;  // frames of the devices patched to nobody
    double unpatchedTop = 0;
    double margin = 0;
    double flagBand = 0;                      // kept above and below a horizontal cut
    std::function<double(int sheets)> flagZone;  // kept beside a vertical cut
    // Whether anything of the figure is drawn on the sheet responsible for
    // these ranges; a cell holding nothing gets no sheet. Unset: every cell
    // gets one.
    std::function<bool(const Range& x, const Range& y)> holdsContent;
};

// The network map as the tiling sees it.
struct NetShape {
    double width = 0, height = 0;
    std::vector<Box> nodes;
    std::vector<std::pair<double, double>> columns;  // (x0, x1) of each switch column, left to right
    double footTop = 0;
    // The width from the left edge that the foot's key takes whole: the
    // sheet printing the foot shows at least that much, however narrow its
    // column.
    double footWidth = 0;
    double flagBand = 0;
    std::function<double(int sheets)> flagZone;
    std::function<bool(const Range& x, const Range& y)> holdsContent;  // as for the map
};

// A figure without positive finite width and height gets no sheets.
Tiling tileMap(const MapShape& shape, Geometry geometry = {});
Tiling tileNetwork(const NetShape& shape, Geometry geometry = {});

// What a sheet's drawing puts beyond its window, if anything (the flags of
// the wires cut at its edges, say), told in figure points; the references
// it shows are asked of `refOf`.
using RefOf = std::function<std::string(double x, double y)>;
using Overhang = std::function<std::optional<Box>(const Sheet& sheet, const RefOf& refOf)>;

// Widens every sheet's window to hold its overhang, and lowers the sheet's
// scale so the wider window still fits the sheet. The references follow the
// windows, and what a sheet's flags say (so how wide they are) follows the
// references: a sheet's overhang is asked again, until every window holds
// its own, whenever a reference it took reads differently since (the sheet
// printing that point has widened). Each sheet is asked once at least; the
// work follows the sheets asked and the references they take, never the
// whole map for each sheet that widens. Inside a report it hears the
// report's stop before each sheet.
void holdOverhangs(Tiling& tiling, const Overhang& overhang);

// The map's plan at one scale; exposed for the scale search's tests.
struct Plan {
    std::vector<Range> bands;
    std::vector<std::vector<Range>> rows;
    int sheetCount() const;
};
Plan planMap(const MapShape& shape, Geometry geometry, double scale, double flagZone);

// The map's scale search, apart so its rule is tried without layouts: the
// smaller scales worth trying below the preferred one (descending), and the
// choice among them: a later candidate wins when it needs at most two thirds
// of the sheets of the current choice.
std::vector<double> smallerScales(double width, double height, Geometry geometry, double preferred);
double chooseScale(double preferred, const std::vector<double>& candidates,
                   const std::function<int(double scale)>& sheetCount);

}  // namespace rigmere::SheetTiling
