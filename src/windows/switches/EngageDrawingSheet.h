#pragma once
#include <memory>

#include "switches/EngageTopology.h"
#include "windows/sheet/SheetTiles.h"
#include "windows/sheet/SheetView.h"

class QSvgRenderer;

namespace rigmere {

// Engage's own drawing on the zoomable sheet: only the part that holds
// switches and cables, magnified three times, on a white page whatever the
// appearance. The drawing is cleaned of outside images and parsed once per
// distinct drawing; the sheet keeps what it drew as tiles for each zoom, and
// draws only the tiles it lacks, clipped to them.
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
    // The parsed drawing; replaced only when the SVG bytes change.
    const QSvgRenderer* renderer() const { return renderer_.get(); }
    const SheetTiles& tiles() const { return tiles_; }

protected:
    void draw(QPainter& painter) override;

private:
    void render(QPainter& painter) const;

    const EngageTopology* topology_ = nullptr;
    std::unique_ptr<QSvgRenderer> renderer_;
    SheetTiles tiles_;
    uint64_t generation_ = 0;
};

}  // namespace rigmere
