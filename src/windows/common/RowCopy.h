#pragma once
#include <QString>
#include <functional>

namespace rigmere {

class VirtualList;

// Copy for a list whose rows may be drawn cut: Ctrl+C on the selected row and
// a right-click menu on the row under the pointer, which the click selects as
// a left click would, both put the row whole on the clipboard as `rowText`
// gives it; a row selected with the mouse goes on the primary selection the
// same way, as a selection a user makes does on X11. Where `allText` is
// given, the copy keys with no row selected put it there instead (a short
// list copied whole, as an alert's copy keys give all it says).
void offerRowCopy(VirtualList& list, std::function<QString(int)> rowText, std::function<QString()> allText = {});

}  // namespace rigmere
