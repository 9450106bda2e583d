#include "diagrams/layout/JogLevels.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <utility>
#include <vector>

#include "util/WorkProgress.h"

namespace rigmere::MapRenderer {

namespace {

using Way = EdgeJog::Way;

// The deepest line of the jogs placed in a run of the edge.
class DeepestInRuns {
public:
    explicit DeepestInRuns(size_t n) : size_(std::max<size_t>(n, 1)), tree_(2 * size_, 0) {}
    void set(size_t i, int level) {
        size_t at = i + size_;
        tree_[at] = level;
        for (at /= 2; at >= 1; at /= 2) tree_[at] = std::max(tree_[2 * at], tree_[2 * at + 1]);
    }
    // Over the jogs first..last-1; 0 when none is placed there.
    int deepest(size_t first, size_t last) const {
        int most = 0;
        for (size_t lo = first + size_, hi = last + size_; lo < hi; lo /= 2, hi /= 2) {
            if (lo & 1) most = std::max(most, tree_[lo++]);
            if (hi & 1) most = std::max(most, tree_[--hi]);
        }
        return most;
    }

private:
    size_t size_;
    std::vector<int> tree_;
};

// The lines the jogs near the one being placed stand on, as a count of
// jogs per line, and the lines none of them takes.
class LinesTaken {
public:
    void take(int level) {
        reach(level);
        if (count_[size_t(level)]++ == 0) free_.erase(level);
    }
    void give(int level) {
        if (--count_[size_t(level)] == 0) free_.insert(level);
    }
    // The nearest line from `level` outward that no jog near takes.
    int freeFrom(int level) {
        reach(level);
        const auto it = free_.lower_bound(level);
        return it != free_.end() ? *it : int(count_.size());
    }

private:
    // Lines up to `level` are counted; those past the last counted are free.
    void reach(int level) {
        while (int(count_.size()) <= level) {
            if (!count_.empty()) free_.insert(int(count_.size()));
            count_.push_back(0);
        }
    }
    std::vector<int> count_;  // [0] stands for no line and is never free
    std::set<int> free_;
};

// Which of the placed jogs near the one being placed it must not share a
// line with: it keeps a flag per jog and the count per line in step with
// the rule `near(i)`, asked again only for the jogs whose answer may have
// changed (a bound of the stretch near moved over them, or one just placed).
template <class Near>
class NearJogs {
public:
    NearJogs(const std::vector<int>& levels, Near near)
        : levels_(levels), near_(std::move(near)), counted_(levels.size(), false) {}
    void settle(size_t i) {
        const bool want = levels_[i] != 0 && near_(i);
        if (want == counted_[i]) return;
        counted_[i] = want;
        if (want)
            lines_.take(levels_[i]);
        else
            lines_.give(levels_[i]);
    }
    void settle(size_t from, size_t to) {
        for (size_t i = std::min(from, to); i < std::max(from, to); ++i) settle(i);
    }
    int freeFrom(int level) { return lines_.freeFrom(level); }

private:
    const std::vector<int>& levels_;
    Near near_;
    std::vector<bool> counted_;
    LinesTaken lines_;
};

constexpr size_t none = size_t(-1);

// Jogs moved down, placed from the foot of the edge up. Only jogs moved
// down are placed yet, all of them below the one being placed (j > k); of
// those, the ones whose tops stand above its bottom overlap it (it stands
// outside of them), and the others starting within a step below its bottom
// take their lines from it. Both bounds only rise as the placing does.
void placeDown(const std::vector<EdgeJog>& jogs, double step, std::vector<int>& levels) {
    const size_t n = jogs.size();
    size_t overEnd = n, nearEnd = n;  // the jogs before these start above k's bottom, within a step of it
    NearJogs near(levels, [&](size_t i) { return i >= overEnd && i < nearEnd; });
    DeepestInRuns placed(n);
    size_t last = none, count = 0;
    for (size_t k = n; k-- > 0;) {
        if (jogs[k].way != Way::down) continue;
        if (++count % 1024 == 0) WorkProgress::checkCurrent();
        const size_t wasOver = overEnd, wasNear = nearEnd;
        while (nearEnd > 0 && !(jogs[nearEnd - 1].top < jogs[k].bottom + step)) --nearEnd;
        while (overEnd > 0 && !(jogs[overEnd - 1].top < jogs[k].bottom)) --overEnd;
        near.settle(nearEnd, wasNear);
        near.settle(overEnd, wasOver);
        if (last != none) near.settle(last);
        const int above = placed.deepest(k + 1, std::max(k + 1, overEnd));
        levels[k] = near.freeFrom(above + 1);
        placed.set(k, levels[k]);
        last = k;
    }
}

// Jogs moved up, placed from the head of the edge down, after those moved
// down. Near the one being placed are the jogs ending within a step above
// its top and those starting within a step below its bottom; of the jogs
// moved up before it, the ones ending below its top overlap it (it stands
// outside of them). Every bound only falls as the placing does.
void placeUp(const std::vector<EdgeJog>& jogs, double step, std::vector<int>& levels) {
    const size_t n = jogs.size();
    size_t nearFrom = 0, overFrom = 0, nearEnd = 0;
    NearJogs near(levels, [&](size_t i) {
        return i >= nearFrom && i < nearEnd && !(jogs[i].way == Way::up && i >= overFrom);
    });
    DeepestInRuns placed(n);
    size_t last = none, count = 0;
    for (size_t k = 0; k < n; ++k) {
        if (jogs[k].way != Way::up) continue;
        if (++count % 1024 == 0) WorkProgress::checkCurrent();
        const size_t wasFrom = nearFrom, wasOver = overFrom, wasEnd = nearEnd;
        while (nearFrom < k && !(jogs[nearFrom].bottom + step > jogs[k].top)) ++nearFrom;
        while (overFrom < k && !(jogs[overFrom].bottom > jogs[k].top)) ++overFrom;
        nearEnd = std::max(nearEnd, k + 1);
        while (nearEnd < n && jogs[nearEnd].top < jogs[k].bottom + step) ++nearEnd;
        near.settle(wasFrom, nearFrom);
        near.settle(wasOver, overFrom);
        near.settle(wasEnd, nearEnd);
        if (last != none) near.settle(last);
        const int above = placed.deepest(overFrom, k);
        levels[k] = near.freeFrom(above + 1);
        placed.set(k, levels[k]);
        last = k;
    }
}

}  // namespace

std::vector<int> jogLevels(const std::vector<EdgeJog>& jogs, double step) {
    std::vector<int> levels(jogs.size(), 0);
    placeDown(jogs, step, levels);
    placeUp(jogs, step, levels);
    return levels;
}

}  // namespace rigmere::MapRenderer
