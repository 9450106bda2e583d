/*
 * Picks a context menu's cell and global point, from the current cell for the keyboard and from
 * the pointer otherwise.
 */
#include "windows/common/ContextMenuRow.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>

namespace rigmere {

ContextMenuRow contextMenuRow(const QAbstractItemView& view, const QContextMenuEvent& event) {
    if (event.reason() == QContextMenuEvent::Keyboard) {
        const QModelIndex current = view.currentIndex();
        // Without a current cell the index is invalid and the point is (0, 0).
        if (!current.isValid()) return {};
        return {current, view.viewport()->mapToGlobal(view.visualRect(current).center())};
    }
    return {view.indexAt(view.viewport()->mapFromGlobal(event.globalPos())), event.globalPos()};
}

}  // namespace rigmere
