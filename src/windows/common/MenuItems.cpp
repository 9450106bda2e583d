/*
 * Adds menu entries with each "&" doubled, since Qt takes a single one as a mnemonic mark: "Cut &
 * copy" is passed as "Cut && copy".
 */
#include "windows/common/MenuItems.h"

#include <QMenu>

#include "windows/common/ShownSentence.h"

namespace rigmere {

namespace {

QString withoutMnemonics(const Sentence& text) { return shownText(text).replace(QLatin1Char('&'), QStringLiteral("&&")); }

}  // namespace

QAction* addMenuItem(QMenu& menu, const Sentence& text) { return menu.addAction(withoutMnemonics(text)); }

QMenu* addSubmenu(QMenu& menu, const Sentence& title) { return menu.addMenu(withoutMnemonics(title)); }

}  // namespace rigmere
