#pragma once
#include <QObject>
#include <QString>
#include <vector>

#include "windows/shell/model/MenuCommands.h"

class QMenu;

namespace rigmere::shell {

class DocumentController;
class DocumentWindow;

// The menu bar of one document window, built from the menu table with the
// state of that window's page. Each menu is built again as it opens and
// whenever the page says its state changed, so items and shortcuts follow
// the page; a chosen item is checked against the state once more before it
// runs.
class AppCommands : public QObject {
    Q_OBJECT
public:
    AppCommands(DocumentController& controller, DocumentWindow* window);

    // Builds every menu again from the page's state now.
    void refresh();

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

    DocumentController& controller_;
    DocumentWindow* window_;
    std::vector<TopMenu> menus_;
    bool refreshPending_ = false;
};

}  // namespace rigmere::shell
