#pragma once
#include <QString>
#include <functional>

namespace rigmere {

class VirtualList;

// Copy for a list whose rows may be drawn cut: Ctrl+C on the selected row and
// a right-click menu on the row under the pointer, which the click selects as
// a left click would, both put the row whole on the clipboard as `rowText`
// gives it; a row selected with the mouse goes on the primary selection the
// same way, as a selection a user makes does on X11.
void offerRowCopy(VirtualList& list, std::function<QString(int)> rowText);

}  // namespace rigmere
