/*
 * Lays out and paints all cues in one widget. Sizing and painting both go through layoutFor, which
 * keeps the layout of the last width asked for, so the heights reported to Qt and the bands
 * painted agree. New rows drop that layout. Column positions, fonts, tones and cell texts are
 * parallel arrays in one column order, which must change together.
 */
#include "windows/console/ConsoleCuesTable.h"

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

constexpr double padX = 10, padY = 5, emptyPad = 10;
// The position of `stored` in cells(); it must follow any reordering there.
constexpr size_t storedColumn = 5;
// Room kept clear at the right of every column but the last, so a text
// filling its column never runs into the next one's.
constexpr double cellGutter = 10;

QString qstr(const ShownText& s) { return shownText(s); }

}  // namespace

ConsoleCuesTable::ConsoleCuesTable(QWidget* parent) : QWidget(parent) {
    using W = Faces::Weight;
    // One font per column, in the order of cells().
    fonts_ = {Faces::mono(12.5, W::semibold), Faces::sans(13, W::medium), Faces::sans(12.5), Faces::sans(12.5),
              Faces::mono(11), Faces::mono(11)};
    emptyText_ = Faces::sans(12.5, W::italic);
}

std::array<const ShownText*, 6> ConsoleCuesTable::cells(const ConsoleCuesModel::Row& row) {
    return {&row.number, &row.name, &row.group, &row.note, &row.midi, &row.stored};
}

// Resetting the layout gives it width -1, which no widget width equals, so the next request lays
// the new rows out. updateGeometry() is needed as well, since the height the parent layout holds
// came from the old rows.
void ConsoleCuesTable::setRows(std::vector<ConsoleCuesModel::Row> rows, Query query) {
    rows_ = std::move(rows);
    query_ = std::move(query);
    layout_ = Layout{};
    updateGeometry();
    update();
}

// Only one width is cached. Asking for another overwrites the layout behind a reference returned
// earlier, so a caller must not hold one across such a call.
const ConsoleCuesTable::Layout& ConsoleCuesTable::layoutFor(double width) const {
    if (layout_.width == width) return layout_;
    Layout layout;
    layout.width = width;
    // Below the least inner width the columns stop shrinking and run past the widget's right edge;
    // minimumSizeHint() asks for enough width to prevent that.
    const auto widths = ConsoleCuesModel::columnWidths(std::max(ConsoleCuesModel::leastInner(), width - 2 * padX));
    double x = padX;
    for (size_t c = 0; c < widths.size(); ++c) {
        layout.columnX.push_back(x);
        // What a cell's text is laid out in: its column less the gutter.
        layout.columnWidth.push_back(std::max(0.0, widths[c] - (c + 1 < widths.size() ? cellGutter : 0)));
        x += widths[c];
    }
    layout.headerHeight = std::ceil(padY + DraftLabel::height() + padY);
    double y = layout.headerHeight;
    for (const auto& row : rows_) {
        layout.rowTops.push_back(y);
        // The tallest cell sets the row's height, and an empty cell still counts as one line of
        // its font. Rounding up starts each row on a whole unit: a tallest cell of 17.3 gives 5 +
        // 17.3 + 5 = 27.3, so 28.
        double tallest = 0;
        const auto texts = cells(row);
        for (size_t c = 0; c < texts.size(); ++c)
            tallest = std::max(tallest, texts[c]->empty() ? QFontMetricsF(fonts_[c]).height()
                                                         : LaidText(qstr(*texts[c]), fonts_[c], layout.columnWidth[c], 0).height());
        y += std::ceil(padY + tallest + padY);
    }
    // One entry more than there are rows, so that rowTops[r + 1] is the bottom of row r even for
    // the last.
    layout.rowTops.push_back(y);
    if (rows_.empty())
        y += std::ceil(emptyPad +
                       LaidText(qstr(ConsoleCuesModel::noCue), emptyText_, std::max(0.0, width - 2 * emptyPad), 0).height() +
                       emptyPad);
    layout.height = y;
    layout_ = std::move(layout);
    return layout_;
}

int ConsoleCuesTable::heightForWidth(int width) const { return int(std::ceil(layoutFor(width).height)); }

// The height is taken at the current width, or at the least width when the widget is narrower,
// because wrapping makes the height depend on the width.
QSize ConsoleCuesTable::minimumSizeHint() const {
    const int least = int(std::ceil(2 * padX + ConsoleCuesModel::leastInner()));
    return {least, heightForWidth(std::max(width(), least))};
}

QSize ConsoleCuesTable::sizeHint() const {
    const int w = std::max(width(), minimumSizeHint().width());
    return {w, heightForWidth(w)};
}

void ConsoleCuesTable::paintEvent(QPaintEvent* event) {
    const Layout& layout = layoutFor(width());
    QPainter painter(this);
    const double w = layout.width;
    painter.fillRect(QRectF(0, 0, w, layout.headerHeight), Tone::cell());
    const auto& columns = ConsoleCuesModel::columns();
    for (size_t c = 0; c < columns.size(); ++c)
        DraftLabel::paint(painter, QRectF(layout.columnX[c], padY, layout.columnWidth[c], DraftLabel::height()),
                          DraftLabel::caption(columns[c].title), Tone::inkFaint());
    if (rows_.empty())
        LaidText(qstr(ConsoleCuesModel::noCue), emptyText_, std::max(0.0, w - 2 * emptyPad), 0)
            .paint(painter, QPointF(emptyPad, layout.headerHeight + emptyPad), Tone::inkFaint());

    const QRectF exposed = event->rect();
    for (size_t r = 0; r < rows_.size(); ++r) {
        const double top = layout.rowTops[r], bottom = layout.rowTops[r + 1];
        // Rows outside the exposed area are skipped before any of their text is laid out, which
        // keeps scrolling a long table cheap.
        if (bottom < exposed.top() || top > exposed.bottom()) continue;
        if (r % 2 == 1) painter.fillRect(QRectF(0, top, w, bottom - top), Tone::faded(Tone::cell(), 0.55));
        painter.fillRect(QRectF(0, bottom - 1, w, 1), Tone::faded(Tone::frameLine(), 0.16));
        const auto& row = rows_[r];
        const auto texts = cells(row);
        // The cells stand on one first baseline.
        double ascent = 0;
        // The largest ascent of all the fonts sets the shared baseline, and each cell is then
        // painted its own ascent above it. With a largest ascent of 12, a cell whose font has 10
        // starts 2 lower than the tallest.
        for (const auto& font : fonts_) ascent = std::max(ascent, QFontMetricsF(font).ascent());
        const double baseline = top + padY + ascent;
        const QColor tones[6] = {Tone::ink(), row.unnamed ? Tone::inkFaint() : Tone::ink(), Tone::inkContext(),
                                 Tone::ink(), Tone::inkContext(), Tone::inkFaint()};
        for (size_t c = 0; c < texts.size(); ++c) {
            // The stored time is not searched, so never marked; nor is "(no name)".
            const bool marked = c != storedColumn && !(c == 1 && row.unnamed);
            LaidText(qstr(*texts[c]), fonts_[c], layout.columnWidth[c], 0,
                     marked ? highlightRange(texts[c]->text(), query_) : std::nullopt)
                .paint(painter, QPointF(layout.columnX[c], baseline - QFontMetricsF(fonts_[c]).ascent()), tones[c]);
        }
    }
    painter.setPen(QPen(Tone::faded(Tone::frameLine(), 0.45), 1));
    painter.setBrush(Qt::NoBrush);
    // Drawn last, over the row fills. The half-unit inset centres the 1-wide pen inside the
    // widget, so no side of the frame is clipped.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace rigmere
