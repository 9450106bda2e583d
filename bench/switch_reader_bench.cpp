// Reads generated managed-switch configurations: one 52-port switch with a
// growing number of VLANs (trunks allowing every VLAN, per-VLAN IGMP lines),
// then many such switches, and asks every port about every VLAN through the
// membership index. Microseconds per line and nanoseconds per query should
// stay roughly flat as the sizes double.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "switches/SwitchConfigParser.h"
#include "switches/SwitchMembership.h"
#include "Smoke.h"

using namespace rigmere;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The text of one switch, of 2 * vlanCount + 321 lines: 1,345 for 512 VLANs. Adds its lines to
// *lineCount without clearing it, so the caller gets a total over several switches and must start
// it at zero.
std::string makeSwitch(int unit, int vlanCount, size_t* lineCount) {
    std::string t;
    size_t lines = 0;
    auto line = [&](const std::string& s) {
        t += s;
        t += '\n';
        ++lines;
    };
    line("!Current Configuration:");
    line("!System Description \"NETGEAR M4350-48G4XF 48x1G PoE+ and 4x25G SFP28, 14.0.2.6, B1.0.0.2\"");
    line("vlan database");
    line("vlan 1-" + std::to_string(vlanCount));
    for (int v = 2; v <= vlanCount; ++v) {
        line("vlan name " + std::to_string(v) + " \"Net " + std::to_string(v) + "\"");
        // The remainder keeps the second octet below 250, as VLAN numbers go beyond 255: VLAN 300
        // gets 10.50.0.2.
        line("set igmp querier " + std::to_string(v) + " address 10." + std::to_string(v % 250) + ".0.2");
    }
    line("set igmp 1-" + std::to_string(vlanCount));
    line("exit");
    line("hostname \"unit-" + std::to_string(unit) + "\"");
    line("username \"admin\" password encrypted 0123456789abcdef0123456789abcdef level 15");
    line("snmp-server community \"bench\" ro");
    line("spanning-tree priority 4096");
    line("logging host 10.0.0.20 4 514");
    // Ports 49 to 52 are trunks; below them the odd ones are access ports and the even ones take
    // their VLANs by participation and tagging lines. Each kind writes two lines, so every port
    // has six.
    for (int p = 1; p <= 52; ++p) {
        line("interface 1/0/" + std::to_string(p));
        line("description \"Port " + std::to_string(p) + " to rack " + std::to_string(p % 7) + "\"");
        if (p > 48) {
            line("switchport mode trunk");
            line("switchport trunk allowed vlan 1-" + std::to_string(vlanCount));
        } else if (p % 2) {
            line("switchport mode access");
            // Stays within 1 to vlanCount: with 16 VLANs, port 15 gets VLAN 16 and port 17 gets
            // VLAN 2.
            line("switchport access vlan " + std::to_string(1 + p % vlanCount));
        } else {
            line("vlan participation include 1-" + std::to_string(vlanCount));
            line("vlan tagging 2-" + std::to_string(vlanCount));
        }
        line("spanning-tree edgeport");
        line("exit");
    }
    *lineCount += lines;
    return t;
}

struct Result {
    double parseMs = 0, indexMs = 0, queryMs = 0;
    size_t lines = 0, bytes = 0, queries = 0, members = 0;
};

// Generates the texts first, then times parsing, indexing and querying apart; each step takes the
// whole output of the one before.
Result run(int switches, int vlanCount) {
    Result r;
    std::vector<std::string> texts;
    for (int s = 0; s < switches; ++s) texts.push_back(makeSwitch(s, vlanCount, &r.lines));
    for (const auto& t : texts) r.bytes += t.size();

    auto start = Clock::now();
    std::vector<SwitchConfig> configs;
    // Room for all is made at once, so no configuration is moved by a growing vector during the
    // timed parse.
    configs.reserve(texts.size());
    for (size_t s = 0; s < texts.size(); ++s)
        configs.push_back(SwitchConfigParser::parse(texts[s], "unit-" + std::to_string(s) + ".cfg", std::nullopt));
    r.parseMs = msSince(start);

    start = Clock::now();
    std::vector<SwitchMembership> indexes;
    indexes.reserve(configs.size());
    for (const auto& c : configs) indexes.emplace_back(c);
    r.indexMs = msSince(start);

    start = Clock::now();
    for (size_t s = 0; s < configs.size(); ++s)
        for (const SwitchVLAN& v : configs[s].vlans)
            for (size_t p = 0; p < configs[s].ports.size(); ++p) {
                // p is the port's position in the configuration, from 0, not its number on the
                // switch. Adding up the answers gives the loop a result that is used, and lets the
                // report tell whether any member was found.
                r.members += indexes[s].carries(p, v.id);
                ++r.queries;
            }
    r.queryMs = msSince(start);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    bench::smokeRun(argc, argv);
    std::printf("%8s %6s %9s %9s %10s %10s %10s %11s %12s\n", "switches", "vlans", "lines", "MB", "parse ms",
                "us/line", "index ms", "queries", "ns/query");
    auto report = [](int switches, int vlans) {
        Result r = run(switches, vlans);
        // Milliseconds times 1,000 per line give microseconds, times 1e6 per query nanoseconds:
        // 2.69 ms over 1,345 lines is 2 us/line.
        std::printf("%8d %6d %9zu %9.2f %10.1f %10.3f %10.1f %11zu %12.1f\n", switches, vlans, r.lines,
                    r.bytes / 1e6, r.parseMs, 1000.0 * r.parseMs / r.lines, r.indexMs, r.queries,
                    1e6 * r.queryMs / r.queries);
        if (r.members == 0) std::printf("(no member found: the generator is broken)\n");
    };
    // First one switch with more and more VLANs, up to 4094, the highest number 802.1Q leaves
    // usable; then more switches at a fixed VLAN count, so growth in either shows on its own.
    for (int vlans : bench::sizes({512, 1024, 2048, 4094}, 16)) report(1, vlans);
    for (int switches : bench::sizes({25, 50, 100, 200}, 2)) report(switches, bench::smoke ? 16 : 256);
    return 0;
}
