/*
 * Paints a table of loads by hand: a title band with a count, a header line, then the model's
 * rows, or a sentence when there are none. layoutFor works out the vertical positions for a width
 * and keeps the last result; the size hints, the tool tips and the painting all read it, so they
 * agree on where a row lies. Row heights are kept apart, by row kind. Both stores describe the
 * rows as they were when measured, so modelChanged has to run after the rows change.
 */
#include "windows/console/ConsoleLoadsTable.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "windows/common/CutTextTip.h"
#include "windows/common/DraftLabel.h"
#include "windows/common/Faces.h"
#include "windows/common/TextChip.h"
#include "windows/common/LaidText.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/Tone.h"
#include "windows/common/model/Utf16Range.h"
#include "windows/console/ConsoleTones.h"

namespace rigmere {
namespace {

constexpr double padX = 10, padY = 5, titleGap = 12, emptyPad = 10, chipGap = 8, smallestFlexible = 160;

QString qstr(const ShownText& s) { return shownText(s); }

// A column without a width of its own takes the flexible width.
double columnWidth(size_t column, double flexible) {
    return ConsoleLoadsModel::columns()[column].width.value_or(flexible);
}

}  // namespace

ConsoleLoadsTable::ConsoleLoadsTable(const ConsoleLoadsModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    stamp_ = Faces::mono(12, Faces::Weight::medium);
    text_ = Faces::sans(12.5);
    remark_ = Faces::sans(11.5);
    title_ = Faces::sans(15, Faces::Weight::semibold);
    note_ = Faces::sans(11.5);
    emptyText_ = Faces::sans(12.5, Faces::Weight::italic);
}

// Both stores must go: old row tops would place and count the wrong rows, and a row kind may now
// stand for another height. The geometry update makes the parent layout ask for the new height.
void ConsoleLoadsTable::modelChanged() {
    layout_ = Layout{};
    heights_.clear();
    updateGeometry();
    update();
}

// Gives the flexible column what the padding and the fixed columns leave, but at least 160. If the
// fixed ones sum to 690, a width of 900 leaves 190, while 800 would leave 90 and so gives 160.
double ConsoleLoadsTable::flexibleWidth(double width) const {
    double fixed = 0;
    for (const auto& column : ConsoleLoadsModel::columns()) fixed += column.width.value_or(0);
    return std::max(smallestFlexible, width - 2 * padX - fixed);
}

double ConsoleLoadsTable::rowHeight(size_t r) const {
    // A row's height follows from its stamp (the one cell that may wrap) and
    // its chip; the stamp's face is monospaced, so stamps of one pattern
    // (digits as 0s) wrap alike, and each pattern and role is measured once.
    const size_t key = model_.rowKind(r);
    // The store is indexed by row kind and grows on demand; -1 marks a kind not yet measured.
    if (key >= heights_.size()) heights_.resize(key + 1, -1);
    if (heights_[key] < 0) {
        const ConsoleLoadsModel::Row row = model_.row(r);
        // Passing 0 as the flexible width relies on the stamp column having a fixed one. That is
        // also what keeps row heights free of the table's width.
        const double stamp = LaidText(qstr(row.stamp), stamp_, columnWidth(0, 0), 0).height();
        const double chip = TextChip::size(row.role.text).height();
        heights_[key] = std::ceil(padY + std::max({stamp, QFontMetricsF(text_).height(), chip}) + padY);
    }
    return heights_[key];
}

// Keeps one layout, for the last width asked. The reference returned is to that store, so a call
// with another width changes what it shows.
const ConsoleLoadsTable::Layout& ConsoleLoadsTable::layoutFor(double width) const {
    if (layout_.width == width) return layout_;
    Layout layout;
    layout.width = width;
    layout.titleHeight = std::ceil(padY + std::max(QFontMetricsF(title_).height(), QFontMetricsF(note_).height()) + padY);
    layout.headerHeight = std::ceil(padY + DraftLabel::height() + padY);
    double y = layout.titleHeight + layout.headerHeight;
    // The rows do not depend on the width: a new width keeps them.
    if (layout_.rowTops.empty()) {
        layout.rowTops.reserve(model_.size() + 1);
        for (size_t r = 0; r < model_.size(); ++r) {
            layout.rowTops.push_back(y);
            y += rowHeight(r);
        }
        // One entry more than there are rows: the last is the bottom of the last row, so row r
        // spans entries r to r + 1. With a title of 28, a header of 24 and two rows of 26 the
        // entries are 52, 78 and 104.
        layout.rowTops.push_back(y);
    } else {
        // The kept tops still hold, because the title and header heights above them come from the
        // fonts alone.
        layout.rowTops = std::move(layout_.rowTops);
        y = layout.rowTops.back();
    }
    // The sentence wraps with the width, so its height is added on each new layout and stays out
    // of rowTops, which then holds just the header's bottom.
    if (model_.empty())
        y += std::ceil(emptyPad +
                       LaidText(qstr(ConsoleLoadsModel::noLoad), emptyText_, std::max(0.0, width - 2 * emptyPad), 0).height() +
                       emptyPad);
    layout.height = y;
    layout_ = std::move(layout);
    return layout_;
}

int ConsoleLoadsTable::heightForWidth(int width) const { return int(std::ceil(layoutFor(width).height)); }

QSize ConsoleLoadsTable::minimumSizeHint() const {
    // Comes to 870: 20 of padding, 690 for the three columns and 160 for the flexible one. The
    // three numbers have to follow the model's columns if those change.
    const int least = int(std::ceil(2 * padX + 160 + 280 + 250 + smallestFlexible));
    return {least, heightForWidth(std::max(width(), least))};
}

QSize ConsoleLoadsTable::sizeHint() const {
    const int w = std::max(width(), minimumSizeHint().width());
    return {w, heightForWidth(w)};
}

std::optional<ShownText> ConsoleLoadsTable::toolTipAt(const QPointF& point) const {
    const Layout& layout = layoutFor(width());
    // Rows are half open: a point on a row's bottom edge belongs to the next row, and on the last
    // bottom to none.
    if (model_.empty() || point.y() < layout.rowTops.front() || point.y() >= layout.rowTops.back()) return std::nullopt;
    // The first top beyond the point belongs to the row after the one wanted, hence the step back.
    // With tops 52, 78 and 104, y 78 finds 104 at index 2 and gives row 1.
    const size_t r = size_t(std::upper_bound(layout.rowTops.begin(), layout.rowTops.end(), point.y()) - layout.rowTops.begin()) - 1;
    const ConsoleLoadsModel::Row row = model_.row(r);
    const double flexible = flexibleWidth(layout.width);
    const auto cut = [](const ShownText& text, const QFont& font, double room) {
        // Uses the faces, widths and single line of paintEvent, so the tip is judged on the text
        // as it is drawn.
        return CutTextTip::ifCut(LaidText(qstr(text), font, std::max(0.0, room), 1), text);
    };
    double x = padX + columnWidth(0, flexible);
    // The stamp wraps in its cell instead of being cut, so it needs no tip.
    if (point.x() < x) return std::nullopt;
    if (point.x() < x + columnWidth(1, flexible)) return cut(row.session, text_, columnWidth(1, flexible));
    x += columnWidth(1, flexible);
    if (point.x() < x + columnWidth(2, flexible)) return cut(row.how, text_, columnWidth(2, flexible));
    x += columnWidth(2, flexible);
    // The remark starts after the chip, whose width differs by role, so its left edge is worked
    // out per row exactly as in paintEvent.
    const double rx = x + TextChip::size(row.role.text).width() + chipGap;
    if (row.remark.empty() || point.x() < rx) return std::nullopt;
    return cut(row.remark, remark_, layout.width - padX - rx);
}

bool ConsoleLoadsTable::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        return CutTextTip::show(*help, this, toolTipAt(help->pos()));
    }
    return QWidget::event(event);
}

