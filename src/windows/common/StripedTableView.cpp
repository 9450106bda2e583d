#include "windows/common/StripedTableView.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "windows/common/DraftLabel.h"
#include "windows/common/Faces.h"
#include "windows/common/LaidText.h"
#include "windows/common/LatinWidth.h"
#include "windows/common/Tone.h"

namespace rigmere {

namespace {

constexpr double padX = 10, padY = 5;
constexpr double titleGap = 12;
constexpr double emptyPad = 10;
const QString dash = QStringLiteral("\u2014");

// Points by which a text's measured advance must clear its column to be
// counted as one line without laying it out.
constexpr double fitMargin = 2;

QString qstr(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

struct Metrics {
    double ascent, lineHeight;
    explicit Metrics(const QFont& font) {
        const QFontMetricsF m(font);
        ascent = m.ascent();
        lineHeight = m.height();
    }
};

}  // namespace

StripedTableView::StripedTableView(QWidget* parent) : StripedTableView(StripedTable{}, parent) {}

StripedTableView::StripedTableView(StripedTable table, QWidget* parent) : QWidget(parent) {
    using W = rigmere::Faces::Weight;
    faces_.first = rigmere::Faces::sans(13, W::semibold);
    faces_.other = rigmere::Faces::sans(12.5);
    faces_.dash = rigmere::Faces::sans(13);
    faces_.title = rigmere::Faces::sans(15, W::semibold);
    faces_.note = rigmere::Faces::sans(11.5);
    faces_.emptyText = rigmere::Faces::sans(12.5, W::italic);
    const auto metricsOf = [](const QFont& font) {
        const Metrics m(font);
        return LineMetrics{m.ascent, m.lineHeight};
    };
    first_ = metricsOf(faces_.first);
    other_ = metricsOf(faces_.other);
    dash_ = metricsOf(faces_.dash);
    latinWidth_.emplace_back(faces_.first);
    latinWidth_.emplace_back(faces_.other);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setTable(std::move(table));
}

void StripedTableView::setTable(StripedTable table) {
    table_ = std::move(table);
    const size_t columns = table_.columns.size();
    widths_.assign(table_.rows.size() * columns, -1.0f);
    exact_.assign(table_.rows.size() * columns, false);
    for (size_t r = 0; r < table_.rows.size(); ++r) {
        const auto& row = table_.rows[r];
        for (size_t c = 0; c < columns && c < row.size(); ++c)
            if (const auto estimate = latinWidth_[c == 0 ? 0 : 1].estimate(row[c])) widths_[r * columns + c] = float(*estimate);
    }
    layout_ = Layout{};
    updateGeometry();
    update();
}

double StripedTableView::cellWidth(size_t row, size_t column) const {
    const size_t i = row * table_.columns.size() + column;
    if (!exact_[i] || widths_[i] < 0) {
        widths_[i] = float(textWidth(qstr(table_.rows[row][column]), column == 0 ? faces_.first : faces_.other));
        exact_[i] = true;
    }
    return widths_[i];
}

int StripedTableView::linesOf(size_t row, size_t column, double width) const {
    const std::string& text = table_.rows[row][column];
    const bool breaks = text.find('\n') != std::string::npos;
    const size_t i = row * table_.columns.size() + column;
    if (!breaks && !exact_[i] && widths_[i] >= 0) {
        const double estimate = widths_[i];
        if (LatinWidth::surelyFits(estimate, width)) return 1;
        if (!table_.wraps && LatinWidth::surelyOverflows(estimate, width)) return 2;
    }
    if (!breaks) {
        const double exact = cellWidth(row, column);
        // Laying a line out can break a text whose measured advance fits by
        // a hair, so only a clear fit is taken as one line.
        if (exact + fitMargin <= width) return 1;
        if (!table_.wraps && exact > width) return 2;
    }
    const QFont& face = column == 0 ? faces_.first : faces_.other;
    return LaidText(qstr(text), face, width, table_.wraps ? 0 : 2).lineCount();
}

double StripedTableView::rowHeight(size_t row, const std::vector<ColumnSpan>& columns) const {
    const LineMetrics &first = first_, &other = other_, &dashFace = dash_;
    const auto& cells = table_.rows[row];
    // Cells stand on one first baseline; the band is as deep as its deepest cell.
    double ascent = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        const bool blank = c >= cells.size() || cells[c].empty();
        ascent = std::max(ascent, blank ? dashFace.ascent : (c == 0 ? first.ascent : other.ascent));
    }
    double below = 0;
    for (size_t c = 0; c < columns.size(); ++c) {
        const bool blank = c >= cells.size() || cells[c].empty();
        if (blank) {
            below = std::max(below, dashFace.lineHeight - dashFace.ascent);
            continue;
        }
        const LineMetrics& m = c == 0 ? first : other;
        below = std::max(below, (m.lineHeight - m.ascent) + (linesOf(row, c, columns[c].width) - 1) * m.lineHeight);
    }
    if (columns.empty()) return 2 * padY;
    return std::ceil(padY + ascent + below + padY);
}

std::vector<StripedTableView::ColumnSpan> StripedTableView::columnSpans(double width, double& bandWidth) const {
    double fixed = 0;
    int flexible = 0;
    for (const auto& column : table_.columns) {
        if (column.width)
            fixed += std::max(0.0, *column.width);
        else
            ++flexible;
    }
    const double share = flexible ? std::max(0.0, (width - 2 * padX - fixed) / flexible) : 0;
    std::vector<ColumnSpan> spans;
    spans.reserve(table_.columns.size());
    double x = padX;
    for (const auto& column : table_.columns) {
        const double w = column.width ? std::max(0.0, *column.width) : share;
        spans.push_back({x, w});
        x += w;
    }
    bandWidth = flexible ? width : std::min(width, x + padX);
    return spans;
}

const StripedTableView::Layout& StripedTableView::layoutFor(double width) const {
    if (layout_.width == width) return layout_;
    Layout layout;
    layout.width = width;
    layout.columns = columnSpans(width, layout.bandWidth);

    const Metrics titleMetrics(faces_.title), noteMetrics(faces_.note);
    const double inner = std::max(0.0, width - 2 * padX);
    const LaidText title(qstr(table_.title), faces_.title, inner, 0);
    layout.titleWidth = std::min(inner, title.usedWidth());
    // The note stands on the title's first baseline.
    const double ascent = std::max(titleMetrics.ascent, noteMetrics.ascent);
    const double below = std::max(title.height() - titleMetrics.ascent, noteMetrics.lineHeight - noteMetrics.ascent);
    // Whole-pixel bands keep the stripes and lines crisp.
    layout.titleHeight = std::ceil(padY + ascent + below + padY);
    layout.headerHeight = std::ceil(padY + DraftLabel::height() + padY);

    layout.rowTops.reserve(table_.rows.size() + 1);
    double y = layout.titleHeight + layout.headerHeight;
    for (size_t r = 0; r < table_.rows.size(); ++r) {
        layout.rowTops.push_back(y);
        y += rowHeight(r, layout.columns);
    }
    layout.rowTops.push_back(y);
    if (table_.rows.empty()) {
        const LaidText empty(qstr(table_.empty), faces_.emptyText, std::max(0.0, width - 2 * emptyPad), 0);
        layout.emptyHeight = std::ceil(emptyPad + empty.height() + emptyPad);
        y += layout.emptyHeight;
    }
    layout.height = y;
    layout_ = std::move(layout);
    return layout_;
}

int StripedTableView::heightForWidth(int width) const { return int(std::ceil(layoutFor(width).height)); }

QSize StripedTableView::sizeHint() const {
    const int w = width() > 0 ? width() : 480;
    return {w, heightForWidth(w)};
}

QSize StripedTableView::minimumSizeHint() const { return {0, heightForWidth(std::max(width(), 1))}; }

std::optional<int> StripedTableView::rowAt(double y) const {
    const Layout& layout = layoutFor(width());
    if (table_.rows.empty() || y < layout.rowTops.front() || y >= layout.rowTops.back()) return std::nullopt;
    const auto it = std::upper_bound(layout.rowTops.begin(), layout.rowTops.end(), y);
    return int(it - layout.rowTops.begin()) - 1;
}

std::optional<StripedTableView::Cell> StripedTableView::cellAt(const QPointF& point) const {
    const auto row = rowAt(point.y());
    if (!row) return std::nullopt;
    const Layout& layout = layoutFor(width());
    for (size_t c = 0; c < layout.columns.size(); ++c)
        if (point.x() >= layout.columns[c].x && point.x() < layout.columns[c].x + layout.columns[c].width)
            return Cell{*row, int(c)};
    return std::nullopt;
}

QRectF StripedTableView::rowRect(int row) const {
    const Layout& layout = layoutFor(width());
    if (row < 0 || size_t(row) >= table_.rows.size()) return {};
    return QRectF(0, layout.rowTops[row], layout.bandWidth, layout.rowTops[row + 1] - layout.rowTops[row]);
}

void StripedTableView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ScreenChangeInternal) layout_ = Layout{};
    QWidget::changeEvent(event);
}

