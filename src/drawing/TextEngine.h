#pragma once
#include <QFont>
#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>
#include <string_view>
#include <vector>

#include "drawing/TextCut.h"
#include "drawing/TextStyle.h"

class QPainter;
class QTextLayout;

namespace rigmere {

class ParagraphLines;

struct LineMetrics {
    double width = 0;  // typographic advance, trailing spaces included
    double ascent = 0;
    double descent = 0;
};

// Lays report text out for measuring and for drawing, in points, on a device
// that needs no painter, so a layout pass without a drawing context makes the
// same decisions as the pass that draws. The measuring steps are virtual so
// tests can put a deterministic engine in their place.
//
// Fonts are taken at their fractional point size and their letter spacing
// (absolute, in points): Qt rounds a font's pixel size to a whole number, so
// text is laid out a hundred times larger and drawn scaled down, which keeps
// sizes such as 6.8 exact on paper and on screen alike.
class TextEngine {
public:
    virtual ~TextEngine() = default;

    // One unwrapped line.
    virtual LineMetrics measureLine(const QString& text, const QFont& font) const;
    // The height of every line of the text wrapped to a width (word wrap,
    // words longer than the width broken anywhere). What tells a record from
    // others of its name (" · 2 of 3", " · 1 of 2 in the older save", a
    // device kind, the model between a name and its place) is never broken
    // across lines where a line can hold it, and stays on the line of the
    // name's last word where the two fit one: the name wraps before that
    // word. Else a line ends after the separator before it, never before
    // (TextCut::unbrokenTells). Each span of `whole` (a model, a type) is
    // broken only where a line cannot hold it.
    virtual std::vector<double> wrapLines(const QString& text, const QFont& font, TextAlign align, double width,
                                          const std::vector<TextCut::Span>& whole = {}) const;
    // The text of each of those lines as it reads, without the blanks or the
    // line break it ends in.
    std::vector<QString> wrappedLines(const QString& text, const QFont& font, TextAlign align, double width,
                                      const std::vector<TextCut::Span>& whole = {}) const;

    // The text cut at its end so that it and the token fit the width; the
    // whole text when it fits, or when not even the token fits. Only the
    // start that can show is measured, so a very long text costs no more
    // than a short one. The cut goes through TextCut: a tag that tells a
    // record from others of its name stays whole after the "…", and what
    // the kept start leaves open is closed.
    QString elide(const QString& text, const QFont& font, double width, const QString& token = QStringLiteral("\u2026")) const;

    // Draws one line with its baseline starting at a point.
    void drawLine(QPainter& painter, const QString& text, const QFont& font, QPointF baselineStart) const;
    // Draws lines [firstLine, firstLine + lineCount) of the wrapped text (all
    // from firstLine when lineCount is negative) with the first of them at the
    // rectangle's top; further lines that would pass the rectangle's bottom
    // are left out. The lines are those wrapLines counts, of the text's own
    // characters, drawn from one layout of the whole text as one paragraph,
    // so each reads in the order the text gives it. A text drawn page by page
    // is laid out once for all its pages.
    void drawWrapped(QPainter& painter, const QString& text, const QFont& font, TextAlign align, const QRectF& rect,
                     int firstLine = 0, int lineCount = -1, const std::vector<TextCut::Span>& whole = {}) const;

    // The engine reports use unless a test gives its own: the process's, or
    // the one of the ThreadScope the calling thread is in.
    static const TextEngine& shared();

    // An engine of its own for the work on this thread while the scope
    // lives: an engine's caches belong to one thread, and a report made away
    // from the main thread must not share the windows' engine.
    class ThreadScope {
    public:
        ThreadScope();
        ~ThreadScope();
        ThreadScope(const ThreadScope&) = delete;
        ThreadScope& operator=(const ThreadScope&) = delete;

    private:
        std::unique_ptr<const TextEngine> engine_;
        const TextEngine* outer_;
    };

private:
    // The cut itself, at the end of the text.
    QString elideEnd(const QString& text, const QFont& font, double width, const QString& token) const;

    struct Wrapped {
        std::vector<double> heights;                  // points
        std::vector<std::pair<int, int>> ranges;      // each line's start and length in the text
        bool rightToLeft = false;                     // the direction of the text as a whole
    };
    std::shared_ptr<const Wrapped> wrapped(const QString& text, const QFont& font, TextAlign align, double width,
                                           const std::vector<TextCut::Span>& whole) const;
    // The text wrapped as it is laid out for its line breaks: what tells a
    // record apart kept whole and with the word before it, and the spans of
    // `whole` unbroken (TextCut::unbrokenTells).
    QString unbrokenForWidth(const QString& text, const QFont& font, double width,
                             const std::vector<TextCut::Span>& whole) const;
    // A wrapped text laid out to be drawn at its width: one paragraph, in
    // the lines `lines` gives.
    std::shared_ptr<const ParagraphLines> drawnParagraph(const QString& text, const Wrapped& lines, const QFont& font,
                                                         TextAlign align, double width,
                                                         const std::vector<TextCut::Span>& whole) const;

    QString fontKey(const QFont& font) const;
    bool keepsDrawnLines() const;
    static std::shared_ptr<const QTextLayout> singleLine(const QString& text, const QFont& font, bool forDrawing);
    void keepDrawnLine(const QString& key, std::shared_ptr<const QTextLayout> layout) const;

    struct LastWrap {
        QString text;
        QFont font;
        TextAlign align = TextAlign::left;
        double width = 0;
        std::vector<TextCut::Span> whole;
        std::shared_ptr<const Wrapped> result;
    };
    mutable LastWrap last_;
    mutable QHash<QFont, int> fontIds_;
    mutable QHash<QString, LineMetrics> lineCache_;
    mutable QHash<QString, std::shared_ptr<const Wrapped>> wrapCache_;
    static constexpr qsizetype drawnLinesKept = 4096;
    mutable QHash<QString, std::shared_ptr<const QTextLayout>> drawnLines_;  // single lines laid out for drawing
    // Lines measured and wrapped texts up to these many characters are kept
    // laid out for drawing.
    static constexpr qsizetype keptLineLength = 64;
    static constexpr qsizetype keptWrapLength = 512;
    mutable QHash<QString, std::shared_ptr<const ParagraphLines>> drawnWraps_;
    // The last longer texts drawn, which a report draws again on its next
    // page (the cells of a row too tall for one page flow on side by side).
    struct LongDrawn {
        QString text;
        QFont font;
        TextAlign align = TextAlign::left;
        double width = 0;
        std::vector<TextCut::Span> whole;
        std::shared_ptr<const ParagraphLines> paragraph;
    };
    static constexpr size_t longDrawnKept = 8;
    mutable std::vector<LongDrawn> longDrawn_;
    mutable size_t nextLongDrawn_ = 0;
};

// The font of a style with its tracking applied as letter spacing: the
// style's points after every letter, in place of the face's pair kerning.
QFont trackedFont(const TextStyle& style);
// The text as a style shows it: upper-cased when the style says so, with
// line breaks (LF, CR, CR LF) that the layout honours, every other control
// character and each line or paragraph separator as U+FFFD, and every word longer than
// `longestWord` characters cut to that length ending in "…", since no
// reader follows such a word and laying it out costs more than its length.
QString displayText(std::string_view utf8, const TextStyle& style);
inline constexpr int longestWord = 256;

}  // namespace rigmere
