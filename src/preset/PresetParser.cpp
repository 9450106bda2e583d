#include "preset/PresetParser.h"

#include <algorithm>
#include <unordered_map>

#include "preset/SupportReaders.h"
#include "util/ZipReader.h"
#include "util/Numbers.h"
#include "util/Text.h"
#include "util/Xml.h"

namespace rigmere::PresetParser {

namespace {

using xml::Element;

std::string trimmed(std::string_view s) { return std::string(text::trimWhitespaceAndNewlines(s)); }

// The trimmed text of the first child with this name; empty when there is none.
std::string text(const Element& element, std::string_view name) {
    auto child = element.firstChild(name);
    return child ? trimmed(child->text()) : std::string();
}

// The trimmed value of this attribute; empty when there is none.
std::string attr(const Element& element, std::string_view name) {
    auto value = element.attribute(name);
    return value ? trimmed(*value) : std::string();
}

std::string attrElseText(const Element& element, std::string_view name) {
    std::string value = attr(element, name);
    return value.empty() ? text(element, name) : value;
}

std::optional<int64_t> integer(const std::string& trimmedText) { return numbers::parseInt(trimmedText); }

std::string mediaType(const Element& element) {
    std::string value = attr(element, "mediaType");
    return value.empty() ? "audio" : value;
}

IPv4Config readInterface(const Element& element) {
    IPv4Config config;
    config.network = integer(attr(element, "network")).value_or(0);
    if (auto address = element.firstChild("ipv4_address")) {
        config.mode = attr(*address, "mode");
        config.address = attrElseText(*address, "address");
        config.netmask = attrElseText(*address, "netmask");
        config.gateway = attrElseText(*address, "gateway");
        config.dnsServer = attrElseText(*address, "dnsserver");
    }
    return config;
}

std::optional<TxChannel> readTxChannel(const Element& element) {
    auto id = integer(attr(element, "danteId"));
    if (!id) return std::nullopt;
    return TxChannel(*id, mediaType(element), text(element, "label"));
}

std::optional<RxChannel> readRxChannel(const Element& element) {
    auto id = integer(attr(element, "danteId"));
    if (!id) return std::nullopt;
    return RxChannel(*id, mediaType(element), text(element, "name"), text(element, "subscribed_device"),
                     text(element, "subscribed_channel"));
}

std::optional<TxFlow> readTxFlow(const Element& element) {
    auto id = integer(attr(element, "danteId"));
    if (!id) return std::nullopt;
    TxFlow flow(*id, mediaType(element));
    flow.fpp = attr(element, "fpp");
    flow.sessionId = attr(element, "sessionId");
    flow.transportType = attr(element, "transportType");
    bool destinationSeen = false;
    for (auto child : element.children()) {
        if (child.name() == "slot") {
            if (auto channel = integer(attr(child, "channelId"))) flow.slots.push_back(*channel);
        } else if (child.name() == "destinationAddress" && !destinationSeen) {
            destinationSeen = true;
            flow.destAddress = attr(child, "address");
            flow.destPort = attr(child, "port");
        }
    }
    return flow;
}

// The children of a device element the reader knows. A device is read in one
// pass over its children, so its size costs no repeated searches.
enum class DeviceChild {
    name, defaultName, friendlyName, instanceId, manufacturerId, manufacturerName, modelId, modelName,
    modelVersion, modelVersionString, deviceType, deviceTypeString, switchVLAN, preferredMaster, redundancy,
    clockPullup, externalWordClock, sampleRate, encoding, unicastLatency, rtp, clock, clockPriority, captureInfo,
    count,
    // Repeated children, read into lists.
    interface, txchannel, rxchannel, txflow,
};

const std::unordered_map<std::string_view, DeviceChild>& deviceChildren() {
    static const std::unordered_map<std::string_view, DeviceChild> table = {
        {"name", DeviceChild::name},
        {"default_name", DeviceChild::defaultName},
        {"friendly_name", DeviceChild::friendlyName},
        {"instance_id", DeviceChild::instanceId},
        {"manufacturer_id", DeviceChild::manufacturerId},
        {"manufacturer_name", DeviceChild::manufacturerName},
        {"model_id", DeviceChild::modelId},
        {"model_name", DeviceChild::modelName},
        {"model_version", DeviceChild::modelVersion},
        {"model_version_string", DeviceChild::modelVersionString},
        {"device_type", DeviceChild::deviceType},
        {"device_type_string", DeviceChild::deviceTypeString},
        {"switch_vlan", DeviceChild::switchVLAN},
        {"preferred_master", DeviceChild::preferredMaster},
        {"redundancy", DeviceChild::redundancy},
        {"clock_pullup", DeviceChild::clockPullup},
        {"external_word_clock", DeviceChild::externalWordClock},
        {"samplerate", DeviceChild::sampleRate},
        {"encoding", DeviceChild::encoding},
        {"unicast_latency", DeviceChild::unicastLatency},
        {"rtp", DeviceChild::rtp},
        {"clock", DeviceChild::clock},
        {"clock_priority", DeviceChild::clockPriority},
        {"captureInfo", DeviceChild::captureInfo},
        {"interface", DeviceChild::interface},
        {"txchannel", DeviceChild::txchannel},
        {"rxchannel", DeviceChild::rxchannel},
        {"txflow", DeviceChild::txflow},
    };
    return table;
}

template <typename T, typename Key>
void sortStable(std::vector<T>& items, Key key) {
    std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) { return key(a) < key(b); });
}

