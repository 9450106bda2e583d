#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "switches/EngageTopology.h"

namespace rigmere {

// Which runs of a drawing have been parsed so far, and whether what the
// sheet drew before a run arrived must be drawn again. Runs are parsed away
// from the window and arrive in any order; the sheet draws those it has, in
// their order, so a run arriving under a part already drawn leaves that part
// stale (a later run may lie over it). Rectangles are in the drawing's own
// coordinates; a run whose bounds are not known reaches everywhere.
class EngageRunProgress {
public:
    // The drawing has `runs` runs, none parsed yet. What was drawn before
    // (the bare page, before the runs were known) is still remembered.
    void start(size_t runs);

    // Run `run` arrived with these bounds (none: not known). Returns whether
    // something drawn while it was missing may lie under or over it, so that
    // the drawn parts must be drawn again (forgetting them).
    bool arrive(size_t run, std::optional<EngageRect> bounds);
    // The sheet drew this part while runs were still missing.
    void drew(const EngageRect& area);

    size_t runCount() const { return bounds_.size(); }
    size_t arrivedCount() const { return arrived_; }
    bool arrived(size_t run) const { return run < ready_.size() && ready_[run]; }
    // Every run is here (a drawing of no runs is never complete).
    bool complete() const { return !ready_.empty() && arrived_ == ready_.size(); }
    // The runs here that reach into `area`, in drawing order.
    std::vector<size_t> reaching(const EngageRect& area) const;

private:
    std::vector<bool> ready_;
    std::vector<std::optional<EngageRect>> bounds_;
    size_t arrived_ = 0;
    std::optional<EngageRect> drawn_;  // what was drawn while runs were missing
};

}  // namespace rigmere
