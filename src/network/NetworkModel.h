#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/TextHash.h"
#include "util/Time.h"

// What a Portolan network monitor knows about a production network: its
// switches, their ports, the devices it saw with the port each sits on, and
// the live Dante state it observed. Every Portolan reader fills the same
// records, and every view words them the same way.
namespace rigmere {

struct SwitchInfo {
    std::string id;
    std::string name;
    std::string ip;
    std::string model;
    std::string vendor;
    bool operator==(const SwitchInfo&) const = default;
};

// A switch port on which the monitor places a device.
struct PortInfo {
    std::string switchName;
    std::string switchIP;
    int64_t port = 0;
    int64_t speedMb = 0;  // 0 or less: no speed reported
    std::string vlan;
    bool behind = false;  // another device or an unmanaged switch lies between
    bool beyond = false;  // seen only past an uplink towards another switch
    std::string note;
    bool operator==(const PortInfo&) const = default;

    // "—", "100M" or "1G" (whole gigabits, remainder dropped).
    std::string speedText() const;
    bool isEdge() const { return !behind && !beyond; }
    // "beyond 3", or "12 · 1G" with "behind " in front when the port is behind.
    std::string shortText() const;
    // "SW-1 · port 12 · 1G · note · VLAN 10", or "beyond SW-1 · port 3".
    std::string text() const;
};

// One port row of a switch as a system report lists it.
struct SwitchPortRecord {
    std::string switchName;
    std::string name;
    int64_t port = 0;
    int64_t speedMb = 0;
    std::string vlan;
    bool isUp = false;
    std::vector<std::string> addresses;
    int64_t inErrors = 0;
    int64_t outErrors = 0;
    bool operator==(const SwitchPortRecord&) const = default;
};

struct LiveChannel {
    int64_t number = 0;
    std::string label;
    bool operator==(const LiveChannel&) const = default;
};

// One device as the monitor saw it.
struct NetworkInfo {
    std::string mac;  // lower case
    std::string ip;
    std::string hostname;
    std::string customName;
    std::string group;
    std::string vendor;
    std::optional<Instant> firstSeen;
    std::optional<Instant> lastSeen;
    std::string danteName;
    std::string danteVersion;
    std::vector<LiveChannel> liveTx;
    std::vector<PortInfo> ports;  // in port order; the first is the placement
    std::string net;
    std::string state;
    std::string locatedNote;
    std::string maker;
    std::string model;
    int64_t liveSampleRate = 0;
    int64_t liveBits = 0;
    int64_t liveLatencyUs = 0;
    int64_t liveChannels = 0;

    std::optional<PortInfo> port() const;
    // The first port's text, else "on the network at <ip>", else "on the network".
    std::string placement() const;
};

// Sorts ports by switch name (code points) then port number, stably.
void sortInPortOrder(std::vector<PortInfo>& ports);
// Keeps the first of every set of equal ports, then sorts in port order.
std::vector<PortInfo> distinctInPortOrder(const std::vector<PortInfo>& ports);
// Sorts switches by name in natural order, stably.
void sortInSwitchOrder(std::vector<SwitchInfo>& switches);

struct Preset;
struct Device;
struct NetworkMatch;

// One loaded Portolan file (system file, system report or HTML report).
// Filled once by `open`, then only read.
class NetworkSource {
public:
    // A link between two switch ports.
    struct Uplink {
        std::string a;
        int64_t aPort = 0;
        std::string aPortName;
        std::string b;
        int64_t bPort = 0;
        std::string bPortName;
        int64_t speedMb = 0;
        std::string vlan;
        bool operator==(const Uplink&) const = default;
        std::string id() const;
    };

    std::string url;
    std::string systemName;
    std::optional<Instant> createdAt;
    std::vector<SwitchInfo> switches;
    TextMap<NetworkInfo> byMAC;
    TextMap<NetworkInfo> byHostname;
    TextMap<NetworkInfo> byDanteName;
    TextMap<NetworkInfo> byDeviceId;
    TextMap<std::vector<SwitchPortRecord>> switchPorts;
    TextMap<std::string> switchMACs;
    TextMap<PortInfo> portByMAC;
    std::string schema;

    size_t deviceCount() const { return byMAC.size(); }

    // Largest file read. A system file takes about 1.7 KB per device with
    // its channel labels (the shipped example: 59 devices in 100 KB), so
    // even a site of ten thousand devices stays under 20 MB; the reports
    // are smaller still.
    static constexpr int64_t maxFileBytes = int64_t{64} << 20;

    // Reads any of the three Portolan kinds. Throws NetworkError (or the
    // file reader's UserError) with a sentence for the user; a file larger
    // than maxFileBytes is refused before it is read.
    static std::shared_ptr<const NetworkSource> open(const std::string& path);
    // Reads bytes already in memory; `fileName` decides the kind and names.
    static std::shared_ptr<const NetworkSource> read(std::string_view bytes, const std::string& fileName,
                                                     const std::string& url = {});

    // $XDG_DATA_HOME/Portolan/Systems (default ~/.local/share/Portolan/Systems).
    static std::string portolanSystems();
    // The ".json" files of the stored systems folder, by file name in natural order.
    static std::vector<std::string> discover();

    // The preset joined to this system; never fails.
    static NetworkMatch match(const std::shared_ptr<const NetworkSource>& source, const Preset& preset);
    // The stored system that places the most devices, kept only when it places
    // at least one and at least a third of them.
    static std::optional<NetworkMatch> bestMatch(const Preset& preset);

    const NetworkInfo* lookup(const Device& device) const;
    const NetworkInfo* lookup(std::string_view name) const;
    static std::optional<std::string> nextMAC(std::string_view mac);
    std::optional<PortInfo> secondaryPort(std::string_view primaryMAC) const;

    // Switch links and port queries; empty unless a system report filled `switchPorts`.
    const SwitchPortRecord* portRecord(const PortInfo& port) const;
    std::vector<Uplink> uplinks() const;
    std::vector<SwitchPortRecord> unresolvedUplinkPorts(std::string_view switchName) const;
    int64_t otherMACs(std::string_view switchName, const TextSet& excluding) const;
    static std::optional<int64_t> leadingNumber(std::string_view text);
};

}  // namespace rigmere

template <>
struct std::hash<rigmere::PortInfo> {
    size_t operator()(const rigmere::PortInfo& p) const noexcept;
};
template <>
struct std::hash<rigmere::SwitchInfo> {
    size_t operator()(const rigmere::SwitchInfo& s) const noexcept;
};
