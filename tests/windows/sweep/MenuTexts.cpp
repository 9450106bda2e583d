#include "MenuTexts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <memory>
#include <set>

#include "windows/common/VirtualList.h"

namespace rigmere::test {

namespace {

void readMenu(QMenu& menu, const std::string& where, std::vector<HeldText>& out, std::set<const QMenu*>& seen) {
    if (!seen.insert(&menu).second) return;
    // A menu fills itself as it is about to show; its submenus then exist.
    Q_EMIT menu.aboutToShow();
    const auto add = [&](const std::string& what, const QString& text) {
        if (!text.isEmpty()) out.push_back({where + " " + what, text});
    };
    add("title", menu.title());
    for (QAction* action : menu.actions()) {
        add("item", action->text());
        add("item tip", action->toolTip() == QString(action->text()).remove(QLatin1Char('&')) ? QString()
                                                                                              : action->toolTip());
        add("item status tip", action->statusTip());
        if (QMenu* sub = action->menu()) readMenu(*sub, where + " submenu", out, seen);
    }
}

void menusOfActions(const QList<QAction*>& actions, std::vector<QMenu*>& menus) {
    for (QAction* action : actions)
        if (QMenu* menu = action->menu()) menus.push_back(menu);
}

// The place in `widget` where the secondary button opens its context menu
// on the first row, and the widget that takes the event there; none for a
// table or list without rows.
struct MenuPlace {
    QWidget* receiver = nullptr;
    QPoint at;
};

std::optional<MenuPlace> firstRowPlace(QWidget& widget) {
    if (qobject_cast<QHeaderView*>(&widget)) return std::nullopt;
    if (auto* view = qobject_cast<QAbstractItemView*>(&widget)) {
        const QAbstractItemModel* model = view->model();
        if (!model || model->rowCount() == 0 || model->columnCount() == 0) return std::nullopt;
        const QRect cell = view->visualRect(model->index(0, 0));
        if (!cell.isValid()) return std::nullopt;
        return MenuPlace{view->viewport(), cell.center()};
    }
    if (auto* list = dynamic_cast<VirtualList*>(&widget)) {
        // The secondary button's event reaches the list's viewport, where
        // the rows are; the list itself lets one from the mouse go by.
        const QRectF row = list->rowRect(0).translated(0, -list->verticalScrollBar()->value());
        if (row.isEmpty()) return std::nullopt;
        return MenuPlace{list->viewport(), row.center().toPoint()};
    }
    if (widget.contextMenuPolicy() == Qt::CustomContextMenu || widget.contextMenuPolicy() == Qt::ActionsContextMenu)
        return MenuPlace{&widget, widget.rect().center()};
    return std::nullopt;
}

// Sends the secondary button's event and reads the menu it opens, whether
// the menu runs a loop of its own (exec) or stays open after the event.
void openAndRead(const MenuPlace& place, const std::string& where, std::vector<HeldText>& out) {
    struct Probe {
        bool done = false;
    };
    auto probe = std::make_shared<Probe>();
    std::set<const QMenu*> seen;
    const auto read = [&out, &seen, where, probe] {
        if (probe->done) return;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        probe->done = true;
        readMenu(*menu, where, out, seen);
        menu->close();
    };
    QTimer::singleShot(0, qApp, read);
    QContextMenuEvent event(QContextMenuEvent::Mouse, place.at, place.receiver->mapToGlobal(place.at));
    QApplication::sendEvent(place.receiver, &event);
    read();
    probe->done = true;
    QCoreApplication::processEvents();
}

}  // namespace

std::vector<HeldText> readiedMenuTexts(QWidget& root) {
    std::vector<QMenu*> menus;
    std::vector<QWidget*> widgets{&root};
    for (QWidget* child : root.findChildren<QWidget*>()) widgets.push_back(child);
    for (QWidget* widget : widgets) {
        if (auto* menu = qobject_cast<QMenu*>(widget)) menus.push_back(menu);
        if (auto* button = qobject_cast<QToolButton*>(widget); button && button->menu()) menus.push_back(button->menu());
        menusOfActions(widget->actions(), menus);
    }
    std::vector<HeldText> out;
    std::set<const QMenu*> seen;
    for (QMenu* menu : menus) readMenu(*menu, className(*menu), out, seen);
    return out;
}

std::vector<HeldText> contextMenuTexts(QWidget& root) {
    std::vector<HeldText> out;
    std::vector<QWidget*> widgets{&root};
    for (QWidget* child : root.findChildren<QWidget*>()) widgets.push_back(child);
    for (QWidget* widget : widgets) {
        if (!widget->isVisible() || qobject_cast<QMenu*>(widget)) continue;
        if (const auto place = firstRowPlace(*widget))
            openAndRead(*place, className(*widget) + " context menu", out);
    }
    return out;
}

}  // namespace rigmere::test