void ConsoleLoadsTable::paintEvent(QPaintEvent* event) {
    const Layout& layout = layoutFor(width());
    QPainter painter(this);
    const double w = layout.width, flexible = flexibleWidth(w);

    painter.fillRect(QRectF(0, 0, w, layout.titleHeight), Tone::bandFill());
    const QFontMetricsF titleMetrics(title_), noteMetrics(note_);
    // Title and count share one baseline, set by the taller ascent; each is then painted from its
    // own ascent above it.
    const double titleBaseline = padY + std::max(titleMetrics.ascent(), noteMetrics.ascent());
    const LaidText title(qstr(ConsoleLoadsModel::tableTitle), title_, w - 2 * padX, 1);
    title.paint(painter, QPointF(padX, titleBaseline - titleMetrics.ascent()), Tone::bandTitle());
    // The count gets only the room the title leaves, never less than 0 in a narrow table.
    LaidText(qstr(model_.countText()), note_, std::max(0.0, w - 2 * padX - title.usedWidth() - titleGap), 1)
        .paint(painter, QPointF(padX + title.usedWidth() + titleGap, titleBaseline - noteMetrics.ascent()),
               Tone::bandNote());

    const double headerTop = layout.titleHeight;
    painter.fillRect(QRectF(0, headerTop, w, layout.headerHeight), Tone::cell());
    double x = padX;
    for (size_t c = 0; c < ConsoleLoadsModel::columns().size(); ++c) {
        const double cw = columnWidth(c, flexible);
        DraftLabel::paint(painter, QRectF(x, headerTop + padY, cw, DraftLabel::height()),
                          DraftLabel::caption(ConsoleLoadsModel::columns()[c].title), Tone::inkFaint());
        x += cw;
    }

    if (model_.empty()) {
        LaidText(qstr(ConsoleLoadsModel::noLoad), emptyText_, std::max(0.0, w - 2 * emptyPad), 0)
            .paint(painter, QPointF(emptyPad, layout.titleHeight + layout.headerHeight + emptyPad), Tone::inkFaint());
    }
    const QRectF exposed = event->rect();
    const double textAscent = QFontMetricsF(text_).ascent();
    const double chipAscent = QFontMetricsF(Faces::sans(10.5, Faces::Weight::semibold)).ascent() + 1;
    // The rows from the one the exposed rectangle starts in, down to its bottom.
    const auto first = std::upper_bound(layout.rowTops.begin(), layout.rowTops.end(), exposed.top());
    // Starts at the row holding the exposed top: with tops 52, 78 and 104, an exposed top of 60
    // finds index 1 and starts at row 0. Above the first row it starts at 0, and below the last
    // row the loop does not run.
    for (size_t r = first == layout.rowTops.begin() ? 0 : size_t(first - layout.rowTops.begin()) - 1; r < model_.size(); ++r) {
        const double top = layout.rowTops[r], bottom = layout.rowTops[r + 1];
        // Tops only grow downwards, so the first row below the exposed area ends the painting.
        if (top > exposed.bottom()) break;
        if (bottom < exposed.top()) continue;
        const ConsoleLoadsModel::Row row = model_.row(r);
        // The stripe follows the row's place in the model, so a partial repaint shades the same
        // rows as a full one.
        if (r % 2 == 1) painter.fillRect(QRectF(0, top, w, bottom - top), Tone::faded(Tone::cell(), 0.55));
        painter.fillRect(QRectF(0, bottom - 1, w, 1), Tone::faded(Tone::frameLine(), 0.16));
        // The cells stand on the first line's baseline.
        const double baseline = top + padY + std::max(textAscent, QFontMetricsF(stamp_).ascent());
        double cx = padX;
        LaidText(qstr(row.stamp), stamp_, columnWidth(0, flexible), 0)
            .paint(painter, QPointF(cx, baseline - QFontMetricsF(stamp_).ascent()), Tone::ink());
        cx += columnWidth(0, flexible);
        // Only the session text is marked where it matches the query.
        LaidText(qstr(row.session), text_, columnWidth(1, flexible), 1, highlightRange(row.session.text(), model_.query))
            .paint(painter, QPointF(cx, baseline - textAscent), Tone::ink());
        cx += columnWidth(1, flexible);
        LaidText(qstr(row.how), text_, columnWidth(2, flexible), 1).paint(painter, QPointF(cx, baseline - textAscent), Tone::inkContext());
        cx += columnWidth(2, flexible);
        const ShownText& chip = row.role.text;
        TextChip::paint(painter, QPointF(cx, baseline - chipAscent), chip, colourOf(row.role.tone), row.role.filled);
        if (!row.remark.empty()) {
            const double rx = cx + TextChip::size(chip).width() + chipGap;
            LaidText(qstr(row.remark), remark_, std::max(0.0, w - padX - rx), 1)
                .paint(painter, QPointF(rx, baseline - QFontMetricsF(remark_).ascent()), Tone::inkFaint());
        }
    }

    painter.setPen(QPen(Tone::faded(Tone::frameLine(), 0.45), 1));
    painter.setBrush(Qt::NoBrush);
    // Drawn last and around the whole widget, so the band and row fills cannot cover the frame.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace rigmere
