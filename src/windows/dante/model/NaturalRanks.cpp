/*
 * Ranks texts by giving each distinct one a slot, sorting the slots with naturalCompare, numbering
 * them in that order and copying each number back to every text of the slot.
 */
#include "windows/dante/model/NaturalRanks.h"

#include <algorithm>

#include "util/NaturalOrder.h"
#include "util/TextHash.h"

namespace rigmere {

std::vector<uint32_t> naturalRanks(const std::vector<std::string_view>& texts) {
    // Distinct texts first: a column repeats the same few names.
    TextMap<uint32_t> slot;
    std::vector<std::string_view> distinct;
    std::vector<uint32_t> slotOf(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        // The size before the push is the index the new text gets in `distinct`, so slot numbers
        // and indices agree.
        auto [at, added] = slot.try_emplace(std::string(texts[i]), uint32_t(distinct.size()));
        if (added) distinct.push_back(texts[i]);
        slotOf[i] = at->second;
    }
    std::vector<uint32_t> order(distinct.size());
    for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b) { return naturalCompare(distinct[a], distinct[b]) < 0; });
    std::vector<uint32_t> rankOfSlot(distinct.size());
    uint32_t rank = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        // The rank rises only between neighbours that compare unequal: sorted texts A, B, C with A
        // and B equal get 0, 0, 1.
        if (i > 0 && naturalCompare(distinct[order[i - 1]], distinct[order[i]]) != 0) ++rank;
        rankOfSlot[order[i]] = rank;
    }
    std::vector<uint32_t> ranks(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) ranks[i] = rankOfSlot[slotOf[i]];
    return ranks;
}

}  // namespace rigmere
