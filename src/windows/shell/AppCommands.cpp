#include "windows/shell/AppCommands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "windows/shell/DocumentController.h"
#include "windows/shell/DocumentPage.h"
#include "windows/shell/DocumentWindow.h"

namespace rigmere::shell {

namespace {

// Menu texts name files; an "&" there is a letter, not a mnemonic.
QString menuText(const std::string& title) {
    return QString::fromStdString(title).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

AppCommands::AppCommands(DocumentController& controller, DocumentWindow* window)
    : QObject(window), controller_(controller), window_(window) {
    for (const Menu& menu : menuBar(controller_.menuState(window_->page()))) {
        TopMenu top{QString::fromStdString(menu.title), window_->menuBar()->addMenu(menuText(menu.title)), {}};
        menus_.push_back(std::move(top));
    }
    for (size_t i = 0; i < menus_.size(); ++i)
        connect(menus_[i].menu, &QMenu::aboutToShow, this, [this, i] {
            const MenuState state = controller_.menuState(window_->page());
            fill(menus_[i], menuBar(state), state);
        });
    if (DocumentPage* page = window_->page())
        connect(page, &DocumentPage::menuStateChanged, this, &AppCommands::scheduleRefresh);
    refresh();
}

void AppCommands::refresh() {
    refreshPending_ = false;
    const MenuState state = controller_.menuState(window_->page());
    const std::vector<Menu> menus = menuBar(state);
    for (TopMenu& top : menus_) fill(top, menus, state);
}

void AppCommands::scheduleRefresh() {
    // Several changes in one turn of the event loop make one rebuild, and no
    // action is deleted while its own signal runs.
    if (refreshPending_) return;
    refreshPending_ = true;
    QTimer::singleShot(0, this, &AppCommands::refresh);
}

void AppCommands::fill(TopMenu& top, const std::vector<Menu>& menus, const MenuState& state) {
    for (QAction* action : top.menu->actions()) top.menu->removeAction(action);
    for (QObject* object : top.built) object->deleteLater();
    top.built.clear();
    for (const Menu& menu : menus)
        if (QString::fromStdString(menu.title) == top.title) addItems(top.menu, menu.items, state, top.built);
}

void AppCommands::addItems(QMenu* menu, const std::vector<MenuItem>& items, const MenuState& state,
                           std::vector<QObject*>& built) {
    for (const MenuItem& item : items) {
        switch (item.kind) {
            case MenuItem::Kind::separator: {
                QAction* separator = menu->addSeparator();
                built.push_back(separator);
                break;
            }
            case MenuItem::Kind::submenu: {
                auto* submenu = new QMenu(menuText(item.title), menu);
                submenu->setEnabled(item.enabled);
                menu->addMenu(submenu);
                built.push_back(submenu);
                std::vector<QObject*> inner;  // deleted with the submenu
                addItems(submenu, item.items, state, inner);
                break;
            }
            case MenuItem::Kind::action: {
                auto* action = new QAction(menuText(item.title), menu);
                action->setEnabled(item.enabled);
                if (!item.shortcut.empty())
                    action->setShortcut(
                        QKeySequence::fromString(QString::fromStdString(item.shortcut), QKeySequence::PortableText));
                // A recent entry opens the file it named when the menu was
                // built, even if the list has moved since.
                std::string recentPath;
                if (item.command.id == MenuCommand::openRecent && item.command.argument >= 0 &&
                    size_t(item.command.argument) < state.recentFiles.size())
                    recentPath = state.recentFiles[size_t(item.command.argument)];
                const Command command = item.command;
                connect(action, &QAction::triggered, this, [this, command, recentPath] { choose(command, recentPath); });
                menu->addAction(action);
                built.push_back(action);
                break;
            }
        }
    }
}

void AppCommands::choose(const Command& command, const std::string& recentPath) {
    if (command.id == MenuCommand::openRecent) {
        if (!recentPath.empty()) controller_.openDocument(recentPath);
        return;
    }
    if (!isEnabled(controller_.menuState(window_->page()), command)) return;
    controller_.perform(window_, command);
}

}  // namespace rigmere::shell
