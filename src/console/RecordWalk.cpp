/*
 * Walks many record chains in one ascending sweep over a map of offsets. The group at the lowest
 * offset is taken out, its finished and broken walks get their results, and the rest moves one
 * record on, joining whatever group already stands there. next() has to return a greater offset,
 * or an offset could come up again.
 */
#include "console/RecordWalk.h"

#include <map>

namespace rigmere::console {

namespace {

// Walks standing on one offset. A walk is finished once the group has taken
// `doneAt` steps; keys are kept relative to the group's own step count.
struct Group {
    uint64_t steps = 0;
    std::map<int, std::multimap<uint64_t, size_t>> byTag;
    size_t size = 0;
};

void mergeInto(Group& big, Group& small) {
    for (auto& [tag, entries] : small.byTag) {
        auto& target = big.byTag[tag];
        // Keeps the number of steps left: doneAt 10 with 4 steps taken leaves 6, which in a group
        // that has taken 9 becomes 15.
        for (auto& [doneAt, walk] : entries) target.emplace(doneAt - small.steps + big.steps, walk);
    }
    big.size += small.size;
}

}  // namespace

std::vector<WalkEnd> walkAll(const std::vector<Walk>& walks, const std::function<bool(size_t, int)>& valid,
                             const std::function<size_t(size_t)>& next) {
    std::vector<WalkEnd> ends(walks.size());
    std::map<size_t, Group> groups;
    for (size_t i = 0; i < walks.size(); ++i) {
        Group& g = groups[walks[i].start];
        g.byTag[walks[i].tag].emplace(walks[i].budget + g.steps, i);
        ++g.size;
    }
    while (!groups.empty()) {
        auto node = groups.extract(groups.begin());
        size_t at = node.key();
        Group group = std::move(node.mapped());
        for (auto tagIt = group.byTag.begin(); tagIt != group.byTag.end();) {
            auto& entries = tagIt->second;
            // Comes before valid(), so a walk whose budget ends here completes even if no valid
            // record follows.
            while (!entries.empty() && entries.begin()->first == group.steps) {
                ends[entries.begin()->second] = {at, true};
                entries.erase(entries.begin());
                --group.size;
            }
            if (!entries.empty() && !valid(at, tagIt->first)) {
                for (auto& [doneAt, walk] : entries) ends[walk] = {at, false};
                group.size -= entries.size();
                entries.clear();
            }
            tagIt = entries.empty() ? group.byTag.erase(tagIt) : std::next(tagIt);
        }
        if (group.size == 0) continue;
        ++group.steps;
        size_t to = next(at);
        auto found = groups.find(to);
        if (found == groups.end()) {
            groups.emplace(to, std::move(group));
        } else if (found->second.size >= group.size) {
            mergeInto(found->second, group);
        } else {
            // The smaller group goes into the larger, so an entry that moves lands in a group at
            // least twice as large as its old one, which keeps repeated merging cheap.
            mergeInto(group, found->second);
            found->second = std::move(group);
        }
    }
    return ends;
}

}  // namespace rigmere::console
