/*
 * Steps the zoom by a constant factor within its limits and converts scales to slider values and
 * percent text.
 */
#include "windows/sheet/model/PaneZoom.h"

#include <algorithm>
#include <cmath>

namespace rigmere {

// From 1 the sixth step gives about 3.81 and the seventh is capped at 4; zooming out then gives
// 3.2, not 3.81.
void PaneZoom::zoomIn() { scale = std::min(scale * step, highest); }

void PaneZoom::zoomOut() { scale = std::max(scale / step, lowest); }

std::string PaneZoom::percent(double scale) {
    return std::to_string(static_cast<long long>(std::trunc(scale * 100))) + "%";
}

int PaneZoom::sliderMinimum() { return sliderValue(lowest); }

int PaneZoom::sliderMaximum() { return sliderValue(highest); }

int PaneZoom::sliderValue(double scale) {
    return static_cast<int>(std::lround(std::clamp(scale, lowest, highest) * sliderSteps));
}

double PaneZoom::scaleAt(int value) {
    return std::clamp(static_cast<double>(value) / sliderSteps, lowest, highest);
}

}  // namespace rigmere
