/*
 * Paints a table of changes in one widget and answers for its height, links and tips. New rows
 * arrive with guesses of their cells and drop the kept layouts; size hints, hit tests and painting
 * then go through layoutFor, which finds or builds the column places and row heights for a width.
 * In a long table the heights start as guesses, and painting or cellRect turns them into measures
 * inside that same layout. When the total changes by this, the layout around is told later, from
 * the event loop. Measuring and painting must use the same faces, widths and line limits, or text
 * would leave its band.
 */
#include "windows/intercom/IntercomChangeTableView.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "util/QuotedText.h"
#include "windows/common/CutTextTip.h"
#include "windows/common/DraftLabel.h"
#include "windows/common/Faces.h"
#include "windows/common/LaidText.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/Tone.h"

namespace rigmere {
namespace {

// padX lies left of the first column and right of the last, padY above and below the text of the
// header and of a row, emptyPad around the line shown when there are no rows.
constexpr double padX = 10, padY = 5, emptyPad = 10;
// A table of this many rows or fewer is measured whole at once.
constexpr size_t measuredWhole = 256;
// The widths whose layouts are kept.
constexpr size_t keptWidths = 3;
using Page = IntercomComparePageModel;


// The columns whose text is searched for the query when painted; change, part and dept stay
// unmarked even where they contain it.
bool highlighted(int column) {
    using C = IntercomChangeTableView::Column;
    return column == C::what || column == C::field || column == C::before || column == C::after;
}

// The default takes in part, dept and before, so an old value is painted fainter than the new one
// beside it.
QColor inkOf(int column) {
    using C = IntercomChangeTableView::Column;
    switch (column) {
    case C::change:
    case C::what: return Tone::ink();
    case C::field:
    case C::after: return Tone::inkContext();
    default: return Tone::inkFaint();
    }
}

}  // namespace

IntercomChangeTableView::IntercomChangeTableView(QWidget* parent) : QWidget(parent) {
    using W = Faces::Weight;
    // The metrics are read once per face, so guessing and adding up heights asks nothing more of
    // the font.
    const auto faceOf = [](QFont font, int maxLines) {
        const QFontMetricsF metrics(font);
        return Face{font, metrics.ascent(), metrics.height(), metrics.averageCharWidth(), maxLines};
    };
    // A limit of 0 lets a cell wrap as far as it needs, so the first three columns are not cut and
    // have no tip.
    faces_[change] = faceOf(face(12.5, W::semibold), 0);
    faces_[part] = faceOf(face(12, W::regular), 0);
    faces_[dept] = faceOf(Faces::mono(11), 0);
    faces_[what] = faceOf(face(13, W::semibold), 2);
    faces_[field] = faceOf(face(12.5, W::regular), 2);
    faces_[before] = faceOf(face(12.5, W::regular), 3);
    // Old and new value share a face here and an equal width in layoutFor, so equal texts wrap
    // alike.
    faces_[after] = faces_[before];
    dash_ = faceOf(Faces::sans(13), 1);
    emptyFont_ = face(12.5, W::italic);
    // The guesser copies from faces_, so every face must be set before this loop. It holds its
    // widths by shared pointer, and a copy of it can therefore be used apart from the widget.
    for (size_t c = 0; c < faces_.size(); ++c) {
        guesser_.latin_[c] = LatinWidth::of(faces_[c].font);
        guesser_.advance_[c] = faces_[c].advance;
    }
    // Without tracking, move events come only while a button is held, and the hand cursor would
    // not show over a link.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void IntercomChangeTableView::setRows(std::vector<Row> rows, Query query) {
    // A statement of its own, because the rows are moved from in the next one; as an argument
    // there, the guesses might be made from emptied rows.
    std::vector<RowGuess> guesses = guesser_.guesses(rows);
    setRows(std::move(rows), std::move(query), std::move(guesses));
}

void IntercomChangeTableView::setRows(std::vector<Row> rows, Query query, std::vector<RowGuess> guesses) {
    rows_ = std::move(rows);
    // Only the number of guesses is compared below, so a caller must pass those made from these
    // very rows, in the same order.
    guesses_ = std::move(guesses);
    // Guesses of other rows, or too few, are made again.
    if (guesses_.size() != rows_.size()) guesses_ = guesser_.guesses(rows_);
    query_ = std::move(query);
    // The kept layouts hold heights by row index and must go before updateGeometry, which makes
    // the parent ask for the height again.
    layouts_.clear();
    updateGeometry();
    update();
}

// A value the comparison worded when it was made (a list of the save's
// names, each through its step), or else the value as the save holds it.
ShownText valueText(const std::string& shown, const std::string& value) {
    return shown.empty() ? ShownText::name(value) : ShownText::worded(shown);
}

// The result refers either into the row (the what column) or to scratch, so it holds only until
// the next call with the same scratch; callers finish one cell before asking for another.
// row.change is followed unchecked and must be set.
const ShownText& IntercomChangeTableView::textOf(const IntercomComparePageModel::Row& row, int column,
                                                 ShownText& scratch) {
    const IntercomChange& c = *row.change;
    switch (column) {
    case change: return scratch = ShownText::worded(rawValue(c.kind));
    case part: return scratch = ShownText::worded(rawValue(c.area));
    case dept: return scratch = ShownText::name(c.department);
    case what: return row.what;
    case field: return scratch = ShownText::name(c.field);
    case before: return scratch = valueText(c.shownBefore, c.before);
    default: return scratch = valueText(c.shownAfter, c.after);
    }
}

int IntercomChangeTableView::linesOf(const ShownText& text, int column, double width) const {
    // A line break of its own makes a second line however short the text is, so such a text skips
    // the quick estimate and is laid out.
    const bool breaks = text.text().find('\n') != std::string::npos;
    if (!breaks)
        if (const auto estimate = guesser_.latin_[size_t(column)]->estimate(text.text());
            estimate && LatinWidth::surelyFits(*estimate, width))
            return 1;
    // Reached when there is no estimate or it does not surely fit: then only a real layout tells
    // the lines.
    const Face& f = faces_[size_t(column)];
    return LaidText(shownText(text), f.font, width, f.maxLines).lineCount();
}

// Keeps what guessedLinesOf needs at any width, so the text is read once here and not again for
// each new width.
IntercomChangeTableView::RowGuess IntercomChangeTableView::Guesser::guess(const Row& row) const {
    RowGuess out;
    ShownText scratch;
    for (int column = 0; column < columnCount; ++column) {
        const std::string& text = textOf(row, column, scratch).text();
        CellGuess& cell = out[size_t(column)];
        cell.empty = text.empty();
        if (cell.empty) continue;
        size_t breaks = 0, characters = 0;
        // Counts characters, not bytes: in UTF-8 the bytes of the form 10xxxxxx continue a
        // character, so a two-byte letter counts once.
        for (const char c : text) {
            breaks += c == '\n';
            characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 && c != '\n';
        }
        // Held at the largest uint16_t; a plain conversion would wrap a huge count round to a
        // small one.
        cell.breaks = uint16_t(std::min<size_t>(breaks, UINT16_MAX));
        const std::optional<double> estimate = breaks ? std::nullopt : latin_[size_t(column)]->estimate(text);
        // Without an estimate the width is characters times mean advance: 40 characters at 7 give
        // 280, which guessedLinesOf turns into 3 lines in a column 120 wide.
        cell.oneLine = float(estimate ? *estimate : double(characters) * advance_[size_t(column)]);
    }
    return out;
}

std::vector<IntercomChangeTableView::RowGuess> IntercomChangeTableView::Guesser::guesses(
    const std::vector<Row>& rows, const std::function<bool()>& overtaken) const {
    std::vector<RowGuess> out;
    out.reserve(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
        // Asked at row 0 and then every 1024 rows, to keep the question cheap. A run broken off
        // returns fewer guesses than rows; setRows notices the difference in number and guesses
        // again.
        if (overtaken && r % 1024 == 0 && overtaken()) break;
        out.push_back(guess(rows[r]));
    }
    return out;
}

// Adds the text's own breaks to the lines its whole width would fill, then applies the face's
// limit. With oneLine 250, width 100 and one break: ceil(2.5) is 3, plus 1 is 4, cut to 3 in a
// column of at most three lines. A width of 0 counts as one line, which avoids dividing by zero.
int IntercomChangeTableView::guessedLinesOf(const CellGuess& guess, int column, double width) const {
    const int wrapped = width > 0 ? int(std::ceil(double(guess.oneLine) / width)) : 1;
    const int lines = int(guess.breaks) + std::max(1, wrapped);
    const Face& f = faces_[size_t(column)];
    return f.maxLines > 0 ? std::min(lines, f.maxLines) : lines;
}

// All cells of a row share the baseline of their first line, though their faces differ. The height
// is therefore the greatest ascent plus the greatest depth below that baseline, which may come
// from different cells, and not simply the tallest cell.
double IntercomChangeTableView::rowHeight(size_t row, const Layout& layout, bool exact) const {
    double ascent = 0, below = 0;
    ShownText scratch;
    for (int column = 0; column < columnCount; ++column) {
        // A guess reads no text: only what the row's guess keeps of it.
        const ShownText* text = exact ? &textOf(rows_[row], column, scratch) : nullptr;
        const CellGuess& guess = guesses_[row][size_t(column)];
        const bool empty = text ? text->empty() : guess.empty;
        // An empty value is painted as a dash in a face of its own, so the dash's metrics count
        // here instead of the column's.
        if (empty && (column == before || column == after)) {
            ascent = std::max(ascent, dash_.ascent);
            below = std::max(below, dash_.lineHeight - dash_.ascent);
            continue;
        }
        const Face& f = faces_[size_t(column)];
        ascent = std::max(ascent, f.ascent);
        // An empty cell still raises the ascent, just as paintRow counts it when placing the
        // baseline; the two must agree or the text would sit too low or too high in its band.
        if (empty) continue;
        const double width = layout.w[size_t(column)];
        const int lines = std::max(1, text ? linesOf(*text, column, width) : guessedLinesOf(guess, column, width));
        // The first line adds only its part under the baseline, later lines their whole height:
        // with line height 16, ascent 12 and three lines, 4 + 2 * 16 = 36.
        below = std::max(below, (f.lineHeight - f.ascent) + (lines - 1) * f.lineHeight);
    }
    return std::ceil(padY + ascent + below + padY);
}

// Widths are compared exactly, which serves because callers pass whole pixels. Both finding and
// adding a layout move the vector's elements, so a reference from an earlier call may then show
// another width's layout or none.
IntercomChangeTableView::Layout& IntercomChangeTableView::layoutFor(double width) const {
    const auto known = std::find_if(layouts_.begin(), layouts_.end(), [&](const Layout& l) { return l.width == width; });
    if (known != layouts_.end()) {
        // Brings the found layout to the front and keeps the order of the others: A B C becomes C
        // A B when C is asked for.
        std::rotate(layouts_.begin(), known, known + 1);
        return layouts_.front();
    }
    Layout layout;
    layout.width = width;
    double x = padX, fixed = 0;
    for (int c = 0; c < 5; ++c) fixed += Page::fixedWidths[c];
    // The first five columns have fixed widths and the last two halve what is left. If the fixed
    // ones came to 480, a width of 1000 would leave (1000 - 20 - 480) / 2 = 250 each; a narrow
    // widget leaves them 0, not less.
    const double share = std::max(0.0, (width - 2 * padX - fixed) / 2);
    for (int c = 0; c < columnCount; ++c) {
        layout.x[size_t(c)] = x;
        layout.w[size_t(c)] = c < 5 ? Page::fixedWidths[c] : share;
        x += layout.w[size_t(c)];
    }
    layout.headerHeight = std::ceil(padY + DraftLabel::height() + padY);
    const bool whole = rows_.size() <= measuredWhole;
    std::vector<double> heights;
    heights.reserve(rows_.size());
    for (size_t r = 0; r < rows_.size(); ++r) heights.push_back(rowHeight(r, layout, whole));
    layout.rows.reset(std::move(heights), width, whole);
    if (!whole) {
        // rowHeight reads the column widths, which are set by now, and not layout.rows, so it may
        // run while those rows are being changed.
        const auto exact = [&](size_t r) { return rowHeight(r, layout); };
        layout.rows.measureWindow(0, reach(), exact);
        layout.rows.measureTail(reach(), exact);
    }
    // Without rows the message takes their place. paintEvent lays it out again with the same font,
    // width and lack of a limit, so a change to one belongs in both.
    if (rows_.empty()) {
        const LaidText empty(QString::fromUtf8(Page::noMatch), emptyFont_, std::max(0.0, width - 2 * emptyPad), 0);
        layout.emptyHeight = std::ceil(emptyPad + empty.height() + emptyPad);
    }
    // The layout unused for longest is last; dropping it before the insertion keeps the number at
    // keptWidths at most.
    if (layouts_.size() >= keptWidths) layouts_.pop_back();
    layouts_.insert(layouts_.begin(), std::move(layout));
    return layouts_.front();
}

// At least 600 even on a low screen, and 1080 when the widget has no screen.
double IntercomChangeTableView::reach() const {
    const QScreen* shown = screen();
    return std::max(600.0, shown ? double(shown->size().height()) : 1080.0);
}

// Rows are measured during painting and hit tests, where a new geometry must not break in, so
// updateGeometry waits for the event loop. The flag folds many changes into one call, and naming
// self as the timer's context drops the call if the widget is destroyed first.
void IntercomChangeTableView::heightChanged() const {
    if (geometryPending_) return;
    geometryPending_ = true;
    auto* self = const_cast<IntercomChangeTableView*>(this);
    QTimer::singleShot(0, self, [self] {
        // Cleared before the call, so that a change of height which follows from it can be
        // announced in turn.
        self->geometryPending_ = false;
        self->updateGeometry();
    });
}

bool IntercomChangeTableView::measureNear(Layout& layout, double top, double height) const {
    RowHeights& rows = layout.rows;
    if (rows.count() == 0 || rows.exactCount() == rows.count()) return false;
    // Widget coordinates become row coordinates by taking off the header. With top 1000, height
    // 600 and a header of 30, the span is 970 to 1570, and 900 is measured from 970 on.
    const double from = std::max(0.0, top - layout.headerHeight), to = std::max(0.0, top + height - layout.headerHeight);
    // The bands from the window's top to its foot, before and after.
    const auto foot = [&] {
        const auto last = rows.rowAt(to);
        return last ? rows.top(*last + 1) : rows.total();
    };
    const double total = rows.total(), footBefore = foot();
    const auto exact = [&](size_t r) { return rowHeight(r, layout); };
    if (rows.measureWindow(from, (to - from) * 1.5, exact) == 0) return false;
    // Two separate questions: a changed total concerns the widget's height, a moved foot concerns
    // what is on screen. A row measured below the foot can change the first and not the second,
    // and then nothing needs repainting.
    if (rows.total() != total) heightChanged();
    return foot() != footBefore;
}

size_t IntercomChangeTableView::exactRows() const { return layoutFor(width()).rows.exactCount(); }

int IntercomChangeTableView::heightForWidth(int width) const { return int(std::ceil(layoutFor(width).height())); }

QSize IntercomChangeTableView::sizeHint() const {
    // Before the first resize there may be no width yet, and 960 stands in for it.
    const int w = width() > 0 ? width() : 960;
    return {w, heightForWidth(w)};
}

// The width may shrink to nothing, but the height follows the present width, so the parent does
// not squeeze the rows.
QSize IntercomChangeTableView::minimumSizeHint() const { return {0, heightForWidth(std::max(width(), 1))}; }

std::optional<int> IntercomChangeTableView::rowAt(double y) const {
    const Layout& layout = layoutFor(width());
    if (y < layout.headerHeight) return std::nullopt;
    const auto row = layout.rows.rowAt(y - layout.headerHeight);
    if (!row) return std::nullopt;
    return int(*row);
}

// Measuring a row can move all rows below it, so a rectangle obtained earlier for a lower row may
// be out of date after this call. An index out of range gives an empty rectangle.
QRectF IntercomChangeTableView::cellRect(int row, Column column) const {
    Layout& layout = layoutFor(width());
    if (row < 0 || size_t(row) >= rows_.size()) return {};
    const size_t r = size_t(row);
    // A row asked for is measured: its band is its own.
    if (!layout.rows.isExact(r)) {
        const double total = layout.rows.total();
        layout.rows.setExact(r, rowHeight(r, layout));
        if (layout.rows.total() != total) heightChanged();
    }
    return QRectF(layout.x[column], layout.headerHeight + layout.rows.top(r), layout.w[column], layout.rows.height(r));
}

std::optional<IntercomItem> IntercomChangeTableView::linkAt(const QPointF& point) const {
    const auto row = rowAt(point.y());
    if (!row || !rows_[size_t(*row)].target) return std::nullopt;
    // The row was found by heights that may still be guesses. cellRect measures it, so the point
    // is tested once more against the band it really has.
    if (!cellRect(*row, what).contains(point)) return std::nullopt;
    return rows_[size_t(*row)].target;
}

void IntercomChangeTableView::mouseMoveEvent(QMouseEvent* event) {
    setCursor(linkAt(event->position()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void IntercomChangeTableView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        if (const auto target = linkAt(event->position())) {
            if (open) open(*target);
            // A click on a link ends here even when no handler is set; other clicks go on to the
            // base class.
            return;
        }
    QWidget::mouseReleaseEvent(event);
}

std::optional<ShownText> IntercomChangeTableView::toolTipAt(const QPointF& point) const {
    const auto row = rowAt(point.y());
    if (!row) return std::nullopt;
    const Layout& layout = layoutFor(width());
    for (int column = 0; column < columnCount; ++column) {
        const double x = layout.x[size_t(column)], w = layout.w[size_t(column)];
        // The right edge is left out, so a point on the border of two columns belongs to just one
        // of them.
        if (point.x() < x || point.x() >= x + w) continue;
        ShownText scratch;
        const ShownText& text = textOf(rows_[size_t(*row)], column, scratch);
        const Face& f = faces_[size_t(column)];
        if (text.empty() || f.maxLines == 0) return std::nullopt;
        // Laid out with the font, width and limit of paintRow, so the tip goes with the text as
        // painted.
        return CutTextTip::ifCut(LaidText(shownText(text), f.font, w, f.maxLines), text);
    }
    return std::nullopt;
}

bool IntercomChangeTableView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        return CutTextTip::show(*help, this, toolTipAt(help->pos()));
    }
    return QWidget::event(event);
}

void IntercomChangeTableView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ScreenChangeInternal) layouts_.clear();
    QWidget::changeEvent(event);
}

