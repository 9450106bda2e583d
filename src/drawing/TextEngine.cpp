#include "drawing/TextEngine.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>
#include <QThread>
#include <algorithm>

#include "drawing/ParagraphLines.h"
#include "drawing/TextCut.h"
#include "util/Text.h"

namespace rigmere {
namespace {

// Device units per point. Qt gives a font a whole number of device pixels,
// so on a 72-dpi device 6.8 points would become 7; on this one it is 680.
constexpr double kUnits = 100;

// Every layout is made on this device, 7200 dpi, and scaled down by kUnits
// when drawn, so a layout's numbers divided by kUnits are points.
QPaintDevice* layoutDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(283465);  // 7200.01 dpi, which Qt rounds to 7200
        image.setDotsPerMeterY(283465);
        return image;
    }();
    return &device;
}

double advance(const QFont& font, const QString& text) {
    QTextLayout layout(text, font, layoutDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    double width = 0;
    if (line.isValid()) {
        line.setLineWidth(1e9);
        width = line.horizontalAdvance();
    }
    layout.endLayout();
    return width;
}

// Qt scales absolute letter spacing from the screen's pixels to the device's
// by a factor of its own (a whole number of device pixels per screen pixel);
// it is read once by laying a letter out with and without spacing.
double spacingUnitsPerQtUnit() {
    static const double factor = [] {
        QFont font;
        font.setPointSizeF(10);
        QFont spaced = font;
        spaced.setLetterSpacing(QFont::AbsoluteSpacing, 10);
        const QString letter = QStringLiteral("x");
        return (advance(spaced, letter) - advance(font, letter)) / 10;
    }();
    return factor;
}

// The font as the layout device needs it: letter spacing given in points
// turned into Qt's units, and a pixel size taken as points.
QFont layoutFont(const QFont& font) {
    QFont f = font;
    if (font.pixelSize() > 0) f.setPointSizeF(font.pixelSize());
    if (font.letterSpacingType() == QFont::AbsoluteSpacing && font.letterSpacing() != 0) {
        const double factor = spacingUnitsPerQtUnit();
        if (factor > 0) f.setLetterSpacing(QFont::AbsoluteSpacing, font.letterSpacing() * kUnits / factor);
    }
    return f;
}

Qt::Alignment qtAlignment(TextAlign align) {
    switch (align) {
        case TextAlign::center: return Qt::AlignHCenter;
        case TextAlign::right: return Qt::AlignRight;
        case TextAlign::justified: return Qt::AlignJustify;
        case TextAlign::left:
        case TextAlign::natural: return Qt::AlignLeft;
    }
    return Qt::AlignLeft;
}

// Lays the text out in lines of the given width (in device units), each
// placed below the last.
void layOut(QTextLayout& layout, TextAlign align, double width) {
    QTextOption option(qtAlignment(align));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
}

// Positions in the text after each grapheme, the last being its length.
std::vector<int> graphemeEnds(const QString& text) {
    std::vector<int> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) ends.push_back(int(at));
    return ends;
}

// The bidirectional controls of the part of a text that a cut leaves out.
// Kept with the start, they close what the start opened (a name's isolate,
// an override in it), so a cut name cannot turn what follows it.
QString bidiControlsOf(QStringView cutAway) {
    QString controls;
    for (QChar c : cutAway) {
        const char16_t u = c.unicode();
        if ((u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069)) controls += c;
    }
    return controls;
}

// A wrapped line's characters as it reads: the blanks a line ends in hang
// past its end and its line break is the break itself, so neither is part
// of it (laid out alone, they would move a line aligned right or centred).
QString lineText(QStringView line) {
    while (!line.isEmpty()) {
        const QChar last = line.back();
        const bool noBreak = last == QChar::Nbsp || last.unicode() == 0x2007 || last.unicode() == 0x202F;
        if (last != QChar::LineSeparator && (!last.isSpace() || noBreak)) break;
        line.chop(1);
    }
    return line.toString();
}

// Draws a layout made on the layout device with its origin at a point in points.
// Only the transform is changed, and it is put back afterwards: a save and
// restore around it would make a PDF page write the painter's whole state
// out again on each, for every text drawn.
void drawScaled(QPainter& painter, const QTextLayout& layout, QPointF origin, QPointF layoutOffset,
                int first = 0, int count = -1) {
    const QTransform before = painter.worldTransform();
    painter.translate(origin);
    painter.scale(1 / kUnits, 1 / kUnits);
    const int end = count < 0 ? layout.lineCount() : std::min(layout.lineCount(), first + count);
    for (int i = first; i < end; ++i) layout.lineAt(i).draw(&painter, layoutOffset);
    painter.setWorldTransform(before);
}

}  // namespace

