#pragma once
#include <functional>

namespace rigmere {

class VirtualList;

// Copy for a list whose rows may be drawn cut: Ctrl+C on the selected row and
// a right-click menu on the row under the pointer, which the click selects as
// a left click would, both handing the row to `copyRow` to copy whole.
void offerRowCopy(VirtualList& list, std::function<void(int)> copyRow);

}  // namespace rigmere
