#pragma once
#include <QRectF>
#include <memory>
#include <vector>

#include "switches/EngageTopology.h"
#include "windows/sheet/SheetTiles.h"
#include "windows/sheet/SheetView.h"

class QSvgRenderer;

namespace rigmere {

// Engage's own drawing on the zoomable sheet: only the part that holds
// switches and cables, magnified three times, on a white page whatever the
// appearance. The drawing is cleaned of outside images, cut into runs of
// elements and parsed once per distinct drawing; the sheet keeps what it drew
// as tiles for each zoom, and draws only the tiles it lacks, with only the
// runs that reach into them.
class EngageDrawingSheet : public SheetView {
public:
    explicit EngageDrawingSheet(QWidget* parent = nullptr);
    ~EngageDrawingSheet() override;

    // Shows this drawing (the caller keeps it alive). The same SVG bytes
    // as the drawing shown change nothing: the parsed drawing, the zoom and
    // the scroll position stay.
    void setTopology(const EngageTopology* topology);
    const EngageTopology* topology() const { return topology_; }

    QSizeF sheetSize() const override;
    // Whether the drawing could be parsed and has a view box to draw.
    bool drawable() const;
    // The parsed drawing, one renderer per run; replaced only when the SVG
    // bytes change.
    const QSvgRenderer* renderer() const { return runs_.empty() ? nullptr : runs_.front().renderer.get(); }
    size_t runCount() const { return runs_.size(); }
    // How many runs the last pass of the drawing drew.
    size_t runsDrawn() const { return runsDrawn_; }
    const SheetTiles& tiles() const { return tiles_; }

    // Draws the runs on the page in order; on a picture, spread over this
    // many threads, each run drawn by one of them.
    static void drawRuns(QPainter& painter, const QRectF& page, const std::vector<QSvgRenderer*>& runs, size_t lanes);

protected:
    void draw(QPainter& painter) override;

private:
    struct Run {
        std::unique_ptr<QSvgRenderer> renderer;
        QRectF bounds;  // in the drawing's own coordinates; empty: not known, always drawn
    };
    void parse(const std::string& svg);
    void render(QPainter& painter);

    const EngageTopology* topology_ = nullptr;
    std::vector<Run> runs_;
    size_t runsDrawn_ = 0;
    SheetTiles tiles_;
    uint64_t generation_ = 0;
};

}  // namespace rigmere
