#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace rigmere::console {

// Many record chains of a session are walked from different starting points
// with different record budgets; on a hostile file the chains overlap and a
// walk per start would be quadratic. All walks are advanced together in one
// ascending sweep instead: walks that reach the same offset share the rest of
// their path, so every offset is stepped at most once.
struct Walk {
    size_t start = 0;
    uint64_t budget = 0;
    int tag = 0;  // walks of different tags disagree on which records are valid
};

struct WalkEnd {
    size_t end = 0;
    bool completed = false;  // the whole budget was stepped
};

// `valid(offset, tag)` says whether the record at the offset may be stepped
// over by a walk of that tag; at most one tag may be valid at an offset.
// `next(offset)` is the offset of the following record (greater than offset).
std::vector<WalkEnd> walkAll(const std::vector<Walk>& walks, const std::function<bool(size_t, int)>& valid,
                             const std::function<size_t(size_t)>& next);

}  // namespace rigmere::console
