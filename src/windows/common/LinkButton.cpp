/*
 * Draws a button from its text alone. The size hint and the painting measure with the same font,
 * and the fixed size policy holds a layout to that hint.
 */
#include "windows/common/LinkButton.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "windows/common/ShownSentence.h"
#include "windows/common/Tone.h"

namespace rigmere {

LinkButton::LinkButton(const ShownText& text, const QFont& font, QWidget* parent) : QAbstractButton(parent) {
    setText(shownText(text));
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize LinkButton::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Rounded up, with one unit spare on either side: an advance of 40.3 gives 43.
    return {int(std::ceil(metrics.horizontalAdvance(text()))) + 2, int(std::ceil(metrics.height()))};
}

void LinkButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(isEnabled() ? Tone::selection() : Tone::faded(Tone::inkFaint(), 0.6));
    // The point is the baseline, hence the ascent.
    painter.drawText(QPointF(1, QFontMetricsF(font()).ascent()), text());
}

}  // namespace rigmere
