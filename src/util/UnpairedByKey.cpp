#include "util/UnpairedByKey.h"

namespace rigmere {

void UnpairedByKey::add(std::string_view key, size_t place) {
    auto found = groups_.find(key);
    if (found == groups_.end()) found = groups_.emplace(std::string(key), Group{}).first;
    found->second.places.push_back(place);
}

std::optional<size_t> UnpairedByKey::take(std::string_view key, std::vector<bool>& paired) {
    auto found = groups_.find(key);
    if (found == groups_.end()) return std::nullopt;
    Group& group = found->second;
    // Records are never unpaired, so the cursor only moves on: each record is
    // stepped over at most once per key it is entered under.
    while (group.next < group.places.size() && paired[group.places[group.next]]) ++group.next;
    if (group.next == group.places.size()) return std::nullopt;
    const size_t place = group.places[group.next++];
    paired[place] = true;
    return place;
}

}  // namespace rigmere
