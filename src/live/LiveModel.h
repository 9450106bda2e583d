#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "util/Time.h"

namespace rigmere {

// One network interface of a live device.
struct LiveInterface {
    int64_t index = 0;  // 0 primary, 1 secondary, further ones by number
    std::string mac;
    std::string address;
    std::string netmask;
    std::string gateway;
    bool isStatic = false;
    int64_t linkSpeed = 0;  // Mb/s; 0 when none is reported
    bool up = false;
    int64_t txUtilisation = 0;
    int64_t rxUtilisation = 0;
    int64_t txErrors = 0;
    int64_t rxErrors = 0;

    // "Primary", "Secondary", else "Interface " and index + 1.
    std::string roleName() const;
    // "down", "up", "100M", "1G".
    std::string linkText() const;

    bool operator==(const LiveInterface&) const = default;
};

// One PTP port of a live clock.
struct LivePTPPort {
    int64_t id = 0;
    int64_t version = 1;  // PTP version; a port says version 1 unless told otherwise
    std::string state;
    int64_t networkIndex = 0;
    bool disabled = false;
    bool linkDown = false;

    bool operator==(const LivePTPPort&) const = default;
};

// The clock state of a live device; the words are the controller's own.
struct LiveClock {
    std::string state;
    std::string servo;
    std::string source;
    bool preferred = false;
    bool followerOnly = false;
    std::string leaderUuid;
    std::string grandmasterUuid;
    std::string subdomain;
    int64_t drift = 0;
    int64_t maxDrift = 0;
    bool muted = false;
    std::string wordClock;
    std::vector<LivePTPPort> ports;

    // An enabled version-1 port in state "MASTER" (link state not consulted).
    bool isLeader() const;
    bool inSync() const;

    bool operator==(const LiveClock&) const = default;
};

// The live state of one Dante device. Two records of the same device (same
// name and MAC) are equal whatever else they hold.
struct LiveDevice {
    struct Connections {
        int64_t active = 0;
        int64_t available = 0;
        bool operator==(const Connections&) const = default;
    };

    std::string name;
    std::string mac;
    std::string interfaceMode;
    std::vector<LiveInterface> interfaces;
    LiveClock clock;
    std::string danteVersion;
    std::string productFirmware;
    std::string platform;
    std::string apiVersion;
    int64_t txFlows = 0;
    int64_t txMulticastFlows = 0;
    int64_t rxFlows = 0;
    int64_t maxTxFlows = 0;
    int64_t maxRxFlows = 0;
    bool locked = false;
    bool enrolled = false;
    bool adhoc = true;  // the controller calls a device ad hoc unless it says otherwise
    std::map<int64_t, std::string> rxStatus;       // receive channel → status word
    std::map<int64_t, Connections> rxConnections;  // receive channel → connection counts
    std::set<int64_t> txDisabled;
    std::vector<int64_t> sampleRateOptions;
    std::vector<int64_t> encodingOptions;
    int64_t latencyMin = 0;
    int64_t latencyDefault = 0;
    int64_t latencyMax = 0;
    std::string vlanName;

    // Receive channels whose status is not "NONE".
    int64_t subscribed() const;
    // Receive channels whose status is none of "DYNAMIC", "STATIC", "NONE".
    int64_t unresolved() const;
    std::string clockLabel() const;
    bool clockIsProblem() const;

    // A receive status that means the subscription is working.
    static bool healthy(std::string_view status);

    bool operator==(const LiveDevice& other) const { return name == other.name && mac == other.mac; }
};

// One line of the controller's logs. Its fields are fixed when it is made.
//
// A long log holds hundreds of thousands of lines, so an event keeps no
// strings of its own: its level, device and message are parts of texts
// shared by every event read from the same log, beside that log's source.
class LogEvent {
public:
    enum class Kind { muted, unmuted, syncLost, syncRegained, leaderChange, addressMismatch, error, info, gateway };
    static constexpr std::array<Kind, 9> allKinds = {Kind::muted,        Kind::unmuted,         Kind::syncLost,
                                                     Kind::syncRegained, Kind::leaderChange,    Kind::addressMismatch,
                                                     Kind::error,        Kind::info,            Kind::gateway};
    // The kind named exactly by `raw` ("syncLost"); none for any other text.
    static std::optional<Kind> kindFromRawValue(std::string_view raw);

    // The texts of the events of one log: its source, the log itself when
    // its events point into it, and the texts written while reading it.
    struct Texts {
        std::string source;
        std::vector<std::byte> log;
        std::string written;
    };
    // Where one of an event's texts lies, in the log or in what was written.
    struct Part {
        uint32_t offset = 0;
        uint32_t size = 0;
    };

