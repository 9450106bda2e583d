#include "windows/shell/AppCommands.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTimer>
#include <algorithm>

#include "util/Sentence.h"
#include "windows/shell/DocumentController.h"
#include "windows/shell/DocumentPage.h"
#include "windows/sheet/ZoomCommands.h"
#include "windows/shell/model/MenuMnemonics.h"

namespace rigmere::shell {

namespace {

// The texts of one menu's titles, each with its letter for the keyboard (a
// file's "&" stays a letter). The menus' table words every title, a recent
// document's name through the file-name step; each is taken as a sentence
// worded elsewhere, and guarded so.
std::vector<QString> menuTexts(const std::vector<std::string>& titles) {
    std::vector<std::string> guarded;
    guarded.reserve(titles.size());
    for (const std::string& title : titles) guarded.push_back(Sentence::worded(title).text());
    std::vector<QString> texts;
    for (const std::string& text : MenuMnemonics::mark(guarded)) texts.push_back(QString::fromStdString(text));
    return texts;
}

bool isZoom(MenuCommand id) {
    return id == MenuCommand::zoomIn || id == MenuCommand::zoomOut || id == MenuCommand::zoomActual ||
           id == MenuCommand::zoomToFit || id == MenuCommand::zoomToSelection;
}

// The pane's own action for a zoom item.
std::function<void()> ZoomActions::*paneZoom(MenuCommand id) {
    switch (id) {
        case MenuCommand::zoomIn: return &ZoomActions::zoomIn;
        case MenuCommand::zoomOut: return &ZoomActions::zoomOut;
        case MenuCommand::zoomActual: return &ZoomActions::actual;
        case MenuCommand::zoomToFit: return &ZoomActions::fit;
        default: return &ZoomActions::fitSelection;
    }
}

}  // namespace

AppCommands::AppCommands(DocumentController& controller, QWidget* window, QMenuBar* bar, DocumentPage* page)
    : QObject(window), controller_(controller), window_(window), bar_(bar), page_(page), zoom_(new ZoomCommands(window)) {
    // Gone with the menus, before the window's widgets.
    zoom_->setParent(this);
    const std::vector<Menu> menus = menuBar(state());
    std::vector<std::string> titles;
    for (const Menu& menu : menus) titles.push_back(menu.title);
    const std::vector<QString> texts = menuTexts(titles);
    for (size_t i = 0; i < menus.size(); ++i) {
        TopMenu top{QString::fromStdString(menus[i].title), bar_->addMenu(texts[i]), {}};
        menus_.push_back(std::move(top));
    }
    // F10 opens the first menu, as Alt with a title's letter opens that one;
    // the arrow keys go on from there.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), window_);
    menuKey->setContext(Qt::WindowShortcut);
    connect(menuKey, &QShortcut::activated, this, [this] {
        if (!bar_->actions().isEmpty()) bar_->setActiveAction(bar_->actions().constFirst());
    });
    for (size_t i = 0; i < menus_.size(); ++i)
        connect(menus_[i].menu, &QMenu::aboutToShow, this, [this, i] {
            const MenuState now = state();
            fill(menus_[i], menuBar(now), now);
        });
    if (page_) connect(page_, &DocumentPage::menuStateChanged, this, &AppCommands::scheduleRefresh);
    // The zoom shortcuts follow the pane the window shows: on every focus
    // change within the window, into it or out of it, and on the next turn
    // after a pane came, went or began to offer its zoom (a pane that goes
    // may be in the middle of being destroyed). A change in another window
    // leaves them as they are, so a window's cost does not grow with the
    // windows open.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const auto inside = [this](const QWidget* widget) { return widget && widget->window() == window_; };
        if (inside(old) || inside(now)) refreshZoomItems();
    });
    connect(zoom_, &ZoomCommands::targetChanged, this, &AppCommands::refreshZoomItems, Qt::QueuedConnection);
    refresh();
}

MenuState AppCommands::state() const {
    MenuState state = controller_.menuState(page_);
    if (zoom_->target()) state.page.zoom = true;
    return state;
}

void AppCommands::refresh() {
    refreshPending_ = false;
    const MenuState now = state();
    const std::vector<Menu> menus = menuBar(now);
    zoomItems_.clear();
    for (TopMenu& top : menus_) fill(top, menus, now);
}

void AppCommands::refreshZoomItems() {
    if (zoomItems_.empty()) return;
    const std::vector<Menu> menus = menuBar(state());
    for (const auto& [command, action] : zoomItems_) action->setEnabled(isEnabled(menus, command));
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
    std::erase_if(zoomItems_, [&](const auto& item) {
        return std::find(top.built.begin(), top.built.end(), item.second) != top.built.end();
    });
    for (QObject* object : top.built) object->deleteLater();
    top.built.clear();
    for (const Menu& menu : menus)
        if (QString::fromStdString(menu.title) == top.title) addItems(top.menu, menu.items, state, top.built);
}

void AppCommands::addItems(QMenu* menu, const std::vector<MenuItem>& items, const MenuState& state,
                           std::vector<QObject*>& built) {
    std::vector<std::string> titles;
    for (const MenuItem& item : items)
        if (item.kind != MenuItem::Kind::separator) titles.push_back(item.title);
    const std::vector<QString> texts = menuTexts(titles);
    size_t next = 0;
    for (const MenuItem& item : items) {
        switch (item.kind) {
            case MenuItem::Kind::separator: {
                QAction* separator = menu->addSeparator();
                built.push_back(separator);
                break;
            }
            case MenuItem::Kind::submenu: {
                auto* submenu = new QMenu(texts[next++], menu);
                submenu->setEnabled(item.enabled);
                menu->addMenu(submenu);
                built.push_back(submenu);
                std::vector<QObject*> inner;  // deleted with the submenu
                addItems(submenu, item.items, state, inner);
                break;
            }
            case MenuItem::Kind::action: {
                auto* action = new QAction(texts[next++], menu);
                action->setEnabled(item.enabled);
                QList<QKeySequence> keys;
                for (const std::string& key : item.shortcuts)
                    keys << QKeySequence::fromString(QString::fromStdString(key), QKeySequence::PortableText);
                action->setShortcuts(keys);
                // A recent entry opens the file it named when the menu was
                // built, even if the list has moved since.
                std::string recentPath;
                if (item.command.id == MenuCommand::openRecent && item.command.argument >= 0 &&
                    size_t(item.command.argument) < state.recentFiles.size())
                    recentPath = state.recentFiles[size_t(item.command.argument)];
                const Command command = item.command;
                connect(action, &QAction::triggered, this, [this, command, recentPath] { choose(command, recentPath); });
                if (isZoom(command.id)) zoomItems_.emplace_back(command, action);
                menu->addAction(action);
                built.push_back(action);
                break;
            }
        }
    }
}

void AppCommands::choose(const Command& command, const std::string& recentPath) {
    if (command.id == MenuCommand::openRecent) {
        if (!recentPath.empty()) controller_.openDocument(recentPath, window_);
        return;
    }
    if (!isEnabled(state(), command)) return;
    if (isZoom(command.id))
        if (std::optional<ZoomActions> pane = zoom_->target()) {
            if (const auto& act = (*pane).*paneZoom(command.id)) act();
            return;
        }
    controller_.perform(window_, page_, command);
}

}  // namespace rigmere::shell
