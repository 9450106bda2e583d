#pragma once
#include <QRectF>

class QPainter;

namespace rigmere::shell {

// The sheet's ground with the drafting grid over it: hairlines every
// `step` points from the top-left corner, the last one on the far edge when
// the size is a whole number of steps.
void paintDraftingBackdrop(QPainter& painter, const QRectF& area, double step = 24);

}  // namespace rigmere::shell
