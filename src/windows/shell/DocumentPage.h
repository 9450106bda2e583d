#pragma once
#include <QWidget>
#include <string>
#include <vector>

#include "windows/shell/model/MenuCommands.h"

namespace rigmere::shell {

// The content of a document window: the root view of one kind of window
// (Dante, intercom, console, switches). The shell gives it a window with a
// title, a size and the menu bar; the page tells the menus what it offers
// and runs what they send it.
class DocumentPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // What the menus offer for this window now: its exporter's state and
    // whether a zoomable sheet is shown. Asked whenever a menu opens and
    // again before a chosen command runs.
    virtual PageMenuState menuState() const { return {}; }

    // Runs an exporter or zoom command that menuState() enabled. The shell
    // handles the application's own commands (open, close, quit...).
    virtual void perform(const Command& command) {}

Q_SIGNALS:
    // Emitted when menuState() may have changed, so that shortcuts follow
    // without a menu being opened first.
    void menuStateChanged();
};

}  // namespace rigmere::shell
