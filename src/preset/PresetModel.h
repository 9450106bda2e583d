#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "live/LiveModel.h"
#include "util/CompactText.h"
#include "util/Time.h"

namespace rigmere {

// One network interface of a device, as the file spells it.
struct IPv4Config {
    int64_t network = 0;  // 0 primary, 1 secondary, others by number
    std::string mode;
    std::string address;
    std::string netmask;
    std::string gateway;
    std::string dnsServer;

    // "Primary", "Secondary", else "Network " and the number.
    std::string roleName() const;
    // The address with its mode, "DHCP", the mode alone, or "—".
    std::string summary() const;
    // The summary followed by mask, gateway and DNS server, joined by " · ".
    std::string detail() const;

    bool operator==(const IPv4Config&) const = default;
};

struct TxChannel {
    int64_t id;
    CompactText mediaType = "audio";
    std::string label;  // the name other devices subscribe to

    TxChannel(int64_t id, CompactText mediaType = "audio", std::string label = {})
        : id(id), mediaType(std::move(mediaType)), label(std::move(label)) {}

    bool operator==(const TxChannel&) const = default;
};

struct RxChannel {
    int64_t id;
    CompactText mediaType = "audio";
    std::string name;
    std::string subscribedDevice;   // empty when not subscribed
    std::string subscribedChannel;  // the transmit channel's label
    CompactText liveStatus;         // only a live network reports one

    RxChannel(int64_t id, CompactText mediaType = "audio", std::string name = {}, std::string subscribedDevice = {},
              std::string subscribedChannel = {}, CompactText liveStatus = {})
        : id(id),
          mediaType(std::move(mediaType)),
          name(std::move(name)),
          subscribedDevice(std::move(subscribedDevice)),
          subscribedChannel(std::move(subscribedChannel)),
          liveStatus(std::move(liveStatus)) {}

    bool isSubscribed() const { return !subscribedDevice.empty() || !subscribedChannel.empty(); }
    // "channel@device", or empty when neither side is set.
    std::string sourceText() const;

    bool operator==(const RxChannel&) const = default;
};

struct TxFlow {
    int64_t id;
    std::string mediaType = "audio";
    std::vector<int64_t> slots;  // transmit channel ids, in file order
    std::string fpp;
    std::string sessionId;
    std::string transportType;
    std::string destAddress;
    std::string destPort;

    TxFlow(int64_t id, std::string mediaType = "audio", std::vector<int64_t> slots = {}, std::string fpp = {},
           std::string sessionId = {}, std::string transportType = {}, std::string destAddress = {},
           std::string destPort = {})
        : id(id),
          mediaType(std::move(mediaType)),
          slots(std::move(slots)),
          fpp(std::move(fpp)),
          sessionId(std::move(sessionId)),
          transportType(std::move(transportType)),
          destAddress(std::move(destAddress)),
          destPort(std::move(destPort)) {}

    // "address:port", the address alone, or empty.
    std::string destination() const;
    // "AES67" or "Multicast".
    std::string kind() const;

    bool operator==(const TxFlow&) const = default;
};

struct ClockSettings {
    std::string subdomain;
    std::string v1Enabled;
    std::string v2Enabled;
    std::string v1UnicastDelayRequests;
    std::string v2UnicastDelayRequests;
    std::string v2DomainNumber;
    std::string v2DSCP;
    std::string multicastTTL;

    bool operator==(const ClockSettings&) const = default;
};

struct ClockPriority {
    std::string preferred;  // "true" when set
    std::string followerOnly;
    std::string v2Priority1;
    std::string v2Priority2;

    bool operator==(const ClockPriority&) const = default;
};

struct RTPSettings {
    std::string interopMode;
    std::string aes67MulticastPrefix;

    bool operator==(const RTPSettings&) const = default;
};

// One Dante device. Its identity is its name. Settings hold the file's text;
// the five optional ones are none when the file has no such setting, which
// is not the same as a present, empty value.
struct Device {
    std::string name;
    std::string defaultName;
    std::string friendlyName;
    std::string deviceId;
    std::string processId;
    std::string manufacturerId;
    std::string manufacturerName;
    std::string modelId;
    std::string modelName;
    std::string modelVersion;
    std::string modelVersionString;
    std::string deviceType;
    std::string deviceTypeString;
    std::optional<std::string> switchVLAN;
    std::optional<std::string> preferredMaster;
    std::optional<std::string> redundancy;
    std::optional<std::string> clockPullup;
    std::optional<std::string> externalWordClock;
    std::string sampleRate;
    std::string encoding;
    std::string unicastLatency;
    std::vector<IPv4Config> interfaces;
    std::vector<TxChannel> txChannels;
    std::vector<RxChannel> rxChannels;
    std::vector<TxFlow> txFlows;
    RTPSettings rtp;
    ClockSettings clock;
    ClockPriority clockPriority;
    std::vector<std::string> captured;

    const std::string& id() const { return name; }
    // Maker and model joined by a space, leaving out the empty ones.
    std::string makerAndModel() const;
    // The same as a page shows it: each of the two names through the label
    // step on its own (text::shownFileText), so neither can turn the other.
    std::string shownMakerAndModel() const;
    // The primary interface's MAC address derived from the Dante device id
    // ("001dc1fffe0a0b0c" or "001dc10a0b0c0000" give 00:1d:c1:0a:0b:0c), or none.
    std::optional<std::string> macAddress() const;
    // The first interface on network 0 / network 1.
    std::optional<IPv4Config> primary() const;
    std::optional<IPv4Config> secondary() const;
    bool isPreferredLeader() const;
    int64_t subscribedRxCount() const;
    // The first transmit channel with exactly this label.
    std::optional<TxChannel> txChannel(std::string_view labelled) const;

    bool operator==(const Device&) const = default;
};

// One loaded patch: a saved preset, or a network captured live. Never
// changed once a reader has returned it.
struct Preset {
    std::string name;
    std::string description;
    std::string version;
    std::vector<Device> devices;  // in the order the reader produced them
    std::string fileName;         // last path component
    std::optional<Instant> fileModified;
    std::optional<LiveSnapshot> live;  // only support-data exports carry one

    bool isSnapshot() const { return live.has_value(); }
    // "captured" or "saved": the verb for the moment the data was taken.
    std::string momentVerb() const { return live ? "captured" : "saved"; }
};

}  // namespace rigmere

template <>
struct std::hash<rigmere::IPv4Config> {
    size_t operator()(const rigmere::IPv4Config& value) const;
};
template <>
struct std::hash<rigmere::TxChannel> {
    size_t operator()(const rigmere::TxChannel& value) const;
};
template <>
struct std::hash<rigmere::RxChannel> {
    size_t operator()(const rigmere::RxChannel& value) const;
};
template <>
struct std::hash<rigmere::TxFlow> {
    size_t operator()(const rigmere::TxFlow& value) const;
};
template <>
struct std::hash<rigmere::ClockSettings> {
    size_t operator()(const rigmere::ClockSettings& value) const;
};
template <>
struct std::hash<rigmere::ClockPriority> {
    size_t operator()(const rigmere::ClockPriority& value) const;
};
template <>
struct std::hash<rigmere::RTPSettings> {
    size_t operator()(const rigmere::RTPSettings& value) const;
};
template <>
struct std::hash<rigmere::Device> {
    size_t operator()(const rigmere::Device& value) const;
};
