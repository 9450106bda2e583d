#pragma once
#include <QRectF>
#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "switches/EngageTopology.h"
#include "windows/sheet/SheetTiles.h"
#include "windows/sheet/SheetView.h"

class QSvgRenderer;
class QTransform;

namespace rigmere {

class EngageDrawingRuns;

// Engage's own drawing on the zoomable sheet: only the part that holds
// switches and cables, and the whole of every text, magnified three times,
// on a white page whatever the appearance. The drawing is parsed away from the window's thread, once per
// distinct drawing (EngageDrawingRuns): the page shows at once, and each run
// is drawn as soon as it is parsed. The sheet keeps what it drew as tiles for
// each zoom, and draws only the tiles it lacks, with only the runs that reach
// into them. A large drawing has the tiles it lacks drawn away from the
// window (in the pages' line of the reading queue), one picture at a time:
// until they come the page shows white there, under the last picture drawn
// for the same view while runs were still arriving.
class EngageDrawingSheet : public SheetView {
public:
    // A drawing of more switches than this has its tiles drawn away from the window.
    static constexpr size_t drawnAtOnceUpTo = 2000;

    explicit EngageDrawingSheet(QWidget* parent = nullptr, size_t switchesDrawnAtOnce = drawnAtOnceUpTo);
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

    // Whether tiles the view lacks are being drawn away from the window.
    bool drawingAway() const { return drawingAway_; }

    // Told when the drawing has settled (drawable() is then final).
    std::function<void()> onSettled;

    // Draws the runs on the page in order; on a picture, spread over this
    // many threads, each run drawn by one of them.
    static void drawRuns(QPainter& painter, const QRectF& page, const std::vector<QSvgRenderer*>& runs, size_t lanes);

protected:
    void draw(QPainter& painter) override;

private:
    // What a pass of the drawing over a picture draws: the page, the shown
    // part of the drawing, and the runs that reach into the picture, in order.
    struct Pass {
        QRectF page;
        QRectF viewBox;
        std::vector<std::shared_ptr<QSvgRenderer>> runs;
        size_t lanes = 1;
    };
    void render(QPainter& painter);
    // The pass over a picture that `world` maps the sheet onto, of `device`
    // points; its area is noted as drawn with the runs parsed so far.
    Pass passOver(const QTransform& world, const QSizeF& device);
    static void drawPass(QPainter& painter, const Pass& pass);
    SheetTiles::Key tilesKey() const;
    bool drawsAway() const;
    void drawAway(const SheetTiles::Key& key, const SheetTiles::Missing& missing);
    void cameAway(const QImage& picture, const SheetTiles::Missing& missing, const SheetTiles::Key& key);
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
    size_t switchesDrawnAtOnce_;
    // The picture being drawn away from the window, if one is.
    bool drawingAway_ = false;
    // A picture drawn away for an earlier state of the runs, shown while the
    // view's zoom and place are the same, under the tiles as they come.
    struct Earlier {
        SheetTiles::Key key;
        QRectF rect;
        QImage picture;
    };
    std::optional<Earlier> earlier_;
};

}  // namespace rigmere