void StripedTableView::paintTitle(QPainter& painter, const Layout& layout) const {
    const double w = layout.width;
    painter.fillRect(QRectF(0, 0, w, layout.titleHeight), Tone::frameLine());
    const Metrics titleMetrics(faces_.title), noteMetrics(faces_.note);
    const double baseline = padY + std::max(titleMetrics.ascent, noteMetrics.ascent);
    const double inner = std::max(0.0, w - 2 * padX);
    LaidText(qstr(table_.title), faces_.title, inner, 0)
        .paint(painter, QPointF(padX, baseline - titleMetrics.ascent), Tone::ground());
    const double noteX = padX + layout.titleWidth + titleGap;
    const double noteWidth = w - padX - noteX;
    if (noteWidth > 0 && !table_.note.empty())
        LaidText(qstr(table_.note), faces_.note, noteWidth, 1)
            .paint(painter, QPointF(noteX, baseline - noteMetrics.ascent), Tone::faded(Tone::ground(), 0.8));
}

void StripedTableView::paintHeader(QPainter& painter, const Layout& layout) const {
    const double top = layout.titleHeight;
    painter.fillRect(QRectF(0, top, layout.bandWidth, layout.headerHeight), Tone::cell());
    for (size_t c = 0; c < layout.columns.size(); ++c) {
        const auto& span = layout.columns[c];
        DraftLabel::paint(painter, QRectF(span.x, top + padY, span.width, DraftLabel::height()),
                          DraftLabel::caption(qstr(table_.columns[c].title)), Tone::inkFaint());
    }
}

