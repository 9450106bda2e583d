#pragma once
#include <cstdint>

#include "diagrams/layout/MapLayout.h"

namespace rigmere {

// Numbers the clicks of a multiple click as the sheets' rules read them
// (1 a single click, 2 a double click, 3 the third of a triple click). The
// toolkit marks the second press of a double click itself but sends the
// third as a plain press, so the count is carried on from there.
class ClickCounter {
public:
    // `toolkitDouble`: the toolkit reported this press as a double click.
    // `intervalMs` and `slop` are the longest pause and the farthest move
    // that still continue a multiple click.
    int press(int64_t timeMs, MapPoint at, bool toolkitDouble, int64_t intervalMs, double slop);

private:
    int count_ = 0;
    int64_t lastTime_ = 0;
    MapPoint lastAt_;
};

}  // namespace rigmere
