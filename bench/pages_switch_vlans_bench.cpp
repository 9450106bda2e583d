// The switch window's VLAN-wide pages on a rig of 20 switches that each
// define VLANs 1-4094 and whose trunks allow every VLAN: the VLANs page's
// and the multicast page's rows built once per rig, then the VLANs table
// filtered per search keystroke. Prints the best of three times in
// milliseconds; the rows should build in under a second and a keystroke
// should filter in under 50 ms.
#include <cstdio>
#include <string>

#include "BestTime.h"
#include "switches/SwitchRig.h"
#include "windows/switches/model/SwitchMulticastModel.h"
#include "windows/switches/model/SwitchVLANsModel.h"

using namespace rigmere;

namespace {

SwitchConfig makeSwitch(int unit) {
    SwitchConfig c;
    c.sysname = "unit" + std::to_string(unit);
    c.fileName = c.key = c.sysname + ".cfg";
    for (int64_t id = 1; id <= 4094; ++id) {
        SwitchVLAN v;
        v.id = id;
        v.name = "VLAN " + std::to_string(id);
        v.igmpSnooping = id % 10 == 0;
        v.igmpPlus = id % 20 == 0;
        if (id % 500 == 0) v.routingAddress = "10." + std::to_string(unit) + "." + std::to_string(id / 500) + ".1";
        c.vlans.push_back(std::move(v));
    }
    for (int p = 1; p <= 52; ++p) {
        SwitchPort port;
        port.id = "1/0/" + std::to_string(p);
        if (p <= 46) {
            port.mode = "access";
            port.accessVLAN = 1 + p;
        } else if (p <= 48) {
            port.lag = 1;  // the LAG interface below carries for them
        } else {
            port.mode = "trunk";  // no allowed list: every VLAN
            port.nativeVLAN = 1;
        }
        c.ports.push_back(std::move(port));
    }
    SwitchPort lag;
    lag.id = "lag 1";
    lag.mode = "trunk";
    c.ports.push_back(std::move(lag));
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::smokeRun(argc, argv);
    std::vector<SwitchConfig> switches;
    for (int unit = 0; unit < (smoke ? 2 : 20); ++unit) switches.push_back(makeSwitch(unit));
    const SwitchRig rig(SwitchRig::Source::folder, "bench", std::move(switches));

    size_t checksum = 0;
    const double vlanBuild = bench::bestMs([&] { checksum += SwitchVLANRows(rig).rows().size(); });
    const double multicastBuild = bench::bestMs([&] { checksum += SwitchMulticastRows(rig).igmp().size(); });
    std::printf("rows built once per rig: VLANs %.1f ms, multicast %.1f ms (bar: 1000 ms)\n", vlanBuild,
                multicastBuild);

    const SwitchVLANRows vlanRows(rig);
    const SwitchMulticastRows multicastRows(rig);
    std::printf("%-10s %12s %12s %10s\n", "query", "VLANs ms", "multicast ms", "VLAN rows");
    for (const char* text : {"", "4", "40", "409", "unit7", "10.3", "zzz"}) {
        const Query query(text);
        size_t kept = 0;
        const double vlanMs = bench::bestMs([&] {
            kept = SwitchVLANsModel(vlanRows, query).table.rows.size();
            checksum += kept;
        });
        const double multicastMs =
            bench::bestMs([&] { checksum += SwitchMulticastModel(multicastRows, query).igmp.rows.size(); });
        std::printf("%-10s %12.2f %12.2f %10zu\n", text[0] ? text : "(none)", vlanMs, multicastMs, kept);
    }
    return checksum == 0 ? 1 : 0;
}
