/*
 * Strokes a small curve from a list of levels over a faded cell with a border and a centre line.
 */
#include "windows/console/ConsoleEQMini.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "windows/common/Tone.h"

namespace rigmere::ConsoleEQMini {

void paint(QPainter& painter, const QPointF& topLeft, const EQMiniModel& model) {
    const double w = EQMiniModel::width, h = EQMiniModel::height;
    painter.save();
    painter.translate(topLeft);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 0, w, h), Tone::faded(Tone::cell(), 0.6));
    painter.setBrush(Qt::NoBrush);
    // The border lies inside the edge: half the pen width in from it.
    painter.setPen(QPen(Tone::faded(Tone::frameLine(), 0.35), 0.5));
    painter.drawRect(QRectF(0.25, 0.25, w - 0.5, h - 0.5));
    painter.setPen(QPen(Tone::faded(Tone::frameLine(), 0.25), 0.5));
    painter.drawLine(QPointF(0, h / 2), QPointF(w, h / 2));

    if (!model.levels.empty()) {
        QPainterPath path;
        bool open = false;
        const double last = double(model.levels.size() - 1);
        for (size_t i = 0; i < model.levels.size(); ++i) {
            const double v = model.levels[i];
            // A NaN ends the current stretch; the next number starts a new one with moveTo, so the
            // gap stays blank instead of being bridged.
            if (std::isnan(v)) {
                open = false;
                continue;
            }
            // Levels of 1 and -1 land one unit inside the edges: at a height of 24 the centre is
            // 12 and the reach 11, giving y 1 and 23.
            const QPointF point(w * double(i) / last, h / 2 - (h / 2 - 1) * v);
            if (open) path.lineTo(point);
            else path.moveTo(point);
            open = true;
        }
        painter.setPen(QPen(model.shapes ? Tone::ink() : Tone::inkFaint(), 1.3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawPath(path);
    }
    // Undoes the translation, pen and brush, so the caller can go on in its own coordinates.
    painter.restore();
}

}  // namespace rigmere::ConsoleEQMini
