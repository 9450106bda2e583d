#pragma once
#include <QFont>
#include <QString>
#include <QTextLayout>
#include <QTextOption>
#include <vector>

class QPaintDevice;

namespace rigmere {

// A wrapped text laid out once, as one paragraph in one direction, and
// broken into the lines its wrapping chose. Each line is a part of the
// paragraph: the directions of what it holds are those the whole text gives
// them, so a name isolated on one line keeps its own direction on the next,
// whatever word that line begins with. (Laid out on its own, a line that
// begins inside a mixed name would take its direction from its own first
// letter, and its words would read out of order.)
//
// The lines are given as texts, one for each line in order and none holding
// a line break of its own; they are laid out joined by line separators,
// which break a line but not the paragraph, without the blanks each ends
// in, and each is drawn from that one layout.
class ParagraphLines {
public:
    // `option` gives the paragraph's direction and alignment; every line is
    // `lineWidth` wide (device units of `device`, the screen's when none) and
    // placed below the one before.
    ParagraphLines(const std::vector<QString>& lines, const QFont& font, QTextOption option, double lineWidth,
                   QPaintDevice* device = nullptr);
    ParagraphLines(const ParagraphLines&) = delete;
    ParagraphLines& operator=(const ParagraphLines&) = delete;

    const QTextLayout& layout() const { return layout_; }
    // The laid-out text: the lines and the separators between them.
    const QString& text() const { return text_; }
    int lineCount() const { return layout_.lineCount(); }
    QTextLine line(int index) const { return layout_.lineAt(index); }
    // Where line `index` begins in text().
    int start(int index) const { return starts_[size_t(index)]; }

private:
    // In this order: the text is made with the starts, the layout of the text.
    std::vector<int> starts_;
    QString text_;
    QTextLayout layout_;
};

}  // namespace rigmere
