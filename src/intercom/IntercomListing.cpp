/*
 * Sorts lists of intercom records that arrive by value, so the caller's own list changes only if
 * it was moved in. Six of the functions hand a key function to one shared stable sort. The
 * settings function sorts a separate list of keys first and then moves the records into place.
 * Nothing is kept between calls.
 */
#include "intercom/IntercomListing.h"

#include <algorithm>
#include <string>
#include <utility>

#include "util/NaturalOrder.h"

namespace rigmere::IntercomListing {

namespace {

// The key is computed twice for each comparison, so it should be cheap. The string keys return a
// reference for this reason; returning by value would copy two strings per comparison.
template <typename T, typename Key>
std::vector<T> sortedBy(std::vector<T> items, Key key) {
    std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) { return key(a) < key(b); });
    return items;
}

}  // namespace

std::vector<IntercomRole> roles(std::vector<IntercomRole> roles) {
    return sortedBy(std::move(roles), [](const IntercomRole& r) { return r.id; });
}

std::vector<IntercomChannel> channels(std::vector<IntercomChannel> channels) {
    return sortedBy(std::move(channels), [](const IntercomChannel& c) { return c.id; });
}

// std::string compares bytes, and UTF-8 byte order is code-point order.
std::vector<IntercomUnit> units(std::vector<IntercomUnit> units) {
    return sortedBy(std::move(units), [](const IntercomUnit& u) -> const std::string& { return u.id; });
}

std::vector<IntercomHardwarePort> hardwarePorts(std::vector<IntercomHardwarePort> ports) {
    return sortedBy(std::move(ports), [](const IntercomHardwarePort& p) -> const std::string& { return p.id; });
}

std::vector<IntercomTransceiver> transceivers(std::vector<IntercomTransceiver> transceivers) {
    return sortedBy(std::move(transceivers), [](const IntercomTransceiver& t) -> const std::string& { return t.id; });
}

std::vector<IntercomPortUse> portUses(std::vector<IntercomPortUse> uses) {
    // The tie refers to fields of the element itself, and mode counts only when the ports are
    // equal.
    return sortedBy(std::move(uses), [](const IntercomPortUse& u) { return std::tie(u.port, u.mode); });
}

std::vector<IntercomSetting> settings(std::vector<IntercomSetting> settings) {
    struct Keyed {
        int group;
        std::string label;
        size_t index;
    };
    std::vector<Keyed> keys;
    keys.reserve(settings.size());
    for (size_t i = 0; i < settings.size(); ++i)
        keys.push_back({static_cast<int>(settings[i].group()), settings[i].label(), i});
    std::stable_sort(keys.begin(), keys.end(), [](const Keyed& a, const Keyed& b) {
        if (a.group != b.group) return a.group < b.group;
        return naturalLess(a.label, b.label);
    });
    std::vector<IntercomSetting> out;
    out.reserve(settings.size());
    // Each index occurs once in keys, so no setting is moved from twice.
    for (const auto& key : keys) out.push_back(std::move(settings[key.index]));
    return out;
}

}  // namespace rigmere::IntercomListing
