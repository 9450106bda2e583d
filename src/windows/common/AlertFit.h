#pragma once
#include <QString>

class QFont;
class QMessageBox;

namespace rigmere {

// The widest an alert grows, in points: narrower than every window it
// attaches to (the welcome window is 780 wide).
inline constexpr int maxAlertWidth = 560;
// The tallest its text below the title grows, in points (about twenty
// lines); a longer one (the failures of a request of many files) scrolls
// inside the alert, which stays shorter than every window it attaches to.
inline constexpr int maxAlertTextHeight = 360;

// `text` with break opportunities (U+200B) inside each path and each word
// wider than `width` in `font`, so a long unbroken file text wraps inside
// the word instead of widening or overflowing the alert. A path (a word
// starting with "/" or "~/", maybe after a quote) breaks after its "/"s only
// (its dashes joined by U+2060), a part of a word still wider than the line
// between any two characters, and never right after the quote (or the quote
// and "/") that opens the word.
QString breakableText(const QString& text, const QFont& font, qreal width);

// The narrowest width (at most `limit`) at which `text` takes at most two
// lines in `font`; a sentence that fits on one line of `oneLineUpTo` keeps
// that one line.
qreal twoLineWidth(const QString& text, const QFont& font, qreal limit, qreal oneLineUpTo);

// Sizes a message box whose texts are set: never wider than maxAlertWidth,
// each sentence on as few as two lines where that width allows and on every
// line it needs beyond, and long words broken; a text below the title taller
// than maxAlertTextHeight scrolls. Call before the box is shown; the box
// keeps its own layout.
void fitAlert(QMessageBox* box);

}  // namespace rigmere
