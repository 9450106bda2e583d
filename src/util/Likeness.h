#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "util/Hash.h"

namespace rigmere {

// What one record holds, as its comparison reads it: one fingerprint per
// fact (a field and its text, as the comparison words them). Two records
// whose facts are the same compare without a row; the fewer facts they
// differ in, the more alike they are. Each comparison lists the facts of
// its records from the same fields it compares, so what makes two records
// alike is what would make their rows few.
class Likeness {
public:
    // One fact: its parts (a field's name, a number, a text) in order.
    template <typename... Parts>
    void add(const Parts&... parts) {
        Hasher hasher;
        (hasher.feed(parts), ...);
        facts_.push_back(hasher.finish());
        sorted_ = false;
    }

    size_t size() const { return facts_.size(); }

    // The facts in order, so that two likenesses can be set side by side.
    const std::vector<uint64_t>& sortedFacts();

private:
    std::vector<uint64_t> facts_;
    bool sorted_ = true;
};

// The facts one of two sorted lists holds and the other does not, counted
// both ways (a fact held twice on one side and once on the other counts once).
size_t differences(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b);

}  // namespace rigmere
