/*
 * Turns a filled LiveSnapshot into what a view shows: lines of text about the controller's
 * interface and host, and lists of devices with clock or link trouble. The device queries start
 * from one walk sorted by name and then count, filter or sort again; each list of rows and its
 * matching list of records come from the same query, so their entries line up. Nothing is cached
 * or changed. The record pointers handed out point into `devices` and hold only while that vector
 * is neither changed nor destroyed.
 */
#include <algorithm>
#include <unordered_map>

#include "live/LiveModel.h"
#include "util/NaturalOrder.h"
#include "util/QuotedText.h"
#include "util/Text.h"

namespace rigmere {

namespace {

constexpr std::string_view dot = " \u00B7 ";

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    return text::join(parts, separator);
}

// The file's addresses listed in one of our lines, each kept to itself.
std::string joinedIsolated(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (const std::string& part : parts) {
        if (!out.empty()) out += separator;
        out += text::isolated(part);
    }
    return out;
}

// Leaves the case alone; leaderDevice() raises it afterwards, so "00:1d:c1" ends up as "001DC1"
// there.
std::string withoutColons(std::string_view mac) {
    std::string out;
    out.reserve(mac.size());
    for (char c : mac)
        if (c != ':') out.push_back(c);
    return out;
}

// The devices by name in byte order, devices of one name in list order.
std::vector<const LiveDevice*> byName(const std::vector<LiveDevice>& devices) {
    // Sorting pointers leaves `devices` in its own order and copies no records.
    std::vector<const LiveDevice*> sorted;
    sorted.reserve(devices.size());
    for (const LiveDevice& device : devices) sorted.push_back(&device);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const LiveDevice* a, const LiveDevice* b) { return a->name < b->name; });
    return sorted;
}

}  // namespace

// With a port, name and port are isolated separately inside the brackets; without one the name
// comes back bare, so callers that embed the title isolate it again.
std::string LiveSnapshot::interfaceTitle() const {
    if (interfaceName.empty()) return {};
    if (interfacePort.empty()) return interfaceName;
    return text::isolated(interfaceName) + " (" + text::isolated(interfacePort) + ")";
}

std::string LiveSnapshot::interfaceLine() const {
    if (interfaceName.empty()) return "\u2014";
    std::vector<std::string> parts{text::isolated(interfaceTitle())};
    // Any status other than these two words, an empty one included, falls back to the MAC if there
    // is one.
    if (interfaceStatus == "active") parts.push_back("link up");
    else if (interfaceStatus == "inactive") parts.push_back("no link");
    else if (!interfaceMAC.empty()) parts.push_back(text::isolated(interfaceMAC));
    // An empty status means the interface's state is not known, so the line then says nothing
    // about addresses rather than claiming there are none.
    if (!interfaceStatus.empty())
        parts.push_back(interfaceAddresses.empty() ? "no IPv4 address" : joinedIsolated(interfaceAddresses, ", "));
    return joined(parts, dot);
}

// Does not check that `devices` is empty: the first sentence is added regardless, so call it only
// when isEmpty() holds.
std::vector<std::string> LiveSnapshot::emptyLines() const {
    std::vector<std::string> lines{
        "Dante Controller listed no devices when this was exported, so there are no devices, subscriptions or clock "
        "states to show."};
    if (!interfaceName.empty()) {
        std::string line = "Its Dante interface was " + text::isolated(interfaceTitle());
        if (interfaceStatus == "inactive") {
            line += ", and that interface had no link";
            line += interfaceAddresses.empty() ? " and no IPv4 address."
                                               : "; its address was " + joinedIsolated(interfaceAddresses, ", ") + ".";
        } else if (interfaceStatus == "active") {
            line += ", link up";
            line += interfaceAddresses.empty() ? ", with no IPv4 address."
                                               : " at " + joinedIsolated(interfaceAddresses, ", ") + ".";
        } else {
            line += ".";
        }
        lines.push_back(std::move(line));
    }
    // Without a status for the Dante interface the other interfaces are not mentioned, since an
    // empty list would then read as a finding that no interface had an address.
    if (!interfaceStatus.empty()) {
        std::vector<std::string> worded;
        worded.reserve(otherInterfaces.size());
        for (const auto& other : otherInterfaces)
            worded.push_back(text::isolated(other.name) + (other.port.empty() ? "" : " (" + text::isolated(other.port) + ")") +
                             " at " + text::isolated(other.address));
        if (worded.empty()) lines.push_back("No interface on the Mac held an IPv4 address.");
        else if (worded.size() == 1) lines.push_back("The only interface with an address was " + worded[0] + ".");
        else lines.push_back("Interfaces with an address: " + joined(worded, "; ") + ".");
    }
    // Only events from the "events" source count, so a snapshot full of gateway or agent lines
    // still gets this sentence.
    bool eventLogHasEvents = std::any_of(events.begin(), events.end(),
                                         [](const LogEvent& e) { return e.source() == "events"; });
    if (!eventLogHasEvents) lines.push_back("The event log holds no events.");
    return lines;
}

std::string LiveSnapshot::summary() const {
    std::string first = "Dante Controller ";
    if (!controllerVersion.empty()) first += text::isolated(controllerVersion) + " ";
    first += "on " + (host.empty() ? std::string("its Mac") : text::isolated(host));
    if (interfaceName.empty()) return first;
    // `dot` is a string_view, which cannot be added to a std::string with +, hence the conversion.
    return first + std::string(dot) + "interface " + text::isolated(interfaceName);
}

