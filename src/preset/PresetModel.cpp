/*
 * Derives display text, lookups, a MAC address and std::hash values from the plain preset structs.
 * The methods are const and work from the stored fields on each call, with nothing cached, so a
 * result follows whatever the fields hold at that moment. Equality is defaulted in the header over
 * all fields, while the hashes here list the fields by hand. A field added to a struct therefore
 * joins equality at once, but affects the hash only when it is fed here too.
 */
#include "preset/PresetModel.h"

#include "util/Hash.h"
#include "util/QuotedText.h"
#include "util/Text.h"

namespace rigmere {

std::string IPv4Config::roleName() const {
    if (network == 0) return "Primary";
    if (network == 1) return "Secondary";
    return "Network " + std::to_string(network);
}

std::string IPv4Config::summary() const {
    if (!address.empty()) return mode.empty() ? address : address + " (" + mode + ")";
    // The match is exact, so "Dynamic" falls through and is shown as capitalized words instead.
    if (mode == "dynamic") return "DHCP";
    if (!mode.empty()) return text::capitalizedWords(mode);
    return "\u2014";
}

std::string IPv4Config::detail() const {
    std::vector<std::string> parts{summary()};
    // A mask of 0.0.0.0 is still worth showing; an unset gateway or DNS server is not.
    if (!netmask.empty()) parts.push_back("mask " + netmask);
    if (!gateway.empty() && gateway != "0.0.0.0") parts.push_back("gw " + gateway);
    if (!dnsServer.empty() && dnsServer != "0.0.0.0") parts.push_back("dns " + dnsServer);
    return text::join(parts, " \u00B7 ");
}

std::string RxChannel::sourceText() const {
    // One side is enough to count as subscribed, so a half-filled pair keeps its "@": channel "Mic
    // 1" without a device gives "Mic 1@".
    if (!isSubscribed()) return {};
    return subscribedChannel + "@" + subscribedDevice;
}

std::string TxFlow::destination() const {
    // A port without an address is dropped, as it names no destination by itself.
    if (destAddress.empty()) return {};
    if (destPort.empty()) return destAddress;
    return destAddress + ":" + destPort;
}

std::string TxFlow::kind() const {
    // All three conditions must hold; a flow with an address and an fpp but another transport type
    // is still "Multicast".
    return !destAddress.empty() && !fpp.empty() && transportType == "2" ? "AES67" : "Multicast";
}

std::string Device::makerAndModel() const {
    if (manufacturerName.empty()) return modelName;
    if (modelName.empty()) return manufacturerName;
    return manufacturerName + " " + modelName;
}

std::string Device::shownMakerAndModel() const {
    if (manufacturerName.empty()) return text::shownFileText(modelName);
    if (modelName.empty()) return text::shownFileText(manufacturerName);
    return text::shownFileText(manufacturerName) + " " + text::shownFileText(modelName);
}

namespace {

// Returns a copy, so changing the result leaves the device untouched. When two interfaces share a
// number, the earlier one wins.
std::optional<IPv4Config> firstOnNetwork(const std::vector<IPv4Config>& interfaces, int64_t network) {
    for (const auto& config : interfaces) {
        if (config.network == network) return config;
    }
    return std::nullopt;
}

}  // namespace

std::optional<IPv4Config> Device::primary() const { return firstOnNetwork(interfaces, 0); }
std::optional<IPv4Config> Device::secondary() const { return firstOnNetwork(interfaces, 1); }

bool Device::isPreferredLeader() const {
    // Either setting is enough. The optional is tested before it is read, and only the exact text
    // "true" counts, not "True" or "1".
    return (preferredMaster && *preferredMaster == "true") || clockPriority.preferred == "true";
}

int64_t Device::subscribedRxCount() const {
    int64_t count = 0;
    for (const auto& channel : rxChannels) {
        if (channel.isSubscribed()) ++count;
    }
    return count;
}

// The comparison is case-sensitive, and an empty argument finds the first unlabelled channel.
std::optional<TxChannel> Device::txChannel(std::string_view labelled) const {
    for (const auto& channel : txChannels) {
        if (channel.label == labelled) return channel;
    }
    return std::nullopt;
}

}  // namespace rigmere

using namespace rigmere;

// Equal values must give equal hashes, so feed only fields that operator== compares.
size_t std::hash<IPv4Config>::operator()(const IPv4Config& v) const {
    Hasher h;
    h.feed(v.network);
    h.feed(v.mode);
    h.feed(v.address);
    h.feed(v.netmask);
    h.feed(v.gateway);
    h.feed(v.dnsServer);
    return h.finish();
}

