#include "windows/common/AlertFit.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace rigmere {

namespace {

constexpr QChar breakOpportunity(0x200B);
// A sentence this narrow or narrower stays on one line.
constexpr qreal oneLineWidth = 260;

QString brokenEverywhere(const QString& word) {
    QString broken;
    broken.reserve(word.size() * 2);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, word);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end > 0; end = graphemes.toNextBoundary()) {
        if (start > 0) broken += breakOpportunity;
        broken += word.mid(start, end - start);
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

}  // namespace

QString breakableText(const QString& text, const QFont& font, qreal width) {
    const QFontMetricsF metrics(font);
    QString result;
    result.reserve(text.size());
    qsizetype start = 0;
    const auto flush = [&](qsizetype end) {
        const QString word = text.mid(start, end - start);
        result += metrics.horizontalAdvance(word) > width ? brokenEverywhere(word) : word;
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
    for (const char* name : {"qt_msgbox_label", "qt_msgbox_informativelabel"}) {
        auto* label = box->findChild<QLabel*>(QString::fromLatin1(name));
        if (!label || label->text().isEmpty()) continue;
        const QFont font = label->font();
        label->setText(breakableText(label->text(), font, budget));
        label->setWordWrap(true);
        // The box takes its width from its texts' least widths.
        label->setMinimumWidth(int(twoLineWidth(label->text(), font, budget, oneLineWidth)));
    }
}

}  // namespace rigmere
