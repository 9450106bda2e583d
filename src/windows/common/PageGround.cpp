/*
 * Paints a widget's background from a cached image, redrawn only when the pixel size, device pixel
 * ratio or either tone differs from the last drawing.
 */
#include "windows/common/PageGround.h"

#include <QPaintEvent>
#include <QPainter>

#include "windows/common/DraftingGrid.h"
#include "windows/common/Tone.h"

namespace rigmere {

PageGround::PageGround(QWidget* parent) : QWidget(parent) {}

void PageGround::paintEvent(QPaintEvent* event) {
    const qreal ratio = devicePixelRatioF();
    // The image is kept in device pixels: 100 by 50 at ratio 1.5 needs 150 by 75.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    const QColor ground = Tone::ground(), grid = Tone::grid();
    if (ground_.size() != pixels || ground_.devicePixelRatio() != ratio || groundTone_ != ground || gridTone_ != grid) {
        ground_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // Set before drawing, so that the painter below works in widget coordinates.
        ground_.setDevicePixelRatio(ratio);
        groundTone_ = ground;
        gridTone_ = grid;
        QPainter drawing(&ground_);
        drawing.fillRect(rect(), ground);
        DraftingGrid::paint(drawing, QSizeF(size()), DraftingGrid::defaultStep, grid);
    }
    QPainter painter(this);
    painter.setClipRect(event->rect());
    painter.drawImage(QPointF(0, 0), ground_);
}

}  // namespace rigmere
