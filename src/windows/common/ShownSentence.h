#pragma once
#include <QString>

#include "util/Sentence.h"

namespace rigmere {

// A sentence as the kit's widgets take it.
inline QString shownText(const Sentence& sentence) { return QString::fromStdString(sentence.text()); }

}  // namespace rigmere
