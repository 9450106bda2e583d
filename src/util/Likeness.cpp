/*
 * Sorts a record's fingerprints on first request and counts the entries of two sorted lists that
 * find no partner, in one merge pass.
 */
#include "util/Likeness.h"

#include <algorithm>

namespace rigmere {

const std::vector<uint64_t>& Likeness::sortedFacts() {
    if (!sorted_) std::sort(facts_.begin(), facts_.end());
    sorted_ = true;
    return facts_;
}

size_t differences(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
    size_t shared = 0;
    auto x = a.begin(), y = b.begin();
    while (x != a.end() && y != b.end()) {
        if (*x < *y) {
            ++x;
        } else if (*y < *x) {
            ++y;
        } else {
            ++shared;
            ++x;
            ++y;
        }
    }
    // Sizes 3 and 2 with one shared give 5 - 2 = 3.
    return a.size() + b.size() - 2 * shared;
}

}  // namespace rigmere
