/*
 * A text field that fixes its own height to its content: construction, a text change and a resize
 * each apply wantedHeight, which holds the document's height between the two line limits. The
 * textChanged handler also reports edits, except while setText has quiet_ raised. The ground and
 * frame are painted on the widget itself in event, so the viewport above them is kept transparent.
 */
#include "windows/common/GrowingTextField.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QEvent>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "windows/common/ShownSentence.h"
#include "windows/common/Tone.h"

namespace rigmere {
namespace {

constexpr int marginX = 6, marginY = 4;

}  // namespace

GrowingTextField::GrowingTextField(const QFont& font, int minLines, int maxLines, const ShownText& placeholder,
                                   QWidget* parent)
    : QTextEdit(parent), minLines_(std::max(1, minLines)), maxLines_(std::max(minLines, maxLines)) {
    setAcceptRichText(false);
    setFont(font);
    document()->setDefaultFont(font);
    // Without a margin of its own the document's height is that of its lines, which wantedHeight
    // can compare with multiples of lineHeight; the space around the text comes from the viewport
    // margins.
    document()->setDocumentMargin(0);
    setPlaceholderText(shownText(placeholder));
    setFrameShape(QFrame::NoFrame);
    setViewportMargins(marginX, marginY, marginX, marginY);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab moves to the next control instead of writing a tab character.
    setTabChangesFocus(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QTextEdit::textChanged, this, [this] {
        setFixedHeight(wantedHeight());
        if (!quiet_ && edited) edited(toPlainText());
    });
    setFixedHeight(wantedHeight());
}

void GrowingTextField::setText(const QString& text) {
    if (text == toPlainText()) return;
    // setPlainText emits textChanged before it returns, so raising the flag around the call is
    // enough; the height is still updated.
    quiet_ = true;
    setPlainText(text);
    quiet_ = false;
}

double GrowingTextField::lineHeight() const { return QFontMetricsF(font()).lineSpacing(); }

int GrowingTextField::wantedHeight() const {
    const double content = document()->size().height();
    const double h = std::clamp(content, minLines_ * lineHeight(), maxLines_ * lineHeight());
    // With limits of 2 and 5 lines and a spacing of 16.5, one line of text gives 33 + 8 = 41; a
    // content height of 200 is cut to 82.5, rounded up to 83, and gives 91, and the rest scrolls.
    return int(std::ceil(h)) + 2 * marginY;
}

QSize GrowingTextField::sizeHint() const { return {200, wantedHeight()}; }
QSize GrowingTextField::minimumSizeHint() const { return {60, wantedHeight()}; }

void GrowingTextField::resizeEvent(QResizeEvent* event) {
    // The base class goes first, so that the height read below belongs to the new width.
    QTextEdit::resizeEvent(event);
    // A new width wraps the text again.
    setFixedHeight(wantedHeight());
}

bool GrowingTextField::event(QEvent* event) {
    // The field's own paint (not its viewport's): the drafted ground and
    // frame under the margins and the text alike.
    if (event->type() == QEvent::Paint) {
        QPainter painter(this);
        const QRectF bounds = rect();
        painter.fillRect(bounds, Tone::faded(Tone::ground(), 0.7));
        painter.setPen(QPen(Tone::controlBorder(), 1));
        // The half-pixel inset centres the 1-wide pen within the outermost pixels, so the frame is
        // not cut at the widget's edge.
        painter.drawRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5));
        return true;
    }
    return QTextEdit::event(event);
}

}  // namespace rigmere
