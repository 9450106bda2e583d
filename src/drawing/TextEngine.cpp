#include "drawing/TextEngine.h"

#include <QImage>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>

#include "util/Text.h"

namespace rigmere {
namespace {

// Every layout is made on this device: 72 dpi, like the PDF writer, so that a
// point size is also a size in report units.
QPaintDevice* measuringDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(2835);  // 72.009 dpi, which Qt rounds to 72
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return &device;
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

QString fontKey(const QFont& font) {
    return font.toString() + QLatin1Char('|') + QString::number(font.letterSpacing());
}

// Lays the text out in lines of the given width, each placed below the last.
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

}  // namespace

LineMetrics TextEngine::measureLine(const QString& text, const QFont& font) const {
    const QString key = fontKey(font) + QChar(0x1F) + text;
    if (auto it = lineCache_.constFind(key); it != lineCache_.constEnd()) return *it;
    QTextLayout layout(text, font, measuringDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    LineMetrics metrics;
    if (line.isValid()) {
        line.setLineWidth(1e6);
        metrics = {line.horizontalAdvance(), line.ascent(), line.descent()};
    }
    layout.endLayout();
    lineCache_.insert(key, metrics);
    return metrics;
}

std::vector<double> TextEngine::wrapLines(const QString& text, const QFont& font, TextAlign align, double width) const {
    const QString key = fontKey(font) + QChar(0x1F) + QString::number(int(align)) + QChar(0x1F) +
                        QString::number(width, 'g', 12) + QChar(0x1F) + text;
    if (auto it = wrapCache_.constFind(key); it != wrapCache_.constEnd()) return *it;
    QTextLayout layout(text, font, measuringDevice());
    layOut(layout, align, width);
    std::vector<double> heights;
    heights.reserve(size_t(layout.lineCount()));
    for (int i = 0; i < layout.lineCount(); ++i) heights.push_back(layout.lineAt(i).height());
    wrapCache_.insert(key, heights);
    return heights;
}

QString TextEngine::elide(const QString& text, const QFont& font, double width, const QString& token) const {
    if (measureLine(text, font).width <= width) return text;
    if (measureLine(token, font).width > width) return text;
    // Cut only between graphemes, keeping the longest start that fits.
    std::vector<int> cuts{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at < text.size(); at = finder.toNextBoundary())
        cuts.push_back(int(at));
    size_t lo = 0, hi = cuts.size() - 1;  // cuts[lo] always fits
    while (lo < hi) {
        size_t mid = (lo + hi + 1) / 2;
        if (measureLine(text.left(cuts[mid]) + token, font).width <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return text.left(cuts[lo]) + token;
}

void TextEngine::drawLine(QPainter& painter, const QString& text, const QFont& font, QPointF baselineStart) const {
    QTextLayout layout(text, font, measuringDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(1e6);
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    if (!line.isValid()) return;
    layout.draw(&painter, baselineStart - QPointF(0, line.ascent()));
}

void TextEngine::drawWrapped(QPainter& painter, const QString& text, const QFont& font, TextAlign align,
                             const QRectF& rect, int firstLine, int lineCount) const {
    QTextLayout layout(text, font, measuringDevice());
    layOut(layout, align, rect.width());
    const int end = lineCount < 0 ? layout.lineCount() : std::min(layout.lineCount(), firstLine + lineCount);
    if (firstLine >= end) return;
    const double top = layout.lineAt(firstLine).y();
    for (int i = firstLine; i < end; ++i) {
        QTextLine line = layout.lineAt(i);
        // Qt's line heights come out a little taller than the faces' own
        // metrics, so a one-line box sized for the font would lose its only
        // line: the first line is always drawn.
        if (i > firstLine && line.y() - top + line.height() > rect.height() + 0.01) break;
        line.draw(&painter, QPointF(rect.left(), rect.top() - top));
    }
}

const TextEngine& TextEngine::shared() {
    static const TextEngine engine;
    return engine;
}

QFont trackedFont(const TextStyle& style) {
    QFont font = style.font;
    if (style.tracking != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, style.tracking);
    return font;
}

QString displayText(std::string_view utf8, const TextStyle& style) {
    QString s = style.uppercase ? QString::fromStdString(text::upper(utf8))
                                : QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    // QTextLayout breaks lines only at U+2028.
    s.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    s.replace(QLatin1Char('\n'), QChar::LineSeparator);
    s.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return s;
}

}  // namespace rigmere
