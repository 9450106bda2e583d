// A folder of generated 52-port switch configurations whose trunks allow
// VLANs 1-4094 and whose uplinks name each other: times the folder intake,
// the links and the cross-switch checks as the folder doubles.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "switches/SwitchFile.h"
#include "Smoke.h"

using namespace rigmere;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string makeSwitch(int unit, int units) {
    std::string t = "!Current Configuration:\nvlan database\nvlan 1-4094\nset igmp 10,20\nexit\n";
    t += "hostname \"unit" + std::to_string(unit) + "\"\n";
    t += "spanning-tree priority " + std::to_string(4096 * (1 + unit % 3)) + "\n";
    t += "ip management vlan 1 10.0.0." + std::to_string(unit % 30) + " 255.255.255.0\n";
    for (int p = 1; p <= 52; ++p) {
        t += "interface 1/0/" + std::to_string(p) + "\n";
        if (p > 48) {
            int peer = (unit + (p - 48)) % units;
            t += "description \"unit" + std::to_string(peer) + " uplink\"\n";
            t += "switchport mode trunk\nswitchport trunk allowed vlan 1-4094\n";
        } else {
            t += "description \"Port " + std::to_string(p) + "\"\nswitchport mode access\n";
            t += "switchport access vlan " + std::to_string(1 + p) + "\n";
        }
        t += "exit\n";
    }
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    bench::smokeRun(argc, argv);
    namespace fs = std::filesystem;
    std::printf("%8s %12s %12s %12s %8s %8s\n", "switches", "intake ms", "links ms", "checks ms", "links", "checks");
    for (int units : bench::sizes({10, 20, 40, 80}, 2)) {
        fs::path folder = fs::temp_directory_path() / ("rigmere-rig-bench-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (int u = 0; u < units; ++u)
            std::ofstream(folder / ("unit" + std::to_string(u) + ".cfg"), std::ios::binary) << makeSwitch(u, units);

        auto start = Clock::now();
        SwitchRig rig = SwitchFile::rigFromFolder(folder.string());
        double intakeMs = msSince(start);
        start = Clock::now();
        auto links = rig.links();
        double linksMs = msSince(start);
        start = Clock::now();
        auto checks = rig.checks();
        double checksMs = msSince(start);
        std::printf("%8d %12.1f %12.1f %12.1f %8zu %8zu\n", units, intakeMs, linksMs, checksMs, links.size(),
                    checks.size());
        fs::remove_all(folder);
    }
    return 0;
}
