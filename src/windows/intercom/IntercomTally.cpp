/*
 * Draws a dot followed by a word in the selection tone, either as a widget of its own or through
 * paint at a given corner of another painter. Both ways take their measures from size(), so the
 * space asked for and the drawing agree.
 */
#include "windows/intercom/IntercomTally.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "windows/common/CutTextTip.h"
#include "windows/common/Faces.h"
#include "windows/common/Tone.h"

namespace rigmere {

namespace {

constexpr double dot = 6, gap = 3;

QFont tallyFace() { return Faces::sans(10.5, Faces::Weight::semibold); }
QString word() { return QStringLiteral("Tally"); }

}  // namespace

IntercomTally::IntercomTally(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    CutTextTip::set(this, toolTipText());
}

ShownText IntercomTally::toolTipText() { return "In-Use Tally is on: the key shows when the channel is in use"; }

// Text 25 wide and 13 high gives a box of 34 by 13, and paint then puts the dot 3.5 below the top.
QSizeF IntercomTally::size() {
    const QFontMetricsF metrics(tallyFace());
    return {dot + gap + metrics.horizontalAdvance(word()), std::max(dot, metrics.height())};
}

void IntercomTally::paint(QPainter& painter, const QPointF& topLeft) {
    const QSizeF box = size();
    const QFontMetricsF metrics(tallyFace());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Tone::selection());
    painter.drawEllipse(QRectF(topLeft.x(), topLeft.y() + (box.height() - dot) / 2, dot, dot));
    painter.setFont(tallyFace());
    painter.setPen(Tone::selection());
    const double textTop = topLeft.y() + (box.height() - metrics.height()) / 2;
    // drawText takes the baseline, hence the ascent added to the text's top.
    painter.drawText(QPointF(topLeft.x() + dot + gap, textTop + metrics.ascent()), word());
    painter.restore();
}

QSize IntercomTally::sizeHint() const {
    const QSizeF s = size();
    // Rounded up, as rounding down could cut the last letter's edge.
    return {int(std::ceil(s.width())), int(std::ceil(s.height()))};
}

void IntercomTally::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, QPointF(0, 0));
}

}  // namespace rigmere
