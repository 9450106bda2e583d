#pragma once
#include <QRectF>
#include <functional>
#include <memory>
#include <string>

#include "diagrams/layout/SheetTiling.h"
#include "drawing/Composer.h"

class QPainter;

namespace rigmere {


// The dress of a drafting sheet: a double border with lettered and numbered
// zones, and the title block in its lower right corner. Both draw only when
// the composer draws and never move its cursor.
void drawDraftingFrame(Composer& c, const QRectF& frame, double inset = 14);
// `drawn` is the date the sheet was drawn, already formatted.
void drawTitleBlock(Composer& c, const QRectF& rect, int sheet, int sheetCount, const std::string& devices,
                    const std::string& kind, const std::string& drawn);

// A figure printed on landscape drafting sheets: the signal-flow map or the
// network map. The report knows them only through this, so each renderer
// brings its own adapter.
class SheetFigure {
public:
    virtual ~SheetFigure() = default;
    virtual std::string bandTitle() const = 0;  // "Map", "Network"
    virtual std::string kind() const = 0;       // the drawing kind, upper case
    virtual std::string titleDevices() const = 0;  // the title block's descriptive text
    virtual SheetTiling::Tiling tiling() const = 0;
    // Widens the windows of a tiling of this figure to hold what its drawing
    // puts round each sheet (the flags of cut wires); the sheets and their
    // numbers stay. Only a drawing needs it: the pages are the same without.
    virtual void holdFlags(SheetTiling::Tiling& tiling) const { (void)tiling; }
    // Draws into a painter already scaled to figure coordinates and clipped to
    // the sheet's window. With several sheets `sheet` is the one drawn and
    // wires cut at its edges are flagged with the tiling's references; with
    // one it is null and the whole figure is drawn.
    virtual void draw(QPainter& painter, const SheetTiling::Sheet* sheet, const SheetTiling::Tiling& tiling) const = 0;
};

// Which of a figure's sheets are printed, told by number (from 1) and count.
using SheetSample = std::function<bool(int sheet, int count)>;

// Prints a figure on as many landscape sheets as its tiling has, each with its
// band, frame and title block; leaves the last sheet's page full. A figure
// without sheets prints nothing. With a sample, only the sheets it takes are
// printed, numbered as in the whole figure: a benchmark times the sheets of
// a figure too large to print whole in the time it has.
void sheetFigure(Composer& c, const SheetFigure& figure, const std::string& note, const std::string& drawn,
                 const SheetSample& sample = {});


}  // namespace rigmere
