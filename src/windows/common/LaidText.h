#pragma once
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "windows/common/model/Utf16Range.h"

class QPainter;
class QPointF;

namespace rigmere {

class ParagraphLines;

// A text laid out for painting in a width: wrapped at word boundaries, at
// most `maxLines` lines (0: as many as it needs) with the last one cut by an
// ellipsis when text remains, and one range drawn on the search highlight.
// Lay out, ask the height, paint: the widgets that paint many texts use this
// instead of one QLabel each. Its lines are painted from one layout of the
// whole text (ParagraphLines), so a mixed name that wraps reads in order on
// every line.
class LaidText {
public:
    LaidText(const QString& text, const QFont& font, double width, int maxLines = 1,
             std::optional<Utf16Range> highlight = std::nullopt);

    double height() const { return height_; }
    double firstAscent() const { return ascent_; }
    int lineCount() const { return int(lines_.size()); }
    bool isCut() const { return cut_; }
    // The widest line, which may be narrower than the width given.
    double usedWidth() const { return usedWidth_; }

    // Paints with the top-left corner of the first line at `topLeft`.
    void paint(QPainter& painter, const QPointF& topLeft, const QColor& color) const;
    // The same with each line centred in `width`.
    void paintCentred(QPainter& painter, const QPointF& topLeft, double width, const QColor& color) const;

private:
    struct Line {
        QString text;  // the line's part of the text as shown, "…" and what it closes included
        double y = 0;
        std::optional<Utf16Range> highlight;  // in this line's own positions
        double width = 0;
        QString opened;  // what the lines before leave open where it begins
    };
    // The lines as one paragraph, laid out when first painted.
    const ParagraphLines& paragraph() const;
    void paintLine(QPainter& painter, int index, const QPointF& origin, const QColor& color) const;
    QFont font_;
    std::vector<Line> lines_;
    mutable std::shared_ptr<const ParagraphLines> paragraph_;
    double height_ = 0;
    double ascent_ = 0;
    double usedWidth_ = 0;
    bool cut_ = false;
};

// The most lines one row of a log or event table lays out, about a tall
// screen of them. Past them the row's text is cut with "…", so a row costs
// at most a screen's worth of layout to measure and to paint whatever the
// length of its text (an event may hold a hundred thousand characters); the
// page's Copy still gives the whole text.
inline constexpr int mostRowLines = 40;

// The natural one-line width of a text in a font.
double textWidth(const QString& text, const QFont& font);

// The first characters of a text that could fill `width` (a generous bound:
// every character at least a sixth of the line's height wide), so a very
// long text is cut before it is shaped; the text itself when it is short.
QString visiblePart(const QString& text, const QFont& font, double width);

// One line of text cut with "…" at `width` (at its end, in its middle or at
// its start), shaping only what can be seen: the windows' one way to cut a
// line, through TextCut, so a cut keeps a tag that tells a record from
// others of its name and the isolates of what it keeps closed.
QString elidedLine(const QString& text, const QFont& font, double width, Qt::TextElideMode mode = Qt::ElideRight);
// The same measured by the metrics a painter's device gives.
QString elidedLine(const QString& text, const QFontMetricsF& metrics, double width,
                   Qt::TextElideMode mode = Qt::ElideRight);

}  // namespace rigmere
