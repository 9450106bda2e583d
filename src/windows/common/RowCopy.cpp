#include "windows/common/RowCopy.h"

#include <QAction>
#include <QMenu>

#include "windows/common/MenuItems.h"
#include "windows/common/VirtualList.h"

namespace rigmere {

void offerRowCopy(VirtualList& list, std::function<void(int)> copyRow) {
    auto* owner = &list;
    list.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(owner, &QWidget::customContextMenuRequested, owner, [owner, copyRow](const QPoint& at) {
        const auto row = owner->rowAt(owner->viewport()->mapFrom(owner, at));
        if (!row) return;
        owner->setSelectedRow(*row);
        if (owner->onSelect) owner->onSelect(*row);
        QMenu menu(owner);
        QObject::connect(addMenuItem(menu, "Copy"), &QAction::triggered, owner, [copyRow, row] { copyRow(*row); });
        menu.exec(owner->mapToGlobal(at));
    });
    auto* copy = new QAction(owner);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(copy, &QAction::triggered, owner, [owner, copyRow] {
        if (const auto row = owner->selectedRow()) copyRow(*row);
    });
    owner->addAction(copy);
}

}  // namespace rigmere
