// The switch window's single-switch page and links page on a large rig:
// generated 52-port switches with VLANs 1-4094, uplinks that allow every
// VLAN (no allowed list) and name their neighbours, and a LAG of four ports,
// with Engage's drawing of every uplink. Prints the best of three times in
// milliseconds: the switch page worded whole, then only thinned for a
// search (what a keystroke costs there), and the links page without and
// with the drawing (a keystroke there only moves the highlights).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BestTime.h"
#include "switches/SwitchFile.h"
#include "windows/switches/model/SwitchLinksModel.h"
#include "windows/switches/model/SwitchPageModel.h"
#include "windows/switches/model/SwitchTopologyModel.h"

using namespace rigmere;

namespace {

std::string makeSwitch(int unit, int units) {
    std::string t = "!Current Configuration:\nvlan database\nvlan 1-4094\n";
    for (int v = 10; v < 4094; v += 10) t += "vlan name " + std::to_string(v) + " \"Zone " + std::to_string(v) + "\"\n";
    t += "set igmp 10,20\nexit\n";
    t += "hostname \"unit" + std::to_string(unit) + "\"\n";
    t += "port-channel name lag 1 \"Rack trunk\"\n";
    for (int p = 1; p <= 52; ++p) {
        t += "interface 1/0/" + std::to_string(p) + "\n";
        if (p > 48) {
            const int peer = (unit + (p - 48)) % units;
            t += "description \"unit" + std::to_string(peer) + " uplink\"\nswitchport mode trunk\n";
        } else if (p > 44) {
            t += "description \"Rack " + std::to_string(p) + "\"\naddport lag 1\n";
        } else {
            t += "description \"Port " + std::to_string(p) + "\"\nswitchport mode access\n";
            t += "switchport access vlan " + std::to_string(1 + p) + "\n";
        }
        t += "exit\n";
    }
    t += "interface lag 1\nswitchport mode trunk\nswitchport trunk native vlan 10\nexit\n";
    return t;
}

EngageTopology drawingOf(int units) {
    EngageTopology engage;
    engage.site = "Bench";
    engage.drawn = "2024-05-17 14:03:59";
    for (int u = 0; u < units; ++u) engage.switches.push_back({"unit" + std::to_string(u), "", false, {}});
    for (int u = 0; u < units; ++u)
        for (int step = 1; step <= 4; ++step) {
            const int peer = (u + step) % units;
            if (peer == u) continue;
            EngageLink link;
            link.a = "unit" + std::to_string(u);
            link.b = "unit" + std::to_string(peer);
            link.cables = {{48 + step, 48 + (4 - step + 1)}};
            link.colours = {"#9443C4"};
            engage.links.push_back(std::move(link));
        }
    return engage;
}

}  // namespace

int main(int argc, char** argv) {
    bench::smokeRun(argc, argv);
    std::printf("%8s %14s %14s %14s %14s %8s\n", "switches", "page ms", "keystroke ms", "links ms", "links+draw ms",
                "rows");
    for (int units : bench::sizes({5, 10, 20, 40}, 2)) {
        std::vector<SwitchFile::FolderFile> files;
        for (int u = 0; u < units; ++u)
            files.push_back({"unit" + std::to_string(u) + ".cfg", makeSwitch(u, units), std::nullopt});
        auto rig = std::make_shared<const SwitchRig>(SwitchFile::rigFromFolder(files, "bench", {}));
        auto drawn = std::make_shared<const SwitchRig>(rig->with(drawingOf(units)));
        const SwitchConfig& sw = rig->switches().front();
        SwitchTopologyModel plain(rig);
        SwitchTopologyModel checked(drawn);

        size_t rows = 0;
        const double pageMs = bench::bestMs([&] { rows = SwitchPageModel(sw, Query()).vlans.rows.size(); });
        const SwitchPageModel::Rows worded = SwitchPageModel::rows(sw);
        const double queryMs = bench::bestMs([&] { rows += SwitchPageModel(worded, Query("zone 40")).vlans.rows.size(); });
        const double linksMs = bench::bestMs([&] { rows += SwitchLinksModel(*rig, plain, Query()).tables.size(); });
        const double drawnMs = bench::bestMs([&] { rows += SwitchLinksModel(*drawn, checked, Query()).tables.size(); });
        std::printf("%8d %14.1f %14.1f %14.1f %14.1f %8zu\n", units, pageMs, queryMs, linksMs, drawnMs, rows);
    }
    return 0;
}
