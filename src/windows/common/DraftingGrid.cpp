/*
 * Gathers the grid's lines in one path and strokes it once; the static paint does the work, both
 * for the widget's own paint event and for a caller with its own painter.
 */
#include "windows/common/DraftingGrid.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "windows/common/Tone.h"

namespace rigmere {

DraftingGrid::DraftingGrid(QWidget* parent, double step) : QWidget(parent), step_(step) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DraftingGrid::paint(QPainter& painter, const QSizeF& size, double step, const QColor& color) {
    // The negated test turns away NaN as well, which a plain step <= 0 would let through.
    if (!(step > 0) || !std::isfinite(step)) return;
    const double w = size.width(), h = size.height();
    QPainterPath path;
    // The bound is inclusive: width 48 with step 24 gives lines at 0, 24 and 48.
    if (w >= 0)
        for (double x = 0; x <= w; x += step) {
            path.moveTo(x, 0);
            path.lineTo(x, h);
        }
    if (h >= 0)
        for (double y = 0; y <= h; y += step) {
            path.moveTo(0, y);
            path.lineTo(w, y);
        }
    // One stroke of all the lines, so crossings are not drawn twice.
    painter.strokePath(path, QPen(color, 1.0, Qt::SolidLine, Qt::FlatCap));
}

void DraftingGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, size(), step_, Tone::grid());
}

}  // namespace rigmere