Device parseDevice(const Element& element) {
    Device device;
    std::optional<Element> first[static_cast<size_t>(DeviceChild::count)];
    const auto& known = deviceChildren();
    for (auto child : element.children()) {
        auto found = known.find(child.name());
        if (found == known.end()) continue;
        switch (found->second) {
        case DeviceChild::interface:
            device.interfaces.push_back(readInterface(child));
            break;
        case DeviceChild::txchannel:
            if (auto channel = readTxChannel(child)) device.txChannels.push_back(std::move(*channel));
            break;
        case DeviceChild::rxchannel:
            if (auto channel = readRxChannel(child)) device.rxChannels.push_back(std::move(*channel));
            break;
        case DeviceChild::txflow:
            if (auto flow = readTxFlow(child)) device.txFlows.push_back(std::move(*flow));
            break;
        default: {
            auto& slot = first[static_cast<size_t>(found->second)];
            if (!slot) slot = child;
        }
        }
    }

    auto textOf = [&](DeviceChild which) {
        const auto& child = first[static_cast<size_t>(which)];
        return child ? trimmed(child->text()) : std::string();
    };
    auto valueOf = [&](DeviceChild which) -> std::optional<std::string> {
        const auto& child = first[static_cast<size_t>(which)];
        if (!child) return std::nullopt;
        return attr(*child, "value");
    };
    auto textUnder = [&](DeviceChild which, std::string_view name) {
        const auto& child = first[static_cast<size_t>(which)];
        return child ? text(*child, name) : std::string();
    };

    device.name = textOf(DeviceChild::name);
    device.defaultName = textOf(DeviceChild::defaultName);
    device.friendlyName = textOf(DeviceChild::friendlyName);
    device.deviceId = textUnder(DeviceChild::instanceId, "device_id");
    device.processId = textUnder(DeviceChild::instanceId, "process_id");
    device.manufacturerId = textOf(DeviceChild::manufacturerId);
    device.manufacturerName = textOf(DeviceChild::manufacturerName);
    device.modelId = textOf(DeviceChild::modelId);
    device.modelName = textOf(DeviceChild::modelName);
    device.modelVersion = textOf(DeviceChild::modelVersion);
    device.modelVersionString = textOf(DeviceChild::modelVersionString);
    device.deviceType = textOf(DeviceChild::deviceType);
    device.deviceTypeString = textOf(DeviceChild::deviceTypeString);
    device.switchVLAN = valueOf(DeviceChild::switchVLAN);
    device.preferredMaster = valueOf(DeviceChild::preferredMaster);
    device.redundancy = valueOf(DeviceChild::redundancy);
    device.clockPullup = valueOf(DeviceChild::clockPullup);
    device.externalWordClock = valueOf(DeviceChild::externalWordClock);
    device.sampleRate = textOf(DeviceChild::sampleRate);
    device.encoding = textOf(DeviceChild::encoding);
    device.unicastLatency = textOf(DeviceChild::unicastLatency);

    device.rtp.interopMode = textUnder(DeviceChild::rtp, "interop_mode");
    device.rtp.aes67MulticastPrefix = textUnder(DeviceChild::rtp, "aes67_multicast_address_prefix");

    device.clock.subdomain = textUnder(DeviceChild::clock, "subdomain_name");
    device.clock.v1Enabled = textUnder(DeviceChild::clock, "v1_enabled");
    device.clock.v2Enabled = textUnder(DeviceChild::clock, "v2_enabled");
    device.clock.v1UnicastDelayRequests = textUnder(DeviceChild::clock, "v1_unicast_delay_requests");
    device.clock.v2UnicastDelayRequests = textUnder(DeviceChild::clock, "v2_unicast_delay_requests");
    device.clock.v2DomainNumber = textUnder(DeviceChild::clock, "v2_domain_number");
    device.clock.v2DSCP = textUnder(DeviceChild::clock, "v2_dscp");
    device.clock.multicastTTL = textUnder(DeviceChild::clock, "multicast_ttl");

    device.clockPriority.preferred = textUnder(DeviceChild::clockPriority, "preferred");
    device.clockPriority.followerOnly = textUnder(DeviceChild::clockPriority, "follower_only");
    device.clockPriority.v2Priority1 = textUnder(DeviceChild::clockPriority, "v2_priority1");
    device.clockPriority.v2Priority2 = textUnder(DeviceChild::clockPriority, "v2_priority2");

    if (const auto& captureInfo = first[static_cast<size_t>(DeviceChild::captureInfo)]) {
        for (auto child : captureInfo->children()) device.captured.emplace_back(child.name());
    }

    sortStable(device.interfaces, [](const IPv4Config& c) { return c.network; });
    sortStable(device.txChannels, [](const TxChannel& c) { return c.id; });
    sortStable(device.rxChannels, [](const RxChannel& c) { return c.id; });
    sortStable(device.txFlows, [](const TxFlow& f) { return f.id; });
    return device;
}

