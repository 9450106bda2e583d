/*
 * Shows plain text in a tone that follows the appearance, with a choice of how it fits its width.
 * The tone reaches the screen through the palette: applyTone writes it there, paintEvent reads it
 * back, and palette changes bring changeEvent to apply it again. In the eliding and wrapping fits
 * the label does its own measuring and painting, while the qt fit leaves both to QLabel. A
 * one-pixel separator that paints in the rule tone is here too.
 */
#include "windows/common/ToneLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "windows/common/CopiedText.h"
#include "windows/common/LaidText.h"
#include "windows/common/ShownSentence.h"

namespace rigmere {

ToneLabel::ToneLabel(const ShownText& text, const QFont& font, Tone::Choice tone, double opacity, QWidget* parent)
    : QLabel(parent), tone_(tone), opacity_(opacity) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(font);
    applyTone();
}

void ToneLabel::setText(const ShownText& text) {
    whole_ = text;
    // Qualified, because the member shownText() hides the free function of the same name.
    QLabel::setText(rigmere::shownText(text));
    copied::keepCopy(*this, text);
}

void ToneLabel::setTone(Tone::Choice tone, double opacity) {
    tone_ = tone;
    opacity_ = opacity;
    applyTone();
}

void ToneLabel::applyTone() {
    const QColor colour = Tone::faded(tone_(), opacity_);
    // setPalette sends a PaletteChange, which leads through changeEvent back to this method;
    // finding the colour already set ends that round.
    if (palette().color(QPalette::WindowText) == colour) return;  // a palette change calls back here
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    setPalette(p);
}

namespace {

// The widest a wrapping label asks to be: a long sentence wraps rather than
// widening its column.
constexpr int wrapHintWidth = 480;

}  // namespace

void ToneLabel::setFit(Fit fit) {
    fit_ = fit;
    if (fit == Fit::elide) {
        setWordWrap(false);
        // Ignored lets the layout give the label any width whatever its hint says, so a long title
        // is cut instead of widening its page.
        setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
        setMinimumWidth(0);
    } else if (fit == Fit::wrapAnywhere) {
        setWordWrap(true);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Layouts then ask heightForWidth, so the label grows taller as it gets narrower.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    updateGeometry();
    update();
}

void ToneLabel::setMaxLines(int lines) {
    // Negative counts become 0, which means no limit.
    maxLines_ = std::max(0, lines);
    updateGeometry();
    update();
}

QString ToneLabel::shownText() const {
    if (fit_ != Fit::elide) return text();
    const double room = contentsRect().width();
    return elidedLine(text(), font(), room);
}

namespace {

// Past this many characters a label's text is measured only as far as its
// widest hint could show: the kit's own measure shapes all of it, on every
// layout pass.
constexpr qsizetype longText = 2000;

}  // namespace

bool ToneLabel::hasHeightForWidth() const { return fit_ == Fit::wrapAnywhere || QLabel::hasHeightForWidth(); }

int ToneLabel::heightForWidth(int width) const {
    if (fit_ != Fit::wrapAnywhere) return QLabel::heightForWidth(width);
    const QMargins m = contentsMargins();
    const double room = std::max(1, width - m.left() - m.right());
    // Lays the text out with the same font and line limit as paintEvent, so the height asked for
    // matches the lines painted. The room is kept at 1 or more even when the margins use up the
    // width.
    return int(std::ceil(LaidText(text(), font(), room, maxLines_).height())) + m.top() + m.bottom();
}

QSize ToneLabel::sizeHint() const {
    if (fit_ == Fit::elide && text().size() > longText) {
        const QMargins m = contentsMargins();
        const QFontMetricsF metrics(font());
        // The cap grows with the font: at an average character width of 7 it is 2000 * 7 = 14000.
        const double widest = longText * metrics.averageCharWidth();
        return {int(std::ceil(textWidth(visiblePart(text(), font(), widest), font()))) + m.left() + m.right(),
                int(std::ceil(metrics.height())) + m.top() + m.bottom()};
    }
    if (fit_ != Fit::wrapAnywhere) return QLabel::sizeHint();
    const QMargins m = contentsMargins();
    const int natural =
        int(std::ceil(textWidth(visiblePart(text(), font(), wrapHintWidth), font()))) + m.left() + m.right();
    // A text 120 wide asks for 120; one that would need 900 asks for 480 and the height it has
    // when wrapped there.
    const int width = std::min(natural, wrapHintWidth);
    return {width, heightForWidth(width)};
}

QSize ToneLabel::minimumSizeHint() const {
    if (fit_ == Fit::elide)
        return {0, text().size() > longText ? sizeHint().height() : QLabel::minimumSizeHint().height()};
    if (fit_ != Fit::wrapAnywhere) return QLabel::minimumSizeHint();
    // As narrow as one letter: the words break wherever they must.
    const int narrow = int(std::ceil(QFontMetricsF(font()).averageCharWidth() * 2));
    return {narrow, heightForWidth(narrow)};
}

void ToneLabel::paintEvent(QPaintEvent* event) {
    if (fit_ == Fit::qt || textFormat() != Qt::PlainText) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = contentsRect();
    const QColor colour = palette().color(foregroundRole());
    if (fit_ == Fit::elide) {
        painter.setFont(font());
        painter.setPen(colour);
        // The text is cut afresh for the current width at each paint, so a resize needs no stored
        // copy of the cut line.
        painter.drawText(area, int(alignment()) | Qt::TextSingleLine, shownText());
        return;
    }
    const LaidText laid(text(), font(), area.width(), maxLines_);
    if (alignment() & Qt::AlignHCenter) laid.paintCentred(painter, area.topLeft(), area.width(), colour);
    else laid.paint(painter, area.topLeft(), colour);
}

void ToneLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    // An appearance change that arrives as a palette change makes the tone function run again, and
    // it may now return another colour.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) applyTone();
}

// The thickness is fixed at 1 across the line, and the length expands along it to fill the layout.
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
