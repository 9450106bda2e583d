#include "windows/common/VirtualList.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "windows/common/FreedAway.h"

namespace rigmere {

VirtualList::VirtualList(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar only when the rows overflow. Its coming changes the width and so
    // the rows' heights: the resize measures them again, and the rows only
    // grow when the width shrinks, so the bar never comes and goes in a loop.
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(20);
}

void VirtualList::setRows(const VirtualListRows* rows) {
    rows_ = rows;
    selected_.reset();
    measured_ = 0;
    estimatedHere_ = 0;
    rowsChanged();
}

void VirtualList::setRows(const VirtualListRows* rows, RowHeights estimated) {
    rows_ = rows;
    selected_.reset();
    measured_ = 0;
    estimatedHere_ = 0;
    stale_ = true;
    dropEstimated();
    estimated_ = std::move(estimated);
    if (isVisible() && !verticalScrollBar()->isVisible() && estimated_->total() > viewport()->height()) {
        // The bar the rows need would come at the next turn, and the rows be
        // estimated again here for the narrower width: it comes now instead,
        // and the width it leaves takes the estimates as they are.
        verticalScrollBar()->setRange(0, int(std::ceil(estimated_->total())) - viewport()->height());
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    if (selected_ && (!rows_ || *selected_ >= rows_->count())) selected_.reset();
    updateScrollBar();
    viewport()->update();
}

double VirtualList::overflowingRowsWidth(int listWidth) const {
    return listWidth - 2 * frameWidth() - verticalScrollBar()->sizeHint().width();
}

void VirtualList::rowsChanged() {
    dropEstimated();
    stale_ = true;
    if (selected_ && (!rows_ || *selected_ >= rows_->count())) selected_.reset();
    updateScrollBar();
    viewport()->update();
}

void VirtualList::measure() const {
    const double width = viewport()->width();
    if (!stale_ && width == heights_.width()) return;
    stale_ = false;
    const int count = rows_ ? rows_->count() : 0;
    if (estimated_ && estimated_->width() == width && estimated_->count() == size_t(count)) {
        // The old heights of a list this long take a few milliseconds to free.
        FreedAway::letGo(std::make_shared<const RowHeights>(std::move(heights_)));
        heights_ = std::move(*estimated_);
        estimated_.reset();
        return;
    }
    dropEstimated();  // made for another width: of no more use
    const bool estimated = rows_ && rows_->estimates();
    if (estimated) estimatedHere_ += count;
    std::vector<double> heights;
    heights.reserve(size_t(count));
    for (int row = 0; row < count; ++row) heights.push_back(estimated ? rows_->estimate(row, width) : rows_->height(row, width));
    if (!estimated) measured_ += count;
    heights_.reset(std::move(heights), width, !estimated);
}

void VirtualList::dropEstimated() const {
    if (!estimated_) return;
    FreedAway::letGo(std::make_shared<const RowHeights>(std::move(*estimated_)));
    estimated_.reset();
}

double VirtualList::exactHeight(size_t row) const {
    ++measured_;
    return rows_->height(int(row), heights_.width());
}

bool VirtualList::measureInView() const {
    measure();
    // Half a screen below the view is measured too, so a step down finds its
    // rows measured.
    const double height = viewport()->height();
    return heights_.measureWindow(verticalScrollBar()->value(), height * 1.5,
                                  [this](size_t row) { return exactHeight(row); }) > 0;
}

void VirtualList::updateScrollBar() {
    if (!isVisible()) return;  // measured when shown
    measureInView();
    updateRange();
}

void VirtualList::updateRange() {
    const double total = heights_.total();
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(total)) - viewport()->height()));
}

std::optional<int> VirtualList::rowAt(const QPoint& viewportPoint) const {
    measureInView();
    const auto row = heights_.rowAt(viewportPoint.y() + verticalScrollBar()->value());
    if (!row) return std::nullopt;
    return int(*row);
}

QRectF VirtualList::rowRect(int row) const {
    measure();
    if (row < 0 || size_t(row) >= heights_.count()) return {};
    return QRectF(0, heights_.top(size_t(row)), viewport()->width(), heights_.height(size_t(row)));
}

QVariant VirtualList::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query != Qt::ImCursorRectangle || !selected_) return QAbstractScrollArea::inputMethodQuery(query);
    const QRectF inContent = rowRect(*selected_);
    if (inContent.isEmpty()) return QAbstractScrollArea::inputMethodQuery(query);
    const QPointF viewportOrigin = viewport()->geometry().topLeft();
    return inContent.translated(viewportOrigin.x(), viewportOrigin.y() - verticalScrollBar()->value()).toRect();
}

