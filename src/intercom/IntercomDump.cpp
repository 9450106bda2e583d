/*
 * Turns one intercom system into JSON text. The single outward function fills one top-level object
 * section by section, handing each larger record to a small helper that builds its object.
 * Channels, roles, transceivers, hardware ports and units first pass through IntercomListing; the
 * odd settings are sorted here; the other lists keep the order the system holds them in. The
 * helpers share no state and only read their input, so the sections do not depend on one another,
 * and text is made only at the last step.
 */
#include "intercom/IntercomDump.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "intercom/IntercomListing.h"
#include "util/CanonicalJson.h"

namespace rigmere::IntercomDump {

namespace {

using nlohmann::json;

// A missing value is written as null, never left out. The writer also
// writes a value that is not finite as null.
template <typename T>
json orNull(const std::optional<T>& value) {
    // Parentheses matter here: nlohmann's braces around a single value can build a one-element
    // array instead of the value itself.
    return value ? json(*value) : json(nullptr);
}

json strings(const std::vector<std::string>& items) {
    // Starts as an array because a default json value is null, so an empty list would otherwise
    // come out as null instead of [].
    json out = json::array();
    for (const auto& item : items) out.push_back(item);
    return out;
}

json channelObject(const IntercomChannel& channel) {
    json ports = json::array();
    for (const auto& use : IntercomListing::portUses(channel.ports))
        ports.push_back(json{{"port", use.port}, {"mode", use.mode}});
    return json{{"id", channel.id}, {"name", channel.name}, {"ports", ports}};
}

json keyObject(const IntercomKey& key) {
    json targets = json::array();
    // Only the name of a target is kept, so two targets of one name look the same in the output.
    for (const auto& target : key.targets) targets.push_back(target.name());
    return json{{"kind", std::string(IntercomKey::rawValue(key.kind))},
                {"targets", targets},
                {"talk", key.talkMode},
                {"tally", key.tally},
                {"behaviour", key.activation}};
}

json roleObject(const IntercomRole& role) {
    json settings = json::object();
    // The first setting of a field wins and later ones are skipped: "gain" with "3", then "gain"
    // with "5", leaves "3". A first setting that is not plain also holds its place, as "(a list)",
    // against a later plain one.
    for (const auto& setting : role.settings)
        if (!settings.contains(setting.field)) settings[setting.field] = setting.plain ? setting.value : "(a list)";
    json keys = json::array();
    // An empty slot becomes null so that a key's index in the array stays its slot: first and
    // third filled gives [key, null, key].
    for (const auto& key : role.keys) keys.push_back(key ? keyObject(*key) : json(nullptr));
    return json{{"id", role.id},           {"name", role.name},       {"stored_name", role.storedName},
                {"type", role.type},       {"units", strings(role.units)}, {"settings", settings},
                {"keys", keys}};
}

// Fields passed through orNull may be missing and then show as null; the rest are written as they
// stand, so an empty text stays "".
json transceiverObject(const IntercomTransceiver& t) {
    return json{{"name", t.name},
                {"number", t.number},
                {"transport", t.transport},
                {"serial", t.serial},
                {"host", t.host},
                {"address", t.address},
                {"software", t.software},
                {"power_level", orNull(t.powerLevel)},
                {"e1_line", orNull(t.e1Line)},
                {"e1_position", orNull(t.e1Position)},
                {"sync_offset", orNull(t.syncOffset)}};
}

json hardwarePortObject(const IntercomHardwarePort& p) {
    return json{{"kind", p.kind},
                {"name", p.name},
                {"label", p.label},
                {"channel", p.channel},
                {"mode", p.mode},
                {"input_gain", orNull(p.inputGain)},
                {"output_gain", orNull(p.outputGain)},
                {"termination", orNull(p.termination)},
                {"power", orNull(p.power)},
                {"line_mode", p.lineMode},
                {"call_signal", orNull(p.callSignal)},
                {"pinout", p.pinout},
                {"serial", p.serial},
                {"vox", p.vox},
                {"vox_threshold", orNull(p.voxThreshold)},
                {"vox_delay", orNull(p.voxDelay)}};
}

json unitObject(const IntercomUnit& u) {
    return json{{"number", u.number}, {"name", u.name},         {"type", u.type},
                {"serial", u.serial}, {"software", u.software}, {"role_set", orNull(u.roleSet)}};
}

json networkPortObject(const IntercomNetworkPort& p) {
    return json{{"interface", p.interface}, {"connector", orNull(p.connector)}, {"mode", p.mode},
                {"address", p.address},     {"mask", p.mask},                   {"gateway", p.gateway},
                {"dns", strings(p.dns)},    {"shares_admin", p.sharesAdmin}};
}

json gpioObject(const IntercomGPIO& g) {
    return json{{"name", g.name()}, {"label", g.label}, {"does", strings(g.does)}, {"off_delay", orNull(g.offDelay)}};
}

}  // namespace

// The function has the same name as the JSON type, so the using-declaration in its body is what
// makes `json` mean the type there.
std::string json(const IntercomSystem& system) {
    using nlohmann::json;
    json top = json::object();
    top["system"] = json{{"name", system.name},
                         {"id", system.systemId},
                         {"type", system.unitType},
                         {"unit_clock", system.unitClock}};
    top["records"] = system.records;
    top["deleted_records"] = system.deletedRecords;

    json channels = json::array();
    for (const auto& channel : IntercomListing::channels(system.channels)) channels.push_back(channelObject(channel));
    top["channels"] = channels;

    json roles = json::array();
    for (const auto& role : IntercomListing::roles(system.roles)) roles.push_back(roleObject(role));
    top["roles"] = roles;

    json registered = json::object();
    for (const auto& entry : system.registered) {
        const std::string& title = entry.device.title();
        // Entries of one title are added up: counts 3 and 2 give 3, then 5. The contains test must
        // come first, since indexing a new title would insert null, and reading null as a number
        // throws.
        int64_t sum = registered.contains(title) ? registered[title].get<int64_t>() : 0;
        registered[title] = sum + entry.count;
    }
    top["registered"] = registered;

    json events = json::array();
    for (const auto& e : system.events)
        events.push_back(json{{"role", e.role}, {"port", e.port}, {"channel", e.channel}, {"action", e.action}});
    top["events"] = events;

    json transceivers = json::array();
    for (const auto& t : IntercomListing::transceivers(system.transceivers)) transceivers.push_back(transceiverObject(t));
    top["transceivers"] = transceivers;

    json ports = json::array();
    for (const auto& p : IntercomListing::hardwarePorts(system.hardwarePorts)) ports.push_back(hardwarePortObject(p));
    top["hardware_ports"] = ports;

    json units = json::array();
    for (const auto& u : IntercomListing::units(system.units)) units.push_back(unitObject(u));
    top["units"] = units;

    json network = json::array();
    for (const auto& p : system.networkPorts) network.push_back(networkPortObject(p));
    top["network_ports"] = network;

    json gpio = json::array();
    for (const auto& g : system.gpio) gpio.push_back(gpioObject(g));
    top["gpio"] = gpio;

    top["dante_lines"] = strings(system.danteLines);
    top["stray_ports"] = strings(system.strayPorts);

    std::vector<std::string> odd;
    odd.reserve(system.oddSettings.size());
    for (const auto& setting : system.oddSettings) odd.push_back(setting.text());
    // Sorted by text, so the order in which the system holds these settings does not show;
    // repeated texts all stay.
    std::sort(odd.begin(), odd.end());
    top["odd_settings"] = strings(odd);

    // The order of the assignments above does not matter, since nlohmann's default object keeps
    // its keys sorted.
    return CanonicalJson::write(top);
}

}  // namespace rigmere::IntercomDump
