// The AV UI block before a managed switch's running configuration: one JSON
// object per line for each VLAN's AV profile, and the switch's time zone.
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "switches/SwitchConfigReader.h"

namespace rigmere::SwitchConfigParser {

namespace {

using nlohmann::json;

std::optional<json> parseObject(std::string_view text) {
    json value = json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded() || !value.is_object()) return std::nullopt;
    return value;
}

std::string stringMember(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A JSON number (or boolean, which reads as 1 or 0) as a VLAN number, its
// fraction dropped. Values beyond the integer range are no VLAN number.
std::optional<int64_t> vlanNumber(const json& value) {
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_number_unsigned()) {
        auto n = value.get<uint64_t>();
        if (n > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(n);
    }
    if (value.is_number_integer()) return value.get<int64_t>();
    if (value.is_number_float()) {
        double d = std::trunc(value.get<double>());
        // 2^63 is exactly representable; anything at or above it overflows.
        if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0) return std::nullopt;
        return static_cast<int64_t>(d);
    }
    return std::nullopt;
}

bool readsAsTrue(const json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() == 1.0;
    return false;
}

}  // namespace

std::map<int64_t, SwitchAVProfile> Reader::readAVUI(std::string_view text) {
    constexpr std::string_view kSwitchLine = "{\"switchConfig\"";
    std::map<int64_t, SwitchAVProfile> profiles;
    bool inVLANs = false;
    for (std::string_view raw : splitLines(text, CrLf::oneBreak)) {
        if (raw.starts_with('!')) raw.remove_prefix(1);
        std::string_view line = trimSpacesAndTabs(raw);
        if (line == "<vlan>") {
            inVLANs = true;
            continue;
        }
        if (line == "</vlan>") {
            inVLANs = false;
            continue;
        }
        if (inVLANs && line.starts_with("vlan:")) {
            size_t brace = line.find('{');
            if (brace == std::string_view::npos) continue;
            auto object = parseObject(line.substr(brace));
            if (!object) continue;
            auto idMember = object->find("vlanId");
            if (idMember == object->end()) continue;
            auto id = vlanNumber(*idMember);
            if (!id) continue;
            SwitchAVProfile profile;
            profile.name = stringMember(*object, "profileName");
            profile.type = stringMember(*object, "profileType");
            profile.color = stringMember(*object, "color");
            auto config = object->find("config");
            if (config != object->end() && config->is_object()) {
                // nlohmann keeps object keys in byte order, which for UTF-8 is code-point order.
                for (auto it = config->begin(); it != config->end(); ++it)
                    if (readsAsTrue(it.value())) profile.settings.push_back(it.key());
            }
            profiles[*id] = std::move(profile);
            continue;
        }
        if (line.starts_with(kSwitchLine)) {
            auto object = parseObject(line);
            if (!object) continue;
            auto switchConfig = object->find("switchConfig");
            if (switchConfig == object->end() || !switchConfig->is_object()) continue;
            auto clock = switchConfig->find("clock");
            if (clock == switchConfig->end() || !clock->is_object()) continue;
            auto zone = clock->find("timezone");
            if (zone == clock->end() || !zone->is_string()) continue;
            c.timezone = zone->get<std::string>();
        }
    }
    return profiles;
}

}  // namespace rigmere::SwitchConfigParser
