/*
 * Finds where a range of characters stands in a laid-out line and fills the background there. A
 * plain string is first laid out as a single line; a line of an existing layout goes straight to
 * the second spans, which both paths share. That one collects a span for each glyph, sorts them by
 * position and joins neighbours, and the paint functions fill one rectangle for each resulting
 * stretch.
 */
#include "windows/common/MarkedGlyphs.h"

#include <QColor>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

#include "windows/common/ParagraphDirection.h"

namespace rigmere::MarkedGlyphs {

namespace {

// A format character (an isolate, an override, a joiner) is drawn as
// nothing, but the raw font still gives the glyph it stands on an advance.
bool drawsNothing(QChar c) { return c.category() == QChar::Other_Format; }

}  // namespace

std::vector<Span> spans(const QString& line, const QFont& font, Utf16Range range, const QPaintDevice* device) {
    // A range reaching past the line is cut to it: begin 8, length 5 in a line of 10 gives 8 to
    // 10.
    const int begin = std::clamp(range.begin, 0, int(line.size()));
    const int end = std::clamp(range.begin + range.length, begin, int(line.size()));
    if (begin >= end) return {};
    QTextLayout layout(line, font, device);
    QTextOption option;
    option.setTextDirection(ParagraphDirection::ofWindows());
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine laid = layout.createLine();
    if (!laid.isValid()) {
        layout.endLayout();
        return {};
    }
    // Setting the width is what lays the line out, so it must come before any glyph is asked for.
    laid.setLineWidth(1e6);
    layout.endLayout();
    // The line refers to the local layout, so its spans are taken while that still exists.
    return spans(laid, line, font, range);
}

std::vector<Span> spans(const QTextLine& line, const QString& text, const QFont& font, Utf16Range range) {
    const int begin = std::clamp(range.begin, line.textStart(), line.textStart() + line.textLength());
    const int end = std::clamp(range.begin + range.length, begin, line.textStart() + line.textLength());
    // The loop below indexes the text up to the end, so a text shorter than the layout's gives
    // nothing.
    if (begin >= end || end > int(text.size())) return {};

    std::vector<Span> glyphs;
    const auto add = [&](int from, int to) {
        if (from >= to) return;
        for (const QGlyphRun& run : line.glyphRuns(from, to - from)) {
            const QList<QPointF> positions = run.positions();
            const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
            for (qsizetype g = 0; g < positions.size() && g < advances.size(); ++g)
                if (advances[g].x() > 0) glyphs.push_back({positions[g].x(), positions[g].x() + advances[g].x()});
        }
    };
    int from = begin;
    // Splits the range at characters that draw nothing: for 2 to 6 with a control at 4, the pieces
    // are 2 to 4 and 5 to 6. Adjacent controls leave empty pieces, which add skips.
    for (int i = begin; i < end; ++i)
        if (drawsNothing(text[i])) {
            add(from, i);
            from = i + 1;
        }
    add(from, end);
    if (glyphs.empty()) return {};

    // Glyphs side by side make one stretch; the font's tracking and the
    // rounding of positions may leave a hair between them.
    std::sort(glyphs.begin(), glyphs.end(), [](const Span& a, const Span& b) { return a.left < b.left; });
    // With a hair of 0.5, spans 0–5, 5.3–9 and 12–15 become 0–9 and 12–15. Absolute spacing of
    // either sign widens the tolerance.
    const double hair = 0.5 + (font.letterSpacingType() == QFont::AbsoluteSpacing ? std::abs(font.letterSpacing()) : 0);
    std::vector<Span> out{glyphs.front()};
    for (size_t g = 1; g < glyphs.size(); ++g) {
        // The larger right edge is kept, since a glyph may end inside the one before it.
        if (glyphs[g].left <= out.back().right + hair) out.back().right = std::max(out.back().right, glyphs[g].right);
        else out.push_back(glyphs[g]);
    }
    return out;
}

void paint(QPainter& painter, const QString& line, const QFont& font, Utf16Range range, double left, double top,
           double height, const QColor& colour) {
    for (const Span& span : spans(line, font, range, painter.device()))
        painter.fillRect(QRectF(left + span.left, top, span.right - span.left, height), colour);
}

void paint(QPainter& painter, const QTextLine& line, const QString& text, const QFont& font, Utf16Range range,
           double left, double top, double height, const QColor& colour) {
    for (const Span& span : spans(line, text, font, range))
        painter.fillRect(QRectF(left + span.left, top, span.right - span.left, height), colour);
}

}  // namespace rigmere::MarkedGlyphs
