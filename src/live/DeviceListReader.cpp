// The device list of a support-data export ("devices.json"): one entry per
// device, each read into a preset Device and a LiveDevice. Below the outer
// shape nothing fails: a key that is missing or of another kind reads as the
// field's default.
#include <algorithm>

#include "live/JsonInput.h"
#include "live/LiveFmt.h"
#include "live/SupportParser.h"

namespace rigmere::SupportParser {

namespace {

using Json = nlohmann::json;

// --- Typed lookups: each gives nothing when the key is missing or its
// value is of another kind.

const Json* member(const Json* object, const char* key) {
    // Accepting a null parent lets lookups be chained: a missing outer object gives null here and
    // every inner lookup then reads as absent. The pointer returned points into the parsed tree
    // and lives only as long as that tree.
    if (!object || !object->is_object()) return nullptr;
    auto it = object->find(key);
    return it == object->end() ? nullptr : &*it;
}

// The nested step of a chain: a value that is present but not an object becomes null, so the
// lookups that follow need no check of their own.
const Json* object(const Json* parent, const char* key) {
    const Json* value = member(parent, key);
    return value && value->is_object() ? value : nullptr;
}

std::optional<std::string> string(const Json* parent, const char* key) {
    const Json* value = member(parent, key);
    // A JSON null is not a string, so it reads the same as a missing key.
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

// For fields where missing and empty mean the same; callers that must tell the two apart use
// `string` itself.
std::string stringOrEmpty(const Json* parent, const char* key) { return string(parent, key).value_or(""); }

std::optional<int64_t> integer(const Json* parent, const char* key) {
    const Json* value = member(parent, key);
    return value ? JsonInput::wholeNumber(*value) : std::nullopt;
}

// The result has three states, absent, false and true, and some callers depend on telling absent
// from false. A number or a text such as "true" counts as absent.
std::optional<bool> boolean(const Json* parent, const char* key) {
    const Json* value = member(parent, key);
    if (!value || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

// A list whose elements are all objects; one element of another kind
// makes the whole list absent.
const Json* listOfObjects(const Json* parent, const char* key) {
    const Json* value = member(parent, key);
    if (!value || !value->is_array()) return nullptr;
    for (const Json& element : *value)
        if (!element.is_object()) return nullptr;
    // An empty array passes the check and comes back as a non-null pointer to an empty list, so
    // callers that take the first element must still test for emptiness.
    return value;
}

std::optional<std::vector<int64_t>> listOfIntegers(const Json* parent, const char* key) {
    const Json* value = member(parent, key);
    if (!value || !value->is_array()) return std::nullopt;
    std::vector<int64_t> numbers;
    numbers.reserve(value->size());
    for (const Json& element : *value) {
        auto number = JsonInput::wholeNumber(element);
        // One element that is not a whole number discards the numbers gathered so far, so a caller
        // never sees a shortened list.
        if (!number) return std::nullopt;
        numbers.push_back(*number);
    }
    return numbers;
}

std::string decimal(int64_t value) { return std::to_string(value); }

// Carries absence through, so that a caller can supply its own default for a missing number.
std::optional<std::string> decimal(std::optional<int64_t> value) {
    if (!value) return std::nullopt;
    return decimal(*value);
}

// Settings that a device reports as 65535 when it has none.
std::string decimalUnlessUnset(std::optional<int64_t> value) {
    // A missing value and 65535 both give empty text, while 0 is a real setting and gives "0".
    return value && *value != 65535 ? decimal(*value) : std::string();
}

std::string trueOrFalse(bool value) { return value ? "true" : "false"; }

// The value's text form, for a setting that may come as text or number.
std::string textForm(const Json& value) {
    // Text is taken as it is, because `dump` would wrap it in quotes. What is neither text nor a
    // whole number falls through to its JSON form, so true gives "true".
    if (value.is_string()) return value.get<std::string>();
    if (auto number = JsonInput::wholeNumber(value)) return decimal(*number);
    return value.dump();
}

// --- The parts of one entry.

void readIdentity(const Json& entry, Device& device, LiveDevice& live) {
    device.defaultName = stringOrEmpty(&entry, "defaultName");
    if (auto instance = string(&entry, "instanceId")) {
        // `rest` is a view into `instance`, so what is kept from it must be copied into strings
        // before this block ends.
        std::string_view rest = *instance;
        while (rest.starts_with('/')) rest.remove_prefix(1);
        // Splits at the first slash after the leading ones: "//abc/def/1" gives device id "abc"
        // and process id "def/1". Without a slash, `find` returns npos, the whole rest becomes the
        // device id and the process id is left alone.
        auto slash = rest.find('/');
        device.deviceId = std::string(rest.substr(0, slash));
        if (slash != std::string_view::npos) device.processId = std::string(rest.substr(slash + 1));
    }
    // A provisional value, which `readInterfaces` replaces when the first interface has a full
    // address. A shorter id is taken whole, and an empty one gives an empty string.
    live.mac = device.deviceId.substr(0, 12);

    const Json* maker = object(&entry, "manufacturer");
    device.manufacturerId = stringOrEmpty(maker, "id");
    device.manufacturerName = stringOrEmpty(maker, "name");
    device.modelId = stringOrEmpty(maker, "modelId");
    device.modelName = stringOrEmpty(maker, "modelName");
    device.modelVersion = stringOrEmpty(maker, "modelVersion");
    device.modelVersionString = stringOrEmpty(maker, "firmwareVersion");
    live.productFirmware = device.modelVersionString;

    const Json* versions = object(&entry, "versions");
    device.deviceType = stringOrEmpty(versions, "modelId");
    device.deviceTypeString = stringOrEmpty(versions, "modelName");
    live.platform = device.deviceTypeString;
    live.danteVersion = stringOrEmpty(versions, "swVersion");
    live.apiVersion = stringOrEmpty(versions, "apiVersion");
}

void readInterfaces(const Json& entry, Device& device, LiveDevice& live) {
    const Json* interfaces = object(&entry, "interfaces");
    // Without this object the redundancy text keeps its default; with the object but no mode, it
    // becomes "false".
    if (!interfaces) return;
    live.interfaceMode = stringOrEmpty(object(interfaces, "mode"), "enum");
    device.redundancy = trueOrFalse(live.interfaceMode == "REDUNDANT");

    const Json* items = listOfObjects(interfaces, "items");
    if (!items) return;
    // The counters are a separate list beside `interfaces` and are matched to the items by
    // position alone, so neither list may be filtered or reordered before the loop.
    const Json* stats = listOfObjects(&entry, "interfaceStats");
    device.interfaces.reserve(items->size());
    live.interfaces.reserve(items->size());
    for (size_t p = 0; p < items->size(); ++p) {
        const Json* item = &(*items)[p];
        // When the statistics list is missing or shorter than the items, this is null and the four
        // counters below read as 0.
        const Json* counters = stats && p < stats->size() ? &(*stats)[p] : nullptr;

        LiveInterface port;
        port.index = static_cast<int64_t>(p);
        port.isStatic = boolean(item, "static").value_or(false);
        port.address = LiveFmt::ip(member(item, "ipAddress"));
        port.netmask = LiveFmt::ip(member(item, "netmask"));
        port.gateway = LiveFmt::ip(member(item, "defaultGateway"));
        if (auto mac = string(item, "macAddress")) port.mac = LiveFmt::mac(*mac);
        port.linkSpeed = integer(item, "linkSpeed").value_or(0);
        port.up = boolean(item, "up").value_or(false);
        port.txUtilisation = integer(counters, "txUtilisation").value_or(0);
        port.rxUtilisation = integer(counters, "rxUtilisation").value_or(0);
        port.txErrors = integer(counters, "txErrors").value_or(0);
        port.rxErrors = integer(counters, "rxErrors").value_or(0);

        IPv4Config config;
        config.network = port.index;
        config.mode = port.isStatic ? "static" : "dynamic";
        config.address = port.address;
        config.netmask = port.netmask;
        config.gateway = port.gateway;
        const Json* dns = member(item, "dnsServers");
        // The preset has room for one DNS server per interface, so the first of the list is taken.
        // The emptiness test must come before `front`.
        if (dns && dns->is_array() && !dns->empty()) config.dnsServer = LiveFmt::ip(&dns->front());

        // Each item adds one element to both lists, so an index means the same interface in the
        // preset and in the live data. `config` copied its addresses from `port` above, before
        // `port` is moved from.
        device.interfaces.push_back(std::move(config));
        live.interfaces.push_back(std::move(port));
    }
    // The first interface's full address names the device better than the
    // instance id does.
    if (!live.interfaces.empty() && live.interfaces.front().mac.size() == 17) {
        live.mac.clear();
        for (char c : live.interfaces.front().mac)
            if (c != ':') live.mac.push_back(c);
    }
}

void readSettings(const Json& entry, Device& device, LiveDevice& live) {
    const Json* rates = object(&entry, "sampleRates");
    // The field is assigned only when a value was read, so a device without one keeps the preset's
    // default rather than an empty text.
    if (auto current = integer(rates, "current")) device.sampleRate = decimal(*current);
    live.sampleRateOptions = listOfIntegers(rates, "options").value_or(std::vector<int64_t>{});

    const Json* encoding = object(&entry, "encoding");
    if (auto current = integer(encoding, "current")) device.encoding = decimal(*current);
    live.encodingOptions = listOfIntegers(encoding, "options").value_or(std::vector<int64_t>{});

    if (const Json* pullup = member(object(&entry, "pullups"), "current")) device.clockPullup = textForm(*pullup);

    const Json* props = object(&entry, "props");
    live.latencyMin = integer(props, "minRxLatency").value_or(0);
    // `readMedia` falls back on this value when no receive flow states a latency, so the settings
    // have to be read before the media.
    live.latencyDefault = integer(props, "defaultRxLatency").value_or(0);
    live.latencyMax = integer(props, "maxRxLatency").value_or(0);
    device.rtp.aes67MulticastPrefix = LiveFmt::ip(member(props, "aes67PrefixV4"));

    if (boolean(object(&entry, "interop"), "aes67enabled").value_or(false)) device.rtp.interopMode = "AES67";

    const Json* vlans = object(&entry, "switchVlans");
    if (auto current = integer(vlans, "current")) {
        device.switchVLAN = decimal(*current);
        if (const Json* configs = listOfObjects(vlans, "configs")) {
            for (const Json& config : *configs) {
                // `current` is known to hold a value here, so a config without an id compares
                // unequal and cannot match. The first config with the id wins; when none has it,
                // the name stays at its default while the VLAN number is still kept.
                if (integer(&config, "id") == current) {
                    live.vlanName = stringOrEmpty(&config, "name");
                    break;
                }
            }
        }
    }

    const Json* lock = object(&entry, "lock");
    live.locked = boolean(lock, "locked").value_or(false);
    live.enrolled = boolean(lock, "enrolled").value_or(false);
    // Unlike the two flags above, a missing key reads as true here.
    live.adhoc = boolean(&entry, "adhoc").value_or(true);
}

void readClock(const Json& entry, Device& device, LiveDevice& live) {
    const Json* clocking = object(&entry, "clocking");
    // Leaving here keeps the defaults of every clock field of the preset; none is turned into
    // "false" by the assignments at the end.
    if (!clocking) return;
    LiveClock& clock = live.clock;
    clock.state = stringOrEmpty(object(clocking, "state"), "enum");
    clock.servo = stringOrEmpty(object(clocking, "servoState"), "enum");
    clock.source = stringOrEmpty(object(clocking, "source"), "enum");
    clock.preferred = boolean(clocking, "preferred").value_or(false);
    clock.followerOnly = boolean(clocking, "followerOnly").value_or(false);
    clock.drift = integer(clocking, "drift").value_or(0);
    clock.maxDrift = integer(clocking, "maxDrift").value_or(0);
    // Any value other than 0 counts as muted, and a missing state as not muted.
    clock.muted = integer(object(clocking, "muteState"), "value").value_or(0) != 0;
    clock.wordClock = stringOrEmpty(object(clocking, "wordClockState"), "enum");
    const Json* v1 = object(clocking, "v1");
    clock.leaderUuid = stringOrEmpty(v1, "masterUuid");
    clock.grandmasterUuid = stringOrEmpty(v1, "gmUuid");
    clock.subdomain = stringOrEmpty(v1, "subdomainName");

    const Json* ports = listOfObjects(clocking, "ports");
    if (ports) {
        clock.ports.reserve(ports->size());
        for (const Json& element : *ports) {
            LivePTPPort port;
            port.id = integer(&element, "id").value_or(0);
            // A port that does not state its version counts as version 1, and so takes part in the
            // `enabled(1)` test below.
            port.version = integer(&element, "ptpVersion").value_or(1);
            port.state = stringOrEmpty(object(&element, "state"), "enum");
            port.networkIndex = integer(&element, "networkIndex").value_or(0);
            port.disabled = boolean(&element, "userDisabled").value_or(false);
            port.linkDown = boolean(&element, "linkDown").value_or(false);
            clock.ports.push_back(std::move(port));
        }
    }

    device.preferredMaster = trueOrFalse(clock.preferred);
    device.clockPriority.preferred = trueOrFalse(clock.preferred);
    device.clockPriority.followerOnly = trueOrFalse(clock.followerOnly);
    // A missing source gives "false", not "true", because the empty text is ruled out before the
    // comparison with "INTERNAL".
    device.externalWordClock = trueOrFalse(!clock.source.empty() && clock.source != "INTERNAL");
    device.clock.subdomain = clock.subdomain;
    // Looks through the ports gathered above, so they must be complete by now. One port of the
    // version that the user has not disabled is enough; a port whose link is down still counts.
    // With no ports both versions come out as "false".
    auto enabled = [&](int64_t version) {
        return std::any_of(clock.ports.begin(), clock.ports.end(),
                           [&](const LivePTPPort& p) { return p.version == version && !p.disabled; });
    };
    device.clock.v1Enabled = trueOrFalse(enabled(1));
    device.clock.v2Enabled = trueOrFalse(enabled(2));

    const Json* v2 = object(clocking, "v2");
    device.clock.v2DomainNumber = decimalUnlessUnset(integer(v2, "domainNumber"));
    device.clock.v2DSCP = decimalUnlessUnset(integer(v2, "dscp"));
    device.clockPriority.v2Priority1 = decimalUnlessUnset(integer(v2, "priority1"));
    device.clockPriority.v2Priority2 = decimalUnlessUnset(integer(v2, "priority2"));
    // The TTL is stated per port while the preset holds one for the device, so the first port's is
    // used. A first port without it gives empty text.
    if (ports && !ports->empty())
        device.clock.multicastTTL = decimal(integer(&ports->front(), "v2MulticastTtl")).value_or("");
}

void readChannels(const Json* audio, Device& device, LiveDevice& live) {
    if (const Json* list = listOfObjects(audio, "txChannels")) {
        device.txChannels.reserve(list->size());
        for (const Json& element : *list) {
            auto id = integer(&element, "id");
            // An entry without an id is skipped by itself, since the sets and maps of the live
            // data are keyed by it; the rest of the list is still read.
            if (!id) continue;
            device.txChannels.emplace_back(*id, "audio", stringOrEmpty(&element, "name"));
            // Comparing the optional with false is true only for an explicit false, so a channel
            // without the key is not listed as disabled.
            if (boolean(&element, "enabled") == false) live.txDisabled.insert(*id);
        }
    }
    if (const Json* list = listOfObjects(audio, "rxChannels")) {
        device.rxChannels.reserve(list->size());
        for (const Json& element : *list) {
            auto id = integer(&element, "id");
            if (!id) continue;
            std::string channel, source;
            if (auto subscription = string(&element, "subscription")) {
                // Splits at the last "@", so a channel name may contain one: "Mic@1@Stage" gives
                // channel "Mic@1" and source "Stage". A subscription without "@" leaves both
                // empty.
                auto at = subscription->rfind('@');
                if (at != std::string::npos) {
                    channel = subscription->substr(0, at);
                    source = subscription->substr(at + 1);
                }
            }
            std::string status = stringOrEmpty(object(&element, "subscriptionStatus"), "enum");
            // The two records differ on purpose of use: the live map gets "NONE" for a missing
            // status, the preset channel keeps the empty text. The map must be filled before
            // `status` is moved into the channel below.
            live.rxStatus[*id] = status.empty() ? "NONE" : status;
            live.rxConnections[*id] = {integer(&element, "activeConnections").value_or(0),
                                       integer(&element, "availableConnections").value_or(0)};
            device.rxChannels.emplace_back(*id, "audio", stringOrEmpty(&element, "name"), std::move(source),
                                           std::move(channel), std::move(status));
        }
    }
    // The stable sort keeps channels that share an id in file order.
    std::stable_sort(device.txChannels.begin(), device.txChannels.end(),
                     [](const TxChannel& a, const TxChannel& b) { return a.id < b.id; });
    std::stable_sort(device.rxChannels.begin(), device.rxChannels.end(),
                     [](const RxChannel& a, const RxChannel& b) { return a.id < b.id; });
}

TxFlow readFlow(const Json& element, int64_t id) {
    TxFlow flow(id);
    // Slots below 1 are dropped one by one, so 0, 3, 0, 4 becomes 3, 4. An element that is not a
    // whole number makes the whole list absent instead, and the flow keeps its default slots.
    if (auto slots = listOfIntegers(&element, "slots")) {
        for (int64_t slot : *slots)
            if (slot >= 1) flow.slots.push_back(slot);
    }
    if (auto fpp = integer(&element, "fpp")) flow.fpp = decimal(*fpp);
    // A session id of 0 is treated like a missing one.
    if (auto session = integer(&element, "sessionId"); session && *session != 0) flow.sessionId = decimal(*session);
    std::string transport = stringOrEmpty(object(&element, "transport"), "enum");
    // Every stated transport other than "DANTE_IP" gives "2"; when none is stated the flow keeps
    // its default.
    if (!transport.empty()) flow.transportType = transport == "DANTE_IP" ? "1" : "2";
    const Json* addresses = member(&element, "addresses");
    if (addresses && addresses->is_array() && !addresses->empty()) {
        const Json* first = &addresses->front();
        flow.destAddress = LiveFmt::ip(member(first, "host"));
        if (auto port = integer(first, "port")) flow.destPort = decimal(*port);
    }
    return flow;
}

void readMedia(const Json& entry, Device& device, LiveDevice& live) {
    const Json* audio = object(object(&entry, "media"), "audio");
    if (!audio) return;
    readChannels(audio, device, live);

    const Json* txFlows = listOfObjects(audio, "txFlows");
    // Counts all transmit flows, whereas the loop further down stores and counts the multicast
    // ones that have an id.
    live.txFlows = txFlows ? static_cast<int64_t>(txFlows->size()) : 0;
    live.maxTxFlows = integer(audio, "maxTxFlows").value_or(0);
    live.maxRxFlows = integer(audio, "maxRxFlows").value_or(0);

    int64_t latency = 0;
    if (const Json* rxFlows = listOfObjects(audio, "rxFlows")) {
        live.rxFlows = static_cast<int64_t>(rxFlows->size());
        // The largest latency among the receive flows wins: flows with 1000, none and 5000 give
        // 5000.
        for (const Json& element : *rxFlows) latency = std::max(latency, integer(&element, "latency").value_or(0));
    }
    // Without a flow that states its latency, the device's default stands in.
    if (latency < 1) latency = live.latencyDefault;
    // When neither a flow nor the device default gives at least 1, the preset's field is left
    // untouched.
    if (latency >= 1) device.unicastLatency = decimal(latency);

    if (txFlows) {
        for (const Json& element : *txFlows) {
            auto id = integer(&element, "id");
            // Only an explicit true passes: a flow without the key is treated as not multicast.
            if (!id || boolean(&element, "multicast") != true) continue;
            device.txFlows.push_back(readFlow(element, *id));
            ++live.txMulticastFlows;
        }
    }
    std::stable_sort(device.txFlows.begin(), device.txFlows.end(),
                     [](const TxFlow& a, const TxFlow& b) { return a.id < b.id; });
}

// The order of the readers matters: `readInterfaces` may overwrite the address set by
// `readIdentity`, and `readMedia` needs the default latency from `readSettings`. All of them copy
// what they keep, so the results do not depend on `entry` afterwards.
std::pair<Device, LiveDevice> parseDevice(const Json& entry, const std::string& name) {
    Device device;
    LiveDevice live;
    device.name = name;
    live.name = name;
    readIdentity(entry, device, live);
    readInterfaces(entry, device, live);
    readSettings(entry, device, live);
    readClock(entry, device, live);
    readMedia(entry, device, live);
    device.captured = {"names", "subscriptions", "flows", "clocking", "addresses", "links", "versions"};
    return {std::move(device), std::move(live)};
}

}  // namespace

// Checks the shape and then the size of every entry as text before building any tree, so a bad
// entry late in the list stops the reading before work is spent on the earlier ones.
Preset parseDevices(std::span<const std::byte> data, const std::string& fileName, std::optional<Instant> modified) {
    // A view, not a copy: the bytes behind `data` must stay in place until the last entry has been
    // parsed.
    std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    JsonInput::TopLevel top = JsonInput::scan(text);
    if (!top.isArray) throw SupportError::notDevices();
    for (std::string_view element : top.elements)
        if (element.empty() || element.front() != '{') throw SupportError::notDevices();
    // A tree costs tens of times its text, so no entry is built beyond what
    // a device with every channel and flow in use writes.
    for (size_t i = 0; i < top.elements.size(); ++i)
        if (top.elements[i].size() > maxEntryBytes) throw SupportError::entryTooLarge(i + 1, maxEntryBytes);

    Preset preset;
    preset.name = "Dante Controller snapshot";
    preset.version = "support-data";
    preset.fileName = fileName;
    preset.fileModified = modified;
    LiveSnapshot snapshot;

    // One entry's tree at a time, so a large list never stands in memory
    // as a whole tree.
    for (std::string_view element : top.elements) {
        Json entry = JsonInput::parseElement(element);
        auto name = string(&entry, "name");
        // Only the presence of "media" is tested, so an entry where it is null or of another kind
        // still becomes a device, just without channels and flows. Entries lacking a name or the
        // key are passed over without an error.
        if (!name || !member(&entry, "media")) continue;
        auto [device, live] = parseDevice(entry, *name);
        preset.devices.push_back(std::move(device));
        // Appended in step with the preset's devices, so the same index names the same device in
        // both lists.
        snapshot.devices.push_back(std::move(live));
    }
    // An empty array is a valid list of no devices. Only a list that has entries, none of which
    // could be used, is refused.
    if (!top.elements.empty() && preset.devices.empty()) throw SupportError::notDevices();
    preset.live = std::move(snapshot);
    return preset;
}

}  // namespace rigmere::SupportParser
