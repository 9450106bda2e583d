// The comparisons of the three families on saves whose records share keys
// (TwinSaves.h: pairs, sixteens and one key), as the saves double; and
// Engage's drawing of such a rig held against it, each drawn switch matched
// to a configuration of its host name.
// Each figure is the process CPU time of one whole comparison, best of three;
// it should roughly double with the records in every shape.
#include <cstdio>
#include <string>
#include <vector>

#include "BestTime.h"
#include "TwinSaves.h"
#include "intercom/IntercomDiff.h"
#include "preset/PresetDiff.h"
#include "switches/EngageComparison.h"
#include "switches/SwitchDiff.h"

using namespace rigmere;
using namespace rigmere::bench::twins;

namespace {

// One drawn switch of each host name of the rig, without a serial number,
// each with two cables to a core switch at its uplink ports, so the cables
// choose among the configurations of its name.
EngageTopology drawing(const SwitchRig& rig) {
    EngageTopology topology;
    for (const SwitchConfig& config : rig.switches()) {
        const std::string name = config.name();
        if (!topology.switches.empty() && topology.switches.back().name == name) continue;
        topology.switches.push_back({name, "", false, {}});
        topology.links.push_back({"core", name, {{1, 49}, {2, 50}}, {"#9443C4"}});
    }
    return topology;
}

}  // namespace

int main(int argc, char** argv) {
    bench::smokeRun(argc, argv);
    std::printf("%-9s %-9s %8s %10s %8s\n", "family", "shape", "records", "ms", "rows");
    for (Shape shape : {Shape::pairs, Shape::sixteens, Shape::oneKey}) {
        for (int count : bench::sizes({2000, 4000, 8000, 16000}, 40)) {
            const Preset older = preset(shape, count, false), newer = preset(shape, count, true);
            size_t rows = 0;
            const double ms = bench::bestCpuMs([&] { rows = PresetDiff::compare(older, newer).changes.size(); });
            std::printf("%-9s %-9s %8d %10.1f %8zu\n", "Dante", shapeName(shape), count, ms, rows);
        }
        for (int count : bench::sizes({2000, 4000, 8000, 16000}, 40)) {
            const auto older = intercom(shape, count, false), newer = intercom(shape, count, true);
            size_t rows = 0;
            const double ms = bench::bestCpuMs([&] { rows = IntercomDiff::compare(older, newer).changes.size(); });
            std::printf("%-9s %-9s %8d %10.1f %8zu\n", "intercom", shapeName(shape), count, ms, rows);
        }
        for (int count : bench::sizes({64, 128, 256, 512}, 4)) {
            const SwitchRig older = rig(shape, count, false), newer = rig(shape, count, true);
            size_t rows = 0;
            const double ms = bench::bestCpuMs([&] { rows = SwitchDiff::compare(older, newer).size(); });
            std::printf("%-9s %-9s %8d %10.1f %8zu\n", "switches", shapeName(shape), count, ms, rows);
        }
        for (int count : bench::sizes({64, 128, 256, 512}, 4)) {
            const SwitchRig configurations = rig(shape, count, true);
            const EngageTopology drawn = drawing(configurations);
            size_t rows = 0;
            const double ms =
                bench::bestCpuMs([&] { rows = EngageComparison::compare(drawn, configurations).switches.size(); });
            std::printf("%-9s %-9s %8d %10.1f %8zu\n", "Engage", shapeName(shape), count, ms, rows);
        }
    }
    return 0;
}
