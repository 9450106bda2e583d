#pragma once
#include <string>
#include <vector>

// The letters that reach menu items from the keyboard: Alt with a menu
// title's letter opens that menu, and an item's letter chooses it in the
// open menu, as in every Qt and KDE application on Linux.
namespace rigmere::shell::MenuMnemonics {

// The titles of one menu (or of the menu bar) as menu texts: each literal
// "&" doubled, and "&" before a letter or digit that no other title there
// has. Word initials go first, capitalised words before the rest, in the
// titles' order; a title left without one takes its first free letter, and
// one whose every letter is taken gets none. Only ASCII letters and digits
// are marked: they are what a keyboard types without a compose step.
std::vector<std::string> mark(const std::vector<std::string>& titles);

}  // namespace rigmere::shell::MenuMnemonics