size_t std::hash<TxChannel>::operator()(const TxChannel& v) const {
    Hasher h;
    h.feed(v.id);
    h.feed(v.mediaType.str());
    h.feed(v.label);
    return h.finish();
}

size_t std::hash<RxChannel>::operator()(const RxChannel& v) const {
    Hasher h;
    h.feed(v.id);
    h.feed(v.mediaType.str());
    h.feed(v.name);
    h.feed(v.subscribedDevice);
    h.feed(v.subscribedChannel);
    h.feed(v.liveStatus.str());
    return h.finish();
}

size_t std::hash<TxFlow>::operator()(const TxFlow& v) const {
    Hasher h;
    h.feed(v.id);
    h.feed(v.mediaType);
    h.feed(v.slots);
    h.feed(v.fpp);
    h.feed(v.sessionId);
    h.feed(v.transportType);
    h.feed(v.destAddress);
    h.feed(v.destPort);
    return h.finish();
}

size_t std::hash<ClockSettings>::operator()(const ClockSettings& v) const {
    Hasher h;
    h.feed(v.subdomain);
    h.feed(v.v1Enabled);
    h.feed(v.v2Enabled);
    h.feed(v.v1UnicastDelayRequests);
    h.feed(v.v2UnicastDelayRequests);
    h.feed(v.v2DomainNumber);
    h.feed(v.v2DSCP);
    h.feed(v.multicastTTL);
    return h.finish();
}

size_t std::hash<ClockPriority>::operator()(const ClockPriority& v) const {
    Hasher h;
    h.feed(v.preferred);
    h.feed(v.followerOnly);
    h.feed(v.v2Priority1);
    h.feed(v.v2Priority2);
    return h.finish();
}

size_t std::hash<RTPSettings>::operator()(const RTPSettings& v) const {
    Hasher h;
    h.feed(v.interopMode);
    h.feed(v.aes67MulticastPrefix);
    return h.finish();
}

// Walks the whole device with its lists, so the cost grows with the channel count. Changing a
// device used as a key in a hashed container would make it unfindable.
size_t std::hash<Device>::operator()(const Device& v) const {
    Hasher h;
    h.feed(v.name);
    h.feed(v.defaultName);
    h.feed(v.friendlyName);
    h.feed(v.deviceId);
    h.feed(v.processId);
    h.feed(v.manufacturerId);
    h.feed(v.manufacturerName);
    h.feed(v.modelId);
    h.feed(v.modelName);
    h.feed(v.modelVersion);
    h.feed(v.modelVersionString);
    h.feed(v.deviceType);
    h.feed(v.deviceTypeString);
    h.feed(v.switchVLAN);
    h.feed(v.preferredMaster);
    h.feed(v.redundancy);
    h.feed(v.clockPullup);
    h.feed(v.externalWordClock);
    h.feed(v.sampleRate);
    h.feed(v.encoding);
    h.feed(v.unicastLatency);
    h.feed(v.interfaces);
    h.feed(v.txChannels);
    h.feed(v.rxChannels);
    h.feed(v.txFlows);
    h.feed(v.rtp);
    h.feed(v.clock);
    h.feed(v.clockPriority);
    h.feed(v.captured);
    return h.finish();
}

namespace rigmere {

std::optional<std::string> Device::macAddress() const {
    std::string id;
    id.reserve(deviceId.size());
    // Lowercases A to Z by hand, independent of locale, so the digit and "fffe" checks below need
    // only one case.
    for (char c : deviceId) id.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    // The fixed offsets used below rely on this length.
    if (id.size() != 16) return std::nullopt;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    std::string digits;
    // "001dc1fffe0a0b0c" has "fffe" at 6, so "001dc1" and "0a0b0c" are joined. This form is tested
    // first: "001dc1fffe0a0000" also ends in "0000" yet gives 00:1d:c1:0a:00:00.
    if (id.compare(6, 4, "fffe") == 0) digits = id.substr(0, 6) + id.substr(10, 6);
    else if (id.compare(12, 4, "0000") == 0) digits = id.substr(0, 12);
    else return std::nullopt;
    std::string mac;
    // Both forms leave exactly 12 digits, hence six pairs with a colon before each but the first.
    for (size_t i = 0; i < 12; i += 2) {
        if (i) mac += ':';
        mac.append(digits, i, 2);
    }
    return mac;
}

}  // namespace rigmere