namespace {
thread_local const TextEngine* scopedEngine = nullptr;
}  // namespace

// Fonts are told apart by their whole description (letter spacing and
// kerning included), numbered in the order they are first met.
QString TextEngine::fontKey(const QFont& font) const {
    auto it = fontIds_.constFind(font);
    if (it == fontIds_.constEnd()) it = fontIds_.insert(font, int(fontIds_.size()));
    return QString::number(*it) + QChar(0x1F);
}

LineMetrics TextEngine::measureLine(const QString& text, const QFont& font) const {
    const QString key = fontKey(font) + text;
    if (auto it = lineCache_.constFind(key); it != lineCache_.constEnd()) return *it;
    // A short line measured is usually drawn next (a map's flags and names),
    // so its layout is kept for drawing rather than shaped a second time.
    const bool keeping = text.size() <= keptLineLength && keepsDrawnLines();
    const std::shared_ptr<const QTextLayout> layout = singleLine(text, font, keeping);
    LineMetrics metrics;
    if (layout->lineCount() > 0) {
        const QTextLine line = layout->lineAt(0);
        metrics = {line.horizontalAdvance() / kUnits, line.ascent() / kUnits, line.descent() / kUnits};
    }
    lineCache_.insert(key, metrics);
    if (keeping && !drawnLines_.contains(key)) keepDrawnLine(key, layout);
    return metrics;
}

