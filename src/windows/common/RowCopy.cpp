/*
 * Gives a list its ways of copying rows. Letting go of the left button puts the selected row's
 * text on the primary selection; the context menu and the copy shortcut go through
 * copied::putFileText instead. All of them ask for the text at the moment of copying, and
 * everything installed here belongs to the list and goes with it.
 */
#include "windows/common/RowCopy.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

#include "windows/common/CopiedText.h"
#include "windows/common/MenuItems.h"
#include "windows/common/VirtualList.h"

namespace rigmere {

namespace {

// Puts the row a press of the left button selected on the primary selection
// once the button is let go.
class RowSelection final : public QObject {
public:
    RowSelection(VirtualList& list, std::function<QString(int)> rowText)
        : QObject(&list), list_(list), rowText_(std::move(rowText)) {}

protected:
    // Only listens: returning false lets the release go on to the viewport. With no row selected,
    // the primary selection keeps what it had.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonRelease || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        if (const auto row = list_.selectedRow()) copied::putSelected(rowText_(*row));
        return false;
    }

private:
    VirtualList& list_;
    std::function<QString(int)> rowText_;
};

}  // namespace

void offerRowCopy(VirtualList& list, std::function<QString(int)> rowText, std::function<QString()> allText) {
    list.viewport()->installEventFilter(new RowSelection(list, rowText));
    const auto copyRow = [rowText](int row) { copied::putFileText(rowText(row)); };
    auto* owner = &list;
    list.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(owner, &QWidget::customContextMenuRequested, owner, [owner, copyRow](const QPoint& at) {
        const auto row = owner->rowAt(owner->viewport()->mapFrom(owner, at));
        if (!row) return;
        owner->setSelectedRow(*row);
        if (owner->onSelect) owner->onSelect(*row);
        QMenu menu(owner);
        // The row is held by value, so Copy takes the row the menu was opened on even if the
        // selection moves meanwhile.
        QObject::connect(addMenuItem(menu, "Copy"), &QAction::triggered, owner, [copyRow, row] { copyRow(*row); });
        menu.exec(owner->mapToGlobal(at));
    });
    auto* copy = new QAction(owner);
    copy->setShortcut(QKeySequence::Copy);
    // Active only while the list itself has the focus, so other widgets in the window can keep a
    // copy shortcut of their own.
    copy->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(copy, &QAction::triggered, owner, [owner, copyRow, allText = std::move(allText)] {
        if (const auto row = owner->selectedRow()) copyRow(*row);
        else if (allText) copied::putFileText(allText());
    });
    owner->addAction(copy);
}

}  // namespace rigmere
