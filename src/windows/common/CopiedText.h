#pragma once
#include <QString>
#include <Qt>
#include <optional>

#include "util/ShownText.h"

class QAbstractItemView;
class QLabel;
class QMessageBox;
class QMimeData;
class QWidget;

// What leaves a window as text: every copy to the clipboard, every primary
// selection and every drag of text a window starts, every title the desktop
// draws and every field filled from one goes through here. What is shown
// holds what the steps add to show a name (util/QuotedText.h) and what a
// layout adds to break its lines; what a user takes out is the copy made
// beside it from the name as read (ShownText::copied), every character of
// the name's own kept, a part of it as the part shown stands in it. What the
// desktop draws for a window is what the window shows.
namespace rigmere::copied {

// The role by which an item model gives a cell's text as a copy gives it
// (ShownText::copied), beside the text it shows.
inline constexpr int copyRole = Qt::UserRole + 0x40;

// Text a window shows where no copy was kept beside it (a sentence worded
// elsewhere), as a copy gives it: without the name step's isolates.
QString fromShown(const QString& shown);

// The part of `shown` from `from`, `length` long, as a copy gives it, where
// `shown` is what a widget shows of a text whose copy is `copy`. The two
// differ only in what was added to show the text: bidirectional controls
// (the isolates of the name step and the closers that keep a name's own
// isolates inside them, or a file name's own controls left out) and a
// layout's breaks (a line separator where a blank stood, a break
// opportunity, a word joiner). Each character of the copy's own between
// the first and the last character of the part comes along; of what stands
// at an end of the part, the copy's own only where the part takes in what
// was shown there. Nothing when `shown` is not laid out from `copy`.
std::optional<QString> partOf(const QString& shown, const QString& copy, qsizetype from, qsizetype length);

// Keeps beside the widget what a copy of `shown`, the text it shows, gives:
// a label's selection, a window's title.
void keepCopy(QWidget& widget, const ShownText& shown);

// The part of what the label shows from `from`, `length` long, as a copy
// gives it: by the copy kept beside it, else as fromShown gives it.
QString copyOf(const QLabel& label, qsizetype from, qsizetype length);

// Puts text on the clipboard as it is: a copy already.
void putCopy(const QString& copy);

// Puts a file's own text on the clipboard as the file holds it (the lines of
// a log), which never took the name step.
void putFileText(const QString& text);

// Puts a copy on the primary selection, where there is one (X11): what a
// selection made with the mouse gives to a middle click.
void putSelected(const QString& copy);

// What a drag of text a window shows carries: plain text, as a copy gives
// it. The caller owns it until a drag takes it.
QMimeData* copyData(const QString& copy);

// A window's title: the desktop draws it as the window shows it (a file's
// name without its own bidirectional controls, every isolate closed), and
// its copy, the name as read, is kept beside the window for a field filled
// from it (the toolkit's own title escapes what it would read as the
// placeholder of a modified document).
void setWindowTitle(QWidget& window, const ShownText& title);
// The title of the window `widget` stands in, as a copy gives it.
QString windowTitleOf(const QWidget& widget);

// Every way out of a selectable label's selection gives the selected text as
// copyOf gives it: the copy keys, Copy in its context menu, a drag of the
// selection, and the primary selection a selection by mouse, a double-click,
// Select All's key or its menu item makes on X11. The label keeps the text
// it shows.
void guardSelection(QLabel& label);

// An alert's copy keys, where no text of it is selected, give its headline
// and its message, each as copyOf gives it, a line apart.
void guardAlert(QMessageBox& box);

// The copy keys on an item view give its current item's text by the model's
// copyRole, else as fromShown gives it; a click that makes an item current
// puts the same on the primary selection.
void guardItemCopy(QAbstractItemView& view);

}  // namespace rigmere::copied
