/*
 * Measures and draws a small rounded badge around one line of text. The static size and paint do
 * the work and share one face and padding, so a view that draws badges itself gets the same box as
 * the widget. The widget keeps a tone function and calls it at each paint, so a repaint picks up a
 * changed appearance.
 */
#include "windows/common/TextChip.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "windows/common/Faces.h"
#include "windows/common/ShownSentence.h"

namespace rigmere {

namespace {

constexpr double padX = 5, padY = 1, radius = 2.5;

QFont chipFace() { return Faces::sans(10.5, Faces::Weight::semibold); }

}  // namespace

TextChip::TextChip(const ShownText& text, Tone::Choice color, bool filled, QWidget* parent)
    : QWidget(parent), text_(text), color_(color), filled_(filled) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSizeF TextChip::size(const ShownText& text) {
    const QFontMetricsF metrics(chipFace());
    return {metrics.horizontalAdvance(shownText(text)) + 2 * padX, metrics.height() + 2 * padY};
}

void TextChip::paint(QPainter& painter, const QPointF& topLeft, const ShownText& text, const QColor& color,
                     bool filled) {
    const QRectF box(topLeft, size(text));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    // A 1-point pen straddles its path, so the path is inset by half a point to keep the line
    // inside the box; the radius shrinks from 2.5 to 2 to stay concentric.
    outline.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    if (filled) {
        QPainterPath ground;
        ground.addRoundedRect(box, radius, radius);
        painter.fillPath(ground, Tone::faded(color, 0.28));
    }
    painter.strokePath(outline, QPen(Tone::faded(color, filled ? 0.9 : 0.8), 1));
    const QFont face = chipFace();
    painter.setFont(face);
    painter.setPen(filled ? Tone::ink() : color);
    // Drawing at a point takes the baseline, hence the ascent below the padding.
    painter.drawText(QPointF(box.left() + padX, box.top() + padY + QFontMetricsF(face).ascent()), shownText(text));
    painter.restore();
}

QSize TextChip::sizeHint() const {
    const QSizeF s = size(text_);
    return {int(std::ceil(s.width())), int(std::ceil(s.height()))};
}

void TextChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QPointF(0, 0), text_, color_(), filled_);
}

}  // namespace rigmere