// Works in two passes over the same name order: the first picks the most reported grandmaster id,
// the second finds the device that owns it.
const LiveDevice* LiveSnapshot::leaderDevice() const {
    const std::vector<const LiveDevice*> walk = byName(devices);
    // Count each reported grandmaster, remembering the order of first
    // appearance so that of equal counts the first met wins.
    std::unordered_map<std::string, size_t> counts;
    std::vector<std::string> order;
    for (const LiveDevice* device : walk) {
        if (device->clock.grandmasterUuid.empty()) continue;
        // Upper case makes ids that differ only in case count as one.
        std::string id = text::upper(device->clock.grandmasterUuid);
        // The count is 0 only at the first sighting, so `order` holds each id once. The map has
        // already copied its key when `id` is moved away.
        if (counts[id]++ == 0) order.push_back(std::move(id));
    }
    if (order.empty()) return nullptr;
    // `pick` points into `order`, which must not grow from here on. The strict > below keeps the
    // earlier id on a tie: reports A, B, B, A give 2 each, and A stays.
    const std::string* pick = &order.front();
    for (const auto& id : order)
        if (counts[id] > counts[*pick]) pick = &id;

    // If no record carries the chosen id the result is null; the runner-up is not tried. A
    // device's own MAC is compared with its punctuation as written, an interface's with the colons
    // removed.
    for (const LiveDevice* device : walk) {
        if (text::upper(device->mac) == *pick) return device;
        for (const auto& interface : device->interfaces)
            if (text::upper(withoutColons(interface.mac)) == *pick) return device;
    }
    return nullptr;
}

// Empty also when a grandmaster is reported but no listed device matches it.
std::string LiveSnapshot::leaderName() const {
    const LiveDevice* leader = leaderDevice();
    return leader ? leader->name : std::string();
}

std::vector<const LiveDevice*> LiveSnapshot::outOfSyncDevices() const {
    std::vector<const LiveDevice*> found;
    for (const LiveDevice* device : byName(devices))
        if (device->clockIsProblem()) found.push_back(device);
    // Being stable, this keeps the byName() order wherever naturalLess ranks two names as equal,
    // so the result does not vary between calls.
    std::stable_sort(found.begin(), found.end(),
                     [](const LiveDevice* a, const LiveDevice* b) { return naturalLess(a->name, b->name); });
    return found;
}

std::vector<std::string> LiveSnapshot::outOfSync() const {
    std::vector<std::string> names;
    for (const LiveDevice* device : outOfSyncDevices()) names.push_back(device->name);
    return names;
}

namespace {

// The interfaces that pass `keep`, each with its device, by device name in
// natural order, devices of one name in list order.
template <typename Keep>
std::vector<std::pair<const LiveDevice*, const LiveInterface*>> interfacesWhere(const std::vector<LiveDevice>& devices,
                                                                                Keep keep) {
    // One entry per interface, so a device with two matching interfaces appears twice, in the
    // order of its own interface list.
    std::vector<std::pair<const LiveDevice*, const LiveInterface*>> found;
    for (const LiveDevice* device : byName(devices))
        for (const auto& interface : device->interfaces)
            if (keep(interface)) found.emplace_back(device, &interface);
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return naturalCompare(a.first->name, b.first->name) < 0; });
    return found;
}

bool isDown(const LiveInterface& interface) { return !interface.up; }

// A speed of 0 means none was reported and is not called slow; 100 is slow, 1000 is not. Requiring
// `up` keeps an interface from being listed as both down and slow.
bool isSlow(const LiveInterface& interface) {
    return interface.up && interface.linkSpeed >= 1 && interface.linkSpeed <= 999;
}

}  // namespace

std::vector<LiveSnapshot::LinkDown> LiveSnapshot::linksDown() const {
    std::vector<LinkDown> rows;
    for (const auto& [device, interface] : interfacesWhere(devices, isDown))
        rows.push_back({device->name, interface->roleName()});
    return rows;
}

// Keeps repeated devices: entry i must be the record behind row i of linksDown(), so removing
// duplicates would break the pairing.
std::vector<const LiveDevice*> LiveSnapshot::linksDownDevices() const {
    std::vector<const LiveDevice*> records;
    for (const auto& found : interfacesWhere(devices, isDown)) records.push_back(found.first);
    return records;
}

std::vector<LiveSnapshot::SlowLink> LiveSnapshot::slowLinks() const {
    std::vector<SlowLink> rows;
    for (const auto& [device, interface] : interfacesWhere(devices, isSlow))
        rows.push_back({device->name, interface->roleName(), interface->linkSpeed});
    return rows;
}

// Must use the same predicate as slowLinks(), or the two lists would no longer match by index.
std::vector<const LiveDevice*> LiveSnapshot::slowLinkDevices() const {
    std::vector<const LiveDevice*> records;
    for (const auto& found : interfacesWhere(devices, isSlow)) records.push_back(found.first);
    return records;
}

// Counts across every log source, unlike the event-log check in emptyLines().
int64_t LiveSnapshot::problemEvents() const {
    return std::count_if(events.begin(), events.end(), [](const LogEvent& e) { return e.isProblem(); });
}

}  // namespace rigmere