    // An event with texts of its own.
    LogEvent(int64_t id, Instant time, std::string_view level, std::string_view device, std::string_view message,
             Kind kind, std::string_view source);
    // An event whose texts are these parts of `texts->log`, or of
    // `texts->written` when `written` is set.
    LogEvent(int64_t id, Instant time, std::shared_ptr<const Texts> texts, bool written, Part level, Part device,
             Part message, Kind kind);

    int64_t id() const { return id_; }
    Instant time() const { return time_; }
    std::string_view level() const { return text(level_); }
    std::string_view device() const { return text(device_); }
    std::string_view message() const { return text(message_); }
    Kind kind() const { return kind_; }
    // "events", "gateway", "internal" or "agent".
    std::string_view source() const { return texts_->source; }

    bool isProblem() const;

    // The same event under another id, sharing this one's texts.
    LogEvent withId(int64_t id) && {
        LogEvent moved = std::move(*this);
        moved.id_ = id;
        return moved;
    }

    bool operator==(const LogEvent& other) const;

private:
    std::string_view text(Part part) const {
        if (written_) return std::string_view(texts_->written).substr(part.offset, part.size);
        return std::string_view(reinterpret_cast<const char*>(texts_->log.data()) + part.offset, part.size);
    }

    int64_t id_;
    Instant time_;
    std::shared_ptr<const Texts> texts_;
    Part level_;
    Part device_;
    Part message_;
    Kind kind_;
    bool written_;
};

std::string_view rawValue(LogEvent::Kind kind);
std::string_view title(LogEvent::Kind kind);
// 0 to 3, 3 the most serious.
int severity(LogEvent::Kind kind);
bool isProblem(LogEvent::Kind kind);

// The live state of one support-data export.
struct LiveSnapshot {
    struct OtherInterface {
        std::string name;
        std::string port;  // hardware port name; may be empty
        std::string address;
        bool operator==(const OtherInterface&) const = default;
    };

    std::string controllerVersion;
    std::string interfaceName;
    std::string interfaceMAC;
    std::string host;
    std::optional<Instant> capturedAt;
    std::vector<LiveDevice> devices;  // in the order of the device list; names may repeat
    std::vector<LogEvent> events;
    std::vector<std::string> files;
    std::string interfacePort;
    std::string interfaceStatus;
    std::vector<std::string> interfaceAddresses;
    std::vector<OtherInterface> otherInterfaces;

    // Views across the whole snapshot, computed on every call. Where the
    // order of `devices` matters it is walked by name (devices of one name
    // in list order), so ties break the same way every time.
    struct LinkDown {
        std::string device;
        std::string role;
        bool operator==(const LinkDown&) const = default;
    };
    struct SlowLink {
        std::string device;
        std::string role;
        int64_t speed = 0;
        bool operator==(const SlowLink&) const = default;
    };

    bool isEmpty() const { return devices.empty(); }
    // "en7 (Thunderbolt Ethernet)", "en7", or empty without an interface.
    std::string interfaceTitle() const;
    // The Dante interface in one line, "—" when unknown.
    std::string interfaceLine() const;
    // Why an export lists no devices: one to four sentences.
    std::vector<std::string> emptyLines() const;
    // "Dante Controller 4.11.2.6 on foh-mac · interface en7".
    std::string summary() const;
    // The device the most devices report as PTP grandmaster; empty when none.
    std::string leaderName() const;
    // Devices whose clock is a problem, in natural name order.
    std::vector<std::string> outOfSync() const;
    // Interfaces that are down / up below 1000 Mb/s, by device name (stable).
    std::vector<LinkDown> linksDown() const;
    std::vector<SlowLink> slowLinks() const;
    // The records of the devices these name, entry by entry in the same
    // order, for a view that tells two devices of one name apart.
    const LiveDevice* leaderDevice() const;
    std::vector<const LiveDevice*> outOfSyncDevices() const;
    std::vector<const LiveDevice*> linksDownDevices() const;
    std::vector<const LiveDevice*> slowLinkDevices() const;
    int64_t problemEvents() const;
};

}  // namespace rigmere

template <>
struct std::hash<rigmere::LiveInterface> {
    size_t operator()(const rigmere::LiveInterface& value) const;
};
template <>
struct std::hash<rigmere::LivePTPPort> {
    size_t operator()(const rigmere::LivePTPPort& value) const;
};
template <>
struct std::hash<rigmere::LiveClock> {
    size_t operator()(const rigmere::LiveClock& value) const;
};
template <>
struct std::hash<rigmere::LiveDevice> {
    size_t operator()(const rigmere::LiveDevice& value) const;
};
template <>
struct std::hash<rigmere::LogEvent::Kind> {
    size_t operator()(rigmere::LogEvent::Kind kind) const;
};
template <>
struct std::hash<rigmere::LogEvent> {
    size_t operator()(const rigmere::LogEvent& value) const;
};
