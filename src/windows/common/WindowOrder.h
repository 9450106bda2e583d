#pragma once

class QWidget;
class QWindow;

namespace rigmere::WindowOrder {

// The application's windows in the order the user used them, so that the
// keyboard always lands in one of them. A window manager keeps such an order
// and hands the keyboard on when a window goes; without one (a bare X
// server, a kiosk) nothing does, and every key goes nowhere until a window
// is clicked.

// Gives `window` the keyboard: raised over the others and active. Without a
// window manager this sets the server's input focus itself; on a window not
// mapped yet it does so once the window is.
void giveKeyboard(QWidget* window);

// Shows `window` in front with the keyboard as the window the user works in
// now: a document or folder opened or asked for again, the welcome window, a
// small window of its own. From then on the window keeps its place in the
// order of use, and when it goes the keyboard passes to the window used
// before it (unless another window took it meanwhile).
void bringForward(QWidget* window);

// Notes `window`'s window as the one in use now, as its activation would.
void noteUsed(QWidget* window);

// How many times a window was brought forward so far: a sheet compares the
// count before and after its answer to tell whether the answer brought a
// window forward.
unsigned long long broughtForwardCount();

// The window brought forward last, while it is visible; none otherwise.
QWidget* lastBroughtForward();

// The widget whose window has just become the focus window (what the
// application's focusWindowChanged gives): the active window, or the popup
// open over it; none for a window that is neither. The kit's own list of
// top-level widgets is made from every widget of every window, so walking it
// on each activation would cost more with every window open.
QWidget* focusedWidgetOf(const QWindow* now);

}  // namespace rigmere::WindowOrder
