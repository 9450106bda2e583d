#pragma once
#include <QRectF>

#include "windows/console/model/EQPlotModel.h"

class QPainter;

namespace rigmere::ConsoleEQMini {

// The 72 by 24 thumbnail of a strip's combined EQ curve, painted at the
// top-left of `rect` by the tables that show one per row.
void paint(QPainter& painter, const QPointF& topLeft, const EQMiniModel& model);

}  // namespace rigmere::ConsoleEQMini
