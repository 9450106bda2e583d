// The rig's lists, dump and comparison on a folder of generated 52-port
// switch configurations whose trunks allow VLANs 1-4094: times each as the
// folder doubles, and writes nothing but the figures.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "switches/SwitchCsv.h"
#include "switches/SwitchDiff.h"
#include "switches/SwitchDump.h"
#include "switches/SwitchFile.h"
#include "Smoke.h"

using namespace rigmere;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The text of one switch. With later set, the logging host and the VLAN of all 48 access ports
// differ, so a comparison has changes to find on each switch: port 5 is in VLAN 6 earlier and in
// VLAN 7 later.
std::string makeSwitch(int unit, int units, bool later) {
    std::string t = "!Current Configuration:\nvlan database\nvlan 1-4094\nset igmp 10,20\nset igmp-plus 10,20\nexit\n";
    t += "hostname \"unit" + std::to_string(unit) + "\"\n";
    t += "spanning-tree priority " + std::to_string(4096 * (1 + unit % 3)) + "\n";
    // Addresses repeat from 30 units on: units 3 and 33 both get 10.0.0.3.
    t += "ip management vlan 1 10.0.0." + std::to_string(unit % 30) + " 255.255.255.0\n";
    t += later ? "logging host 10.0.0.21\n" : "logging host 10.0.0.20\n";
    for (int p = 1; p <= 52; ++p) {
        t += "interface 1/0/" + std::to_string(p) + "\n";
        if (p > 48) {
            // Ports 49 to 52 name the next four units, wrapping at the end: of 10 units, unit 8
            // names 9, 0, 1 and 2.
            int peer = (unit + (p - 48)) % units;
            t += "description \"unit" + std::to_string(peer) + " uplink\"\n";
            t += "switchport mode trunk\nswitchport trunk allowed vlan 1-4094\n";
        } else {
            t += "description \"Port " + std::to_string(p) + "\"\nswitchport mode access\n";
            t += "switchport access vlan " + std::to_string(1 + (later ? p + 1 : p)) + "\n";
        }
        t += "exit\n";
    }
    return t;
}

SwitchRig folderRig(int units, bool later) {
    namespace fs = std::filesystem;
    // The process id and the suffix keep parallel runs, and the two sides of one run, in separate
    // folders.
    fs::path folder = fs::temp_directory_path() /
                      ("rigmere-lists-bench-" + std::to_string(::getpid()) + (later ? "-later" : "-earlier"));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Each stream is a temporary, closed at the end of its statement, so the files are complete
    // before the folder is read.
    for (int u = 0; u < units; ++u)
        std::ofstream(folder / ("unit" + std::to_string(u) + ".cfg"), std::ios::binary) << makeSwitch(u, units, later);
    SwitchRig rig = SwitchFile::rigFromFolder(folder.string());
    fs::remove_all(folder);
    return rig;
}

}  // namespace

int main(int argc, char** argv) {
    bench::smokeRun(argc, argv);
    std::printf("%8s %9s %9s %9s %9s %9s %9s %9s %12s\n", "switches", "ports ms", "vlans ms", "checks ms",
                "setng ms", "dump ms", "diff ms", "chg ms", "dump bytes");
    for (int units : bench::sizes({10, 20, 40, 80}, 2)) {
        SwitchRig earlier = folderRig(units, false);
        SwitchRig later = folderRig(units, true);
        double ms[7];
        size_t dumpBytes = 0;
        // Both rigs are ready before the first clock starts, so generating and reading the files
        // is in no figure. start is set again before each step.
        auto start = Clock::now();
        // Writing the size to a volatile keeps the compiler from dropping a call whose result is
        // otherwise unused.
        volatile size_t sink = CSV::switchPorts(later).size();
        ms[0] = msSince(start);
        start = Clock::now();
        sink = CSV::switchVLANs(later).size();
        ms[1] = msSince(start);
        start = Clock::now();
        sink = CSV::switchChecks(later).size();
        ms[2] = msSince(start);
        start = Clock::now();
        sink = CSV::switchSettings(later).size();
        ms[3] = msSince(start);
        start = Clock::now();
        dumpBytes = SwitchDump::json(later).size();
        ms[4] = msSince(start);
        start = Clock::now();
        // The changes are kept for the last step, which times only their CSV; their destruction
        // falls outside both figures.
        auto changes = SwitchDiff::compare(earlier, later);
        ms[5] = msSince(start);
        start = Clock::now();
        sink = CSV::switchChanges(changes).size();
        ms[6] = msSince(start);
        (void)sink;
        std::printf("%8d %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %9.1f %12zu\n", units, ms[0], ms[1], ms[2], ms[3], ms[4],
                    ms[5], ms[6], dumpBytes);
    }
    return 0;
}