Preset parseXML(std::string_view bytes, const std::string& fileName, std::optional<Instant> modified) {
    std::optional<xml::Document> document;
    try {
        document.emplace(xml::Document::parse(bytes));
    } catch (const xml::ParseFailure& failure) {
        throw PresetError::notXML(failure.what());
    }
    auto root = document->root();
    if (root.name() != "preset") throw PresetError::notAPreset();

    Preset preset;
    preset.name = text(root, "name");
    preset.description = text(root, "description");
    preset.version = attrElseText(root, "version");
    for (auto child : root.children()) {
        if (child.name() == "device") preset.devices.push_back(parseDevice(child));
    }
    if (preset.devices.empty() && preset.name.empty()) throw PresetError::notAPreset();
    preset.fileName = fileName;
    preset.fileModified = modified;
    return preset;
}

}  // namespace

Preset parse(std::span<const std::byte> data, const std::string& fileName, std::optional<Instant> modified) {
    const auto& readers = SupportReaders::installed();
    if (readers.parseZip && ZipReader::looksLikeZip(data)) return readers.parseZip(data, fileName, modified);
    if (readers.parseDevices && SupportReaders::looksLikeDeviceList(data))
        return readers.parseDevices(data, fileName, modified);
    return parseXML(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), fileName, modified);
}

Preset parse(std::string_view data, const std::string& fileName, std::optional<Instant> modified) {
    return parse(std::as_bytes(std::span<const char>(data.data(), data.size())), fileName, modified);
}

}  // namespace rigmere::PresetParser
