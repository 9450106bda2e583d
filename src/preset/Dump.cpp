#include "preset/Dump.h"

#include <algorithm>
#include <numeric>

#include "util/CanonicalJson.h"
#include "util/Text.h"
#include "util/Utf8.h"

namespace rigmere::Dump {

namespace {

using Json = nlohmann::json;

Json optionalText(const std::optional<std::string>& value) { return value ? Json(*value) : Json(nullptr); }

Json interfaceObject(const IPv4Config& i) {
    return Json{{"address", i.address}, {"dnsserver", i.dnsServer}, {"gateway", i.gateway},
                {"mode", i.mode},       {"netmask", i.netmask},     {"network", i.network}};
}

Json deviceObject(const Device& d) {
    Json interfaces = Json::array(), tx = Json::array(), rx = Json::array(), flows = Json::array();
    for (const IPv4Config& i : d.interfaces) interfaces.push_back(interfaceObject(i));
    for (const TxChannel& c : d.txChannels) tx.push_back(Json{{"id", c.id}, {"label", c.label}, {"media", c.mediaType}});
    for (const RxChannel& c : d.rxChannels)
        rx.push_back(Json{{"channel", c.subscribedChannel}, {"device", c.subscribedDevice}, {"id", c.id}, {"media", c.mediaType}, {"name", c.name}});
    for (const TxFlow& f : d.txFlows) {
        Json slots = Json::array();
        for (int64_t slot : f.slots) slots.push_back(slot);
        flows.push_back(Json{{"address", f.destAddress}, {"fpp", f.fpp}, {"id", f.id}, {"port", f.destPort},
                             {"session", f.sessionId}, {"slots", std::move(slots)}, {"transport", f.transportType}});
    }
    Json captured = Json::array();
    for (const std::string& c : d.captured) captured.push_back(c);

    Json device = Json::object();
    device["captured"] = std::move(captured);
    device["clock"] = Json{{"subdomain", d.clock.subdomain},
                           {"ttl", d.clock.multicastTTL},
                           {"v1_enabled", d.clock.v1Enabled},
                           {"v1_unicast", d.clock.v1UnicastDelayRequests},
                           {"v2_domain", d.clock.v2DomainNumber},
                           {"v2_dscp", d.clock.v2DSCP},
                           {"v2_enabled", d.clock.v2Enabled},
                           {"v2_unicast", d.clock.v2UnicastDelayRequests}};
    device["clock_priority"] = Json{{"follower_only", d.clockPriority.followerOnly},
                                    {"preferred", d.clockPriority.preferred},
                                    {"v2_priority1", d.clockPriority.v2Priority1},
                                    {"v2_priority2", d.clockPriority.v2Priority2}};
    device["clock_pullup"] = optionalText(d.clockPullup);
    device["default_name"] = d.defaultName;
    device["device_id"] = d.deviceId;
    device["device_type_string"] = d.deviceTypeString;
    device["encoding"] = d.encoding;
    device["external_word_clock"] = optionalText(d.externalWordClock);
    device["friendly_name"] = d.friendlyName;
    device["interfaces"] = std::move(interfaces);
    device["manufacturer_name"] = d.manufacturerName;
    device["model_name"] = d.modelName;
    device["model_version"] = d.modelVersion;
    device["model_version_string"] = d.modelVersionString;
    device["name"] = d.name;
    device["preferred_master"] = optionalText(d.preferredMaster);
    device["redundancy"] = optionalText(d.redundancy);
    device["rtp"] = Json{{"aes67_prefix", d.rtp.aes67MulticastPrefix}, {"interop_mode", d.rtp.interopMode}};
    device["rx"] = std::move(rx);
    device["samplerate"] = d.sampleRate;
    device["switch_vlan"] = optionalText(d.switchVLAN);
    device["tx"] = std::move(tx);
    device["txflows"] = std::move(flows);
    device["unicast_latency"] = d.unicastLatency;
    return device;
}

// Devices in order of their names' code points after canonical composition,
// so a composed and a decomposed spelling of one name sort together; equal
// names keep their stored order.
std::vector<const Device*> sortedByName(const std::vector<Device>& devices) {
    std::vector<std::string> keys;
    keys.reserve(devices.size());
    for (const Device& d : devices) keys.push_back(text::composed(d.name));
    std::vector<size_t> order(devices.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // UTF-8 byte order is code point order.
    std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<const Device*> sorted;
    sorted.reserve(devices.size());
    for (size_t i : order) sorted.push_back(&devices[i]);
    return sorted;
}

}  // namespace

std::string json(const Preset& preset) {
    nlohmann::json devices = nlohmann::json::array();
    for (const Device* d : sortedByName(preset.devices)) devices.push_back(deviceObject(*d));
    nlohmann::json top = nlohmann::json::object();
    top["description"] = preset.description;
    top["devices"] = std::move(devices);
    top["name"] = preset.name;
    top["version"] = preset.version;
    std::string text = CanonicalJson::write(top);
    // Texts that are not UTF-8 cannot be written as JSON; the dump then says nothing.
    if (!utf8::isValid(text)) return "{}";
    return text;
}

}  // namespace rigmere::Dump
