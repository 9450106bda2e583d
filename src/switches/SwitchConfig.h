#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "util/Time.h"
#include "util/UserError.h"

namespace rigmere {

// An AV profile that the AV UI block assigns to a VLAN, as written there.
struct SwitchAVProfile {
    std::string name;
    std::string type;
    std::string color;
    std::vector<std::string> settings;  // names of the settings switched on, in code-point order

    bool operator==(const SwitchAVProfile&) const = default;
};

// One DHCP server pool; each field is the rest of its line, as written.
struct SwitchDHCPPool {
    std::string name;
    std::string network;
    std::string router;
    std::string lease;
    std::string dns;

    bool operator==(const SwitchDHCPPool&) const = default;
};

// A QoS class map and its match lines.
struct SwitchClass {
    std::string name;
    std::vector<std::string> matches;

    bool operator==(const SwitchClass&) const = default;
};

// A QoS policy map: per class it names, that class's action lines.
struct SwitchPolicy {
    struct Class {
        std::string name;
        std::vector<std::string> actions;
        bool operator==(const Class&) const = default;
    };
    std::string name;
    std::string direction;  // as written; empty when the file gives none
    std::vector<Class> classes;

    bool operator==(const SwitchPolicy&) const = default;
};

struct SwitchVLAN {
    int64_t id = 0;
    std::string name;
    std::string routingAddress;  // "DHCP", or address and mask as written
    std::string routingDescription;
    bool igmpSnooping = false;
    bool igmpPlus = false;
    bool mldPlus = false;
    bool querier = false;
    std::string querierAddress;
    std::optional<bool> querierElection;  // none when the file says nothing
    bool fastLeave = false;
    std::vector<std::string> igmpTimers;
    std::optional<SwitchAVProfile> profile;

    bool operator==(const SwitchVLAN&) const = default;
};

// A physical port (such as 1/0/3) or a LAG interface (such as "lag 1").
struct SwitchPort {
    std::string id;
    std::string description;
    std::optional<int64_t> lag;
    bool lagStatic = false;
    std::vector<int64_t> include;
    std::vector<int64_t> exclude;
    std::vector<int64_t> autoVLANs;  // "auto" participation; `auto` is a keyword in C++
    std::vector<int64_t> tagging;
    std::optional<int64_t> pvid;
    bool ingressFilter = false;
    std::string mode;  // as written; "access", "trunk" and "hybrid" are interpreted
    std::vector<int64_t> hybridUntagged;
    std::vector<int64_t> hybridTagged;
    std::optional<int64_t> accessVLAN;
    std::optional<int64_t> nativeVLAN;
    std::optional<std::vector<int64_t>> allowed;  // none means every VLAN
    bool ptpTransparent = false;
    std::string servicePolicy;
    std::vector<int64_t> cosQueueStrict;
    bool stormBroadcastOff = false;
    bool stpOff = false;
    bool stpEdge = false;
    std::string speed;
    std::vector<std::string> igmp;
    std::vector<std::string> other;  // masked

    struct Membership {
        std::vector<int64_t> untagged;
        std::vector<int64_t> tagged;
        int64_t pvid = 1;
        bool trunkAllowsAll = false;
        bool operator==(const Membership&) const = default;
    };

    bool isLAG() const { return std::string_view(id).starts_with("lag "); }
    // The port's VLAN membership, given the ids of every VLAN of its switch
    // (used only by a trunk without an allowed list).
    Membership membership(const std::vector<int64_t>& vlans) const;

    bool operator==(const SwitchPort&) const = default;
};

// One switch configuration as read from one file. Secrets never reach it:
// readers mask them and count them in `secretsMasked`.
struct SwitchConfig {
    struct User {
        std::string name;
        std::string level;
        bool operator==(const User&) const = default;
    };
    struct SnmpUser {
        std::string name;
        std::string group;
        bool operator==(const SnmpUser&) const = default;
    };

