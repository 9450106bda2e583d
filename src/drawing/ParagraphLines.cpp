#include "drawing/ParagraphLines.h"

namespace rigmere {

namespace {

// The blanks a line ends in, where it wrapped: they belong to no line's
// reading. Left before a line separator, they would take the direction of
// the words before them and stand inside the line, between its words.
qsizetype withoutEndingBlanks(const QString& line) {
    qsizetype end = line.size();
    while (end > 0) {
        const QChar last = line[end - 1];
        if (!last.isSpace() || last == QChar::Nbsp || last.unicode() == 0x2007 || last.unicode() == 0x202F) break;
        --end;
    }
    return end;
}

// The lines joined where each ends by a line separator: it breaks the line
// without ending the paragraph, as the bidirectional algorithm reads it.
QString joinedAtSeparators(const std::vector<QString>& lines, std::vector<int>& starts) {
    qsizetype size = 0;
    for (const QString& line : lines) size += line.size() + 1;
    QString text;
    text.reserve(size);
    starts.reserve(lines.size());
    for (const QString& line : lines) {
        if (!starts.empty()) text += QChar::LineSeparator;
        starts.push_back(int(text.size()));
        text += QStringView(line).left(withoutEndingBlanks(line));
    }
    return text;
}

}  // namespace

ParagraphLines::ParagraphLines(const std::vector<QString>& lines, const QFont& font, QTextOption option,
                               double lineWidth, QPaintDevice* device)
    : starts_(), text_(joinedAtSeparators(lines, starts_)), layout_(text_, font, device) {
    // The separators alone break the lines: each line is drawn as it was
    // measured, whatever its width.
    option.setWrapMode(QTextOption::NoWrap);
    layout_.setTextOption(option);
    layout_.setCacheEnabled(true);
    layout_.beginLayout();
    double y = 0;
    for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
        line.setLineWidth(lineWidth);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout_.endLayout();
}

}  // namespace rigmere
