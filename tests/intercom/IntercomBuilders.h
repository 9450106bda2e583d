/*
 * Builds keys, roles, channels and settings from a few arguments, so a test spells out the fields
 * it cares about and leaves the rest at their struct defaults. The key builders feed the key list
 * of role(), and roles and channels then go into an IntercomSystem the test fills itself. Nothing
 * here checks one record against another: a key may name a channel id that the system does not
 * hold.
 */
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "intercom/IntercomSystem.h"

// Small builders for hand-made configurations in tests.
namespace rigmere::testing {

inline IntercomKey channelKey(int64_t channel, std::string talkMode = "latching", bool tally = false,
                              std::string activation = "talklisten") {
    IntercomKey key;
    key.kind = IntercomKey::Kind::channel;
    // The label comes from the id, not from the channel's name: channelKey(3) reads "CH 3" even
    // where channel 3 is called "Sound". A test that needs the real name overwrites
    // targets[0].text.
    key.targets = {IntercomTarget::channel(channel, "CH " + std::to_string(channel))};
    key.talkMode = std::move(talkMode);
    key.tally = tally;
    key.activation = std::move(activation);
    return key;
}

inline IntercomKey programKey(int64_t channel) {
    IntercomKey key;
    key.kind = IntercomKey::Kind::program;
    key.targets = {IntercomTarget::channel(channel, "CH " + std::to_string(channel))};
    return key;
}

inline IntercomKey keyOf(IntercomKey::Kind kind, std::vector<IntercomTarget> targets = {}) {
    IntercomKey key;
    key.kind = kind;
    key.targets = std::move(targets);
    return key;
}

inline IntercomRole role(int64_t id, std::string name, std::string type = "HRM-4X",
                         std::vector<std::optional<IntercomKey>> keys = {}) {
    IntercomRole r;
    r.id = id;
    r.name = std::move(name);
    r.storedName = r.name;
    // Copied, not moved, because the device is built from the same string right after.
    r.type = type;
    r.device = IntercomDevice(type);
    r.keys = std::move(keys);
    return r;
}

inline IntercomChannel channel(int64_t id, std::string name = {}) {
    IntercomChannel c;
    c.id = id;
    c.name = name.empty() ? "CH " + std::to_string(id) : std::move(name);
    return c;
}

inline IntercomSetting setting(std::string field, std::string value) {
    IntercomSetting s;
    s.field = std::move(field);
    s.value = std::move(value);
    return s;
}

inline std::vector<std::string> namesOf(const std::vector<const IntercomRole*>& roles) {
    std::vector<std::string> names;
    for (const IntercomRole* role : roles) names.push_back(role->name);
    return names;
}

inline std::vector<std::string> namesOf(const std::vector<IntercomRole>& roles) {
    std::vector<std::string> out;
    for (const auto& r : roles) out.push_back(r.name);
    return out;
}

}  // namespace rigmere::testing
