#include "switches/SwitchTitles.h"

#include <vector>

#include "preset/DeviceTitle.h"
#include "switches/SwitchRig.h"
#include "util/QuotedText.h"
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
            shared_.emplace(sw, place);
        }
    }
}

std::string SwitchTitles::of(const SwitchConfig& sw) const { return of(sw, {}); }

std::string SwitchTitles::of(const SwitchConfig& sw,
                             const std::function<std::string(std::string_view)>& shown) const {
    const auto step = [&shown](std::string_view text) { return shown ? shown(text) : std::string(text); };
    auto found = shared_.find(&sw);
    if (found == shared_.end()) return step(sw.name());
    return DeviceTitle::composed(step(sw.name()), step(sw.model), found->second);
}

std::string SwitchTitles::shown(const SwitchConfig& sw) const {
    return of(sw, [](std::string_view text) { return text::shownFileText(text); });
}

std::string SwitchTitles::withPort(const std::string& title, const std::string& port, bool tells) {
    return title + (tells ? " \u00B7 " : " ") + port;
}

std::string SwitchTitles::ofKey(const std::string& key, const std::string& fallback) const {
    auto found = byKey_.find(key);
    return found == byKey_.end() ? fallback : of(*found->second);
}

std::string SwitchTitles::shownOfKey(const std::string& key, const std::string& fallback) const {
    auto found = byKey_.find(key);
    return found == byKey_.end() ? text::shownFileText(fallback) : shown(*found->second);
}

}  // namespace rigmere