void IntercomChangeTableView::paintRow(QPainter& painter, const Layout& layout, size_t row) const {
    const double top = layout.headerHeight + layout.rows.top(row), bottom = top + layout.rows.height(row);
    if (rows_[row].striped) painter.fillRect(QRectF(0, top, layout.width, bottom - top), Tone::faded(Tone::cell(), 0.55));
    // The line takes the last pixel of the row's own band, so the next row's stripe does not cover
    // it.
    painter.fillRect(QRectF(0, bottom - 1, layout.width, 1), Tone::faded(Tone::frameLine(), 0.16));

    const IntercomComparePageModel::Row& shown = rows_[row];
    ShownText scratch;
    // The baseline comes from all columns before any is painted, by the same rule as in rowHeight.
    double ascent = 0;
    for (int column = 0; column < columnCount; ++column) {
        const bool dash = (column == before || column == after) && textOf(shown, column, scratch).empty();
        ascent = std::max(ascent, dash ? dash_.ascent : faces_[size_t(column)].ascent);
    }
    const double baseline = top + padY + ascent;
    for (int column = 0; column < columnCount; ++column) {
        const ShownText& text = textOf(shown, column, scratch);
        const double x = layout.x[size_t(column)], w = layout.w[size_t(column)];
        if (text.empty()) {
            if (column == before || column == after)
                LaidText(QStringLiteral("\u2014"), dash_.font, w, 1)
                    .paint(painter, QPointF(x, baseline - dash_.ascent), Tone::faded(Tone::inkFaint(), 0.6));
            continue;
        }
        const Face& f = faces_[size_t(column)];
        std::optional<Utf16Range> range;
        if (highlighted(column)) range = highlightRange(text.text(), query_);
        // Subtracting each face's ascent sets the first lines on one baseline: with the baseline
        // at 50, ascents of 12 and 10 start at 38 and 40.
        LaidText(shownText(text), f.font, w, f.maxLines, range).paint(painter, QPointF(x, baseline - f.ascent), inkOf(column));
    }
}

