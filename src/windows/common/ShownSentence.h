#pragma once
#include <QString>

#include "util/Sentence.h"
#include "util/ShownText.h"

namespace rigmere {

// A sentence or a shown text as the kit's widgets take it.
inline QString shownText(const Sentence& sentence) { return QString::fromStdString(sentence.text()); }
inline QString shownText(const ShownText& shown) { return QString::fromStdString(shown.text()); }

// A shown text as a widget paints it where nothing can select or copy it (a
// caption, a chip): without the name step's marks, which only what leaves a
// window reads. Each takes no room, but a tracked face would space it as a
// letter.
inline QString paintedText(const ShownText& shown) {
    return QString::fromStdString(text::withoutStepMarks(shown.text()));
}

}  // namespace rigmere