    std::string fileName;
    // Unique within its rig, where fileName need not be: a backup's folders
    // may each hold a file of the same name. The entry's whole path in a
    // backup (a repeated path taking " (2)", " (3)", …), else the file name.
    std::string key;
    std::optional<Instant> fileModified;
    bool hasAVUI = false;
    bool smart = false;
    std::string serial;
    std::string mac;
    std::string sysname;
    std::string hostname;
    std::string location;
    std::string contact;
    std::string model;
    std::string modelWords;
    std::string firmware;
    std::string bootcode;
    std::string packages;
    std::string upTime;
    std::string systemTime;
    std::string timezone;
    std::string summerTime;
    std::vector<SwitchVLAN> vlans;
    std::vector<SwitchPort> ports;
    std::map<int64_t, std::string> lagNames;
    std::map<int64_t, int64_t> stpPriority;
    std::vector<std::string> stpLines;
    bool igmpOn = false;
    std::vector<std::string> igmpLines;
    std::optional<int64_t> querierInterval;
    std::string trust;
    std::map<int64_t, int64_t> dot1p;
    std::map<int64_t, int64_t> dscp;
    std::vector<SwitchClass> classes;
    std::vector<SwitchPolicy> policies;
    std::vector<int64_t> cosQueueStrict;
    bool ptpTransparent = false;
    std::optional<int64_t> managementVLAN;
    std::string managementAddress;
    std::string managementSource;
    std::string servicePort;
    std::string networkParms;
    std::string defaultGateway;
    std::vector<std::string> routes;
    std::string httpPort;
    std::string httpsPort;
    std::vector<User> users;
    std::vector<SnmpUser> snmpUsers;
    std::vector<std::string> snmpCommunities;  // "ro", "rw" or empty; never the community itself
    std::vector<std::string> ntpServers;
    std::vector<std::string> ntpRemoved;
    bool ntpBroadcastClient = false;
    std::vector<std::string> sntpLines;
    std::vector<std::string> logging;
    bool dhcpServer = false;
    std::vector<std::string> dhcpExcluded;
    std::vector<SwitchDHCPPool> dhcpPools;
    std::vector<std::string> stackMembers;
    std::vector<std::string> other;  // masked
    int64_t secretsMasked = 0;

    // sysname, else hostname, else the file name without its extension.
    std::string name() const;
    std::string modelTitle() const;
    std::vector<int64_t> vlanIDs() const;
    const SwitchVLAN* vlan(int64_t id) const;
    const SwitchPort* port(std::string_view id) const;
    // Ports that carry traffic themselves: no LAG members, and LAG
    // interfaces only when some port is a member.
    std::vector<const SwitchPort*> carriers() const;
    std::vector<const SwitchPort*> configuredPorts() const;
    // A LAG member's VLAN settings are those of its LAG interface, when the
    // switch has one.
    const SwitchPort& effectivePort(const SwitchPort& port) const;
    SwitchPort::Membership membership(const SwitchPort& port) const;
    std::optional<int64_t> stpBridgePriority() const;
};

class SwitchConfigError : public UserError {
public:
    enum class Kind { emptyFolder, unreadable, notAConfig, engageTechSupport };

    static SwitchConfigError emptyFolder(std::string_view detail);
    static SwitchConfigError unreadable(std::string_view reason);
    // Engage's drawing, named by its place in the archive (empty: a drawing
    // read alone, which its file's name names), cannot be read; `reason`
    // says why ("is not readable SVG").
    static SwitchConfigError unreadableDrawing(std::string_view name, std::string_view reason);
    static SwitchConfigError notAConfig();
    static SwitchConfigError engageTechSupport();

    Kind kind() const { return kind_; }

private:
    SwitchConfigError(Kind kind, const std::string& sentence) : UserError(sentence), kind_(kind) {}
    Kind kind_;
};

}  // namespace rigmere

// Hashes consistent with the equalities above: every field, lists element by
// element; a policy hashes its name, direction and class names only.
template <>
struct std::hash<rigmere::SwitchAVProfile> {
    size_t operator()(const rigmere::SwitchAVProfile& p) const;
};
template <>
struct std::hash<rigmere::SwitchDHCPPool> {
    size_t operator()(const rigmere::SwitchDHCPPool& p) const;
};
template <>
struct std::hash<rigmere::SwitchClass> {
    size_t operator()(const rigmere::SwitchClass& c) const;
};
template <>
struct std::hash<rigmere::SwitchPolicy> {
    size_t operator()(const rigmere::SwitchPolicy& p) const;
};
template <>
struct std::hash<rigmere::SwitchVLAN> {
    size_t operator()(const rigmere::SwitchVLAN& v) const;
};
template <>
struct std::hash<rigmere::SwitchPort> {
    size_t operator()(const rigmere::SwitchPort& p) const;
};
