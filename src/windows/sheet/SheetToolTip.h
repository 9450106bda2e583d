#pragma once
#include <QString>

// Tooltips of texts from files. Qt guesses whether a tooltip is markup, so a
// device named "<b>x</b>" would lose its brackets; the text is escaped and
// wrapped as markup that keeps its line breaks and spaces.
namespace rigmere::SheetToolTip {

QString richText(const QString& plain);

}  // namespace rigmere::SheetToolTip
