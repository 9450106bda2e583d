/*
 * Paints one figure above its caption in a framed cell of fixed size. The constructor turns both
 * texts into strings once; each paint cuts the value to the column and places both texts by the
 * constants the size hint adds up, so hint and painting must change together.
 */
#include "windows/common/StatTile.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "windows/common/DraftLabel.h"
#include "windows/common/Faces.h"
#include "windows/common/Tone.h"
#include "windows/common/LaidText.h"
#include "windows/common/ShownSentence.h"

namespace rigmere {

namespace {

constexpr double columnWidth = 128;
constexpr double insetX = 10, insetY = 8;
constexpr double valueBox = 26;  // both value sizes stand on its bottom
constexpr double lineGap = 2;

}  // namespace

StatTile::StatTile(const ShownText& value, const ShownText& label, bool warn, bool small, QWidget* parent)
    : QWidget(parent), value_(shownText(value)), caption_(DraftLabel::caption(label)), warn_(warn), small_(small) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize StatTile::sizeHint() const {
    // 8 + 26 + 2 + 8 = 44 plus the caption's height, the same for small and large values.
    const double height = insetY + valueBox + lineGap + DraftLabel::height() + insetY;
    return {int(columnWidth + 2 * insetX), int(std::ceil(height))};
}

void StatTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF bounds = rect();
    painter.fillRect(bounds, Tone::cell());
    painter.setPen(QPen(Tone::faded(Tone::frameLine(), 0.6), 1));
    painter.drawRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5));

    const QFont valueFace = Faces::mono(small_ ? 13 : 21, Faces::Weight::bold);
    const QFontMetricsF metrics(valueFace);
    const QString shown = elidedLine(value_, metrics, columnWidth);
    painter.setFont(valueFace);
    painter.setPen(warn_ ? Tone::warn() : Tone::ink());
    // Text is drawn from its baseline, so the descent comes off the value box's bottom at 34: a
    // descent of 5 gives 29.
    painter.drawText(QPointF(insetX, insetY + valueBox - metrics.descent()), shown);

    DraftLabel::paint(painter, QRectF(insetX, insetY + valueBox + lineGap, columnWidth, DraftLabel::height()), caption_,
                      warn_ ? Tone::warn() : Tone::inkFaint());
}

}  // namespace rigmere
