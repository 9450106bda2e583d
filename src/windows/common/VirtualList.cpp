#include "windows/common/VirtualList.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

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
    rowsChanged();
}

void VirtualList::rowsChanged() {
    measuredWidth_ = -1;
    if (selected_ && (!rows_ || *selected_ >= rows_->count())) selected_.reset();
    updateScrollBar();
    viewport()->update();
}

void VirtualList::measure() const {
    const double width = viewport()->width();
    if (width == measuredWidth_) return;
    measuredWidth_ = width;
    const int count = rows_ ? rows_->count() : 0;
    tops_.assign(1, 0.0);
    tops_.reserve(size_t(count) + 1);
    double y = 0;
    for (int row = 0; row < count; ++row) {
        y += std::max(0.0, rows_->height(row, width));
        tops_.push_back(y);
    }
    measured_ += count;
}

void VirtualList::updateScrollBar() {
    if (!isVisible()) return;  // measured when shown
    measure();
    const double total = tops_.empty() ? 0 : tops_.back();
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(total)) - viewport()->height()));
}

std::optional<int> VirtualList::rowAt(const QPoint& viewportPoint) const {
    measure();
    const double y = viewportPoint.y() + verticalScrollBar()->value();
    if (tops_.size() < 2 || y < 0 || y >= tops_.back()) return std::nullopt;
    const auto it = std::upper_bound(tops_.begin(), tops_.end(), y);
    return int(it - tops_.begin()) - 1;
}

QRectF VirtualList::rowRect(int row) const {
    measure();
    if (row < 0 || size_t(row) + 1 >= tops_.size()) return {};
    return QRectF(0, tops_[size_t(row)], viewport()->width(), tops_[size_t(row) + 1] - tops_[size_t(row)]);
}

void VirtualList::scrollToRow(int row) {
    const QRectF rect = rowRect(row);
    if (rect.isNull()) return;
    QScrollBar* bar = verticalScrollBar();
    if (rect.top() < bar->value())
        bar->setValue(int(rect.top()));
    else if (rect.bottom() > bar->value() + viewport()->height())
        bar->setValue(int(std::ceil(rect.bottom())) - viewport()->height());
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
    measure();
    QPainter painter(viewport());
    const double offset = verticalScrollBar()->value();
    const QRectF exposed = QRectF(event->rect()).translated(0, offset);
    auto first = std::upper_bound(tops_.begin(), tops_.end() - 1, exposed.top());
    int row = first == tops_.begin() ? 0 : int(first - tops_.begin()) - 1;
    painter.translate(0, -offset);
    for (; size_t(row) + 1 < tops_.size() && tops_[size_t(row)] <= exposed.bottom(); ++row)
        rows_->paint(painter, row, rowRect(row), isSelected ? isSelected(row) : selected_ == row);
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
