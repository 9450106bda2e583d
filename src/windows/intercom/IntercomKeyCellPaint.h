#pragma once
#include <QPointF>

#include "windows/intercom/model/IntercomRolesModel.h"

class QPainter;

// One key slot of a role line, measured and painted from its worded model.
namespace rigmere::IntercomKeyCellPaint {

double height(const IntercomKeyCellModel& cell, double width);
void paint(QPainter& painter, const IntercomKeyCellModel& cell, const QPointF& topLeft, double width);

}  // namespace rigmere::IntercomKeyCellPaint
