#include "windows/common/AlertFit.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace rigmere {

namespace {

constexpr QChar breakOpportunity(0x200B);
constexpr QChar wordJoiner(0x2060);
// A sentence this narrow or narrower stays on one line.
constexpr qreal oneLineWidth = 260;

bool isOpening(QChar c) {
    return c.category() == QChar::Punctuation_Open || c.category() == QChar::Punctuation_InitialQuote ||
           c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// `part` with a break opportunity between its characters (graphemes), none
// within its first `kept` code units or right after them.
QString brokenEverywhere(const QString& part, qsizetype kept) {
    QString broken;
    broken.reserve(part.size() * 2);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, part);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
        if (start > kept) broken += breakOpportunity;
        broken += part.mid(start, end - start);
        start = end;
    }
    return broken;
}

// A part of a path that fits on a line, its dashes kept from ending one.
QString joinedAtDashes(const QString& part) {
    QString joined;
    joined.reserve(part.size() + 4);
    for (const QChar c : part) {
        joined += c;
        if (c.category() == QChar::Punctuation_Dash) joined += wordJoiner;
    }
    return joined;
}

// `word` with break opportunities where it may end a line. A path (a word
// that starts with "/" or "~/", maybe quoted) breaks after its "/"s only;
// another word only when it is wider than the line, after its "/"s too; and
// a part still wider than the line between any two of its characters. What
// opens the word (a quote, and the "/" or "~/" of a path after it) stays
// with the character that follows, so no line ends on a lone "“/".
QString brokenWord(const QString& word, const QFontMetricsF& metrics, qreal width) {
    qsizetype kept = 0;
    while (kept < word.size() && isOpening(word[kept])) ++kept;
    const QStringView opened = QStringView(word).mid(kept);
    const bool path = opened.startsWith(QLatin1Char('/')) || opened.startsWith(QLatin1String("~/"));
    if (!path && metrics.horizontalAdvance(word) <= width) return word;
    if (path) kept += opened.startsWith(QLatin1Char('/')) ? 1 : 2;
    QString broken;
    broken.reserve(word.size() + 8);
    qsizetype start = 0;
    while (start < word.size()) {
        qsizetype end = word.indexOf(QLatin1Char('/'), std::max(start, kept));
        end = end < 0 ? word.size() : end + 1;
        const QString part = word.mid(start, end - start);
        if (start > 0) broken += breakOpportunity;
        if (metrics.horizontalAdvance(part) > width) broken += brokenEverywhere(part, start == 0 ? kept : 0);
        else broken += path ? joinedAtDashes(part) : part;
        start = end;
    }
    return broken;
}

int linesAt(const QString& text, const QFont& font, qreal width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

// `text` as it lays out in `font` at `width`, each line ended by a line
// break of its own: a line separator, which keeps the lines one paragraph
// (a line feed would make each a paragraph of its own in the label's text
// document, and a mixed name broken across them would read out of order).
QString withLineBreaks(const QString& text, const QFont& font, qreal width) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QString broken;
    broken.reserve(text.size() + 4);
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        QString shown = text.mid(line.textStart(), line.textLength());
        while (!shown.isEmpty() && shown.back().isSpace()) shown.chop(1);
        if (line.textStart() > 0) broken += QChar::LineSeparator;
        broken += shown;
    }
    layout.endLayout();
    return broken;
}

// What the box spends beside its texts: its margins, the icon and the gaps
// around the indent that follows it.
int besideTexts(QMessageBox* box) {
    int spent = 0;
    if (QLayout* layout = box->layout()) {
        const QMargins margins = layout->contentsMargins();
        spent += margins.left() + margins.right();
        int spacing = layout->spacing();
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) spacing = grid->horizontalSpacing();
        if (spacing < 0) spacing = box->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, box);
        spent += 2 * std::max(spacing, 0) + 15;
    }
    if (auto* icon = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")); icon && !icon->pixmap().isNull())
        spent += icon->sizeHint().width();
    return spent;
}

