#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "util/Likeness.h"

namespace rigmere {

// Pairs the records of an older and a newer save for a comparison, each
// record known by its place in its save's list. Keys repeat in real rigs (a
// switch and its spare share a host name, two racks a device name, two
// roles an id), so the records that share a key are paired by what they
// are, never by where the file or the folder happened to list them:
//   1. equal ones first (records whose facts are all the same);
//   2. then the most alike (the fewest facts apart), while the records of
//      that key left on each side are few (`mostScored`);
//   3. then in order: the n-th older record left with the n-th newer one.
// A save compared with a copy of itself, in any order, pairs every record
// with its copy; of three twins of which one changed, the two unchanged
// ones pair as they are and the changed one with the last.
//
// Keys are tried one after another (`pairBy`: an id, then a name), each
// among the records the keys before left alone. A record's facts are asked
// for only where its key is shared, at most once.
//
// The work stays linear in the records and their facts: equal records are
// found by hashing, and most-alike scoring sets each record left of a key
// beside at most `mostScored` records of the other side. A key held by more
// records than that (a hostile file with thousands of one name) pairs
// what is equal and then goes by order.
class TwinPairing {
public:
    using LikenessOf = std::function<Likeness(size_t place)>;
    using Key = std::optional<std::string>;

    static constexpr size_t mostScored = 16;

    // Without likenesses, every record counts as equal to its twins: records
    // of a key pair in order.
    TwinPairing(size_t olderCount, size_t newerCount, LikenessOf olderLikeness = {}, LikenessOf newerLikeness = {});

    // Pairs, among the records still alone, those of one key; a record whose
    // key is none takes no part. One key per record, in the save's order.
    void pairBy(const std::vector<Key>& olderKeys, const std::vector<Key>& newerKeys);

    // The older record paired with this newer one.
    std::optional<size_t> partnerOf(size_t newer) const { return partnerOfNewer_[newer]; }
    bool isPaired(size_t older) const { return olderPaired_[older]; }

private:
    struct Group {
        std::vector<size_t> older, newer;
    };
    void pairGroup(Group& group);
    void pairEqual(Group& group);
    void pairMostAlike(Group& group);
    void pairInOrder(const Group& group);
    void pair(size_t older, size_t newer);
    const std::vector<uint64_t>& olderFacts(size_t place);
    const std::vector<uint64_t>& newerFacts(size_t place);
    static uint64_t digest(const std::vector<uint64_t>& facts);

    LikenessOf olderLikeness_, newerLikeness_;
    std::vector<std::optional<size_t>> partnerOfNewer_;
    std::vector<bool> olderPaired_;
    // Each record's facts, sorted, once asked for.
    std::vector<std::optional<std::vector<uint64_t>>> olderFacts_, newerFacts_;
};

}  // namespace rigmere
