/*
 * Flows items into rows and reports the height those rows take at a given width. One routine,
 * arrange, serves both measuring and placing, so heightForWidth and setGeometry break rows at the
 * same items. Items that report themselves empty, such as hidden widgets, take no room and no
 * spacing. The layout owns its items until takeAt hands one out.
 */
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
    // Deletes the layout items; the widgets they wrap belong to their parent widget.
    for (QLayoutItem* item : items_) delete item;
}

void TileFlowLayout::addItem(QLayoutItem* item) { items_.push_back(item); }

QLayoutItem* TileFlowLayout::itemAt(int index) const {
    return index >= 0 && size_t(index) < items_.size() ? items_[size_t(index)] : nullptr;
}

// Ownership passes to the caller, and later items move down one index. An index out of range gives
// null, which ends the usual loop of taking item 0 until none is left.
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
        // Spacing goes before every item but the first: widths 40 and 60 at spacing 10 give 110.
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
    struct Placed {
        QLayoutItem* item;
        QPoint at;
        QSize size;
    };
    std::vector<Placed> row;
    int y = area.y();
    // Places the row's items, then leaves `y` at the next row's top.
    const auto endRow = [&] {
        int height = 0;
        for (const Placed& p : row) height = std::max(height, p.size.height());
        if (place)
            for (const Placed& p : row) {
                const int drop = centredRows_ ? (height - p.size.height()) / 2 : 0;
                p.item->setGeometry(QRect(p.at + QPoint(0, drop), p.size));
            }
        row.clear();
        return height;
    };
    int x = area.x();
    QLayoutItem* last = nullptr;
    // Found beforehand, so that a hidden item at the end does not take the right edge from the
    // last one showing.
    for (QLayoutItem* item : items_)
        if (!item->isEmpty()) last = item;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint();
        // QRect::right() is left + width - 1, so the edge is right() + 1. In a width of 100 with
        // spacing 10, items 40 wide start at 0 and 50, and the third would end at 140, so it
        // wraps. The first test keeps an item wider than the area on its row instead of wrapping
        // forever empty rows.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            y += endRow() + vertical_;
            x = area.x();
        }
        QPoint at(x, y);
        // The maximum keeps it clear of the item before it when the row has no slack.
        if (lastAtRightEdge_ && item == last) at.setX(std::max(x, area.right() + 1 - hint.width()));
        row.push_back({item, at, hint});
        x += hint.width() + horizontal_;
    }
    // The row still open is closed here, without spacing after it. It is empty only when nothing
    // is showing, and the result is then just the margins.
    const int bottom = row.empty() ? y : y + endRow();
    const QMargins m = contentsMargins();
    return bottom - rect.y() + m.bottom();
}

}  // namespace rigmere
