#pragma once
#include <QString>

class QAbstractItemView;
class QLabel;
class QMimeData;

// What leaves a window as text: every copy to the clipboard, every primary
// selection and every drag of text a window starts, and every field filled
// from what a window shows (its title), goes through here. The isolates the name step wraps
// around names (util/QuotedText.h) are for the screen alone: what leaves
// holds each name's own characters as shown, without them, so a name copied
// out of a window and pasted into a search or another program is the name.
namespace rigmere::copied {

// Text a window shows, as a copy of it gives it: without the name step's
// isolates.
QString fromShown(const QString& shown);

// Puts text a window shows on the clipboard, as fromShown gives it.
void putShown(const QString& shown);

// Puts a file's own text on the clipboard as the file holds it (the lines of
// a log), which never took the name step.
void putFileText(const QString& text);

// What a drag of text a window shows carries: plain text, as fromShown
// gives it. The caller owns it until a drag takes it.
QMimeData* shownTextData(const QString& shown);

// Every way out of a selectable label's selection gives the selected text as
// fromShown gives it: the copy keys, Copy in its context menu, a drag of the
// selection, and the primary selection a selection by mouse, a double-click,
// Select All's key or its menu item makes on X11. The label keeps the text
// it shows.
void guardSelection(QLabel& label);

// The copy keys on an item view give its current item's text as fromShown
// gives it; left to itself the view would copy the text as it is shown.
void guardItemCopy(QAbstractItemView& view);

}  // namespace rigmere::copied
