#pragma once
#include <QRectF>
#include <functional>
#include <memory>
#include <vector>

#include "switches/EngageTopology.h"
#include "windows/sheet/SheetTiles.h"
#include "windows/sheet/SheetView.h"

class QSvgRenderer;

namespace rigmere {

class EngageDrawingRuns;

// Engage's own drawing on the zoomable sheet: only the part that holds
// switches and cables, and the whole of every text, magnified three times,
// on a white page whatever the appearance. The drawing is parsed away from the window's thread, once per
// distinct drawing (EngageDrawingRuns): the page shows at once, and each run
// is drawn as soon as it is parsed. The sheet keeps what it drew as tiles for
// each zoom, and draws only the tiles it lacks, with only the runs that reach
// into them.
class EngageDrawingSheet : public SheetView {
public:
    explicit EngageDrawingSheet(QWidget* parent = nullptr);
    ~EngageDrawingSheet() override;

    // Shows this drawing, parsed by `prepared` when that is given for the
    // same drawing (else parsing starts here). The same SVG bytes as the
    // drawing shown change nothing: the parsed drawing, the zoom and the
    // scroll position stay.
    void setTopology(std::shared_ptr<const EngageTopology> topology,
                     std::shared_ptr<EngageDrawingRuns> prepared = nullptr);
    const EngageTopology* topology() const { return topology_.get(); }

    QSizeF sheetSize() const override;
    // The part of the drawing the sheet shows, in the drawing's coordinates.
    const EngageRect& shown() const { return shown_; }
    // Whether there is a drawing with a view box to draw that has not
    // failed to parse (while it is being parsed, it is drawable).
    bool drawable() const;
    // The parsed drawing; replaced only when the SVG bytes change.
    const EngageDrawingRuns* drawing() const { return drawing_.get(); }
    // Every run is parsed, or the drawing failed: nothing more will come.
    bool settled() const;
    size_t runCount() const;
    // How many runs the last pass of the drawing drew.
    size_t runsDrawn() const { return runsDrawn_; }
    const SheetTiles& tiles() const { return tiles_; }

    // Told when the drawing has settled (drawable() is then final).
    std::function<void()> onSettled;

    // Draws the runs on the page in order; on a picture, spread over this
    // many threads, each run drawn by one of them.
    static void drawRuns(QPainter& painter, const QRectF& page, const std::vector<QSvgRenderer*>& runs, size_t lanes);

protected:
    void draw(QPainter& painter) override;

private:
    void render(QPainter& painter);
    void redraw();
    // The part of the drawing shown: the content, grown to hold every
    // text's ink once that is measured (before any run is drawn, where the
    // texts can be measured apart).
    EngageRect shownRect() const;
    void showInk();

    std::shared_ptr<const EngageTopology> topology_;
    std::shared_ptr<EngageDrawingRuns> drawing_;
    EngageRect shown_;
    size_t runsDrawn_ = 0;
    SheetTiles tiles_;
    uint64_t generation_ = 0;
};

}  // namespace rigmere
