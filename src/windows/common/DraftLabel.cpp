/*
 * Draws a one-line caption in upper case. The constructor stores it already converted, and the
 * size hint and the painting both measure that stored text in the face font() gives, so they
 * agree.
 */
#include "windows/common/DraftLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "util/QuotedText.h"
#include "util/Text.h"
#include "windows/common/Faces.h"
#include "windows/common/LaidText.h"

namespace rigmere {

DraftLabel::DraftLabel(const ShownText& text, Tone::Choice color, double size, QWidget* parent)
    : QWidget(parent), caption_(caption(text)), color_(color), size_(size) {
    // Layouts keep the height at the hint's one line; a width below the hint's makes paint() elide
    // the caption.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString DraftLabel::caption(const ShownText& text) {
    return QString::fromStdString(text::upper(text.text()));
}

QFont DraftLabel::font(double size) { return Faces::tracked(Faces::mono(size, Faces::Weight::semibold), 1.0); }

double DraftLabel::height(double size) { return QFontMetricsF(font(size)).height(); }

double DraftLabel::width(const QString& caption, double size) {
    // Rounded up, so a caption 40.2 wide gets 41 and loses nothing to the fraction.
    return std::ceil(QFontMetricsF(font(size)).horizontalAdvance(caption));
}

void DraftLabel::paint(QPainter& painter, const QRectF& rect, const QString& caption, const QColor& color, double size) {
    const QFont face = font(size);
    const QFontMetricsF metrics(face);
    painter.setFont(face);
    painter.setPen(color);
    const QString shown = elidedLine(caption, metrics, rect.width());
    // The point given to drawText is on the baseline, so adding the ascent puts the line's top at
    // the rectangle's.
    painter.drawText(QPointF(rect.left(), rect.top() + metrics.ascent()), shown);
}

QSize DraftLabel::sizeHint() const {
    const QFontMetricsF metrics(font(size_));
    return {int(std::ceil(metrics.horizontalAdvance(caption_))), int(std::ceil(metrics.height()))};
}

void DraftLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The colour is asked for at each paint, never kept from an earlier one.
    paint(painter, rect(), caption_, color_(), size_);
}

}  // namespace rigmere
