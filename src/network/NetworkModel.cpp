/*
 * Words ports and placements for display, and gives ports, switches and links the order, ids and
 * hashes by which they are told apart. Both port texts take their speed from speedText(), and
 * placement() words the first port, so the ports must be sorted before it is asked.
 * distinctInPortOrder() relies on the PortInfo hash at the end, which has to agree with the type's
 * equality.
 */
#include "network/NetworkModel.h"

#include <algorithm>

#include <unordered_set>

#include "util/Hash.h"
#include "util/NaturalOrder.h"
#include "util/QuotedText.h"
#include "util/Text.h"

namespace rigmere {

namespace {

constexpr std::string_view dot = " \u00B7 ";

bool isAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Code-point order after canonical composition; UTF-8 bytes sort like code points.
int compareCodePoints(const std::string& a, const std::string& b) {
    // Canonical composition leaves ASCII unchanged, so plain names are compared without making
    // composed copies.
    if (isAscii(a) && isAscii(b)) return a.compare(b);
    return text::composed(a).compare(text::composed(b));
}

}  // namespace

std::string PortInfo::speedText() const {
    if (speedMb < 1) return "\u2014";
    if (speedMb < 1000) return std::to_string(speedMb) + "M";
    // Whole division drops the remainder: 2500 reads "2G", while 999 is still "999M".
    return std::to_string(speedMb / 1000) + "G";
}

std::string PortInfo::shortText() const {
    if (beyond) return "beyond " + std::to_string(port);
    return (behind ? "behind " : "") + std::to_string(port) + std::string(dot) + speedText();
}

std::string PortInfo::text() const {
    if (beyond) return "beyond " + text::isolated(switchName) + " \u00B7 port " + std::to_string(port);
    std::string out = text::isolated(switchName) + std::string(dot) + (behind ? "behind port " : "port ") + std::to_string(port) +
                      std::string(dot) + speedText();
    if (!note.empty()) out += std::string(dot) + text::isolated(note);
    if (!vlan.empty()) out += " \u00B7 VLAN " + text::isolated(vlan);
    return out;
}

std::optional<PortInfo> NetworkInfo::port() const {
    if (ports.empty()) return std::nullopt;
    return ports.front();
}

std::string NetworkInfo::placement() const {
    if (!ports.empty()) return ports.front().text();
    if (!ip.empty()) return "on the network at " + text::isolated(ip);
    return "on the network";
}

void sortInPortOrder(std::vector<PortInfo>& ports) {
    std::stable_sort(ports.begin(), ports.end(), [](const PortInfo& a, const PortInfo& b) {
        int names = compareCodePoints(a.switchName, b.switchName);
        if (names != 0) return names < 0;
        return a.port < b.port;
    });
}

std::vector<PortInfo> distinctInPortOrder(const std::vector<PortInfo>& ports) {
    std::vector<PortInfo> distinct;
    distinct.reserve(ports.size());
    std::unordered_set<PortInfo> seen;
    seen.reserve(ports.size());
    for (const PortInfo& p : ports)
        if (seen.insert(p).second) distinct.push_back(p);
    // The sort is stable, so ports with the same switch and number but, say, different VLANs stay
    // in the order they first appeared.
    sortInPortOrder(distinct);
    return distinct;
}

void sortInSwitchOrder(std::vector<SwitchInfo>& switches) {
    std::stable_sort(switches.begin(), switches.end(),
                     [](const SwitchInfo& a, const SwitchInfo& b) { return naturalLess(a.name, b.name); });
}

std::string NetworkSource::Uplink::id() const {
    // The separator keeps neighbouring fields apart: without it switch "SW1" port 2 and switch
    // "SW" port 12 would both begin "SW12".
    return a + '\x1F' + std::to_string(aPort) + '\x1F' + b + '\x1F' + std::to_string(bPort);
}

}  // namespace rigmere

size_t std::hash<rigmere::PortInfo>::operator()(const rigmere::PortInfo& p) const noexcept {
    // Equal ports must hash equally, so feed only fields that the equality compares.
    rigmere::Hasher h;
    h.feed(p.switchName);
    h.feed(p.switchIP);
    h.feed(p.port);
    h.feed(p.speedMb);
    h.feed(p.vlan);
    h.feed(p.behind);
    h.feed(p.beyond);
    h.feed(p.note);
    return h.finish();
}

size_t std::hash<rigmere::SwitchInfo>::operator()(const rigmere::SwitchInfo& s) const noexcept {
    rigmere::Hasher h;
    h.feed(s.id);
    h.feed(s.name);
    h.feed(s.ip);
    h.feed(s.model);
    h.feed(s.vendor);
    return h.finish();
}