void StripedTableView::paintRow(QPainter& painter, const Layout& layout, size_t row) const {
    const double top = layout.rowTops[row], bottom = layout.rowTops[row + 1];
    if (row % 2 == 1) painter.fillRect(QRectF(0, top, layout.bandWidth, bottom - top), Tone::faded(Tone::cell(), 0.55));
    painter.fillRect(QRectF(0, bottom - 1, layout.bandWidth, 1), Tone::faded(Tone::frameLine(), 0.16));

    const LineMetrics &first = first_, &other = other_, &dashFace = dash_;
    const auto& cells = table_.rows[row];
    double ascent = 0;
    for (size_t c = 0; c < layout.columns.size(); ++c) {
        const bool blank = c >= cells.size() || cells[c].empty();
        ascent = std::max(ascent, blank ? dashFace.ascent : (c == 0 ? first.ascent : other.ascent));
    }
    const double baseline = top + padY + ascent;
    for (size_t c = 0; c < layout.columns.size(); ++c) {
        const auto& span = layout.columns[c];
        if (c >= cells.size() || cells[c].empty()) {
            LaidText(dash, faces_.dash, span.width, 1)
                .paint(painter, QPointF(span.x, baseline - dashFace.ascent), Tone::faded(Tone::inkFaint(), 0.6));
            continue;
        }
        const auto range = highlightRange(cells[c], table_.query);
        const bool firstColumn = c == 0;
        LaidText(qstr(cells[c]), firstColumn ? faces_.first : faces_.other, span.width, table_.wraps ? 0 : 2, range)
            .paint(painter, QPointF(span.x, baseline - (firstColumn ? first.ascent : other.ascent)),
                   firstColumn ? Tone::ink() : Tone::inkContext());
    }
}

void StripedTableView::paintEvent(QPaintEvent* event) {
    const Layout& layout = layoutFor(width());
    QPainter painter(this);
    const QRectF exposed = event->rect();
    if (exposed.top() < layout.titleHeight) paintTitle(painter, layout);
    if (exposed.top() < rowsTop(layout) && exposed.bottom() >= layout.titleHeight) paintHeader(painter, layout);

    if (table_.rows.empty()) {
        const double top = rowsTop(layout);
        LaidText(qstr(table_.empty), faces_.emptyText, std::max(0.0, layout.width - 2 * emptyPad), 0)
            .paint(painter, QPointF(emptyPad, top + emptyPad), Tone::inkFaint());
    } else {
        const auto& tops = layout.rowTops;
        auto first = std::upper_bound(tops.begin(), tops.end() - 1, exposed.top());
        size_t row = first == tops.begin() ? 0 : size_t(first - tops.begin()) - 1;
        for (; row < table_.rows.size() && tops[row] <= exposed.bottom(); ++row) paintRow(painter, layout, row);
    }

    painter.setPen(QPen(Tone::faded(Tone::frameLine(), 0.45), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace rigmere
