#include "windows/common/RowCopy.h"

#include <QAction>
#include <QMenu>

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
        menu.addAction(QStringLiteral("Copy"), owner, [copyRow, row] { copyRow(*row); });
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
