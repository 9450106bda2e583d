/*
 * Paints a symbol, a title and an optional description as one centred column. The strings are set
 * at construction; each paint lays the text out for the current width and measures the whole block
 * before placing it, so no layout is kept between resizes.
 */
#include "windows/common/EmptyState.h"

#include <QPainter>
#include <algorithm>

#include "windows/common/Faces.h"
#include "windows/common/Icons.h"
#include "windows/common/LaidText.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/Tone.h"

namespace rigmere {

namespace {

constexpr double symbolSize = 44, gapAfterSymbol = 12, gapAfterTitle = 6, maxTextWidth = 420, margin = 24;

}  // namespace

EmptyState::EmptyState(const QString& symbol, const ShownText& title, const ShownText& description, QWidget* parent)
    : QWidget(parent), symbol_(symbol), title_(shownText(title)), description_(shownText(description)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(200, 160);
}

void EmptyState::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A width of 400 leaves 352 for text; from 468 up the cap of 420 holds, and below 48 the
    // result stops at zero.
    const double textWidth = std::max(0.0, std::min(maxTextWidth, width() - 2 * margin));
    const QFont titleFace = Faces::sans(18, Faces::Weight::semibold), bodyFace = Faces::sans(13);
    const LaidText title(title_, titleFace, textWidth, 0);
    const LaidText body(description_, bodyFace, textWidth, 0);
    const double total = symbolSize + gapAfterSymbol + title.height() + (description_.isEmpty() ? 0 : gapAfterTitle + body.height());
    // A block too tall for the space starts at the top margin and overflows below, so the symbol
    // and title keep their place.
    double y = std::max(margin, (height() - total) / 2);

    const QPixmap glyph = Icons::pixmap(symbol_, symbolSize, Tone::inkFaint(), devicePixelRatioF());
    // Without a pixmap the symbol's space is still kept.
    if (!glyph.isNull()) painter.drawPixmap(QPointF((width() - symbolSize) / 2, y), glyph);
    y += symbolSize + gapAfterSymbol;
    // Each line is centred on its own.
    title.paintCentred(painter, QPointF(0, y), width(), Tone::ink());
    y += title.height() + gapAfterTitle;
    if (!description_.isEmpty()) body.paintCentred(painter, QPointF(0, y), width(), Tone::inkContext());
}

}  // namespace rigmere
