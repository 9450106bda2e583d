/*
 * Paints a table of strips in one widget and answers for its tips and clicks from the same
 * geometry. layoutFor turns a width into column spans and row tops and caches them; painting, hit
 * tests and size hints all start from it. paintCell serves both drawing and finding a chip's
 * place, so a tip's area cannot drift from what is drawn. The cells' text and the EQ thumbnails
 * are set up in the constructor, and a click on a thumbnail hands its strip's id to openEQ.
 */
#include "windows/console/ConsoleStripTableView.h"

#include <QHelpEvent>
#include <QMouseEvent>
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
#include "windows/console/ConsoleEQMini.h"
#include "windows/console/ConsoleTones.h"
#include "windows/console/model/ConsoleStripColumns.h"

namespace rigmere {
namespace {

using Cell = ConsoleStripTableModel::Cell;
using Chip = ConsoleStripTableModel::Chip;

constexpr double padX = 10, padY = 5, titleGap = 12, emptyPad = 10;
constexpr double nameChipGap = 3, insertChipGap = 6;
// Room kept clear at the right of a text cell, so a cut text or a chip
// never runs into the next column's text.
constexpr double cellGutter = 10;
// The line limit for names and texts, in cellHeight, cutText and paintCell alike; a different
// limit in one of them would misjudge row heights or tips.
constexpr int textLines = 2;
// Points by which a text's measured advance must clear its room to be laid
// on one line.
constexpr double fitMargin = 2;
const QString dash = QStringLiteral("\u2014");

QString qstr(const ShownText& s) { return shownText(s); }

QColor chipColour(const Chip& chip) { return colourOf(chip.tone); }

double lineHeight(const QFont& font) { return QFontMetricsF(font).height(); }

}  // namespace

// The index is needed only here, to copy each strip's EQ into a thumbnail model.
ConsoleStripTableView::ConsoleStripTableView(ConsoleStripTableModel model, const ConsoleIndex& index, QWidget* parent)
    : QWidget(parent), model_(std::move(model)) {
    using W = Faces::Weight;
    number_ = Faces::mono(12.5, W::semibold);
    name_ = Faces::sans(13, W::semibold);
    text_ = Faces::sans(12.5);
    dash_ = Faces::sans(12.5);
    title_ = Faces::sans(15, W::semibold);
    note_ = Faces::sans(11.5);
    emptyText_ = Faces::sans(12.5, W::italic);
    minis_.reserve(model_.rows.size());
    for (const auto& row : model_.rows) {
        const DigicoStrip* strip = index.strip(row.stripId);
        // One entry per row even when the index does not know the strip, which then gets a default
        // EQ set: minis_ is read by row number.
        minis_.emplace_back(strip ? strip->eq : DigicoEQSet{});
    }
    // Move events then arrive with no button held, which the pointing hand over a thumbnail needs.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

const QFont& ConsoleStripTableView::textFace(const Cell& cell) const {
    switch (cell.kind) {
    case Cell::Kind::number: return number_;
    case Cell::Kind::name: return name_;
    default: return text_;
    }
}

// The height of a cell's content without the row's padding. It has to follow paintCell in width,
// font and line limit, as the layout gives a row only what this reports.
double ConsoleStripTableView::cellHeight(const Cell& cell, double columnWidth) const {
    const double width = std::max(0.0, columnWidth - cellGutter);
    switch (cell.kind) {
    case Cell::Kind::eq: return EQMiniModel::height;
    case Cell::Kind::number: return lineHeight(number_);
    case Cell::Kind::name: {
        // The chip stands below the name, so its height adds to the name's: a name of 32 with a
        // chip of 14 takes 32 + 3 + 14 = 49.
        const double name = LaidText(qstr(cell.text), name_, width, textLines).height();
        return cell.chip ? name + nameChipGap + TextChip::size(cell.chip->text).height() : name;
    }
    case Cell::Kind::text:
    case Cell::Kind::insert: {
        // Here the chip stands beside the text: it narrows the room the text wraps in, and the
        // taller of the two sets the height.
        double chipWidth = 0, chipHeight = 0;
        if (cell.chip) {
            const QSizeF chip = TextChip::size(cell.chip->text);
            chipWidth = chip.width() + insertChipGap;
            chipHeight = chip.height();
        }
        const double text = cell.text.empty() ? lineHeight(dash_)
                                              : LaidText(qstr(cell.text), text_, std::max(0.0, width - chipWidth), textLines).height();
        return std::max(text, chipHeight);
    }
    }
    return 0;
}

// The width a cell would need to show its text unbroken, as layoutFor uses it to share out the
// columns. Results are kept by the cell's address, so they hold only while the model's cells stay
// where they are.
double ConsoleStripTableView::oneLineWidth(const Cell& cell) const {
    const auto known = oneLineWidths_.find(&cell);
    if (known != oneLineWidths_.end()) return known->second;
    double width = cell.text.empty() ? textWidth(dash, dash_) : textWidth(qstr(cell.text), textFace(cell));
    if (cell.chip) {
        const double chip = TextChip::size(cell.chip->text).width();
        // A name's chip stands below it; an insert's after its label.
        width = cell.kind == Cell::Kind::name ? std::max(width, chip) : width + insertChipGap + chip;
    }
    oneLineWidths_.emplace(&cell, width);
    return width;
}

// Measures once per width and keeps only the last result. The reference points at that one cached
// layout, so asking for another width changes what an earlier caller sees through it.
const ConsoleStripTableView::Layout& ConsoleStripTableView::layoutFor(double width) const {
    if (layout_.width == width) return layout_;
    Layout layout;
    layout.width = width;
    // A cut insert label takes the room the flexible column does not fill.
    const auto widths = ConsoleStripColumns::widths(
        model_, std::max(0.0, width - 2 * padX), [this](const Cell& cell) { return oneLineWidth(cell); },
        cellGutter + fitMargin, smallestFlexible);
    double x = padX;
    for (double w : widths) {
        // Columns follow one another with no gap between them; the space between texts comes from
        // the cellGutter inside each span.
        layout.columns.push_back({x, w});
        x += w;
    }
    layout.titleHeight = std::ceil(padY + std::max(lineHeight(title_), lineHeight(note_)) + padY);
    layout.headerHeight = std::ceil(padY + DraftLabel::height() + padY);
    double y = layout.titleHeight + layout.headerHeight;
    layout.rowTops.reserve(model_.rows.size() + 1);
    for (const auto& row : model_.rows) {
        layout.rowTops.push_back(y);
        double tallest = 0;
        // Stops at the shorter of the two lists, so a row with more or fewer cells than there are
        // columns is still measured.
        for (size_t c = 0; c < row.cells.size() && c < layout.columns.size(); ++c)
            tallest = std::max(tallest, cellHeight(row.cells[c], layout.columns[c].width));
        y += std::ceil(padY + tallest + padY);
    }
    // The bottom of the last row, so row r always ends at rowTops[r + 1]. With no rows it is the
    // only entry.
    layout.rowTops.push_back(y);
    // An empty table gets room for its message below the captions. This is added after the last
    // row top, so the message area belongs to no row.
    if (model_.rows.empty()) {
        const LaidText empty(qstr(model_.empty), emptyText_, std::max(0.0, width - 2 * emptyPad), 0);
        layout.emptyHeight = std::ceil(emptyPad + empty.height() + emptyPad);
        y += layout.emptyHeight;
    }
    layout.height = y;
    layout_ = std::move(layout);
    return layout_;
}

int ConsoleStripTableView::heightForWidth(int width) const { return int(std::ceil(layoutFor(width).height)); }

// The least width is the padding on both sides plus the least the columns can do with. The height
// is that of the wider of this and the present width, since a narrower table may wrap into taller
// rows.
QSize ConsoleStripTableView::minimumSizeHint() const {
    const int least = int(std::ceil(2 * padX + ConsoleStripColumns::leastInner(model_.kind, smallestFlexible)));
    return {least, heightForWidth(std::max(width(), least))};
}

QSize ConsoleStripTableView::sizeHint() const {
    const int w = std::max(width(), minimumSizeHint().width());
    return {w, heightForWidth(w)};
}

// A row owns its top edge but not its bottom one. With tops 60, 90 and 120, y = 90 finds 120 as
// the first greater top, at index 2, and so gives row 1; y = 120 is past the last row and gives
// none.
std::optional<int> ConsoleStripTableView::rowAt(double y) const {
    const Layout& layout = layoutFor(width());
    if (model_.rows.empty() || y < layout.rowTops.front() || y >= layout.rowTops.back()) return std::nullopt;
    const auto it = std::upper_bound(layout.rowTops.begin(), layout.rowTops.end(), y);
    return int(it - layout.rowTops.begin()) - 1;
}

// The thumbnail's own rectangle, not the whole cell: it is centred on the row just as paintCell
// centres it, so clicks and the cursor follow the picture.
QRectF ConsoleStripTableView::eqRect(int row) const {
    const Layout& layout = layoutFor(width());
    if (row < 0 || size_t(row) >= model_.rows.size()) return {};
    const Span& span = layout.columns[ConsoleStripTableModel::eqColumn(model_.kind)];
    const double middle = (layout.rowTops[size_t(row)] + layout.rowTops[size_t(row) + 1]) / 2;
    return QRectF(span.x, middle - EQMiniModel::height / 2, EQMiniModel::width, EQMiniModel::height);
}

// The full cell, gutter and row padding included; an unknown row or column gives an empty
// rectangle.
QRectF ConsoleStripTableView::cellRect(int row, size_t column) const {
    const Layout& layout = layoutFor(width());
    if (row < 0 || size_t(row) >= model_.rows.size() || column >= layout.columns.size()) return {};
    const Span& span = layout.columns[column];
    return QRectF(span.x, layout.rowTops[size_t(row)], span.width,
                  layout.rowTops[size_t(row) + 1] - layout.rowTops[size_t(row)]);
}

// Works down the table: title bar, captions, then rows. Title, note, caption and cell texts are
// offered only where they are cut, while a thumbnail and a chip have a tip of their own in any
// case.
std::optional<ShownText> ConsoleStripTableView::toolTipAt(const QPointF& point) const {
    const Layout& shown = layoutFor(width());
    if (point.y() >= 0 && point.y() < shown.titleHeight) {
        // The note, when the title leaves it too little room.
        const LaidText title(qstr(model_.title), title_, std::max(0.0, shown.width - 2 * padX), 1);
        // The same sum as in paintEvent, so the note is sought where it is drawn.
        const double noteX = padX + title.usedWidth() + titleGap;
        if (point.x() < padX + title.usedWidth()) return CutTextTip::ifCut(title, model_.title);
        // Neither the gap between title and note nor a note left without room has a tip.
        if (point.x() < noteX || noteX >= shown.width - padX) return std::nullopt;
        return CutTextTip::ifCut(LaidText(qstr(model_.note), note_, shown.width - padX - noteX, 1), model_.note);
    }
    if (point.y() >= shown.titleHeight && point.y() < rowsTop(shown)) {
        const auto& columns = ConsoleStripTableModel::columns(model_.kind);
        for (size_t c = 0; c < columns.size() && c < shown.columns.size(); ++c) {
            const Span& span = shown.columns[c];
            if (point.x() < span.x || point.x() >= span.x + span.width) continue;
            const ShownText& title = columns[c].title;
            if (DraftLabel::width(DraftLabel::caption(title)) > span.width) return title;
        }
        return std::nullopt;
    }
    const auto row = rowAt(point.y());
    if (!row) return std::nullopt;
    const auto& cells = model_.rows[size_t(*row)].cells;
    // Checked before the columns, as cutText gives nothing for an EQ cell.
    if (eqRect(*row).contains(point)) return cells[ConsoleStripTableModel::eqColumn(model_.kind)].text;
    const Layout& layout = layoutFor(width());
    const double top = layout.rowTops[size_t(*row)], bottom = layout.rowTops[size_t(*row) + 1];
    for (size_t c = 0; c < cells.size() && c < layout.columns.size(); ++c) {
        const Span& span = layout.columns[c];
        if (cells[c].chip) {
            // Without a painter this draws nothing and only tells where the chip lies.
            const auto chipped = paintCell(nullptr, cells[c], span, top, bottom, minis_[size_t(*row)]);
            // The chip comes before the cell's text, so its help wins over the cut text of the
            // same column.
            if (chipped && chipped->rect.contains(point)) return chipped->help;
        }
        // The column under the point settles the answer, even if that is no tip.
        if (point.x() >= span.x && point.x() < span.x + span.width) return cutText(cells[c], span);
    }
    return std::nullopt;
}

// Lays the text out again in the room paintCell gives it. A text cell 200 wide with a chip of 40
// leaves 200 - 10 - 40 - 6 = 144. A name keeps the full 190, since its chip is below it.
std::optional<ShownText> ConsoleStripTableView::cutText(const Cell& cell, const Span& span) const {
    if (cell.text.empty() || cell.kind == Cell::Kind::number || cell.kind == Cell::Kind::eq) return std::nullopt;
    const QString text = qstr(cell.text);
    double room = std::max(0.0, span.width - cellGutter);
    if (cell.kind == Cell::Kind::name) return CutTextTip::ifCut(LaidText(text, name_, room, textLines), cell.text);
    if (cell.chip) room = std::max(0.0, room - TextChip::size(cell.chip->text).width() - insertChipGap);
    return CutTextTip::ifCut(LaidText(text, text_, room, textLines), cell.text);
}

// Draws the cell if there is a painter and, with or without one, returns the chip's rectangle and
// help, or nothing for a cell without a chip. Each drawing call must stay behind the test of
// `painter`, as toolTipAt passes null.
std::optional<ConsoleStripTableView::Chipped> ConsoleStripTableView::paintCell(QPainter* painter, const Cell& cell,
                                                                               const Span& span, double top,
                                                                               double bottom, const EQMiniModel& mini) const {
    const double middle = (top + bottom) / 2;
    const double height = cellHeight(cell, span.width);
    const double width = std::max(0.0, span.width - cellGutter);
    // Centres the content in the row: between 100 and 140 the middle is 120, so content 16 high
    // starts at 112.
    const double cellTop = middle - height / 2;
    const auto highlight = [&](const ShownText& text) -> std::optional<Utf16Range> {
        return highlightRange(text.text(), model_.query);
    };
    switch (cell.kind) {
    case Cell::Kind::eq:
        if (painter) ConsoleEQMini::paint(*painter, QPointF(span.x, cellTop), mini);
        return std::nullopt;
    case Cell::Kind::number:
        if (painter) LaidText(qstr(cell.text), number_, width, 1).paint(*painter, QPointF(span.x, cellTop), Tone::ink());
        return std::nullopt;
    case Cell::Kind::name: {
        const LaidText name(qstr(cell.text), name_, width, textLines, highlight(cell.text));
        if (painter) name.paint(*painter, QPointF(span.x, cellTop), Tone::ink());
        if (!cell.chip) return std::nullopt;
        const ShownText& chipText = cell.chip->text;
        const QPointF chipAt(span.x, cellTop + name.height() + nameChipGap);
        if (painter) TextChip::paint(*painter, chipAt, chipText, chipColour(*cell.chip), cell.chip->filled);
        return Chipped{QRectF(chipAt, TextChip::size(chipText)), cell.chip->help};
    }
    case Cell::Kind::text:
    case Cell::Kind::insert: {
        QSizeF chipSize;
        if (cell.chip) chipSize = TextChip::size(cell.chip->text);
        const double textWidthLeft = std::max(0.0, width - (cell.chip ? chipSize.width() + insertChipGap : 0));
        double usedWidth = 0, textTop = cellTop, ascent = QFontMetricsF(text_).ascent();
        if (cell.text.empty()) {
            const LaidText shown(dash, dash_, textWidthLeft, 1);
            usedWidth = shown.usedWidth();
            if (painter) shown.paint(*painter, QPointF(span.x, textTop), Tone::faded(Tone::inkFaint(), 0.6));
        } else {
            const LaidText shown(qstr(cell.text), text_, textWidthLeft, textLines, highlight(cell.text));
            usedWidth = shown.usedWidth();
            if (painter) shown.paint(*painter, QPointF(span.x, textTop), cell.faint ? Tone::inkFaint() : Tone::inkContext());
        }
        if (!cell.chip) return std::nullopt;
        // The chip stands on the text's first baseline.
        const double chipAscent = QFontMetricsF(Faces::sans(10.5, Faces::Weight::semibold)).ascent() + 1;
        // Placed after the width the text really uses, not the room it had, so the chip stays
        // close to a short label. With a text ascent of 12 and a chipAscent of 11 its top lies 1
        // below the text's.
        const QPointF chipAt(span.x + usedWidth + insertChipGap, textTop + ascent - chipAscent);
        if (painter) TextChip::paint(*painter, chipAt, cell.chip->text, chipColour(*cell.chip), cell.chip->filled);
        return Chipped{QRectF(chipAt, chipSize), cell.chip->help};
    }
    }
    return std::nullopt;
}

// The title bar and captions are painted on each call, but only the rows that meet the exposed
// area, which keeps a small repaint of a long table cheap.
void ConsoleStripTableView::paintEvent(QPaintEvent* event) {
    const Layout& layout = layoutFor(width());
    QPainter painter(this);
    const QRectF exposed = event->rect();
    const double w = layout.width;

    painter.fillRect(QRectF(0, 0, w, layout.titleHeight), Tone::bandFill());
    const QFontMetricsF titleMetrics(title_), noteMetrics(note_);
    // Title and note differ in size but share a baseline. With ascents of 15 and 11 it lies at 5 +
    // 15 = 20, so the title starts at 5 and the note at 9.
    const double baseline = padY + std::max(titleMetrics.ascent(), noteMetrics.ascent());
    const LaidText title(qstr(model_.title), title_, std::max(0.0, w - 2 * padX), 1);
    title.paint(painter, QPointF(padX, baseline - titleMetrics.ascent()), Tone::bandTitle());
    const double noteX = padX + title.usedWidth() + titleGap;
    if (noteX < w - padX)
        LaidText(qstr(model_.note), note_, w - padX - noteX, 1)
            .paint(painter, QPointF(noteX, baseline - noteMetrics.ascent()), Tone::bandNote());

    const double headerTop = layout.titleHeight;
    painter.fillRect(QRectF(0, headerTop, w, layout.headerHeight), Tone::cell());
    const auto& columns = ConsoleStripTableModel::columns(model_.kind);
    for (size_t c = 0; c < columns.size(); ++c)
        DraftLabel::paint(painter, QRectF(layout.columns[c].x, headerTop + padY, layout.columns[c].width, DraftLabel::height()),
                          DraftLabel::caption(columns[c].title), Tone::inkFaint());

    if (model_.rows.empty()) {
        LaidText(qstr(model_.empty), emptyText_, std::max(0.0, w - 2 * emptyPad), 0)
            .paint(painter, QPointF(emptyPad, rowsTop(layout) + emptyPad), Tone::inkFaint());
    } else {
        const auto& tops = layout.rowTops;
        // Finds the last row that starts at or above the exposed top. The final entry is left out
        // of the search because it is a bottom, not a row: with tops 60, 90 and 120, an exposed
        // top of 95 gives row 1 and one of 500 still gives row 1. Above the first row it starts at
        // 0.
        auto first = std::upper_bound(tops.begin(), tops.end() - 1, exposed.top());
        size_t row = first == tops.begin() ? 0 : size_t(first - tops.begin()) - 1;
        for (; row < model_.rows.size() && tops[row] <= exposed.bottom(); ++row) {
            const double top = tops[row], bottom = tops[row + 1];
            if (row % 2 == 1) painter.fillRect(QRectF(0, top, w, bottom - top), Tone::faded(Tone::cell(), 0.55));
            painter.fillRect(QRectF(0, bottom - 1, w, 1), Tone::faded(Tone::frameLine(), 0.16));
            const auto& cells = model_.rows[row].cells;
            for (size_t c = 0; c < cells.size() && c < layout.columns.size(); ++c)
                paintCell(&painter, cells[c], layout.columns[c], top, bottom, minis_[row]);
        }
    }

    // Drawn last, so the fills of bars and rows do not cover the frame.
    painter.setPen(QPen(Tone::faded(Tone::frameLine(), 0.45), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

// Only a left release on the thumbnail itself opens the EQ, and only if openEQ has been set, since
// calling an empty function would throw.
void ConsoleStripTableView::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const auto row = rowAt(event->position().y());
    if (row && eqRect(*row).contains(event->position()) && openEQ) openEQ(model_.rows[size_t(*row)].stripId);
}

void ConsoleStripTableView::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    const auto row = rowAt(event->position().y());
    const bool overEQ = row && eqRect(*row).contains(event->position());
    // Set on each move, so the arrow comes back as soon as the pointer leaves a thumbnail.
    setCursor(overEQ ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Tips are answered here and go no further.
bool ConsoleStripTableView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        return CutTextTip::show(*help, this, toolTipAt(help->pos()));
    }
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ScreenChangeInternal) {
        // Both caches hold text measurements, which a new font or screen can change. They go
        // together, because the column widths in the layout are worked out from oneLineWidths_.
        layout_ = Layout{};
        oneLineWidths_.clear();
    }
    return QWidget::event(event);
}

}  // namespace rigmere
