/*
 * Lays a preset out as JSON through one set of templates that run twice over the same data. write
 * sorts the devices once, sends them through Utf8Check to learn whether every text can be written,
 * and only then through the real writer to the stream. The templates therefore call only what both
 * writers offer, and a field added to the layout is checked and written alike. json is write into
 * a string.
 */
#include "preset/Dump.h"

#include <algorithm>
#include <numeric>
#include <sstream>

#include "util/CanonicalJsonWriter.h"
#include "util/Text.h"
#include "util/Utf8.h"

namespace rigmere::Dump {

namespace {

// A writer that writes nothing and only tells whether every text is UTF-8;
// the dump is laid out once, for both.
struct Utf8Check {
    // Starts true and, once false, stays false for the rest of the walk.
    bool valid = true;
    void beginObject() {}
    void endObject() {}
    void beginArray() {}
    void endArray() {}
    // Keys are plain ASCII literals from this layout, so only values need checking.
    void key(std::string_view) {}
    void value(std::string_view text) { valid = valid && utf8::isValid(text); }
    // Without this overload a std::string would convert equally well to a string_view and to an
    // optional string, and the call would be ambiguous.
    void value(const std::string& text) { value(std::string_view(text)); }
    void value(int64_t) {}
    // An absent text has no bytes to check, so it leaves the result as it was.
    void value(const std::optional<std::string>& text) {
        if (text) value(std::string_view(*text));
    }
    void null() {}
};

// Keeps each key directly before its value. Value is deduced, so an optional reaches the writer as
// an optional and the writer's overload for that type decides how it is written.
template <typename Out, typename Value>
void member(Out& w, std::string_view key, const Value& value) {
    w.key(key);
    w.value(value);
}

// Members in ascending order of their keys, as the canonical form sorts them.
template <typename Out>
void writeInterface(Out& w, const IPv4Config& i) {
    w.beginObject();
    member(w, "address", i.address);
    member(w, "dnsserver", i.dnsServer);
    member(w, "gateway", i.gateway);
    member(w, "mode", i.mode);
    member(w, "netmask", i.netmask);
    member(w, "network", i.network);
    w.endObject();
}

// Nothing sorts the keys here; they come out in the order of these lines, at each level of
// nesting. A new field goes where its key belongs: "clock", then "clock_priority", then
// "clock_pullup", whatever the order of the fields in Device.
template <typename Out>
void writeDevice(Out& w, const Device& d) {
    w.beginObject();
    w.key("captured");
    w.beginArray();
    // Lists inside a device keep their stored order, here as for interfaces, channels, flows and
    // slots. Two presets that differ only in such an order give different dumps.
    for (const std::string& c : d.captured) w.value(c);
    w.endArray();
    w.key("clock");
    w.beginObject();
    member(w, "subdomain", d.clock.subdomain);
    member(w, "ttl", d.clock.multicastTTL);
    member(w, "v1_enabled", d.clock.v1Enabled);
    member(w, "v1_unicast", d.clock.v1UnicastDelayRequests);
    member(w, "v2_domain", d.clock.v2DomainNumber);
    member(w, "v2_dscp", d.clock.v2DSCP);
    member(w, "v2_enabled", d.clock.v2Enabled);
    member(w, "v2_unicast", d.clock.v2UnicastDelayRequests);
    w.endObject();
    w.key("clock_priority");
    w.beginObject();
    member(w, "follower_only", d.clockPriority.followerOnly);
    member(w, "preferred", d.clockPriority.preferred);
    member(w, "v2_priority1", d.clockPriority.v2Priority1);
    member(w, "v2_priority2", d.clockPriority.v2Priority2);
    w.endObject();
    member(w, "clock_pullup", d.clockPullup);
    member(w, "default_name", d.defaultName);
    member(w, "device_id", d.deviceId);
    member(w, "device_type_string", d.deviceTypeString);
    member(w, "encoding", d.encoding);
    member(w, "external_word_clock", d.externalWordClock);
    member(w, "friendly_name", d.friendlyName);
    w.key("interfaces");
    w.beginArray();
    for (const IPv4Config& i : d.interfaces) writeInterface(w, i);
    w.endArray();
    member(w, "manufacturer_name", d.manufacturerName);
    member(w, "model_name", d.modelName);
    member(w, "model_version", d.modelVersion);
    member(w, "model_version_string", d.modelVersionString);
    // The name is written as stored. The composed form that sortedByName makes serves the ordering
    // alone.
    member(w, "name", d.name);
    member(w, "preferred_master", d.preferredMaster);
    member(w, "redundancy", d.redundancy);
    w.key("rtp");
    w.beginObject();
    member(w, "aes67_prefix", d.rtp.aes67MulticastPrefix);
    member(w, "interop_mode", d.rtp.interopMode);
    w.endObject();
    w.key("rx");
    w.beginArray();
    for (const RxChannel& c : d.rxChannels) {
        w.beginObject();
        member(w, "channel", c.subscribedChannel);
        member(w, "device", c.subscribedDevice);
        member(w, "id", c.id);
        member(w, "media", c.mediaType.str());
        member(w, "name", c.name);
        w.endObject();
    }
    w.endArray();
    member(w, "samplerate", d.sampleRate);
    member(w, "switch_vlan", d.switchVLAN);
    w.key("tx");
    w.beginArray();
    for (const TxChannel& c : d.txChannels) {
        w.beginObject();
        member(w, "id", c.id);
        member(w, "label", c.label);
        member(w, "media", c.mediaType.str());
        w.endObject();
    }
    w.endArray();
    w.key("txflows");
    w.beginArray();
    for (const TxFlow& f : d.txFlows) {
        w.beginObject();
        member(w, "address", f.destAddress);
        member(w, "fpp", f.fpp);
        member(w, "id", f.id);
        member(w, "port", f.destPort);
        member(w, "session", f.sessionId);
        w.key("slots");
        w.beginArray();
        for (int64_t slot : f.slots) w.value(slot);
        w.endArray();
        member(w, "transport", f.transportType);
        w.endObject();
    }
    w.endArray();
    member(w, "unicast_latency", d.unicastLatency);
    w.endObject();
}

// Devices in order of their names' code points after canonical composition,
// so a composed and a decomposed spelling of one name sort together; equal
// names keep their stored order.
std::vector<const Device*> sortedByName(const std::vector<Device>& devices) {
    // The composed names are made once up front, so the sort doesn't compose them again at every
    // comparison.
    std::vector<std::string> keys;
    keys.reserve(devices.size());
    for (const Device& d : devices) keys.push_back(text::composed(d.name));
    // Sorting positions instead of devices leaves keys and devices untouched, so one number still
    // finds both.
    std::vector<size_t> order(devices.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // UTF-8 byte order is code point order.
    std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<const Device*> sorted;
    sorted.reserve(devices.size());
    // Names B, A, B give the order 1, 0, 2: the A first, then the two Bs as they were stored. The
    // pointers lead into the caller's vector and hold only while it is neither changed nor
    // destroyed.
    for (size_t i : order) sorted.push_back(&devices[i]);
    return sorted;
}

// Takes the devices already sorted, so that both runs walk the same list and the sort is done
// once. The devices inside preset itself are not read here.
template <typename Out>
void writePreset(Out& w, const Preset& preset, const std::vector<const Device*>& devices) {
    w.beginObject();
    member(w, "description", preset.description);
    w.key("devices");
    w.beginArray();
    for (const Device* d : devices) writeDevice(w, *d);
    w.endArray();
    member(w, "name", preset.name);
    member(w, "version", preset.version);
    w.endObject();
}

}  // namespace

void write(const Preset& preset, std::ostream& out) {
    std::vector<const Device*> devices = sortedByName(preset.devices);
    // Texts that are not UTF-8 cannot be written as JSON; the dump then says nothing.
    Utf8Check check;
    // The whole check runs before anything goes to the stream, because bytes already handed over
    // could not be taken back if a later text turned out bad.
    writePreset(check, preset, devices);
    if (!check.valid) {
        // Still valid JSON, but the same for every preset with such a text, so two of these dumps
        // compare as equal whatever else differs.
        out << "{}";
        return;
    }
    CanonicalJson::Writer writer(out);
    writePreset(writer, preset, devices);
    writer.finish();
}

// Holds the whole dump in memory; write to a stream avoids that for large presets.
std::string json(const Preset& preset) {
    std::ostringstream out;
    write(preset, out);
    return std::move(out).str();
}

}  // namespace rigmere::Dump
