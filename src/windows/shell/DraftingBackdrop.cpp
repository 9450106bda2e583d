/*
 * Fills an area with the ground colour, then strokes a single path of vertical and horizontal
 * lines over it.
 */
#include "windows/shell/DraftingBackdrop.h"

#include <QPainter>
#include <QPainterPath>

#include "windows/common/Tone.h"

namespace rigmere::shell {

void paintDraftingBackdrop(QPainter& painter, const QRectF& area, double step) {
    painter.fillRect(area, Tone::ground());
    // A step of zero or less would never carry the loops below past the far edge, so the ground
    // stays plain.
    if (step <= 0) return;
    QPainterPath grid;
    const double w = area.width();
    const double h = area.height();
    // A width of 60 with a step of 24 gives lines at 0, 24 and 48.
    for (double x = 0; x <= w; x += step) {
        grid.moveTo(area.left() + x, area.top());
        grid.lineTo(area.left() + x, area.top() + h);
    }
    for (double y = 0; y <= h; y += step) {
        grid.moveTo(area.left(), area.top() + y);
        grid.lineTo(area.left() + w, area.top() + y);
    }
    painter.save();
    painter.setPen(QPen(Tone::grid(), 1.0, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(grid);
    painter.restore();
}

}  // namespace rigmere::shell
