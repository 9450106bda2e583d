/*
 * Writes a NetworkSource as one string. describe() prints the header and the switches in stored
 * order, then passes each map through sorted(), so the maps' own iteration order does not reach
 * the text. Device records go through describeInfo() or the shorter brief(), and both print ports
 * with describePorts(). Port, record and channel lists keep their stored order, so a change of
 * order there shows up as a difference.
 */
#pragma once
// A plain-text picture of a loaded Portolan system, every table in key
// order, for golden comparisons of the three readers.
#include <algorithm>
#include <map>
#include <sstream>
#include <string>

#include "network/NetworkModel.h"

namespace rigmere::testing {

inline std::string describeDate(const std::optional<Instant>& instant) {
    return instant ? time::format(*instant, "yyyy-MM-dd'T'HH:mm:ss'Z'", true) : "none";
}

// PortInfo::text() shortens the speed to whole gigabits (1999 Mb reads as 1G) and leaves out the
// switch IP. Both are added raw here, so ports that differ only in those values still print
// differently.
inline std::string describePort(const PortInfo& p) {
    return p.text() + " [ip " + p.switchIP + ", " + std::to_string(p.speedMb) + " Mb]";
}

inline std::string describePorts(const std::vector<PortInfo>& ports) {
    std::string out;
    for (const PortInfo& p : ports) out += (out.empty() ? "" : "; ") + describePort(p);
    return out.empty() ? "-" : out;
}

inline void describeInfo(std::ostringstream& out, const NetworkInfo& d) {
    out << "  mac=" << d.mac << " ip=" << d.ip << " host=" << d.hostname << " custom=" << d.customName
        << " group=" << d.group << " vendor=" << d.vendor << "\n";
    out << "  first=" << describeDate(d.firstSeen) << " last=" << describeDate(d.lastSeen) << " dante=" << d.danteName
        << " version=" << d.danteVersion << "\n";
    out << "  ports=" << describePorts(d.ports) << "\n";
    out << "  net=" << d.net << " state=" << d.state << " note=" << d.locatedNote << " maker=" << d.maker
        << " model=" << d.model << "\n";
    out << "  live rate=" << d.liveSampleRate << " bits=" << d.liveBits << " latency=" << d.liveLatencyUs
        << " channels=" << d.liveChannels << " tx=";
    for (const LiveChannel& c : d.liveTx) out << c.number << ":" << c.label << ",";
    out << "\n";
}

// The result holds pointers into the given map, not copies. The map must outlive the result and
// stay unchanged meanwhile, so a temporary must not be passed.
template <typename Map>
std::map<std::string, const typename Map::mapped_type*> sorted(const Map& map) {
    std::map<std::string, const typename Map::mapped_type*> out;
    for (const auto& [k, v] : map) out.emplace(k, &v);
    return out;
}

inline std::string describe(const NetworkSource& s) {
    std::ostringstream out;
    out << "system: " << s.systemName << "\ncreated: " << describeDate(s.createdAt) << "\nschema: " << s.schema << "\n";
    out << "switches:\n";
    for (const SwitchInfo& w : s.switches)
        out << "  id=" << w.id << " name=" << w.name << " ip=" << w.ip << " model=" << w.model << " vendor=" << w.vendor
            << "\n";
    out << "switchMACs:\n";
    for (const auto& [k, v] : sorted(s.switchMACs)) out << "  " << k << " -> " << *v << "\n";
    out << "switchPorts:\n";
    for (const auto& [k, records] : sorted(s.switchPorts)) {
        out << "  " << k << ":\n";
        for (const SwitchPortRecord& r : *records) {
            out << "    " << r.switchName << " " << r.name << " #" << r.port << " " << r.speedMb << " Mb vlan=" << r.vlan
                << " up=" << r.isUp << " errors=" << r.inErrors << "/" << r.outErrors << " addresses=";
            for (const std::string& a : r.addresses) out << a << ",";
            out << "\n";
        }
    }
    out << "portByMAC:\n";
    for (const auto& [k, v] : sorted(s.portByMAC)) out << "  " << k << " -> " << describePort(*v) << "\n";
    out << "byMAC:\n";
    for (const auto& [k, v] : sorted(s.byMAC)) {
        out << " " << k << ":\n";
        describeInfo(out, *v);
    }
    // Prints just enough to tell which record a key leads to. The remaining fields are printed for
    // byMAC alone, so a difference in the live values of a record filed only in these three tables
    // does not show.
    auto brief = [&](const char* title, const TextMap<NetworkInfo>& table) {
        out << title << ":\n";
        for (const auto& [k, v] : sorted(table))
            out << "  " << k << " -> mac=" << v->mac << " host=" << v->hostname << " dante=" << v->danteName
                << " ports=" << describePorts(v->ports) << "\n";
    };
    brief("byHostname", s.byHostname);
    brief("byDanteName", s.byDanteName);
    brief("byDeviceId", s.byDeviceId);
    return out.str();
}

}  // namespace rigmere::testing
