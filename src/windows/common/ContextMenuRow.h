#pragma once
#include <QModelIndex>
#include <QPoint>

class QAbstractItemView;
class QContextMenuEvent;

namespace rigmere {

// Where a table's context menu is about and where it shows. A mouse's menu
// is about the cell under the pointer. The menu key's is about the current
// cell: Qt places that event at the current cell's rectangle, which is in
// the viewport's coordinates, yet maps it as the table's own, so read back
// it would land a header's height too high, on the row above.
struct ContextMenuRow {
    QModelIndex index;
    QPoint globalPlace;
};

ContextMenuRow contextMenuRow(const QAbstractItemView& view, const QContextMenuEvent& event);

}  // namespace rigmere
