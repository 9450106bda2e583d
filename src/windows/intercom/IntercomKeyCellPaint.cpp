/*
 * Stacks the parts of a key cell from top to bottom: a caption, then what its body calls for, such
 * as names, a latch row and an activation chip. The height function measures that stack with real
 * text layout, the estimate adds up line heights read beforehand, and paint draws it. All three
 * walk the same parts in the same order with the same gaps, so a part added to one must be added
 * to the others, or rows get the wrong height.
 */
#include "windows/intercom/IntercomKeyCellPaint.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "windows/common/DraftLabel.h"
#include "windows/common/Faces.h"
#include "windows/common/TextChip.h"
#include "windows/intercom/IntercomTally.h"
#include "windows/common/LaidText.h"
#include "windows/common/ShownSentence.h"

namespace rigmere::IntercomKeyCellPaint {
namespace {

using Cell = IntercomKeyCellModel;
using Body = Cell::Body;
using Latch = Cell::Latch;

// `gap` parts the stacked items; `latchGap` parts the latch word or chip from the tally beside it.
constexpr double gap = 2, captionSize = 7, latchGap = 7;
// The cell keeps a little air before the next column.
constexpr double trailing = 6;

QFont namesFont() { return face(13, Faces::Weight::semibold); }
QFont smallFont() { return face(10.5, Faces::Weight::regular); }
QFont quietFont() {
    QFont font = face(12, Faces::Weight::regular);
    font.setItalic(true);
    return font;
}
QFont dashFont() { return face(13, Faces::Weight::regular); }

double lineHeight(const QFont& font) { return QFontMetricsF(font).height(); }

// Zero means the cell has no latch row, and callers then leave out its gap as well. A tally alone
// still makes a row.
double latchRowHeight(const Cell& cell) {
    double h = 0;
    if (cell.latch == Latch::plain) h = lineHeight(smallFont());
    if (cell.latch == Latch::chip) h = TextChip::size(cell.latchText).height();
    if (cell.tally) h = std::max(h, IntercomTally::size().height());
    return h;
}

// Shared by measuring and painting, so both break the names in the same way, over two lines at
// most.
LaidText names(const Cell& cell, double width) {
    return LaidText(shownText(cell.text), namesFont(), width, 2, cell.highlight);
}

}  // namespace

double height(const Cell& cell, double width) {
    // The same trailing space comes off here as in paint; names measured at another width could
    // wrap differently.
    width = std::max(0.0, width - trailing);
    std::vector<double> items;
    if (cell.caption) items.push_back(DraftLabel::height(captionSize));
    switch (cell.body) {
    case Body::blank: break;
    case Body::names:
        items.push_back(names(cell, width).height());
        if (double h = latchRowHeight(cell); h > 0) items.push_back(h);
        if (cell.activation) items.push_back(TextChip::size(*cell.activation).height());
        break;
    case Body::program:
        items.push_back(names(cell, width).height());
        items.push_back(lineHeight(smallFont()));
        break;
    case Body::quiet: items.push_back(lineHeight(quietFont())); break;
    case Body::dash: items.push_back(lineHeight(dashFont())); break;
    }
    double total = 0;
    // Gaps fall only between items: a caption of 9 and names of 32 give 9 + 2 + 32 = 43, and a
    // blank cell without a caption gives 0.
    for (size_t i = 0; i < items.size(); ++i) total += (i ? gap : 0) + items[i];
    return total;
}

Metrics metrics() {
    Metrics m;
    m.caption = DraftLabel::height(captionSize);
    m.namesLine = lineHeight(namesFont());
    m.smallLine = lineHeight(smallFont());
    m.quietLine = lineHeight(quietFont());
    m.dashLine = lineHeight(dashFont());
    // Measured on an empty text, so one height stands for every chip in an estimate.
    m.chip = TextChip::size(ShownText()).height();
    m.tally = IntercomTally::size().height();
    return m;
}

double estimate(const Cell& cell, const Metrics& m) {
    // Four is the most a cell can hold: caption, names, latch row and activation. A fifth part
    // needs a larger array.
    double items[4];
    int count = 0;
    if (cell.caption) items[count++] = m.caption;
    switch (cell.body) {
    case Body::blank: break;
    case Body::names: {
        // Counted as one line, so names that wrap make the real height larger than the estimate.
        items[count++] = m.namesLine;
        double latch = cell.latch == Latch::plain ? m.smallLine : cell.latch == Latch::chip ? m.chip : 0;
        if (cell.tally) latch = std::max(latch, m.tally);
        if (latch > 0) items[count++] = latch;
        if (cell.activation) items[count++] = m.chip;
        break;
    }
    case Body::program:
        items[count++] = m.namesLine;
        items[count++] = m.smallLine;
        break;
    case Body::quiet: items[count++] = m.quietLine; break;
    case Body::dash: items[count++] = m.dashLine; break;
    }
    double total = 0;
    for (int i = 0; i < count; ++i) total += (i ? gap : 0) + items[i];
    return total;
}

void paint(QPainter& painter, const Cell& cell, const QPointF& topLeft, double width) {
    width = std::max(0.0, width - trailing);
    double y = topLeft.y();
    const double x = topLeft.x();
    // Stays true until something is drawn, so `next` adds a gap before every item but the first,
    // just as height counts them.
    bool first = true;
    const auto advance = [&](double h) {
        y += h;
        first = false;
    };
    const auto next = [&] {
        if (!first) y += gap;
    };
    if (cell.caption) {
        const QString caption = DraftLabel::caption(*cell.caption);
        DraftLabel::paint(painter, QRectF(x, y, width, DraftLabel::height(captionSize)), caption, Tone::inkFaint(),
                          captionSize);
        advance(DraftLabel::height(captionSize));
    }
    // For single-line text; it adds its own gap and moves `y` on, so callers need neither.
    const auto plain = [&](const QString& text, const QFont& font, const QColor& color) {
        next();
        const LaidText laid(text, font, width, 1);
        laid.paint(painter, QPointF(x, y), color);
        advance(laid.height());
    };
    switch (cell.body) {
    case Body::blank: return;
    case Body::names: {
        next();
        const LaidText laid = names(cell, width);
        laid.paint(painter, QPointF(x, y), cell.warn ? Tone::warn() : Tone::ink());
        advance(laid.height());
        // The row is as high as its tallest part and the others are centred in it: a word of 13 in
        // a row of 18 starts 2.5 down.
        if (const double h = latchRowHeight(cell); h > 0) {
            next();
            double lx = x;
            const ShownText& latch = cell.latchText;
            if (cell.latch == Latch::plain) {
                const QFont font = smallFont();
                const LaidText word(shownText(latch), font, width, 1);
                word.paint(painter, QPointF(lx, y + (h - word.height()) / 2), Tone::inkFaint());
                lx += word.usedWidth() + latchGap;
            } else if (cell.latch == Latch::chip) {
                const QSizeF chip = TextChip::size(latch);
                TextChip::paint(painter, QPointF(lx, y + (h - chip.height()) / 2), latch, Tone::warn(), true);
                lx += chip.width() + latchGap;
            }
            // With no latch word or chip `lx` is still `x`, so the tally starts at the left edge.
            if (cell.tally) IntercomTally::paint(painter, QPointF(lx, y + (h - IntercomTally::size().height()) / 2));
            advance(h);
        }
        if (cell.activation) {
            next();
            const ShownText& words = *cell.activation;
            TextChip::paint(painter, QPointF(x, y), words, Tone::ink(), false);
            advance(TextChip::size(words).height());
        }
        return;
    }
    case Body::program: {
        next();
        const LaidText laid = names(cell, width);
        laid.paint(painter, QPointF(x, y), Tone::ink());
        advance(laid.height());
        plain(QStringLiteral("Program"), smallFont(), Tone::inkFaint());
        return;
    }
    case Body::quiet: plain(shownText(cell.text), quietFont(), Tone::inkFaint()); return;
    case Body::dash: plain(QStringLiteral("\u2014"), dashFont(), Tone::faded(Tone::inkFaint(), 0.6)); return;
    }
}

}  // namespace rigmere::IntercomKeyCellPaint
