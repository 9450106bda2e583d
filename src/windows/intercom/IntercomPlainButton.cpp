/*
 * Shows a piece of text as a clickable line and sizes the button to that text. The text is turned
 * into a string once, in the constructor, and both the size hint and the painting read that same
 * string.
 */
#include "windows/intercom/IntercomPlainButton.h"
#include "windows/common/LaidText.h"
#include "windows/common/ShownSentence.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace rigmere {

IntercomPlainButton::IntercomPlainButton(const ShownText& text, const QFont& font, Tone::Choice tone, QWidget* parent)
    : QAbstractButton(parent), shown_(rigmere::shownText(text)), tone_(tone) {
    // The button's own text is what assistive tools read: an ampersand in it
    // stands for itself.
    setText(QString(shown_).replace('&', QStringLiteral("&&")));
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QSize IntercomPlainButton::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Rounds up and adds a spare pixel, so the text is not cut at its own hinted width: an advance
    // of 80.3 gives 82.
    return {int(std::ceil(metrics.horizontalAdvance(shown_))) + 1, int(std::ceil(metrics.height()))};
}

void IntercomPlainButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont shownFont = font();
    // The underline goes on a copy of the font, so focus never alters the button's own font or its
    // size hint.
    shownFont.setUnderline(hasFocus());
    painter.setFont(shownFont);
    painter.setPen(Tone::faded(tone_(), isDown() ? 0.7 : 1.0));
    const QFontMetricsF metrics(shownFont);
    painter.drawText(QPointF(0, metrics.ascent()), elidedLine(shown_, metrics, width()));
}

}  // namespace rigmere
