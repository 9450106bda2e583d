#pragma once
#include <functional>

class QDialog;
class QWidget;

namespace rigmere::Sheets {

// The one way a sheet, alert, panel or small window reaches the screen: it
// gets the keyboard when it shows and, when it goes, gives the keyboard back
// to the window it came from. A window manager would do both; without one
// (a bare X server, a kiosk) nothing else does, and every key of the
// application goes nowhere until a window is clicked.

// The window a sheet asked for by `asking` attaches to: the asking widget's
// window while it is visible, else the active window; none when no window is
// visible (the sheet then stands alone).
QWidget* parentFor(QWidget* asking);

// Shows `sheet` window-modal over its parent (application-modal without one)
// and deletes it once it closes. Sheets come one at a time: one presented
// while another is up waits until that one has gone. An answer that opens a
// sheet as the last one closes keeps the keyboard for it; one that brings a
// window forward (a file it opened) leaves that window in front with the
// keyboard. Otherwise the keyboard goes back to the sheet's window.
void present(QDialog* sheet);

// Runs `then` once no sheet is up over `window` or waiting its turn there:
// at once when there is none, else when the last of them has gone (an alert
// is answered before its window goes).
void whenNoneOver(QWidget* window, std::function<void()> then);

// Shows a small window of its own (not modal) in front with the keyboard;
// when it hides, the keyboard goes back to `from`'s window, or to the window
// used last when that one has gone.
void presentWindow(QWidget* window, QWidget* from);

}  // namespace rigmere::Sheets