// The height `text` takes wrapped at `width`.
int heightAt(const QString& text, const QFont& font, int width) {
    return QFontMetrics(font).boundingRect(QRect(0, 0, width, 1 << 24), Qt::TextWordWrap, text).height();
}

// Puts the box's `text` in a scroller `width` wide (its scroll bar
// included) and of the most height, where the text stood in the box's layout.
void scrollInside(QMessageBox* box, QLabel* text, int width) {
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    const int index = grid ? grid->indexOf(text) : -1;
    if (index < 0) return;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    grid->removeWidget(text);
    auto* scroller = new QScrollArea(box);
    scroller->setObjectName(QStringLiteral("informativeScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroller->viewport()->setAutoFillBackground(false);
    scroller->setWidget(text);
    scroller->setFixedSize(width, maxAlertTextHeight);
    grid->addWidget(scroller, row, column, rows, columns);
}

}  // namespace

QString breakableText(const QString& text, const QFont& font, qreal width) {
    const QFontMetricsF metrics(font);
    QString result;
    result.reserve(text.size());
    qsizetype start = 0;
    const auto flush = [&](qsizetype end) {
        const QString word = text.mid(start, end - start);
        result += brokenWord(word, metrics, width);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!text[i].isSpace()) continue;
        flush(i);
        result += text[i];
        start = i + 1;
    }
    flush(text.size());
    return result;
}

qreal twoLineWidth(const QString& text, const QFont& font, qreal limit, qreal oneLineUpTo) {
    if (text.isEmpty()) return 0;
    const qreal whole = std::ceil(QFontMetricsF(font).horizontalAdvance(text)) + 1;
    if (whole <= std::min(limit, oneLineUpTo)) return whole;
    qreal low = std::min(whole / 2, limit);
    qreal high = limit;
    if (linesAt(text, font, high) > 2) return high;
    // The fewest lines change at word ends; a few halvings find the width
    // within a point.
    while (high - low > 1) {
        const qreal middle = (low + high) / 2;
        if (linesAt(text, font, middle) <= 2) high = middle;
        else low = middle;
    }
    return std::ceil(high);
}

void fitAlert(QMessageBox* box) {
    const int budget = maxAlertWidth - besideTexts(box);
    // The box gives its informative text the width the texts ask for and
    // the height it needs there.
    qreal informativeWidth = 0;
    if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        informative && !informative->text().isEmpty()) {
        const QFont font = informative->font();
        // A text too tall for the box scrolls, beside its scroll bar.
        const int scrollBar = box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box);
        const bool scrolls = heightAt(breakableText(informative->text(), font, budget), font, budget) > maxAlertTextHeight;
        const int room = scrolls ? budget - scrollBar : budget;
        informative->setText(breakableText(informative->text(), font, room));
        informative->setWordWrap(true);
        // The box takes its width from its texts' least widths.
        informativeWidth = twoLineWidth(informative->text(), font, room, oneLineWidth);
        informative->setMinimumWidth(int(informativeWidth));
        if (scrolls) {
            informativeWidth += scrollBar;
            scrollInside(box, informative, int(std::ceil(informativeWidth)));
        }
    }
    // The box turns its headline's wrapping off whenever the box is narrower
    // than half the screen, and keeps it the height of one line: the
    // headline carries its own line breaks, at the width it keeps (at least
    // the informative text's, which the box has anyway).
    if (auto* headline = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); headline && !headline->text().isEmpty()) {
        const QFont font = headline->font();
        const QString text = breakableText(headline->text(), font, budget);
        const qreal width = std::max(twoLineWidth(text, font, budget, oneLineWidth), informativeWidth);
        headline->setText(withLineBreaks(text, font, width));
        headline->setMinimumWidth(int(std::ceil(width)));
    }
}

}  // namespace rigmere
