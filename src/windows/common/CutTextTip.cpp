#include "windows/common/CutTextTip.h"

#include <QHelpEvent>
#include <QStringList>
#include <QTextLayout>
#include <QToolTip>
#include <QWidget>

#include "drawing/TextCut.h"
#include "windows/common/LaidText.h"
#include "windows/common/ShownSentence.h"

namespace rigmere::CutTextTip {

namespace {

// The first `most` code units of a text, never half a surrogate pair.
QString firstUnits(const QString& text, qsizetype most) {
    if (text.size() <= most) return text;
    qsizetype end = most;
    if (end > 0 && text.at(end - 1).isHighSurrogate()) --end;
    return text.left(end);
}

// One paragraph (no line feed in it) as the lines it takes at wrapWidth in
// the tip's face. The blanks where a line wraps are dropped; every other
// blank stays.
QStringList wrapped(const QString& paragraph) {
    if (paragraph.isEmpty()) return {QString()};
    // What tells a record apart (" · 1 of 2") never ends a line halfway.
    QTextLayout layout(TextCut::unbrokenTags(paragraph), QToolTip::font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(wrapWidth);
        QString text = paragraph.mid(line.textStart(), line.textLength());
        if (line.textStart() + line.textLength() < paragraph.size()) {
            qsizetype end = text.size();
            while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) --end;
            text.truncate(end);
        }
        lines << text;
    }
    layout.endLayout();
    return lines;
}

}  // namespace

QString markup(const QString& plain) {
    if (plain.isEmpty()) return {};
    const QString kept = firstUnits(plain, mostCharacters);
    bool cut = kept.size() < plain.size();
    const QStringList paragraphs = kept.split(QLatin1Char('\n'));
    QStringList lines;
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        const QStringList more = wrapped(paragraphs[p]);
        const qsizetype room = mostLines - lines.size();
        if (more.size() > room) {
            lines << more.mid(0, room);
            cut = true;
            break;
        }
        lines << more;
        if (lines.size() == mostLines && p + 1 < paragraphs.size()) {
            cut = true;
            break;
        }
    }
    if (cut) lines.last() += TextCut::closersOf(lines.join(QChar::LineSeparator)) + QChar(0x2026);
    QStringList escaped;
    escaped.reserve(lines.size());
    for (const QString& line : lines) escaped << line.toHtmlEscaped();
    // Lines are broken here, never by the tip: a paragraph that keeps blanks
    // and does not wrap makes Qt read the tip as markup whatever it holds and
    // keeps its own shrinking of short tips from narrowing it further.
    return QStringLiteral("<p style=\"white-space:pre\">") + escaped.join(QStringLiteral("<br>")) +
           QStringLiteral("</p>");
}

std::optional<ShownText> ifCut(const LaidText& laid, const ShownText& whole) {
    if (!laid.isCut()) return std::nullopt;
    return whole;
}

void set(QWidget* widget, const ShownText& plain) { widget->setToolTip(markup(shownText(plain))); }

bool show(const QHelpEvent& event, QWidget* over, const std::optional<ShownText>& tip, const QRect& area) {
    if (tip && !tip->empty()) QToolTip::showText(event.globalPos(), markup(shownText(*tip)), over, area);
    else QToolTip::hideText();
    return true;
}

}  // namespace rigmere::CutTextTip
