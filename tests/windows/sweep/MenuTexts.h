#pragma once
#include <vector>

#include "ShownTexts.h"

class QWidget;

// Reads back the menus a view offers the user, opened as the user opens
// them, for the sweeps: no list of menus is kept here, so a menu added to a
// page or a table is read without a change to any test.
namespace rigmere::test {

// Every menu of `root` (its widgets' menus, a tool button's, a menu bar's)
// as it is once readied to show (its aboutToShow sent, which fills the
// menus built on demand, as the recent documents are), submenus included:
// its title and its items' texts and tips.
std::vector<HeldText> readiedMenuTexts(QWidget& root);

// The context menu of each visible table and list of `root`, and of each
// widget that offers one of its own, opened as the secondary button opens
// it on the first row (or the widget's middle) and closed again: the texts
// of its items.
std::vector<HeldText> contextMenuTexts(QWidget& root);

}  // namespace rigmere::test
