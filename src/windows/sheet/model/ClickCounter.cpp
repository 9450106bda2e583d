/*
 * Numbers each press from the time, place and count of the one before.
 */
#include "windows/sheet/model/ClickCounter.h"

#include <cmath>

namespace rigmere {

int ClickCounter::press(int64_t timeMs, MapPoint at, bool toolkitDouble, int64_t intervalMs, double slop) {
    // Requires a count of 2 already: two quick plain presses both give 1, and only a toolkit
    // double starts a run.
    const bool continues = count_ >= 2 && timeMs - lastTime_ <= intervalMs && std::fabs(at.x - lastAt_.x) <= slop &&
                           std::fabs(at.y - lastAt_.y) <= slop;
    count_ = toolkitDouble ? 2 : continues ? count_ + 1 : 1;
    lastTime_ = timeMs;
    lastAt_ = at;
    return count_;
}

}  // namespace rigmere
