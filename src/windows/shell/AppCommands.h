#pragma once
#include <QObject>
#include <QString>
#include <vector>

#include "windows/shell/model/MenuCommands.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace rigmere {
class ZoomCommands;
}

namespace rigmere::shell {

class DocumentController;
class DocumentPage;

// The menu bar of one window, built from the menu table with the state of
// that window's page. Each menu is built again as it opens and whenever the
// page says its state changed, so items and shortcuts follow the page; a
// chosen item is checked against the state once more before it runs. The
// zoom items act on the zoomable pane the window shows, or else on the page.
// A window without a page (the welcome window) gets the menus of no window
// in front: the application's own commands work, the document's are off.
class AppCommands : public QObject {
    Q_OBJECT
public:
    // Fills `bar`, which stays the window's.
    AppCommands(DocumentController& controller, QWidget* window, QMenuBar* bar, DocumentPage* page);

    // Builds every menu again from the page's state now.
    void refresh();
    // The menus' state now: the page's, with the zoom of a pane it shows.
    MenuState state() const;

private:
    struct TopMenu {
        QString title;
        QMenu* menu;
        std::vector<QObject*> built;
    };

    void fill(TopMenu& top, const std::vector<Menu>& menus, const MenuState& state);
    void addItems(QMenu* menu, const std::vector<MenuItem>& items, const MenuState& state, std::vector<QObject*>& built);
    void choose(const Command& command, const std::string& recentPath);
    void scheduleRefresh();
    void refreshZoomItems();

    DocumentController& controller_;
    QWidget* window_;
    QMenuBar* bar_;
    DocumentPage* page_;
    std::vector<TopMenu> menus_;
    ZoomCommands* zoom_;
    std::vector<std::pair<Command, QAction*>> zoomItems_;
    bool refreshPending_ = false;
};

}  // namespace rigmere::shell
