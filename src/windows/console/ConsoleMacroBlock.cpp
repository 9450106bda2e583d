/*
 * Measures and paints a whole block of macros in one widget, with no child widget for a row or a
 * cell. The two public constructors turn a bank or a plain list of macros into the same kind of
 * rows and pass them to the private one, which sets the fonts. Work then goes in two passes over
 * those rows: layoutFor measures them and keeps the result for one width, and paintEvent draws
 * them at the tops found there. Both passes must use the same fonts, gaps and wrapping widths, or
 * text would run out of its row.
 */
#include "windows/console/ConsoleMacroBlock.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "windows/common/DraftLabel.h"
#include "windows/common/Faces.h"
#include "windows/common/LaidText.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/Tone.h"
#include "windows/common/model/Utf16Range.h"

namespace rigmere {
namespace {

constexpr double padX = 10, barPadY = 5, rowPadY = 7, keyWidth = 50, onPadding = 12;
// swatchWidth and swatchGap add up to indent (6 + 8 = 14), so command lines start at the same x as
// the names above them. Change one and the others have to follow.
constexpr double macroGap = 8, lineGap = 3, indent = 14, swatchWidth = 6, swatchGap = 8;
const QString dash = QStringLiteral("\u2014");

QString qstr(const ShownText& s) { return shownText(s); }

}  // namespace

ConsoleMacroBlock::ConsoleMacroBlock(const ShownText& title, const ShownText& note, bool keyed, std::vector<Row> rows,
                                     Query query, QWidget* parent)
    : QWidget(parent), title_(qstr(title)), note_(qstr(note)), keyed_(keyed), rows_(std::move(rows)),
      query_(std::move(query)) {
    using W = Faces::Weight;
    titleFont_ = Faces::sans(15, W::semibold);
    noteFont_ = Faces::sans(11.5);
    keyFont_ = Faces::mono(13, W::semibold);
    nameFont_ = Faces::sans(13, W::semibold);
    commandFont_ = Faces::mono(11);
    italicFont_ = Faces::sans(11.5, W::italic);
    dashFont_ = Faces::sans(13);
}

// The lambda runs at once and copies each key's macros into the rows, so the block does not refer
// to the bank once it is made.
ConsoleMacroBlock::ConsoleMacroBlock(const ConsoleMacrosModel::Bank& bank, Query query, QWidget* parent)
    : ConsoleMacroBlock("Bank " + ShownText::number(bank.number), ShownText(), true,
                        [&] {
                            std::vector<Row> rows;
                            for (const auto& key : bank.keys) rows.push_back({ShownText::number(key.keyInBank), key.on, key.off});
                            return rows;
                        }(),
                        std::move(query), parent) {}

// Each macro gets a row of its own, with an empty key and the macro alone in the On list. As keyed
// is false, the empty Off list is neither measured nor painted.
ConsoleMacroBlock::ConsoleMacroBlock(const std::vector<ConsoleMacrosModel::Macro>& macros, Query query, QWidget* parent)
    : ConsoleMacroBlock(ConsoleMacrosModel::noKeyTitle, ConsoleMacrosModel::noKeyNote, false,
                        [&] {
                            std::vector<Row> rows;
                            for (const auto& macro : macros) rows.push_back({ShownText(), {macro}, {}});
                            return rows;
                        }(),
                        std::move(query), parent) {}

// At width 800 the inner width is 780. A keyed block takes 50 off for the key and halves the rest
// to 365, giving 353 for On (its 12 of padding taken off) and 365 for Off. The clamps to zero keep
// a very narrow widget from yielding negative widths.
std::pair<double, double> ConsoleMacroBlock::cellWidths(double width) const {
    const double inner = std::max(0.0, width - 2 * padX);
    if (!keyed_) return {inner, 0};
    const double half = std::max(0.0, (inner - keyWidth) / 2);
    return {std::max(0.0, half - onPadding), half};
}

// The measuring twin of the loop body in paintCell: a part added to one needs the same gap, font
// and width in the other.
double ConsoleMacroBlock::macroHeight(const ConsoleMacrosModel::Macro& macro, double width) const {
    double height = 0;
    const double nameWidth = std::max(0.0, width - swatchWidth - swatchGap);
    // An empty name line still counts as one line of the name font, so a blank line within a name
    // keeps its room.
    for (const auto& line : macro.nameLines)
        height += line.empty() ? QFontMetricsF(nameFont_).height() : LaidText(qstr(line), nameFont_, nameWidth, 0).height();
    const double lineWidth = std::max(0.0, width - indent);
    for (const auto& command : macro.commands) height += lineGap + LaidText(qstr(command), commandFont_, lineWidth, 0).height();
    if (macro.noCommands) height += lineGap + QFontMetricsF(italicFont_).height();
    if (!macro.unread.empty()) height += lineGap + LaidText(qstr(macro.unread), italicFont_, lineWidth, 0).height();
    return height;
}

// The gap goes between macros only: three macros of 40 take 3 * 40 + 2 * 8 = 136. An empty cell is
// as tall as the dash painted in it.
double ConsoleMacroBlock::cellHeight(const std::vector<ConsoleMacrosModel::Macro>& macros, double width) const {
    if (macros.empty()) return QFontMetricsF(dashFont_).height();
    double height = 0;
    for (size_t i = 0; i < macros.size(); ++i) height += (i ? macroGap : 0) + macroHeight(macros[i], width);
    return height;
}

// Keeps the layout of the last width asked for. The initial width of -1 matches no real width, so
// the first call always measures. The reference returned is to the one cached layout, so a call
// with another width changes what it shows.
const ConsoleMacroBlock::Layout& ConsoleMacroBlock::layoutFor(double width) const {
    if (layout_.width == width) return layout_;
    Layout layout;
    layout.width = width;
    layout.titleHeight = std::ceil(barPadY + std::max(QFontMetricsF(titleFont_).height(), QFontMetricsF(noteFont_).height()) + barPadY);
    layout.captionHeight = keyed_ ? std::ceil(barPadY + DraftLabel::height() + barPadY) : 0;
    const auto [onWidth, offWidth] = cellWidths(width);
    double y = layout.titleHeight + layout.captionHeight;
    for (const auto& row : rows_) {
        layout.rowTops.push_back(y);
        double tallest = cellHeight(row.on, onWidth);
        // The key counts too, so a row is never lower than its key's text.
        if (keyed_) tallest = std::max({tallest, cellHeight(row.off, offWidth), QFontMetricsF(keyFont_).height()});
        // Rounding each row up keeps all the tops on whole units: a tallest cell of 31.2 gives 7 +
        // 31.2 + 7 = 45.2, so the row takes 46.
        y += std::ceil(rowPadY + tallest + rowPadY);
    }
    // One more entry than there are rows: row r runs from rowTops[r] to rowTops[r + 1], and this
    // last one is the bottom of the final row.
    layout.rowTops.push_back(y);
    layout.height = y;
    layout_ = std::move(layout);
    return layout_;
}

int ConsoleMacroBlock::heightForWidth(int width) const { return int(std::ceil(layoutFor(width).height)); }

// The height depends on the width, so the hint is worked out for the present width, or for 800
// while the widget has none.
QSize ConsoleMacroBlock::sizeHint() const {
    const int w = width() > 0 ? width() : 800;
    return {w, heightForWidth(w)};
}

// Draws the macros downwards from `at`, moving y on by the same steps that macroHeight and
// cellHeight add up. It does no clipping of its own and relies on the row being tall enough.
double ConsoleMacroBlock::paintCell(QPainter& painter, const std::vector<ConsoleMacrosModel::Macro>& macros, QPointF at,
                                    double width) const {
    if (macros.empty()) {
        LaidText(dash, dashFont_, width, 1).paint(painter, at, Tone::faded(Tone::inkFaint(), 0.6));
        return 0;
    }
    double y = at.y();
    const double nameWidth = std::max(0.0, width - swatchWidth - swatchGap);
    const double lineWidth = std::max(0.0, width - indent);
    for (size_t i = 0; i < macros.size(); ++i) {
        const auto& macro = macros[i];
        if (i) y += macroGap;
        // The swatch stands beside the name lines, as tall as they are.
        const double namesTop = y;
        for (const auto& line : macro.nameLines) {
            const LaidText text(qstr(line), nameFont_, nameWidth, 0, highlightRange(line.text(), query_));
            text.paint(painter, QPointF(at.x() + swatchWidth + swatchGap, y), Tone::ink());
            y += line.empty() ? QFontMetricsF(nameFont_).height() : text.height();
        }
        // Filled in after the names, since only now is their full height known.
        const QRectF swatch(at.x(), namesTop, swatchWidth, y - namesTop);
        const QColor colour = macro.colour ? QColor((*macro.colour)[0], (*macro.colour)[1], (*macro.colour)[2]) : Tone::cell();
        painter.fillRect(swatch, colour);
        painter.setPen(QPen(Tone::faded(Tone::frameLine(), 0.5), 0.5));
        painter.setBrush(Qt::NoBrush);
        // Half the pen's width of 0.5, so that the outline stays inside the swatch.
        painter.drawRect(swatch.adjusted(0.25, 0.25, -0.25, -0.25));
        for (const auto& command : macro.commands) {
            y += lineGap;
            const LaidText text(qstr(command), commandFont_, lineWidth, 0, highlightRange(command.text(), query_));
            text.paint(painter, QPointF(at.x() + indent, y), Tone::inkContext());
            y += text.height();
        }
        if (macro.noCommands) {
            y += lineGap;
            const LaidText text(QStringLiteral("no commands"), italicFont_, lineWidth, 0);
            text.paint(painter, QPointF(at.x() + indent, y), Tone::inkFaint());
            y += text.height();
        }
        if (!macro.unread.empty()) {
            y += lineGap;
            const LaidText text(qstr(macro.unread), italicFont_, lineWidth, 0);
            text.paint(painter, QPointF(at.x() + indent, y), Tone::inkFaint());
            y += text.height();
        }
    }
    return y - at.y();
}

// The title bar and captions are painted on each call, the rows only where they meet the exposed
// area. The frame comes last, so that no row's fill covers it.
void ConsoleMacroBlock::paintEvent(QPaintEvent* event) {
    const Layout& layout = layoutFor(width());
    QPainter painter(this);
    const double w = layout.width;
    painter.fillRect(QRectF(0, 0, w, layout.titleHeight), Tone::bandFill());
    const QFontMetricsF titleMetrics(titleFont_), noteMetrics(noteFont_);
    const LaidText title(title_, titleFont_, std::max(0.0, w - 2 * padX), 1);
    const double middle = layout.titleHeight / 2;
    title.paint(painter, QPointF(padX, middle - titleMetrics.height() / 2), Tone::bandTitle());
    if (!note_.isEmpty()) {
        // The note starts 8 after the width the title really uses and gets what is left up to the
        // right padding, which may be nothing.
        const double noteX = padX + title.usedWidth() + 8;
        LaidText(note_, noteFont_, std::max(0.0, w - padX - noteX), 1)
            .paint(painter, QPointF(noteX, middle - noteMetrics.height() / 2), Tone::bandNote());
    }
    const auto [onWidth, offWidth] = cellWidths(w);
    if (keyed_) {
        const double top = layout.titleHeight;
        painter.fillRect(QRectF(0, top, w, layout.captionHeight), Tone::cell());
        // These must match the x positions given to paintCell below. At width 800 they are 10, 60
        // and 60 + 353 + 12 = 425, and the Off cell then ends at 425 + 365 = 790, just padX short
        // of the edge.
        const double xs[3] = {padX, padX + keyWidth, padX + keyWidth + onWidth + onPadding};
        const double ws[3] = {keyWidth, onWidth, offWidth};
        const ShownText captions[3] = {"Key", "On", "Off"};
        for (int c = 0; c < 3; ++c)
            DraftLabel::paint(painter, QRectF(xs[c], top + barPadY, ws[c], DraftLabel::height()),
                              DraftLabel::caption(captions[c]), Tone::inkFaint());
    }
    const QRectF exposed = event->rect();
    for (size_t r = 0; r < rows_.size(); ++r) {
        const double top = layout.rowTops[r], bottom = layout.rowTops[r + 1];
        if (bottom < exposed.top() || top > exposed.bottom()) continue;
        if (r % 2 == 1) painter.fillRect(QRectF(0, top, w, bottom - top), Tone::faded(Tone::cell(), 0.55));
        // The dividing line lies in the last unit of the row's own height, over the stripe, so it
        // adds nothing to the layout.
        painter.fillRect(QRectF(0, bottom - 1, w, 1), Tone::faded(Tone::frameLine(), 0.16));
        const auto& row = rows_[r];
        const double y = top + rowPadY;
        if (keyed_) {
            LaidText(qstr(row.key), keyFont_, keyWidth, 1).paint(painter, QPointF(padX, y), Tone::ink());
            paintCell(painter, row.on, QPointF(padX + keyWidth, y), onWidth);
            paintCell(painter, row.off, QPointF(padX + keyWidth + onWidth + onPadding, y), offWidth);
        } else {
            paintCell(painter, row.on, QPointF(padX, y), onWidth);
        }
    }
    painter.setPen(QPen(Tone::faded(Tone::frameLine(), 0.45), 1));
    painter.setBrush(Qt::NoBrush);
    // The inset of half a unit centres the pen of width 1 inside the widget's edge, where its
    // outer half would otherwise be cut off.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace rigmere
