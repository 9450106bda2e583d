#pragma once
#include "util/Sentence.h"

class QAction;
class QMenu;

namespace rigmere {

// Every menu item whose text the program composes is added through here,
// the context menus of every table and list and the windows' own menus
// alike: its text is a Sentence, so a name in it has gone through its step
// (util/Sentence.h) and cannot reach a menu raw. An "&" in it shows as
// itself; it never marks the item's key.
QAction* addMenuItem(QMenu& menu, const Sentence& text);

// A submenu titled `title`, the same way.
QMenu* addSubmenu(QMenu& menu, const Sentence& title);

}  // namespace rigmere
