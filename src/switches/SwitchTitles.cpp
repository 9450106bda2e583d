#include "switches/SwitchTitles.h"

#include <vector>

#include "preset/DeviceTitle.h"
#include "switches/SwitchRig.h"
#include "util/TextHash.h"

namespace rigmere {

SwitchTitles::SwitchTitles(const SwitchRig& rig) {
    const auto& switches = rig.switches();
    byKey_.reserve(switches.size());
    TextMap<std::vector<const SwitchConfig*>> byName;
    for (const SwitchConfig& sw : switches) {
        byKey_.emplace(sw.key, &sw);
        byName[sw.name()].push_back(&sw);
    }
    for (const auto& [name, named] : byName) {
        if (named.size() < 2) continue;
        TextMap<size_t> likeCount;
        for (const SwitchConfig* sw : named) ++likeCount[sw->model];
        TextMap<size_t> seen;
        for (const SwitchConfig* sw : named) {
            const size_t like = likeCount[sw->model];
            const size_t at = ++seen[sw->model];
            const std::string place = like < 2 ? std::string() : std::to_string(at) + " of " + std::to_string(like);
            shared_.emplace(sw, DeviceTitle::composed(name, sw->model, place));
        }
    }
}

std::string SwitchTitles::of(const SwitchConfig& sw) const {
    auto found = shared_.find(&sw);
    return found == shared_.end() ? sw.name() : found->second;
}

std::string SwitchTitles::ofKey(const std::string& key, const std::string& fallback) const {
    auto found = byKey_.find(key);
    return found == byKey_.end() ? fallback : of(*found->second);
}

}  // namespace rigmere
