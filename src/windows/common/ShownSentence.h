#pragma once
#include <QString>

#include "util/Sentence.h"
#include "util/ShownText.h"

namespace rigmere {

// A sentence or a shown text as the kit's widgets take it.
inline QString shownText(const Sentence& sentence) { return QString::fromStdString(sentence.text()); }
inline QString shownText(const ShownText& shown) { return QString::fromStdString(shown.text()); }

}  // namespace rigmere
