/*
 * Matches records of two lists that share a key, giving each at most one partner. pairBy gathers
 * the unpaired records into groups by key, and pairGroup sends each group through up to three
 * passes: equal facts, fewest differences, then list order. The passes share olderPaired_ and
 * partnerOfNewer_, which record every match and keep later passes and later pairBy calls from
 * reusing a record. Facts are fetched on first use and kept for the object's lifetime.
 */
#include "util/TwinPairing.h"

#include <algorithm>
#include <tuple>
#include <unordered_map>

#include "util/TextHash.h"

namespace rigmere {

TwinPairing::TwinPairing(size_t olderCount, size_t newerCount, LikenessOf olderLikeness, LikenessOf newerLikeness)
    : olderLikeness_(std::move(olderLikeness)),
      newerLikeness_(std::move(newerLikeness)),
      partnerOfNewer_(newerCount),
      olderPaired_(olderCount, false) {
    // The members are tested because the parameters have been moved from by now. With either
    // function absent both fact tables stay empty, which pairGroup reads as having no facts to
    // compare.
    if (olderLikeness_ && newerLikeness_) {
        olderFacts_.resize(olderCount);
        newerFacts_.resize(newerCount);
    }
}

void TwinPairing::pairBy(const std::vector<Key>& olderKeys, const std::vector<Key>& newerKeys) {
    TextMap<size_t> groupOfKey;
    std::vector<Group> groups;
    for (size_t i = 0; i < olderKeys.size() && i < olderPaired_.size(); ++i) {
        if (olderPaired_[i] || !olderKeys[i]) continue;
        // A new key gets the index of the group about to be added. Places are appended in rising
        // order, which the later passes rely on for list order.
        auto [found, isNew] = groupOfKey.try_emplace(*olderKeys[i], groups.size());
        if (isNew) groups.emplace_back();
        groups[found->second].older.push_back(i);
    }
    for (size_t i = 0; i < newerKeys.size() && i < partnerOfNewer_.size(); ++i) {
        if (partnerOfNewer_[i] || !newerKeys[i]) continue;
        // Newer keys are only looked up, never added: a key without an unpaired older record can
        // pair nothing.
        if (auto found = groupOfKey.find(*newerKeys[i]); found != groupOfKey.end())
            groups[found->second].newer.push_back(i);
    }
    for (Group& group : groups)
        if (!group.newer.empty()) pairGroup(group);
}

void TwinPairing::pairGroup(Group& group) {
    // A key held once on each side needs no facts: the common case costs
    // what a lookup costs.
    const bool twins = group.older.size() > 1 || group.newer.size() > 1;
    if (twins && !olderFacts_.empty()) {
        pairEqual(group);
        pairMostAlike(group);
    }
    // Runs for every group: it pairs single records directly and takes whatever the passes above
    // left over.
    pairInOrder(group);
}

void TwinPairing::pairEqual(Group& group) {
    // The older records of each digest in order, handed out first-not-paired.
    struct Bucket {
        std::vector<size_t> places;
        size_t next = 0;
    };
    std::unordered_map<uint64_t, Bucket> byDigest;
    for (size_t place : group.older) byDigest[digest(olderFacts(place))].places.push_back(place);
    for (size_t place : group.newer) {
        auto found = byDigest.find(digest(newerFacts(place)));
        if (found == byDigest.end()) continue;
        Bucket& bucket = found->second;
        // Every older record of this digest has been handed out: with two equal older records and
        // three newer ones, the third waits for the next passes.
        if (bucket.next == bucket.places.size()) continue;
        // Records of one digest are equal unless their facts collide; a
        // collision is never searched past, so a bucket costs one look.
        const size_t older = bucket.places[bucket.next];
        // A matching digest is only a hint, so the facts themselves decide; next stays put on a
        // mismatch and the older record remains available.
        if (olderFacts(older) != newerFacts(place)) continue;
        ++bucket.next;
        pair(older, place);
    }
    // Paired places are removed so that the next pass sizes and scores only what is left.
    std::erase_if(group.older, [this](size_t place) { return olderPaired_[place]; });
    std::erase_if(group.newer, [this](size_t place) { return partnerOfNewer_[place].has_value(); });
}

void TwinPairing::pairMostAlike(Group& group) {
    if (group.older.empty() || group.newer.empty()) return;
    if (group.older.size() == 1 && group.newer.size() == 1) return;  // order pairs them
    // Both sides must be within the limit, which caps the candidates at 16 × 16 = 256 for a group.
    if (group.older.size() > mostScored || group.newer.size() > mostScored) return;
    // Every pair left, fewest differences first; ties go to the earlier
    // newer record, then the earlier older one, so the choice is the same
    // on every machine.
    std::vector<std::tuple<size_t, size_t, size_t>> candidates;
    candidates.reserve(group.older.size() * group.newer.size());
    for (size_t n = 0; n < group.newer.size(); ++n)
        for (size_t o = 0; o < group.older.size(); ++o)
            candidates.emplace_back(differences(olderFacts(group.older[o]), newerFacts(group.newer[n])), n, o);
    std::sort(candidates.begin(), candidates.end());
    // The choice is greedy: each candidate in sorted order is taken if both its records are still
    // free, so a close pair is never given up to improve the total.
    for (const auto& [apart, n, o] : candidates) {
        const size_t older = group.older[o], newer = group.newer[n];
        if (!olderPaired_[older] && !partnerOfNewer_[newer]) pair(older, newer);
    }
    std::erase_if(group.older, [this](size_t place) { return olderPaired_[place]; });
    std::erase_if(group.newer, [this](size_t place) { return partnerOfNewer_[place].has_value(); });
}

void TwinPairing::pairInOrder(const Group& group) {
    // o carries on from one newer record to the next, so each older place is passed once and the
    // two orders stay in step.
    size_t o = 0;
    for (size_t newer : group.newer) {
        if (partnerOfNewer_[newer]) continue;
        while (o < group.older.size() && olderPaired_[group.older[o]]) ++o;
        if (o == group.older.size()) return;
        pair(group.older[o++], newer);
    }
}

void TwinPairing::pair(size_t older, size_t newer) {
    // Both sides are set together, so olderPaired_ and partnerOfNewer_ always agree.
    olderPaired_[older] = true;
    partnerOfNewer_[newer] = older;
}

const std::vector<uint64_t>& TwinPairing::olderFacts(size_t place) {
    auto& facts = olderFacts_[place];
    // The tables are never resized after construction, so the returned reference stays valid while
    // other records' facts are fetched.
    if (!facts) facts = olderLikeness_(place).sortedFacts();
    return *facts;
}

const std::vector<uint64_t>& TwinPairing::newerFacts(size_t place) {
    auto& facts = newerFacts_[place];
    if (!facts) facts = newerLikeness_(place).sortedFacts();
    return *facts;
}

uint64_t TwinPairing::digest(const std::vector<uint64_t>& facts) {
    Hasher hasher;
    // The order of the facts affects the result, so both sides must supply them sorted for equal
    // records to share a digest.
    hasher.feed(static_cast<uint64_t>(facts.size()));
    for (uint64_t fact : facts) hasher.feed(fact);
    return hasher.finish();
}

}  // namespace rigmere
