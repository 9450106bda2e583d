#pragma once

class QWidget;

namespace rigmere {

// Closes `window` once control is back in the event loop; nothing happens
// if it is gone by then. Every close a window's own event can lead to (a
// drop, a key, a click, a menu item, a panel's answer) goes this way: the
// platform still holds that event when the handler returns, and a drop from
// another program is answered through the window it landed on, so a window
// closed under it takes the program down.
// While a menu or another popup of the window is open, the close waits
// until it has closed: the window would take it along with the user's
// choice in it (OpenPopup).
void closeLater(QWidget* window);

}  // namespace rigmere
