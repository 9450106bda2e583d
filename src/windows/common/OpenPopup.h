#pragma once
#include <functional>

class QWidget;

namespace rigmere::OpenPopup {

// The popup the user is in now: a menu (of a menu bar, a submenu, a context
// menu), a popover, a list of completions. The kit closes every open popup
// as soon as any other window shows, and a window that closes takes its
// popups with it: a click the user made in one, still waiting in the window
// system's queue behind a long turn of the event loop, is then dropped, and
// so is the item it chose (a Quit among them). What comes or goes on its own
// (a read's window or alert, a window closing itself) waits for the popup.

// The popup open now; none.
QWidget* now();

// The popup open now when it belongs to `window` (opened from one of its
// widgets, directly or through other popups); `window` itself, when a
// popup, does not count. None otherwise.
QWidget* of(const QWidget* window);

// Calls `then` once `popup` has closed (or gone), on a turn of the event
// loop of its own: a menu closes before it runs the item chosen, and that
// item comes first. Once. Other popups may still be open then: ask again.
void afterClosed(QWidget* popup, std::function<void()> then);

}  // namespace rigmere::OpenPopup
