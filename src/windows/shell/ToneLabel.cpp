/*
 * Colours a label through a callback rather than a fixed colour: applyTone() calls it at
 * construction, from setTone() and on each palette change.
 */
#include "windows/shell/ToneLabel.h"

#include <QEvent>

#include "windows/common/Faces.h"
#include "windows/common/Tone.h"

namespace rigmere::shell {

ToneLabel::ToneLabel(const QString& text, const QFont& font, ToneOf tone, QWidget* parent)
    : QLabel(parent), tone_(std::move(tone)) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(font);
    applyTone();
}

// An empty tone leaves the colour last applied in place, since applyTone() then returns early.
void ToneLabel::setTone(ToneOf tone) {
    tone_ = std::move(tone);
    applyTone();
}

void ToneLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !applying_) applyTone();
}

void ToneLabel::applyTone() {
    if (!tone_) return;
    // Setting the palette sends another palette change; that one is ours.
    applying_ = true;
    // Starts from the label's present palette so that its other roles stay as they are.
    QPalette p = palette();
    p.setColor(QPalette::WindowText, tone_());
    setPalette(p);
    applying_ = false;
}

// Upper-casing happens here once; a later setText() shows its text as given.
CaptionLabel::CaptionLabel(const QString& text, double size, ToneOf tone, QWidget* parent)
    : ToneLabel(text.toUpper(), Faces::tracked(Faces::mono(size, Faces::Weight::semibold), 1.0),
                tone ? std::move(tone) : ToneOf(&Tone::inkFaint), parent) {
    setWordWrap(false);
}

}  // namespace rigmere::shell
