#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "intercom/IntercomDevice.h"
#include "util/Hash.h"

// The records of a configuration that are not roles: channels with their
// ports, units, transceivers, the base station's audio and network ports,
// its GPIO and its logic events. All texts are the save's own.
namespace rigmere {

struct IntercomPortUse {
    std::string port;
    std::string mode;

    // The port's name, with the mode in brackets when it joins the channel
    // in one direction only.
    std::string text() const;

    bool operator==(const IntercomPortUse&) const = default;
};

struct IntercomChannel {
    int64_t id = 0;
    std::string name;
    std::vector<IntercomPortUse> ports;

    bool operator==(const IntercomChannel&) const = default;
};

struct IntercomUnit {
    std::string id;
    int64_t number = 0;
    std::string name;
    std::string type;
    IntercomDevice device;
    std::string serial;
    std::string software;
    std::optional<int64_t> roleSet;

    bool operator==(const IntercomUnit&) const = default;
};

struct IntercomTransceiver {
    std::string id;
    int64_t number = 0;
    std::string name;
    std::string transport;
    std::string serial;
    std::string host;
    std::string address;
    std::string software;
    std::optional<int64_t> powerLevel;
    std::optional<int64_t> e1Line;
    std::optional<int64_t> e1Position;
    std::optional<int64_t> syncOffset;

    bool isIP() const { return transport == "IP"; }
    std::string connection() const;
    // The E1 places of a set of transceivers in words, line by line.
    static std::string places(const std::vector<IntercomTransceiver>& transceivers);

    bool operator==(const IntercomTransceiver&) const = default;
};

struct IntercomHardwarePort {
    std::string id;
    std::string kind;
    std::string name;
    std::string label;
    std::string channel;
    std::string mode;
    std::optional<double> inputGain;
    std::optional<double> outputGain;
    std::optional<bool> termination;
    std::optional<bool> power;
    std::string lineMode;
    std::optional<bool> callSignal;
    std::string pinout;
    std::string serial;
    std::string vox;
    std::optional<double> voxThreshold;
    std::optional<double> voxDelay;

    bool operator==(const IntercomHardwarePort&) const = default;
};

struct IntercomNetworkPort {
    std::string interface;
    std::optional<int64_t> connector;
    std::string mode;
    std::string address;
    std::string mask;
    std::string gateway;
    std::vector<std::string> dns;
    bool sharesAdmin = false;

    const std::string& id() const { return interface; }
    std::string title() const;
    std::string connectorWords() const;
    std::string addressing() const;
    std::string fixedAddress() const;
    std::string fixedMask() const;
    std::string fixedGateway() const;

    bool operator==(const IntercomNetworkPort&) const = default;
};

struct IntercomGPIO {
    std::string id;
    bool output = false;
    int64_t number = 0;
    std::string label;
    std::vector<std::string> does;
    std::optional<int64_t> offDelay;

    std::string name() const;
    std::string kind() const { return output ? "Output" : "Input"; }

    bool operator==(const IntercomGPIO&) const = default;
};

struct IntercomEvent {
    std::string role;
    std::string port;
    std::string channel;
    std::string action;

    bool operator==(const IntercomEvent&) const = default;
};

}  // namespace rigmere

// Port uses and events key the sets the intercom comparison builds.
template <>
struct std::hash<rigmere::IntercomPortUse> {
    size_t operator()(const rigmere::IntercomPortUse& use) const noexcept {
        rigmere::Hasher hasher;
        hasher.feed(use.port);
        hasher.feed(use.mode);
        return hasher.finish();
    }
};

template <>
struct std::hash<rigmere::IntercomEvent> {
    size_t operator()(const rigmere::IntercomEvent& event) const noexcept {
        rigmere::Hasher hasher;
        hasher.feed(event.role);
        hasher.feed(event.port);
        hasher.feed(event.channel);
        hasher.feed(event.action);
        return hasher.finish();
    }
};
