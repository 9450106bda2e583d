/*
 * Works out once, from a whole rig, which switches share a host name, then answers title requests
 * by a switch's address or by its key. A lookup by key finds the switch and hands over to the
 * lookup by address, which adds model and place only where the name is shared. The maps point at
 * the rig's own switches, so the rig must outlive this object and its switches must not move in
 * memory.
 */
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
        // A key that comes twice keeps its first switch, since emplace leaves an existing entry
        // alone.
        byKey_.emplace(sw.key, &sw);
        byName[sw.name()].push_back(&sw);
    }
    for (const auto& [name, named] : byName) {
        if (named.size() < 2) continue;
        TextMap<size_t> likeCount;
        for (const SwitchConfig* sw : named) ++likeCount[sw->model];
        TextMap<size_t> seen;
        // Walks in rig order, so `at` counts up from 1 within each model. Three switches of one
        // name with models A, A, B get 1 of 2, 2 of 2 and 1 of 1; the last shows its model but no
        // place.
        for (const SwitchConfig* sw : named) {
            const size_t like = likeCount[sw->model];
            const size_t at = ++seen[sw->model];
            shared_.emplace(sw, Place{at, like});
        }
    }
}

std::string SwitchTitles::of(const SwitchConfig& sw) const { return of(sw, {}); }

std::string SwitchTitles::of(const SwitchConfig& sw,
                             const std::function<std::string(std::string_view)>& shown) const {
    const auto step = [&shown](std::string_view text) { return shown ? shown(text) : std::string(text); };
    // Found by address, so a copy of a rig's switch gets the bare name.
    auto found = shared_.find(&sw);
    if (found == shared_.end()) return step(sw.name());
    const Place& place = found->second;
    return DeviceTitle::composed(step(sw.name()), step(sw.model),
                                 place.count < 2 ? std::string() : TwinTitle::place(place.at, place.count).text());
}

std::string SwitchTitles::shown(const SwitchConfig& sw) const { return title(sw).text.text(); }

TwinTitle SwitchTitles::title(const SwitchConfig& sw) const {
    TwinTitle title{ShownText::name(sw.name())};
    auto found = shared_.find(&sw);
    if (found == shared_.end()) return title;
    // An empty model adds nothing, not even a separator; a place can still follow.
    if (const ShownText model = ShownText::name(sw.model); !model.empty()) title.text += " \u00B7 " + model;
    if (found->second.count >= 2) {
        title.text += " \u00B7 " + TwinTitle::place(found->second.at, found->second.count);
        title.placed = true;
    }
    return title;
}

ShownText SwitchTitles::shownTextOfKey(const std::string& key, const std::string& fallback) const {
    auto found = byKey_.find(key);
    return found == byKey_.end() ? ShownText::name(fallback) : shownText(*found->second);
}

std::optional<TwinTitle> SwitchTitles::titleOfKey(const std::string& key) const {
    // An empty key is a rig's way of saying it does not hold the switch.
    if (key.empty()) return std::nullopt;
    auto found = byKey_.find(key);
    if (found == byKey_.end()) return std::nullopt;
    return title(*found->second);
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
    // The fallback goes through the file-text step here, while ofKey returns it untouched.
    return found == byKey_.end() ? text::shownFileText(fallback) : shown(*found->second);
}

}  // namespace rigmere