void IntercomChangeTableView::paintEvent(QPaintEvent* event) {
    Layout& layout = layoutFor(width());
    // The rows on screen are measured before they are painted. Rows above
    // the screen keep their places, so the page stays where it was scrolled;
    // rows on screen that were painted before and moved are painted again.
    const QRect visible = visibleRegion().boundingRect().united(event->rect());
    // If this event already covers the whole visible part, the moved rows are painted below and no
    // further update is asked for. Measuring must come before the painter's loop, which reads the
    // tops it changes.
    if (measureNear(layout, visible.top(), visible.height()) && !event->rect().contains(visible)) update(visible);
    QPainter painter(this);
    const QRectF exposed = event->rect();
    if (exposed.top() < layout.headerHeight) {
        painter.fillRect(QRectF(0, 0, layout.width, layout.headerHeight), Tone::cell());
        for (int c = 0; c < columnCount; ++c)
            DraftLabel::paint(painter, QRectF(layout.x[size_t(c)], padY, layout.w[size_t(c)], DraftLabel::height()),
                              DraftLabel::caption(Page::columnTitles[c]), Tone::inkFaint());
    }
    if (rows_.empty()) {
        LaidText(QString::fromUtf8(Page::noMatch), emptyFont_, std::max(0.0, layout.width - 2 * emptyPad), 0)
            .paint(painter, QPointF(emptyPad, layout.headerHeight + emptyPad), Tone::inkFaint());
    } else {
        const RowHeights& rows = layout.rows;
        // With the exposed part below the last row there is no row to start from; the count then
        // makes the loop end at once.
        size_t row = rows.rowAt(std::max(0.0, exposed.top() - layout.headerHeight)).value_or(rows.count());
        for (; row < rows.count() && layout.headerHeight + rows.top(row) <= exposed.bottom(); ++row)
            paintRow(painter, layout, row);
    }
    // Painted last, over stripes and header. The half pixel inset puts the one pixel pen on whole
    // pixels inside the widget.
    painter.setPen(QPen(Tone::faded(Tone::frameLine(), 0.45), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace rigmere
