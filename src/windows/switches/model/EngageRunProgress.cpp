/*
 * Remembers which runs have arrived and one rectangle around what was drawn meanwhile, so that
 * arrive() can tell when a late run makes that drawing stale.
 */
#include "windows/switches/model/EngageRunProgress.h"

namespace rigmere {

namespace {

// Strict comparisons: rectangles that merely share an edge do not overlap.
bool overlaps(const EngageRect& a, const EngageRect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

}  // namespace

void EngageRunProgress::start(size_t runs) {
    ready_.assign(runs, false);
    bounds_.assign(runs, std::nullopt);
    arrived_ = 0;
}

bool EngageRunProgress::arrive(size_t run, std::optional<EngageRect> bounds) {
    if (run >= ready_.size() || ready_[run]) return false;
    ready_[run] = true;
    bounds_[run] = bounds;
    ++arrived_;
    if (!drawn_) return false;
    if (bounds && !overlaps(*bounds, *drawn_)) return false;
    drawn_.reset();
    return true;
}

void EngageRunProgress::drew(const EngageRect& area) {
    if (complete() || area.spanX() <= 0 || area.spanY() <= 0) return;
    // The union also covers gaps between the parts, so a run falling in a gap causes a redraw too.
    drawn_ = drawn_ ? drawn_->united(area) : area;
}

std::vector<size_t> EngageRunProgress::reaching(const EngageRect& area) const {
    std::vector<size_t> runs;
    for (size_t i = 0; i < ready_.size(); ++i)
        if (ready_[i] && (!bounds_[i] || overlaps(*bounds_[i], area))) runs.push_back(i);
    return runs;
}

}  // namespace rigmere
