#pragma once
#include <QString>

#include "util/Sentence.h"
#include "util/ShownText.h"

namespace rigmere {

// A sentence or a shown text as the kit's widgets take it.
inline QString shownText(const Sentence& sentence) { return QString::fromStdString(sentence.text()); }
inline QString shownText(const ShownText& shown) { return QString::fromStdString(shown.text()); }

// A shown text as a widget paints it where nothing can select or copy it (a
// caption, a chip).
inline QString paintedText(const ShownText& shown) { return shownText(shown); }

// A sentence or a shown text as a copy of it gives it: what leaves a window
// (a title the desktop reads, a field filled from one, the clipboard).
inline QString copiedText(const Sentence& sentence) { return QString::fromStdString(sentence.copied()); }
inline QString copiedText(const ShownText& shown) { return QString::fromStdString(shown.copied()); }

}  // namespace rigmere
