#include "windows/common/TileFlowLayout.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

namespace rigmere {

TileFlowLayout::TileFlowLayout(QWidget* parent, double horizontalSpacing, double verticalSpacing)
    : QLayout(parent), horizontal_(int(std::lround(horizontalSpacing))), vertical_(int(std::lround(verticalSpacing))) {
    setContentsMargins(0, 0, 0, 0);
}

TileFlowLayout::~TileFlowLayout() {
    for (QLayoutItem* item : items_) delete item;
}

void TileFlowLayout::addItem(QLayoutItem* item) { items_.push_back(item); }

QLayoutItem* TileFlowLayout::itemAt(int index) const {
    return index >= 0 && size_t(index) < items_.size() ? items_[size_t(index)] : nullptr;
}

QLayoutItem* TileFlowLayout::takeAt(int index) {
    if (index < 0 || size_t(index) >= items_.size()) return nullptr;
    QLayoutItem* item = items_[size_t(index)];
    items_.erase(items_.begin() + index);
    invalidate();
    return item;
}

int TileFlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize TileFlowLayout::sizeHint() const {
    // One row of everything, as wide as it needs.
    int width = 0, height = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint();
        width += (width ? horizontal_ : 0) + hint.width();
        height = std::max(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

QSize TileFlowLayout::minimumSize() const {
    // The widest single item: narrower, and the rows could not be kept.
    QSize size;
    for (QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void TileFlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int TileFlowLayout::arrange(const QRect& rect, bool place) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x(), y = area.y(), rowHeight = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint();
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + vertical_;
            rowHeight = 0;
        }
        if (place) item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + horizontal_;
        rowHeight = std::max(rowHeight, hint.height());
    }
    const QMargins m = contentsMargins();
    return y + rowHeight - rect.y() + m.bottom();
}

}  // namespace rigmere
