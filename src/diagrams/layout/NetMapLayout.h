#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "diagrams/layout/MapLayout.h"
#include "util/TextHash.h"

namespace rigmere {

class PresetIndex;
struct NetworkMatch;
struct Device;

// Every dimension of the network map, in points.
struct NetMapMetrics {
    double switchW, switchH, deviceW, deviceH, nodeGap, groupGap, tierGap, trackPitch, margin, portPitch, stubH;
    double fontSize, smallSize, tagSize, lineWidth, grid;

    static const NetMapMetrics screen;
    static const NetMapMetrics print;
};

// Rows top to bottom; the order is also compared numerically.
enum class NetTier { core, primary, device, secondary };
inline constexpr NetTier kAllNetTiers[] = {NetTier::core, NetTier::primary, NetTier::device, NetTier::secondary};
const char* tierName(NetTier tier);

enum class NetLinkKind { primary, secondary, other, beyond, uplink };
const char* linkKindName(NetLinkKind kind);

struct NetNode {
    // "sw:" + switch name, or "dev:" + device name with U+001F and a count
    // added for the second and later devices of one name.
    std::string id;
    std::string name;
    size_t ordinal = 0;  // a device's place among the devices of its name, in file order
    // A device as notes name it: the name, with the model where another
    // device shares the name (the index's title as a page shows it, the
    // name and the model each through the label step).
    std::string title;
    bool isSwitch = false;
    std::string subtitle;
    std::string detail;
    std::string detail2;
    bool detailWarn = false;
    NetTier tier = NetTier::device;
    MapRect frame;
    std::string tooltip;
    bool phantom = false;  // an unmanaged switch no port table describes

    std::string deviceName() const { return isSwitch ? std::string() : name; }
};

struct NetLink {
    std::string id;
    std::string from;  // the device, the phantom switch, or the switch in the lower row
    std::string to;    // always a switch
    NetLinkKind kind = NetLinkKind::primary;
    std::string fromPort;
    std::string toPort;
    int64_t speedMb = 0;
    std::string tag;
    bool tagWarn = false;
    MapPoint fromPt;
    MapPoint toPt;
    std::vector<MapPoint> waypoints;
    std::string tooltip;

    std::vector<MapPoint> path() const;
};

// A vertical line beside a device column gathering its devices' links to one switch.
struct NetBus {
    std::string id;
    int column = 0;
    std::string target;
    NetLinkKind kind = NetLinkKind::primary;
    double x = 0;
    int64_t speedMb = 0;
    std::vector<int> stubs;  // positions in links of the links on this bus, ascending
    std::vector<MapPoint> junctions;
    std::vector<MapPoint> path;
    std::string tooltip;
};

// A short open line from a switch box where a link is not drawn whole.
struct NetStub {
    std::string node;
    std::string text;
    MapPoint pt;
    MapPoint end;
    bool up = true;
};

struct NetGroupSpan {
    std::string switchId;
    double x0 = 0;
    double x1 = 0;
};

// The network map of a preset joined to a monitor system: built and placed
// once by the constructor, then only read.
class NetMapLayout {
public:
    // One column handed to the placement: its switch id and the ids of its
    // device boxes in port order.
    struct GroupEntry {
        std::string switchId;
        std::vector<std::string> devices;
    };

    NetMapLayout(const PresetIndex& index, const NetworkMatch& network, const NetMapMetrics& metrics);
    NetMapLayout(const NetMapLayout&) = delete;
    NetMapLayout& operator=(const NetMapLayout&) = delete;

    const std::vector<NetNode>& nodes() const { return nodes_; }
    const std::vector<NetLink>& links() const { return links_; }
    const std::vector<NetStub>& stubs() const { return stubs_; }
    const std::vector<NetBus>& buses() const { return buses_; }
    const std::vector<NetGroupSpan>& groups() const { return groups_; }
    // The devices placed on no port, each by its title.
    const std::vector<std::string>& unplaced() const { return unplaced_; }
    // The foot's lines of those devices, each only where it names any: the
    // ones the system has no record of, then the ones it knows on no port.
    // "Not placed" is said only of the first, as the Overview says it.
    std::vector<std::string> unplacedLines() const;
    const std::vector<std::string>& notes() const { return notes_; }
    MapSize size() const { return size_; }
    double footTop() const { return footTop_; }
    const NetMapMetrics& metrics() const { return metrics_; }
    const std::string& systemName() const { return systemName_; }

    int64_t switchCount() const;
    int64_t deviceCount() const;
    int64_t uplinkCount() const;
    const NetNode* node(std::string_view id) const;
    const NetNode* switchNode(std::string_view name) const;
    // Position in nodes of the node entered under this id, or -1.
    int indexOf(std::string_view id) const;

    // The laid-out map as canonical-JSON-ready data.
    nlohmann::json toJson() const;

    // Short switch-port name helpers shared by the building steps.
    static std::string shortPortName(std::string name);
    // The most frequent non-empty text; ties go to the smaller text; "" when none.
    static std::string majority(const std::vector<std::string>& texts);

private:
    void addNode(NetNode node);
    void place(const std::vector<GroupEntry>& groupOrder);

    std::vector<NetNode> nodes_;
    std::vector<NetLink> links_;
    std::vector<NetStub> stubs_;
    std::vector<NetBus> buses_;
    std::vector<NetGroupSpan> groups_;
    std::vector<std::string> unplaced_;
    std::vector<std::string> unknown_;   // of unplaced_, those without a record
    std::vector<std::string> portless_;  // and those with one
    std::vector<std::string> notes_;
    MapSize size_;
    double footTop_ = 0;
    NetMapMetrics metrics_;
    std::string systemName_;
    TextMap<int> byId_;
};

}  // namespace rigmere
