#include "windows/common/LaidText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

#include "drawing/ParagraphLines.h"
#include "drawing/TextCut.h"
#include "windows/common/MarkedGlyphs.h"
#include "windows/common/ParagraphDirection.h"
#include "windows/common/Tone.h"

namespace rigmere {

namespace {

std::optional<Utf16Range> clipped(std::optional<Utf16Range> range, int lineStart, int lineLength) {
    if (!range) return std::nullopt;
    const int begin = std::max(range->begin, lineStart);
    const int end = std::min(range->begin + range->length, lineStart + lineLength);
    if (begin >= end) return std::nullopt;
    return Utf16Range{begin - lineStart, end - begin};
}

// The bidirectional embeddings, overrides and isolates open at the end of a
// stretch of text, as the characters that opened them, carried on from
// those open before it: a cut of the line that begins there closes them.
void carryOpened(QString& open, QStringView text) { open = TextCut::openersOf(QString(open + text.toString())); }

// What ends a text and tells a record from others of its name (" · 2 of 3",
// " · FreeSpeak Edge beltpack"), as the cut step finds it; empty where the
// text ends otherwise. Only the text's end is read: a tag is short.
QString trailingTag(QStringView text) {
    const QStringView tail = text.right(96);
    const std::vector<TextCut::Span> tags = TextCut::tagsIn(tail);
    if (tags.empty() || tags.back().start + tags.back().length != tail.size()) return {};
    return tail.mid(tags.back().start).toString();
}

// A very long text shortened to about `bound` code units for its few
// lines, as the cut would leave it: what tells a record apart, where it
// stands past the bound near the text's end ("… · 2 of 2"), is kept after a
// "…" that stands for what was left out, with the isolates the kept start
// leaves open closed before it. `head` is how much of the text's start is
// kept. None when no tag runs past the bound, or when what would be kept
// after it is long.
struct KeptTag {
    QString text;
    qsizetype head = 0;
};
std::optional<KeptTag> shortenedKeepingTag(const QString& text, qsizetype bound) {
    for (const TextCut::Span& tag : TextCut::tagsIn(text)) {
        if (tag.start + tag.length <= bound) continue;
        if (text.size() - tag.start > bound / 2) return std::nullopt;
        const QString head = text.left(std::min(tag.start, bound));
        return KeptTag{head + TextCut::closersOf(head) + QChar(0x2026) +
                           TextCut::openersOf(QStringView(text).left(tag.start)) + text.mid(tag.start),
                       head.size()};
    }
    return std::nullopt;
}

}  // namespace

double textWidth(const QString& text, const QFont& font) { return QFontMetricsF(font).horizontalAdvance(text); }

namespace {

qsizetype visibleBound(const QFontMetricsF& metrics, double width) {
    const double narrowest = std::max(1.0, metrics.height() / 6);
    return qsizetype(std::max(0.0, width) / narrowest) + 66;
}

}  // namespace

QString visiblePart(const QString& text, const QFont& font, double width) {
    const qsizetype bound = visibleBound(QFontMetricsF(font), width);
    return text.size() > bound ? text.left(bound) : text;
}

namespace {

// Qt's cut of one line, shaping only what can be seen: past the bound, the
// start (and for a cut in the middle or at the start, the end) that could
// fill the width stands for the rest.
QString cutBounded(const QFontMetricsF& metrics, const QString& text, double width, Qt::TextElideMode mode) {
    const qsizetype bound = visibleBound(metrics, width);
    if (text.size() <= bound || (mode != Qt::ElideRight && text.size() <= 2 * bound))
        return metrics.elidedText(text, mode, width);
    if (mode != Qt::ElideRight) return metrics.elidedText(text.left(bound) + text.right(bound), mode, width);
    // Characters narrower than the bound assumed may leave the cut text
    // whole within the width: the "…" still says that more follows.
    const QString elided = metrics.elidedText(text.left(bound) + QChar(0x2026), Qt::ElideRight, width);
    return elided.isEmpty() || elided.endsWith(QChar(0x2026)) ? elided : elided + QChar(0x2026);
}

}  // namespace

QString elidedLine(const QString& text, const QFont& font, double width, Qt::TextElideMode mode) {
    return elidedLine(text, QFontMetricsF(font), width, mode);
}

QString elidedLine(const QString& text, const QFontMetricsF& metrics, double width, Qt::TextElideMode mode) {
    const TextCut::Line line{
        [&](const QString& part, double room, Qt::TextElideMode how) { return cutBounded(metrics, part, room, how); },
        [&](const QString& part) { return metrics.horizontalAdvance(part); }};
    return TextCut::fit(text, width, line, mode);
}

namespace {

// Of a line cut with what was open where it begins (`opened`) put before
// it, the line's own part: drawn as a part of the whole text, the line
// needs not open again what the lines before it opened. A cut that kept
// nothing of the line closes that first.
QString withoutOpened(const QString& cut, const QString& opened) {
    if (cut.startsWith(opened)) return cut.mid(opened.size());
    return TextCut::closersOf(opened) + cut;
}

// How many characters of the line's own text such a cut keeps before its "…".
int keptOf(const QString& cut, const QString& opened) {
    if (!cut.startsWith(opened)) return 0;
    const qsizetype mark = cut.indexOf(QChar(0x2026));
    return std::max(0, int(mark < 0 ? cut.size() : mark) - int(opened.size()));
}

}  // namespace

LaidText::LaidText(const QString& given, const QFont& font, double width, int maxLines, std::optional<Utf16Range> highlight)
    : font_(font) {
    const QFontMetricsF metrics(font);
    ascent_ = metrics.ascent();
    const double lineHeight = metrics.height();
    width = std::max(0.0, width);

    // Line feeds break lines as the text asks; one code unit each, so the
    // highlight positions stay valid.
    // A few lines hold only so many characters: past a generous bound (a
    // character at least a sixth of a line's height wide) the rest of a very
    // long text could only be cut away, and shaping it would cost its length.
    QString text = given;
    bool shortened = false, keptTag = false;
    if (maxLines > 0) {
        const double narrowest = std::max(1.0, lineHeight / 6);
        const qsizetype bound = qsizetype(maxLines) * (qsizetype(width / narrowest) + 2) + 64;
        if (text.size() > bound) {
            if (auto kept = shortenedKeepingTag(text, bound)) {
                text = std::move(kept->text);
                keptTag = true;
                // A mark past the kept start would land on the wrong characters.
                highlight = clipped(highlight, 0, int(kept->head));
            } else {
                text.truncate(bound);
                shortened = true;
            }
        }
    }
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    // What tells a record apart (" · 1 of 2") never ends a line halfway.
    QTextLayout layout(TextCut::unbrokenTags(text), font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(ParagraphDirection::ofWindows());
    layout.setTextOption(option);
    layout.beginLayout();
    // What is open where the line begins: a cut of the line closes it.
    QString opened;
    int scanned = 0;
    int previousStart = 0;  // where the line before began
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        const int start = line.textStart();
        carryOpened(opened, QStringView(text).mid(scanned, start - scanned));
        scanned = start;
        const bool last = maxLines > 0 && int(lines_.size()) == maxLines - 1;
        if (last && (shortened || start + line.textLength() < text.size())) {
            // Text remains past the last line allowed: the rest of the text
            // is cut on this line with an ellipsis.
            QString rest = text.mid(start);
            rest.replace(QChar::LineSeparator, QLatin1Char(' '));
            // Cut with what is open where the line begins, so the cut
            // closes that too.
            const QString cut = elidedLine(opened + rest, font_, width);
            QString elided = withoutOpened(cut, opened);
            std::optional<Utf16Range> lastHighlight = clipped(highlight, start, keptOf(cut, opened));
            // Where what tells the record apart cannot share the last line
            // with any of the name, the line before ends the name with "…"
            // and the tag has the last line to itself, its separator first.
            const QString tag = trailingTag(rest);
            const QString body = rest.left(rest.size() - tag.size());
            QString tagOpened = opened;
            carryOpened(tagOpened, body);
            const QString tagLine = tagOpened + tag.mid(1);
            if (!tag.isEmpty() && !cut.endsWith(tag) && !lines_.empty() && !body.trimmed().isEmpty() &&
                metrics.horizontalAdvance(tagLine) <= width) {
                Line& before = lines_.back();
                const QString beforeCut = elidedLine(before.opened + before.text + body, font_, width);
                before.text = withoutOpened(beforeCut, before.opened);
                before.highlight = clipped(highlight, previousStart, keptOf(beforeCut, before.opened));
                before.width = metrics.horizontalAdvance(before.text);
                usedWidth_ = std::max(usedWidth_, before.width);
                // The cut of the line before closed what was open: the tag
                // opens again what holds it.
                elided = tagLine;
                lastHighlight = clipped(highlight, start + int(body.size()) + 1, int(tag.size()) - 1);
                if (lastHighlight) lastHighlight->begin += int(tagOpened.size());
            }
            const double elidedWidth = metrics.horizontalAdvance(elided);
            lines_.push_back({elided, lines_.size() * lineHeight, lastHighlight, elidedWidth, opened});
            usedWidth_ = std::max(usedWidth_, elidedWidth);
            cut_ = true;
            break;
        }
        QString lineText = text.mid(start, line.textLength());
        while (lineText.endsWith(QChar::LineSeparator) || lineText.endsWith(QLatin1Char('\r'))) lineText.chop(1);
        lines_.push_back({lineText, lines_.size() * lineHeight, clipped(highlight, start, int(lineText.size())),
                          line.naturalTextWidth(), opened});
        previousStart = start;
        usedWidth_ = std::max(usedWidth_, line.naturalTextWidth());
        if (last) break;
    }
    layout.endLayout();
    if (lines_.empty()) lines_.push_back({QString(), 0, std::nullopt, 0, QString()});
    if (shortened && !cut_) {
        // Characters narrower than the bound assumed ended within fewer lines.
        Line& end = lines_.back();
        end.text = withoutOpened(elidedLine(end.opened + end.text + QChar(0x2026), font_, width), end.opened);
        if (!end.text.endsWith(QChar(0x2026))) end.text += QChar(0x2026);
        end.width = metrics.horizontalAdvance(end.text);
        usedWidth_ = std::max(usedWidth_, end.width);
        cut_ = true;
    }
    // A text kept whole but for what its "…" stands for is cut all the same.
    cut_ = cut_ || keptTag;
    height_ = lines_.size() * lineHeight;
}

const ParagraphLines& LaidText::paragraph() const {
    if (!paragraph_) {
        std::vector<QString> texts;
        texts.reserve(lines_.size());
        for (const Line& line : lines_) texts.push_back(line.text);
        // Every line starts at the left, as the windows place text.
        QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
        option.setTextDirection(ParagraphDirection::ofWindows());
        paragraph_ = std::make_shared<const ParagraphLines>(texts, font_, option, 1e6);
    }
    return *paragraph_;
}

void LaidText::paintLine(QPainter& painter, int index, const QPointF& origin, const QColor& color) const {
    const ParagraphLines& laid = paragraph();
    if (index >= laid.lineCount()) return;
    const QTextLine textLine = laid.line(index);
    const Line& line = lines_[size_t(index)];
    const QFontMetricsF metrics(font_);
    // The mark covers the glyphs that matched, wherever the layout put them.
    if (line.highlight)
        MarkedGlyphs::paint(painter, textLine, laid.text(),
                            font_, Utf16Range{line.highlight->begin + laid.start(index), line.highlight->length},
                            origin.x(), origin.y(), metrics.height(), Tone::highlight());
    painter.setPen(color);
    // Each line's baseline one ascent of the font below its top.
    textLine.draw(&painter, QPointF(origin.x(), origin.y() + metrics.ascent() - textLine.ascent() - textLine.y()));
}

void LaidText::paint(QPainter& painter, const QPointF& topLeft, const QColor& color) const {
    const Qt::LayoutDirection before = painter.layoutDirection();
    painter.setFont(font_);
    ParagraphDirection::keep(painter);
    for (size_t i = 0; i < lines_.size(); ++i)
        paintLine(painter, int(i), QPointF(topLeft.x(), topLeft.y() + lines_[i].y), color);
    painter.setLayoutDirection(before);
}

void LaidText::paintCentred(QPainter& painter, const QPointF& topLeft, double width, const QColor& color) const {
    const Qt::LayoutDirection before = painter.layoutDirection();
    painter.setFont(font_);
    ParagraphDirection::keep(painter);
    for (size_t i = 0; i < lines_.size(); ++i)
        paintLine(painter, int(i), QPointF(topLeft.x() + (width - lines_[i].width) / 2, topLeft.y() + lines_[i].y),
                  color);
    painter.setLayoutDirection(before);
}

}  // namespace rigmere
