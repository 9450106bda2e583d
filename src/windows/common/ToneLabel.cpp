#include "windows/common/ToneLabel.h"

#include <QEvent>
#include <QPainter>

namespace rigmere {

ToneLabel::ToneLabel(const QString& text, const QFont& font, Tone::Choice tone, double opacity, QWidget* parent)
    : QLabel(parent), tone_(tone), opacity_(opacity) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(font);
    applyTone();
}

void ToneLabel::setTone(Tone::Choice tone, double opacity) {
    tone_ = tone;
    opacity_ = opacity;
    applyTone();
}

void ToneLabel::applyTone() {
    const QColor colour = Tone::faded(tone_(), opacity_);
    if (palette().color(QPalette::WindowText) == colour) return;  // a palette change calls back here
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    setPalette(p);
}

void ToneLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) applyTone();
}

Divider::Divider(QWidget* parent, Qt::Orientation orientation) : QWidget(parent), orientation_(orientation) {
    if (orientation_ == Qt::Horizontal) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(1);
    } else {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        setFixedWidth(1);
    }
}

void Divider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(orientation_ == Qt::Horizontal ? QRectF(0, 0, width(), 1) : QRectF(0, 0, 1, height()), Tone::rule());
}

}  // namespace rigmere
