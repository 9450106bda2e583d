/*
 * Turns a preset's devices and the network data matched to them into the content of a network map:
 * switch and device boxes, links, stubs and notes. The constructor works in passes that feed each
 * other: it finds each device's ports, ranks the switches into tiers, adds switch boxes, sorts
 * devices into columns and adds their boxes, then makes the links and turns far-reaching ones into
 * stubs. Links and stubs look boxes up by id, so all boxes must be added before them. Last, the
 * columns go to place(), and toJson() dumps the result.
 */
#include "diagrams/layout/NetMapLayout.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "network/NetworkMatch.h"
#include "preset/DeviceTitle.h"
#include "preset/PresetIndex.h"
#include "util/NaturalOrder.h"
#include "util/QuotedText.h"
#include "util/Text.h"
#include "util/WorkProgress.h"

namespace rigmere {

// The numbers bind to the metrics by position, so a field added or moved in NetMapMetrics shifts
// the meaning of those after it in both sets.
const NetMapMetrics NetMapMetrics::screen{232, 68, 168, 70, 18, 60, 76, 12, 36, 18, 46, 12, 10, 9, 1, 24};
const NetMapMetrics NetMapMetrics::print{128, 40, 96, 36, 8, 24, 36, 7, 10, 10, 24, 7, 6, 5.5, 0.5, 0};

// The text goes into the JSON dump, so rewording it changes the dump's format. The return after
// the switch serves only a value outside the cases.
const char* tierName(NetTier tier) {
    switch (tier) {
        case NetTier::core: return "core";
        case NetTier::primary: return "primary";
        case NetTier::device: return "device";
        case NetTier::secondary: return "secondary";
    }
    return "";
}

const char* linkKindName(NetLinkKind kind) {
    switch (kind) {
        case NetLinkKind::primary: return "primary";
        case NetLinkKind::secondary: return "secondary";
        case NetLinkKind::other: return "other";
        case NetLinkKind::beyond: return "beyond";
        case NetLinkKind::uplink: return "uplink";
    }
    return "";
}

// The two ends are kept apart from the corners between them, so a link without waypoints still
// gives a line of two points.
std::vector<MapPoint> NetLink::path() const {
    std::vector<MapPoint> pts;
    pts.reserve(waypoints.size() + 2);
    pts.push_back(fromPt);
    pts.insert(pts.end(), waypoints.begin(), waypoints.end());
    pts.push_back(toPt);
    return pts;
}

namespace {

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty: find() would match at every position and the loop
// would not end.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

// The rank is the enumerator's own value, so reordering NetTier changes which end an uplink starts
// from and which links become stubs.
int tierRank(NetTier tier) { return static_cast<int>(tier); }

// Only the switch and the port number decide; speed, VLAN and the other fields may differ between
// two records of one port.
bool samePort(const PortInfo& a, const PortInfo& b) { return a.switchName == b.switchName && a.port == b.port; }

// Where one device sits on the switches.
struct Place {
    // For a device behind an unmanaged switch this is not the managed port but a made-up one on
    // the phantom switch.
    std::optional<PortInfo> primary;
    std::optional<PortInfo> secondary;
    // The device's ports that are neither of the two above, in the order of its record. The first
    // stands in for a primary where there is none, both for the column and for the box's text.
    std::vector<PortInfo> others;
};

// Appends a name to a list kept in first-seen order, once.
struct OrderedSet {
    std::vector<std::string> order;
    TextSet seen;
    void add(const std::string& name) {
        if (seen.insert(name).second) order.push_back(name);
    }
    bool contains(std::string_view name) const { return seen.find(name) != seen.end(); }
};

// Whole gigabits are written as such: 10000 gives 10G, while 100 stays 100M.
std::string speedPart(int64_t speedMb) {
    if (speedMb >= 1000) return std::to_string(speedMb / 1000) + "G";
    return std::to_string(speedMb) + "M";
}

}  // namespace

// The longer name must go first, because it contains the shorter one: the other way round
// TenGigabitEthernet1/1/1 would become TenGi1/1/1 instead of Te1/1/1.
std::string NetMapLayout::shortPortName(std::string name) {
    replaceAll(name, "TenGigabitEthernet", "Te");
    replaceAll(name, "GigabitEthernet", "Gi");
    return name;
}

// Empty texts have no vote, and with no others the result is empty, which the callers take as no
// majority to compare with. For 20, 10, 10, 20 both count two and 10 wins, since a later text must
// beat the count, not equal it.
std::string NetMapLayout::majority(const std::vector<std::string>& texts) {
    std::map<std::string, int64_t> counts;  // ordered by bytes, so the first of a tie is the smaller text
    for (const std::string& t : texts)
        if (!t.empty()) ++counts[t];
    std::string best;
    int64_t most = 0;
    for (const auto& [text, n] : counts)
        if (n > most) {
            best = text;
            most = n;
        }
    return best;
}

// The index is noted before the push, while size() is still the new box's place, and before the
// move empties the id. An id added twice would leave the earlier box in nodes_ but out of reach by
// id.
void NetMapLayout::addNode(NetNode node) {
    byId_[node.id] = static_cast<int>(nodes_.size());
    nodes_.push_back(std::move(node));
}

int NetMapLayout::indexOf(std::string_view id) const {
    auto found = byId_.find(id);
    return found == byId_.end() ? -1 : found->second;
}

// Points into nodes_, so the pointer holds only while no box is added. The constructor calls this
// after its last addNode().
const NetNode* NetMapLayout::node(std::string_view id) const {
    int i = indexOf(id);
    return i < 0 ? nullptr : &nodes_[static_cast<size_t>(i)];
}

// Switch ids start with "sw:" and device ids with "dev:", so a switch and a device of the same
// name stay apart.
const NetNode* NetMapLayout::switchNode(std::string_view name) const { return node("sw:" + std::string(name)); }

int64_t NetMapLayout::switchCount() const {
    return std::count_if(nodes_.begin(), nodes_.end(), [](const NetNode& n) { return n.isSwitch; });
}

// The first list holds devices the network data has no record of, the second those with a record
// but no port. An empty list gives no line.
std::vector<std::string> NetMapLayout::unplacedLines() const {
    std::vector<std::string> lines;
    if (!unknown_.empty()) lines.push_back("NOT PLACED IN THIS SYSTEM: " + text::join(unknown_, ", "));
    if (!portless_.empty()) lines.push_back("IN THIS SYSTEM ON NO PORT: " + text::join(portless_, ", "));
    return lines;
}

int64_t NetMapLayout::deviceCount() const {
    return std::count_if(nodes_.begin(), nodes_.end(), [](const NetNode& n) { return !n.isSwitch; });
}

int64_t NetMapLayout::uplinkCount() const {
    return std::count_if(links_.begin(), links_.end(), [](const NetLink& l) { return l.kind == NetLinkKind::uplink; });
}

NetMapLayout::NetMapLayout(const PresetIndex& index, const NetworkMatch& network, const NetMapMetrics& metrics)
    : metrics_(metrics), systemName_(network.source ? network.source->systemName : std::string()) {
    // Stands in when there is no source, so that the passes below can read it without null checks.
    // It is static because `source` only refers to it.
    static const NetworkSource emptySource;
    const NetworkSource& source = network.source ? *network.source : emptySource;
    const auto& devices = index.devices();

    auto portName = [&](const PortInfo& port) {
        // Without a record the bare number serves as the name: port 5 reads "5", with one it might
        // read "Gi1/0/5".
        const SwitchPortRecord* record = source.portRecord(port);
        return shortPortName(record ? record->name : std::to_string(port.port));
    };

    // ---- Places of the devices, and the switches they reach ----
    // Each device is drawn as itself: its place, box and links are kept by
    // its place in the file, since names repeat in real rigs.
    auto placeInFile = [&](const Device& device) { return index.placeOf(device).value_or(0); };
    std::vector<std::string> boxIds(index.preset().devices.size());
    for (const Device& device : devices) {
        const size_t ordinal = index.ordinal(device);
        // Two devices named Amp get "dev:Amp" and "dev:Amp" followed by U+001F and 1, so links and
        // columns can tell them apart.
        std::string& id = boxIds[placeInFile(device)];
        id = "dev:" + device.name;
        if (ordinal > 0) id += '\x1F' + std::to_string(ordinal);
    }
    auto boxId = [&](const Device& device) -> const std::string& { return boxIds[placeInFile(device)]; };

    OrderedSet switchSet;
    // The source's own switches come first, so one without any device still gets a box. Switches
    // known only from a device's ports join in the loop below.
    for (const SwitchInfo& s : source.switches) switchSet.add(s.name);
    std::vector<Place> places(index.preset().devices.size());
    auto placeOfDevice = [&](const Device& device) -> const Place& { return places[placeInFile(device)]; };
    TextMap<PortInfo> phantoms;  // phantom switch name → the managed port it hangs off
    for (const Device& device : devices) {
        // A report laying out a large network map stops here, device by
        // device, and in every pass below.
        WorkProgress::checkCurrent();
        const NetworkInfo* info = network.record(placeInFile(device));
        // A named list makes both arms of the conditional lvalues, so `ports` refers to the
        // record's list instead of copying it.
        const std::vector<PortInfo> noPorts;
        const std::vector<PortInfo>& ports = info ? info->ports : noPorts;
        Place place;
        place.primary = network.primaryPort(index, device);
        place.secondary = network.secondaryPort(index, device);
        for (const PortInfo& p : ports) {
            if (place.primary && samePort(p, *place.primary)) continue;
            if (place.secondary && samePort(p, *place.secondary)) continue;
            place.others.push_back(p);
        }
        // Replaces the real port with port 0 on a phantom switch named after it, so all devices
        // beyond one port meet in one box. This must follow the loop above: against the made-up
        // port the real one would no longer match and would end up among the others. The map takes
        // its copy of the real port before it is overwritten.
        if (place.primary && place.primary->beyond) {
            std::string phantom = "Unmanaged switch beyond " + place.primary->switchName + " " + portName(*place.primary);
            phantoms.insert_or_assign(phantom, *place.primary);
            place.primary = PortInfo{phantom, "", 0, 0, "", false, false, ""};
        }
        if (place.primary) switchSet.add(place.primary->switchName);
        if (place.secondary) switchSet.add(place.secondary->switchName);
        for (const PortInfo& p : place.others) switchSet.add(p.switchName);
        places[placeInFile(device)] = std::move(place);
    }
    auto isPhantom = [&](std::string_view name) { return phantoms.find(name) != phantoms.end(); };

    std::vector<std::string> primaryVLANs, secondaryVLANs;
    for (const Device& device : devices) {
        const Place& place = placeOfDevice(device);
        if (place.primary) primaryVLANs.push_back(place.primary->vlan);
        if (place.secondary) secondaryVLANs.push_back(place.secondary->vlan);
    }
    // Phantom ports carry no VLAN and so do not sway this. The link tags below flag ports whose
    // VLAN differs from it.
    const std::string primaryMajority = majority(primaryVLANs);
    const std::string secondaryMajority = majority(secondaryVLANs);

    // ---- Device lists and tiers ----
    TextMap<std::vector<const Device*>> primaryList, secondaryList, otherList;
    for (const Device& device : devices) {
        const Place& place = placeOfDevice(device);
        // These lists name a switch's devices by every port they have, for tiers and counts; the
        // columns further down put each device in one place only. A device with two other ports on
        // one switch appears twice in its list.
        if (place.primary) primaryList[place.primary->switchName].push_back(&device);
        for (const PortInfo& p : place.others) otherList[p.switchName].push_back(&device);
        if (place.secondary) secondaryList[place.secondary->switchName].push_back(&device);
    }
    TextMap<NetTier> tiers;
    for (const std::string& name : switchSet.order) {
        NetTier tier = NetTier::core;
        // One primary or other port is enough to make a switch primary, however many secondary
        // ports it also has. A switch that no device reaches stays core.
        if (isPhantom(name) || primaryList.count(name) || otherList.count(name)) tier = NetTier::primary;
        else if (secondaryList.count(name)) tier = NetTier::secondary;
        tiers[name] = tier;
    }
    std::vector<std::string> switchList = switchSet.order;
    std::stable_sort(switchList.begin(), switchList.end(), naturalLess);

    // ---- Switch boxes ----
    TextMap<int64_t> crossing;
    for (const NetworkMatch::Crossing& c : network.interSwitch(index)) {
        crossing[c.from] += c.channels;
        // Eight channels from A to B count eight for A and eight for B, but an entry with the same
        // switch at both ends counts once.
        if (c.to != c.from) crossing[c.to] += c.channels;
    }
    TextSet deviceMACs;
    for (const Device& device : devices) {
        if (auto mac = device.macAddress()) {
            deviceMACs.insert(*mac);
            // The secondary interface is taken to have the address one above the primary, so that
            // one belongs to the device as well.
            if (auto next = NetworkSource::nextMAC(*mac)) deviceMACs.insert(*next);
        }
        if (const NetworkInfo* info = network.record(placeInFile(device)); info && !info->mac.empty())
            deviceMACs.insert(info->mac);
    }
    TextMap<const SwitchInfo*> switchRecords;
    // Keeps the first record where a name repeats. The pointers lead into `source`, which outlives
    // this map.
    for (const SwitchInfo& s : source.switches) switchRecords.try_emplace(s.name, &s);

    nodes_.reserve(switchList.size() + devices.size());
    for (const std::string& name : switchList) {
        WorkProgress::checkCurrent();
        NetNode box;
        box.id = "sw:" + name;
        box.name = name;
        box.isSwitch = true;
        box.phantom = isPhantom(name);
        // A phantom has no record of its own, so its subtitle names the managed switch and port it
        // hangs off.
        if (box.phantom) {
            const PortInfo& upstream = phantoms.at(name);
            box.subtitle = "beyond " + text::isolated(upstream.switchName) + " · " +
                           text::isolated(portName(upstream)) + " · not read";
        } else if (auto record = switchRecords.find(name); record != switchRecords.end()) {
            std::vector<std::string> parts;
            if (!record->second->model.empty()) parts.push_back(text::isolated(record->second->model));
            if (!record->second->ip.empty()) parts.push_back(text::isolated(record->second->ip));
            box.subtitle = text::join(parts, " · ");
        }
        // Holds pointers, so a device with both its primary and secondary port here counts once,
        // while two devices sharing a name count as two.
        std::unordered_set<const Device*> dante;
        for (const auto* list : {&primaryList, &secondaryList, &otherList})
            if (auto found = list->find(name); found != list->end()) dante.insert(found->second.begin(), found->second.end());
        std::vector<std::string> counts;
        if (!dante.empty()) counts.push_back(std::to_string(dante.size()) + " DANTE");
        if (int64_t other = source.otherMACs(name, deviceMACs); other > 0) counts.push_back(std::to_string(other) + " OTHER");
        if (auto found = crossing.find(name); found != crossing.end() && found->second > 0)
            counts.push_back(std::to_string(found->second) + " CH ACROSS UPLINKS");
        box.detail = text::join(counts, " · ");
        box.tier = tiers.at(name);
        std::vector<std::string> lines;
        for (const std::string& line : {box.phantom ? std::string("Unmanaged switch") : text::isolated(name), box.subtitle,
                                        box.detail})
            if (!line.empty()) lines.push_back(line);
        box.tooltip = text::join(lines, "\n");
        addNode(std::move(box));
    }

    // ---- Device columns and the group order ----
    TextMap<std::vector<const Device*>> primaryColumns, secondaryColumns;
    for (const Device& device : devices) {
        const Place& place = placeOfDevice(device);
        // The order decides where a device with several ports is drawn: at its primary switch,
        // else at that of its first other port, else in a secondary column. With none of these it
        // gets no box at all.
        if (place.primary) primaryColumns[place.primary->switchName].push_back(&device);
        else if (!place.others.empty()) primaryColumns[place.others.front().switchName].push_back(&device);
        else if (place.secondary) secondaryColumns[place.secondary->switchName].push_back(&device);
        else {
            unplaced_.push_back(DeviceTitle::shown(index, device));
            (network.record(placeInFile(device)) ? portless_ : unknown_).push_back(unplaced_.back());
        }
    }
    // Port numbers compare as numbers, so 5 comes before 12, and names break ties. In phantom and
    // secondary columns every key is 0, so there the name alone decides.
    auto portSort = [&](const Device* a, const Device* b) {
        auto key = [&](const Device* d) -> int64_t {
            const Place& place = placeOfDevice(*d);
            if (place.primary) return place.primary->port;
            if (!place.others.empty()) return place.others.front().port;
            return 0;
        };
        int64_t ka = key(a), kb = key(b);
        if (ka != kb) return ka < kb;
        return naturalLess(a->name, b->name);
    };
    // Columns of devices in port order, each device once.
    std::vector<std::pair<std::string, std::vector<const Device*>>> columnOrder;
    for (const std::string& name : switchList) {
        if (tiers.at(name) != NetTier::primary) continue;
        std::vector<const Device*> column;
        // A primary switch may have no column of its own, when its devices are drawn at another
        // switch; it then still gets an empty group.
        if (auto found = primaryColumns.find(name); found != primaryColumns.end()) column = found->second;
        std::stable_sort(column.begin(), column.end(), portSort);
        columnOrder.emplace_back("sw:" + name, std::move(column));
    }
    for (const std::string& name : switchList) {
        auto found = secondaryColumns.find(name);
        if (found == secondaryColumns.end()) continue;
        std::vector<const Device*> column = found->second;
        std::stable_sort(column.begin(), column.end(), portSort);
        // A primary switch can also have devices that reach it by secondary port alone. The prefix
        // keeps that group apart from its "sw:" group.
        columnOrder.emplace_back("sec:" + name, std::move(column));
    }

    // ---- Device boxes ----
    auto portLine = [&](const PortInfo& p) {
        return text::isolated(p.switchName) + " · port " + text::isolated(portName(p)) + " · " + p.speedText();
    };
    std::vector<GroupEntry> groupOrder;
    groupOrder.reserve(columnOrder.size());
    for (const auto& [switchId, column] : columnOrder) {
        GroupEntry entry{switchId, {}};
        entry.devices.reserve(column.size());
        for (const Device* device : column) {
            WorkProgress::checkCurrent();
            const Place& place = placeOfDevice(*device);
            NetNode box;
            box.id = boxId(*device);
            box.name = device->name;
            box.ordinal = index.ordinal(*device);
            box.title = DeviceTitle::shown(index, *device);
            box.subtitle = DeviceTitle::makerAndPlace(index, *device);
            std::vector<std::string> lines{text::isolated(device->name), box.subtitle};
            // Must be tested before the real ports: the phantom's port 0 would otherwise be shown
            // as if it had been read.
            if (place.primary && isPhantom(place.primary->switchName)) {
                box.detail = "PORT NOT READ";
                lines.push_back(text::isolated(text::lower(place.primary->switchName)) + " · port not read");
            } else if (const PortInfo* p = place.primary ? &*place.primary
                                           : !place.others.empty() ? &place.others.front()
                                                                   : nullptr) {
                box.detail = text::upper(text::isolated(portName(*p)) + " · " + p->speedText());
                lines.push_back(portLine(*p));
            }
            if (place.secondary) {
                const PortInfo& s = *place.secondary;
                box.detail2 = text::upper("SEC " + text::isolated(portName(s)) + " · " + s.speedText());
                std::string line = "secondary: " + portLine(s);
                if (!s.vlan.empty()) line += " · VLAN " + text::isolated(s.vlan);
                lines.push_back(line);
            }
            box.tooltip = text::join(lines, "\n");
            // Copies the id before the box is moved away. Groups hold ids, not pointers, because
            // nodes_ is still growing.
            entry.devices.push_back(box.id);
            addNode(std::move(box));
        }
        groupOrder.push_back(std::move(entry));
    }

    // ---- Device links ----
    for (const Device& device : devices) {
        WorkProgress::checkCurrent();
        const std::string& id = boxId(device);
        // Devices that went to unplaced_ have no box, so there is nothing to draw a link from.
        if (indexOf(id) < 0) continue;
        const Place& place = placeOfDevice(device);
        if (place.primary) {
            const PortInfo& p = *place.primary;
            bool phantom = isPhantom(p.switchName);
            // The suffix tells a device's links apart: "|p" for primary, "|s" for secondary and
            // "|o0", "|o1" and so on for the others.
            NetLink link{id + "|p", id, "sw:" + p.switchName, NetLinkKind::primary};
            // Port and speed belong to the managed switch's port, so for a phantom they go on the
            // link from it to that switch, made further down.
            link.toPort = phantom ? "" : portName(p);
            link.speedMb = phantom ? 0 : p.speedMb;
            link.tooltip = text::isolated(device.name) + " primary — " + p.text();
            // The empty branch keeps phantom links untagged. A link has room for one tag, and the
            // first match wins: a 100 Mb port on an unusual VLAN shows its speed, not the VLAN. A
            // speed of 0 is not flagged as slow.
            if (phantom) {
            } else if (p.behind) {
                link.tag = "SHARED PORT";
            } else if (p.speedMb >= 1 && p.speedMb <= 999) {
                link.tag = p.speedText();
                link.tagWarn = true;
            } else if (!p.vlan.empty() && !primaryMajority.empty() && p.vlan != primaryMajority) {
                link.tag = "VLAN " + text::isolated(p.vlan);
                link.tagWarn = true;
            }
            links_.push_back(std::move(link));
        }
        if (place.secondary) {
            const PortInfo& s = *place.secondary;
            NetLink link{id + "|s", id, "sw:" + s.switchName, NetLinkKind::secondary};
            link.toPort = portName(s);
            link.speedMb = s.speedMb;
            link.tooltip = text::isolated(device.name) + " secondary (the MAC one above its primary) — " + s.text();
            // Same order as for the primary, but measured against the secondary ports' own
            // majority, since the two networks may use different VLANs.
            if (s.speedMb >= 1 && s.speedMb <= 999) {
                link.tag = s.speedText();
                link.tagWarn = true;
            } else if (!s.vlan.empty() && !secondaryMajority.empty() && s.vlan != secondaryMajority) {
                link.tag = "VLAN " + text::isolated(s.vlan);
                link.tagWarn = true;
            }
            links_.push_back(std::move(link));
        }
        for (size_t i = 0; i < place.others.size(); ++i) {
            const PortInfo& o = place.others[i];
            NetLink link{id + "|o" + std::to_string(i), id, "sw:" + o.switchName, NetLinkKind::other};
            link.toPort = portName(o);
            link.speedMb = o.speedMb;
            link.tooltip = text::isolated(device.name) + ", another interface — " + o.text();
            // Shows the VLAN whether or not it is the usual one, and without a warning.
            link.tag = o.vlan.empty() ? "OTHER NIC" : "VLAN " + text::isolated(o.vlan);
            links_.push_back(std::move(link));
        }
    }

    // ---- Uplinks and phantom links ----
    for (const NetworkSource::Uplink& up : source.uplinks()) {
        WorkProgress::checkCurrent();
        const NetNode* a = switchNode(up.a);
        const NetNode* b = switchNode(up.b);
        // An uplink can name a switch that has no box; it is left out, since a link needs both
        // ends.
        if (!a || !b) continue;
        // Starts the link at the end of higher rank: with a at rank 0 and b at rank 1 it runs from
        // b to a, and equal ranks keep a first. The same flag must swap the port names, or each
        // would stand at the wrong switch.
        bool fromB = tierRank(a->tier) < tierRank(b->tier);
        std::string aPort = up.aPortName, bPort = up.bPortName;
        replaceAll(aPort, "GigabitEthernet", "Gi");
        replaceAll(bPort, "GigabitEthernet", "Gi");
        NetLink link{"up:" + up.id(), fromB ? b->id : a->id, fromB ? a->id : b->id, NetLinkKind::uplink};
        link.fromPort = fromB ? bPort : aPort;
        link.toPort = fromB ? aPort : bPort;
        link.speedMb = up.speedMb;
        std::string speed = up.speedMb >= 1000 ? std::to_string(up.speedMb / 1000) + "G"
                            : up.speedMb >= 1  ? std::to_string(up.speedMb) + "M"
                                               : std::string();
        link.tag = speed;
        // VLAN 1 and an empty one are not mentioned. An uplink of 10000 on VLAN 20 joins 10G and
        // VLAN 20, and without a speed the VLAN stands alone.
        if (!up.vlan.empty() && up.vlan != "1")
            link.tag += (speed.empty() ? "" : " · ") + ("VLAN " + text::isolated(up.vlan));
        link.tooltip = text::isolated(up.a) + " port " + text::isolated(up.aPortName) + " — " + text::isolated(up.b);
        if (!up.bPortName.empty()) link.tooltip += " port " + text::isolated(up.bPortName);
        if (!link.tag.empty()) link.tooltip += " · " + link.tag;
        links_.push_back(std::move(link));
    }
    // The phantom map has no order of its own; the switch list gives a stable one.
    for (const std::string& name : switchList) {
        auto found = phantoms.find(name);
        if (found == phantoms.end()) continue;
        const PortInfo& upstream = found->second;
        // The managed switch was not added on the phantom's account, so it has a box only if the
        // source lists it or some device's port leads to it.
        if (!switchNode(upstream.switchName)) continue;
        NetLink link{"up:phantom:" + name, "sw:" + name, "sw:" + upstream.switchName, NetLinkKind::beyond};
        link.toPort = portName(upstream);
        link.speedMb = upstream.speedMb;
        link.tooltip = "an unmanaged switch beyond " + text::isolated(upstream.switchName) + " port " +
                       text::isolated(portName(upstream)) +
                       " — Portolan reads no table for it";
        links_.push_back(std::move(link));
    }

    // ---- Links that would cross a whole row become stub pairs ----
    {
        std::vector<NetLink> kept;
        kept.reserve(links_.size());
        for (NetLink& link : links_) {
            const NetNode* from = node(link.from);
            const NetNode* to = node(link.to);
            // Ranks 0 and 2 count as too far apart, 0 and 1 do not. The link is dropped and each
            // switch gets a stub naming the port at its own end and the switch and port at the
            // other. Device links fail the switch test and are kept.
            if (from && to && from->isSwitch && to->isSwitch && std::abs(tierRank(from->tier) - tierRank(to->tier)) >= 2) {
                std::string suffix = link.tag.empty() ? "" : " · " + link.tag;
                stubs_.push_back(NetStub{from->id, text::upper(text::isolated(link.fromPort)) + " → " +
                                                       text::isolated(to->name) + " " + text::isolated(link.toPort) + suffix});
                stubs_.push_back(NetStub{to->id, text::upper(text::isolated(link.toPort)) + " → " +
                                                     text::isolated(from->name) + " " + text::isolated(link.fromPort) + suffix});
                continue;
            }
            kept.push_back(std::move(link));
        }
        links_ = std::move(kept);
    }

    // ---- Open ten-gigabit ports and switches with no uplink ----
    TextSet linked;
    for (const NetLink& link : links_)
        if (link.kind == NetLinkKind::uplink) {
            // Collects the switches that already show something about an uplink, so that the last
            // loop can mark the rest.
            linked.insert(link.from);
            linked.insert(link.to);
        }
    for (const std::string& name : switchList) {
        std::vector<SwitchPortRecord> open = source.unresolvedUplinkPorts(name);
        if (open.empty()) continue;
        // Three open ports of which the first runs at 10000 read "3 × 10G UP · LINK NOT READ"; the
        // first port's speed speaks for all.
        stubs_.push_back(NetStub{"sw:" + name, std::to_string(open.size()) + " × " + speedPart(open.front().speedMb) +
                                                   " UP · LINK NOT READ"});
        linked.insert("sw:" + name);
    }
    // Uplinks turned into stubs above are no longer in links_, so their switches are picked up
    // here.
    for (const NetStub& stub : stubs_) linked.insert(stub.node);
    for (const std::string& name : switchList) {
        const std::string id = "sw:" + name;
        // Without a port table nothing can be said about uplinks, so such switches and the
        // phantoms stay unmarked. Every name in switchList got a box earlier, so the index below
        // is valid.
        if (linked.count(id) || !source.switchPorts.count(name) || isPhantom(name)) continue;
        NetNode& box = nodes_[static_cast<size_t>(indexOf(id))];
        box.detail += (box.detail.empty() ? "" : " · ") + std::string("NO UPLINK READ");
    }

    // ---- Notes ----
    if (source.switchPorts.empty())
        notes_.push_back(
            "This system file carries no switch port tables, so uplinks and secondary ports are not drawn; a Portolan "
            "JSON report has them.");
    else if (!stubs_.empty())
        notes_.push_back(
            "Open stubs are ten-gigabit ports the report saw up but read no addresses on — the core links between the "
            "primary switches are not resolved.");

    WorkProgress::checkCurrent();
    // Nothing above sets a frame or a point, so this comes last, when boxes, links and stubs are
    // complete.
    place(groupOrder);
}

// ---------------------------------------------------------------------------
// Dump

namespace {

nlohmann::json pointJson(MapPoint p) { return nlohmann::json::array({p.x, p.y}); }
nlohmann::json pointsJson(const std::vector<MapPoint>& pts) {
    // Starts as an array so that no points dump as [] and not as null, which a fresh json value
    // would be.
    nlohmann::json out = nlohmann::json::array();
    for (MapPoint p : pts) out.push_back(pointJson(p));
    return out;
}
nlohmann::json rectJson(const MapRect& r) { return nlohmann::json::array({r.x, r.y, r.width, r.height}); }

}  // namespace

// Keys may be set in any order, as nlohmann::json sorts them by default. Arrays keep the map's own
// order, so that order shows in the dump.
nlohmann::json NetMapLayout::toJson() const {
    nlohmann::json j;
    j["systemName"] = systemName_;
    j["size"] = nlohmann::json::array({size_.width, size_.height});
    j["footTop"] = footTop_;
    // A braced list of pairs that each start with a string becomes a JSON object, not an array of
    // arrays; the entries below rely on this too.
    j["counts"] = {{"switches", switchCount()}, {"devices", deviceCount()}, {"uplinks", uplinkCount()}};
    j["nodes"] = nlohmann::json::array();
    for (const NetNode& n : nodes_)
        j["nodes"].push_back({{"id", n.id},
                              {"name", n.name},
                              {"isSwitch", n.isSwitch},
                              {"subtitle", n.subtitle},
                              {"detail", n.detail},
                              {"detail2", n.detail2},
                              {"tier", tierName(n.tier)},
                              {"frame", rectJson(n.frame)},
                              {"tooltip", n.tooltip},
                              {"phantom", n.phantom}});
    j["links"] = nlohmann::json::array();
    // Writes each link's whole path with both ends, so a reader need not join ports and waypoints.
    for (const NetLink& l : links_)
        j["links"].push_back({{"id", l.id},
                              {"from", l.from},
                              {"to", l.to},
                              {"kind", linkKindName(l.kind)},
                              {"fromPort", l.fromPort},
                              {"toPort", l.toPort},
                              {"speedMb", l.speedMb},
                              {"tag", l.tag},
                              {"tagWarn", l.tagWarn},
                              {"path", pointsJson(l.path())},
                              {"tooltip", l.tooltip}});
    j["buses"] = nlohmann::json::array();
    for (const NetBus& b : buses_)
        j["buses"].push_back({{"id", b.id},
                              {"column", b.column},
                              {"target", b.target},
                              {"kind", linkKindName(b.kind)},
                              {"x", b.x},
                              {"speedMb", b.speedMb},
                              {"stubs", b.stubs},
                              {"junctions", pointsJson(b.junctions)},
                              {"path", pointsJson(b.path)},
                              {"tooltip", b.tooltip}});
    j["stubs"] = nlohmann::json::array();
    for (const NetStub& s : stubs_)
        j["stubs"].push_back(
            {{"node", s.node}, {"text", s.text}, {"pt", pointJson(s.pt)}, {"end", pointJson(s.end)}, {"up", s.up}});
    j["groups"] = nlohmann::json::array();
    for (const NetGroupSpan& g : groups_) j["groups"].push_back({{"switchId", g.switchId}, {"x0", g.x0}, {"x1", g.x1}});
    // Holds the unknown and the portless devices together, in device order; the split between them
    // is not dumped.
    j["unplaced"] = unplaced_;
    j["notes"] = notes_;
    return j;
}

}  // namespace rigmere