bool TextEngine::keepsDrawnLines() const {
    // Only the engine of one thread keeps them: a laid-out line holds glyphs
    // of its thread's font cache, which another thread may not use. That is
    // the application's own thread, or the thread a ThreadScope made this
    // engine for.
    if (this == scopedEngine) return true;
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

std::shared_ptr<const QTextLayout> TextEngine::singleLine(const QString& text, const QFont& font, bool forDrawing) {
    auto layout = std::make_shared<QTextLayout>(text, layoutFont(font), layoutDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setCacheEnabled(forDrawing);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (line.isValid()) {
        line.setLineWidth(1e9);
        line.setPosition(QPointF(0, 0));
    }
    layout->endLayout();
    return layout;
}

void TextEngine::keepDrawnLine(const QString& key, std::shared_ptr<const QTextLayout> layout) const {
    if (drawnLines_.size() >= drawnLinesKept) drawnLines_.clear();
    drawnLines_.insert(key, std::move(layout));
}

std::shared_ptr<const TextEngine::Wrapped> TextEngine::wrapped(const QString& text, const QFont& font, TextAlign align,
                                                               double width,
                                                               const std::vector<TextCut::Span>& whole) const {
    // A text drawn page by page asks again with the same string each time;
    // it is known by its shared data without hashing it anew.
    if (last_.result && text.isSharedWith(last_.text) && last_.font == font && last_.align == align &&
        last_.width == width && last_.whole == whole)
        return last_.result;
    QString key = fontKey(font) + QString::number(int(align)) + QChar(0x1F) + QString::number(width, 'g', 12);
    for (const TextCut::Span& span : whole)
        key += QChar(0x1E) + QString::number(span.start) + QChar(0x1E) + QString::number(span.length);
    key += QChar(0x1F) + text;
    if (auto it = wrapCache_.constFind(key); it != wrapCache_.constEnd()) {
        last_ = {text, font, align, width, whole, *it};
        return *it;
    }
    // The breaks are found in the text with its tags unbroken; one code unit
    // stands for another there, so each line's range is the text's own.
    QTextLayout layout(unbrokenForWidth(text, font, width, whole), layoutFont(font), layoutDevice());
    layOut(layout, align, width * kUnits);
    auto result = std::make_shared<Wrapped>();
    result->heights.reserve(size_t(layout.lineCount()));
    result->ranges.reserve(size_t(layout.lineCount()));
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        result->heights.push_back(line.height() / kUnits);
        result->ranges.emplace_back(line.textStart(), line.textLength());
    }
    result->rightToLeft = text.isRightToLeft();
    wrapCache_.insert(key, result);
    last_ = {text, font, align, width, whole, result};
    return result;
}

QString TextEngine::unbrokenForWidth(const QString& text, const QFont& font, double width,
                                     const std::vector<TextCut::Span>& whole) const {
    return TextCut::unbrokenTells(
        text, width, [&](QStringView piece) { return measureLine(piece.toString(), font).width; }, whole);
}

std::vector<double> TextEngine::wrapLines(const QString& text, const QFont& font, TextAlign align, double width,
                                          const std::vector<TextCut::Span>& whole) const {
    return wrapped(text, font, align, width, whole)->heights;
}

std::vector<QString> TextEngine::wrappedLines(const QString& text, const QFont& font, TextAlign align, double width,
                                              const std::vector<TextCut::Span>& whole) const {
    const auto lines = wrapped(text, font, align, width, whole);
    std::vector<QString> out;
    out.reserve(lines->ranges.size());
    for (const auto& [start, length] : lines->ranges) out.push_back(lineText(QStringView(text).mid(start, length)));
    return out;
}

QString TextEngine::elide(const QString& text, const QFont& font, double width, const QString& token) const {
    const TextCut::Line line{
        [&](const QString& part, double room, Qt::TextElideMode) { return elideEnd(part, font, room, token); },
        [&](const QString& part) { return measureLine(part, font).width; }};
    return TextCut::fit(text, width, line);
}

QString TextEngine::elideEnd(const QString& text, const QFont& font, double width, const QString& token) const {
    // A short text that fits (most of them) needs no graphemes told apart.
    if (text.size() <= 64 && measureLine(text, font).width <= width) return text;
    const std::vector<int> ends = graphemeEnds(text);
    // Starts of growing length show whether the text fits without laying
    // out more of it than a line of this width can hold.
    size_t hi = ends.size();  // graphemes known not to fit (the whole text until shown otherwise)
    bool fits = true;
    for (size_t n = 64; n < ends.size(); n *= 2) {
        if (measureLine(text.left(ends[n - 1]), font).width > width) {
            hi = n;
            fits = false;
            break;
        }
    }
    if (fits && measureLine(text, font).width <= width) return text;
    if (measureLine(token, font).width > width) return text;
    // Cut only between graphemes, keeping the longest start that fits.
    size_t lo = 0;  // the first lo graphemes and the token always fit
    auto cut = [&](size_t n) { return n == 0 ? 0 : ends[n - 1]; };
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        if (measureLine(text.left(cut(mid)) + token, font).width <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    // What the kept start leaves open is closed by TextCut around the token.
    return text.left(cut(lo)) + token;
}

void TextEngine::drawLine(QPainter& painter, const QString& text, const QFont& font, QPointF baselineStart) const {
    // A drawing repeats its short lines (a map's flags name the same devices
    // on sheet after sheet), so each is shaped once and kept, a bounded number.
    const bool keeping = keepsDrawnLines();
    const QString key = keeping ? fontKey(font) + text : QString();
    std::shared_ptr<const QTextLayout> kept = keeping ? drawnLines_.value(key) : nullptr;
    if (!kept) {
        kept = singleLine(text, font, true);
        if (keeping) keepDrawnLine(key, kept);
    }
    if (kept->lineCount() == 0) return;
    drawScaled(painter, *kept, baselineStart, QPointF(0, -kept->lineAt(0).ascent()));
}

void TextEngine::drawWrapped(QPainter& painter, const QString& text, const QFont& font, TextAlign align,
                             const QRectF& rect, int firstLine, int lineCount,
                             const std::vector<TextCut::Span>& whole) const {
    const auto lines = wrapped(text, font, align, rect.width(), whole);
    const int total = int(lines->ranges.size());
    const int end = lineCount < 0 ? total : std::min(total, firstLine + lineCount);
    std::shared_ptr<const ParagraphLines> paragraph;  // laid out when a line is drawn
    double top = 0;
    for (int i = std::max(firstLine, 0); i < end; ++i) {
        const double height = lines->heights[size_t(i)];
        // Qt's line heights come out a little taller than the faces' own
        // metrics, so a one-line box sized for the font would lose its only
        // line: the first line is always drawn.
        if (i > firstLine && top + height > rect.height() + 0.01) break;
        if (!paragraph) paragraph = drawnParagraph(text, *lines, font, align, rect.width(), whole);
        if (i >= paragraph->lineCount()) break;
        drawScaled(painter, paragraph->layout(), QPointF(rect.left(), rect.top() + top),
                   QPointF(0, -paragraph->line(i).y()), i, 1);
        top += height;
    }
}

std::shared_ptr<const ParagraphLines> TextEngine::drawnParagraph(const QString& text, const Wrapped& lines,
                                                                 const QFont& font, TextAlign align, double width,
                                                                 const std::vector<TextCut::Span>& whole) const {
    // A report draws the same short texts on page after page (a drafting
    // sheet's zone letters and title block), and a long one over several
    // pages: their layouts are kept, as single lines are.
    const bool keeping = keepsDrawnLines();
    const bool kept = keeping && text.size() <= keptWrapLength;
    QString key;
    if (kept) {
        key = fontKey(font) + QString::number(int(align)) + QChar(0x1F) + QString::number(width, 'g', 17);
        for (const TextCut::Span& span : whole)
            key += QChar(0x1E) + QString::number(span.start) + QChar(0x1E) + QString::number(span.length);
        key += QChar(0x1F) + text;
    }
    if (kept) {
        if (auto found = drawnWraps_.value(key)) return found;
    } else if (keeping) {
        // Known by its shared data, as wrapped() knows it.
        for (const LongDrawn& drawn : longDrawn_)
            if (text.isSharedWith(drawn.text) && drawn.font == font && drawn.align == align && drawn.width == width &&
                drawn.whole == whole)
                return drawn.paragraph;
    }
    std::vector<QString> shown;
    shown.reserve(lines.ranges.size());
    for (const auto& [start, length] : lines.ranges) shown.push_back(lineText(QStringView(text).mid(start, length)));
    QTextOption option(qtAlignment(align));
    option.setTextDirection(lines.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    auto paragraph = std::make_shared<const ParagraphLines>(shown, layoutFont(font), option, width * kUnits,
                                                            layoutDevice());
    if (kept) {
        if (drawnWraps_.size() >= drawnLinesKept) drawnWraps_.clear();
        drawnWraps_.insert(key, paragraph);
    } else if (keeping) {
        LongDrawn drawn{text, font, align, width, whole, paragraph};
        if (longDrawn_.size() < longDrawnKept) longDrawn_.push_back(std::move(drawn));
        else longDrawn_[nextLongDrawn_] = std::move(drawn);
        nextLongDrawn_ = (nextLongDrawn_ + 1) % longDrawnKept;
    }
    return paragraph;
}

const TextEngine& TextEngine::shared() {
    if (scopedEngine) return *scopedEngine;
    static const TextEngine engine;
    return engine;
}

TextEngine::ThreadScope::ThreadScope() : engine_(std::make_unique<const TextEngine>()), outer_(scopedEngine) {
    scopedEngine = engine_.get();
}

TextEngine::ThreadScope::~ThreadScope() { scopedEngine = outer_; }

QFont trackedFont(const TextStyle& style) {
    QFont font = style.font;
    if (style.tracking != 0) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, style.tracking);
        font.setKerning(false);
    }
    return font;
}

namespace {

// Cuts every run of letters longer than longestWord graphemes.
QString shortenLongWords(const QString& s) {
    auto isBreak = [](QChar c) { return c.isSpace() || c == QChar::LineSeparator; };
    QString out;
    qsizetype copied = 0;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        if (isBreak(s[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && !isBreak(s[end])) ++end;
        if (end - i > longestWord) {
            const QString word = s.mid(i, end - i);
            const std::vector<int> ends = graphemeEnds(word);
            if (ends.size() > size_t(longestWord)) {
                out += QStringView(s).mid(copied, i - copied);
                const qsizetype kept = ends[size_t(longestWord) - 2];
                out += QStringView(word).left(kept);
                out += bidiControlsOf(QStringView(word).mid(kept));
                out += QChar(0x2026);
                copied = end;
            }
        }
        i = end;
    }
    if (copied == 0) return s;
    out += QStringView(s).mid(copied);
    return out;
}

}  // namespace

QString displayText(std::string_view utf8, const TextStyle& style) {
    QString s = style.uppercase ? QString::fromStdString(text::upper(utf8))
                                : QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    // A control that reached a report unchanged would draw a box or a gap,
    // and a separator of the file's own would break its line: the reports
    // pass file texts through the label step, and this keeps any that slips
    // by to one mark. Line feeds and returns stay: the reports break lines
    // with them, in their own texts and between the lines of notes.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        if ((u < 0x20 && u != '\n' && u != '\r') || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029)
            s[i] = QChar(0xFFFD);
    }
    // QTextLayout breaks lines only at U+2028.
    s.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    s.replace(QLatin1Char('\n'), QChar::LineSeparator);
    s.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return shortenLongWords(s);
}

}  // namespace rigmere
