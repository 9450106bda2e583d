#pragma once
#include <QPointF>

#include "windows/intercom/model/IntercomRolesModel.h"

class QPainter;

// One key slot of a role line, measured and painted from its worded model.
namespace rigmere::IntercomKeyCellPaint {

double height(const IntercomKeyCellModel& cell, double width);

// The heights a cell is built of, read once for many estimates.
struct Metrics {
    double caption = 0, namesLine = 0, smallLine = 0, quietLine = 0, dashLine = 0, chip = 0, tally = 0;
};
Metrics metrics();
// A quick guess at a cell's height with its names on one line: no text is
// laid out, so a long list can guess every line and measure those in view.
double estimate(const IntercomKeyCellModel& cell, const Metrics& metrics);
void paint(QPainter& painter, const IntercomKeyCellModel& cell, const QPointF& topLeft, double width);

}  // namespace rigmere::IntercomKeyCellPaint
