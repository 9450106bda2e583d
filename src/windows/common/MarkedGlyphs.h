#pragma once
#include <QFont>
#include <QString>
#include <vector>

#include "windows/common/model/Utf16Range.h"

class QColor;
class QPaintDevice;
class QPainter;
class QPointF;
class QTextLine;

namespace rigmere {

// Where the glyphs of some characters of one line of text stand, the line
// laid out as the windows draw it (a left-to-right paragraph, each isolated
// name in its own direction). A search match in a right-to-left or mixed
// name is no stretch counted from the line's left edge: its glyphs stand
// wherever the layout put them, in one place or several.
namespace MarkedGlyphs {

struct Span {
    double left = 0;
    double right = 0;
    bool operator==(const Span&) const = default;
};

// The stretches the glyphs of `range` cover, from the line's left edge,
// left to right and apart; the bidirectional controls in the range (no
// glyphs of their own) cover nothing. Measured for `device`, as a painter
// on it draws the line (none: the screen).
std::vector<Span> spans(const QString& line, const QFont& font, Utf16Range range,
                        const QPaintDevice* device = nullptr);

// The same for a line of a paragraph laid out whole (ParagraphLines):
// `range` in the paragraph's `text`, the stretches from the layout's left
// edge. Only what the line holds of the range counts.
std::vector<Span> spans(const QTextLine& line, const QString& text, const QFont& font, Utf16Range range);

// Fills `height` from `top` under the glyphs of `range` of a line drawn
// from `left`, in the painter's device.
void paint(QPainter& painter, const QString& line, const QFont& font, Utf16Range range, double left, double top,
           double height, const QColor& colour);
// The same under a line of a laid-out paragraph drawn with the layout's
// left edge at `left`.
void paint(QPainter& painter, const QTextLine& line, const QString& text, const QFont& font, Utf16Range range,
           double left, double top, double height, const QColor& colour);

}  // namespace MarkedGlyphs

}  // namespace rigmere