void VirtualList::scrollToRow(int row) {
    measure();
    if (row < 0 || size_t(row) >= heights_.count()) return;
    // The row is shown whole, so its exact height decides where to scroll;
    // and the rows a screen above it, so measuring them when they show does
    // not push it out of view again.
    bool changed = false;
    double above = 0;
    for (size_t r = size_t(row) + 1; r-- > 0 && above < viewport()->height();) {
        if (!heights_.isExact(r)) {
            heights_.setExact(r, exactHeight(r));
            changed = true;
        }
        if (r != size_t(row)) above += heights_.height(r);
    }
    if (changed) updateRange();
    const QRectF rect = rowRect(row);
    QScrollBar* bar = verticalScrollBar();
    if (rect.top() < bar->value())
        bar->setValue(int(rect.top()));
    else if (rect.bottom() > bar->value() + viewport()->height())
        bar->setValue(int(std::ceil(rect.bottom())) - viewport()->height());
}

void VirtualList::scrollContentsBy(int, int dy) {
    // Scrolling up brings in rows above the view that were only estimated:
    // measured now, they would push the rows that were on screen up or down.
    // The row at the old top keeps its place instead, moved by the scroll
    // alone. (A jump of more than a screen has nothing on screen to keep.)
    if (dy > 0 && !anchoring_ && rows_ && dy < viewport()->height()) {
        measure();
        const double offset = verticalScrollBar()->value();
        if (const auto anchor = heights_.rowAt(offset + dy)) {
            const double before = heights_.top(*anchor);
            if (auto from = heights_.rowAt(offset))
                for (size_t row = *from; row < *anchor; ++row)
                    if (!heights_.isExact(row)) heights_.setExact(row, exactHeight(row));
            const double moved = heights_.top(*anchor) - before;
            if (std::abs(moved) >= 0.5) {
                anchoring_ = true;
                updateRange();
                verticalScrollBar()->setValue(int(std::lround(offset + moved)));
                anchoring_ = false;
            }
        }
    }
    viewport()->update();
}

void VirtualList::setSelectedRow(std::optional<int> row) {
    if (row && (!rows_ || *row < 0 || *row >= rows_->count())) row.reset();
    if (row == selected_) return;
    selected_ = row;
    if (row) scrollToRow(*row);
    viewport()->update();
}

void VirtualList::paintEvent(QPaintEvent* event) {
    if (!rows_) return;
    if (measureInView()) updateRange();
    QPainter painter(viewport());
    const double offset = verticalScrollBar()->value();
    const QRectF exposed = QRectF(event->rect()).translated(0, offset);
    painter.translate(0, -offset);
    const auto first = heights_.rowAt(std::max(0.0, exposed.top()));
    if (!first) return;
    for (size_t row = *first; row < heights_.count() && heights_.top(row) <= exposed.bottom(); ++row) {
        // Rows are measured before they are painted, whatever exposed them.
        if (!heights_.isExact(row)) heights_.setExact(row, exactHeight(row));
        rows_->paint(painter, int(row), rowRect(int(row)), isSelected ? isSelected(int(row)) : selected_ == int(row));
    }
}

void VirtualList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBar();
}

void VirtualList::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    updateScrollBar();
}

void VirtualList::mousePressEvent(QMouseEvent* event) {
    if (const auto row = rowAt(event->position().toPoint())) {
        if (onPress) return press(*row, event->modifiers());
        setSelectedRow(*row);
        if (onSelect) onSelect(*row);
    }
}

void VirtualList::mouseDoubleClickEvent(QMouseEvent* event) {
    if (const auto row = rowAt(event->position().toPoint()); row && onActivate) onActivate(*row);
}

void VirtualList::keyPressEvent(QKeyEvent* event) {
    const int count = rows_ ? rows_->count() : 0;
    if (count == 0) return QAbstractScrollArea::keyPressEvent(event);
    std::optional<int> found;
    switch (event->key()) {
        case Qt::Key_Down: found = selectableFrom(selected_ ? *selected_ + 1 : 0, 1); break;
        case Qt::Key_Up: found = selected_ ? selectableFrom(*selected_ - 1, -1) : selectableFrom(0, 1); break;
        case Qt::Key_Home: found = selectableFrom(0, 1); break;
        case Qt::Key_End: found = selectableFrom(count - 1, -1); break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (selected_ && onActivate) onActivate(*selected_);
            return;
        default: return QAbstractScrollArea::keyPressEvent(event);
    }
    // At either end the selection stays on its row.
    if (!found && selected_ && *selected_ < count) found = selected_;
    if (!found) return;
    const int next = *found;
    if (onPress) return press(next, event->modifiers());
    setSelectedRow(next);
    if (onSelect) onSelect(next);
}

std::optional<int> VirtualList::selectableFrom(int from, int step) const {
    const int count = rows_ ? rows_->count() : 0;
    for (int row = from; row >= 0 && row < count; row += step)
        if (!isSelectable || isSelectable(row)) return row;
    return std::nullopt;
}

void VirtualList::press(int row, Qt::KeyboardModifiers modifiers) {
    selected_ = row;
    scrollToRow(row);
    onPress(row, modifiers);
    viewport()->update();
}

}  // namespace rigmere
