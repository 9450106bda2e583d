/*
 * Keeps the first showing and the first end it is told of, and weighs each query's time against
 * them; shownAt can itself start the showing.
 */
#include "windows/common/model/ExportCardTiming.h"

namespace rigmere {

void ExportCardTiming::ended(int64_t at, bool cancelled) {
    if (endedAt_) return;
    endedAt_ = at;
    cancelled_ = cancelled;
}

void ExportCardTiming::showFrom(int64_t now) {
    if (!shownFrom_ && !endedAt_) shownFrom_ = now;
}

bool ExportCardTiming::shownAt(int64_t now) {
    if (overAt(now)) return false;
    if (!shownFrom_ && !endedAt_ && now - startedAt_ >= showAfterMs) shownFrom_ = now;
    return shownFrom_.has_value();
}

bool ExportCardTiming::overAt(int64_t now) const {
    if (!endedAt_) return false;
    if (!shownFrom_ || cancelled_) return true;
    // Shown at 500 and ended at 700, the card stays until 1500.
    return now - *shownFrom_ >= shownAtLeastMs;
}

}  // namespace rigmere
