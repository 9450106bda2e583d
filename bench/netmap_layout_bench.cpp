// Builds and places the network map of a generated rig (access switches under
// one core switch, four secondary switches, devices with primary and
// secondary ports) and prints the best of three times for 40 switches with
// 2,000 devices, for twice and four times the devices on the same switches,
// and for twice and four times the whole rig. Milliseconds per device should
// stay roughly flat as the devices double.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "diagrams/layout/NetMapLayout.h"
#include "network/NetMapRig.h"
#include "BestTime.h"

using namespace rigmere;
using Clock = std::chrono::steady_clock;

namespace {

using bench::bestMs;

}  // namespace

int main(int argc, char** argv) {
    bench::smokeRun(argc, argv);
    for (auto [switches, devices] : bench::sizes({std::pair{40, 2000}, std::pair{40, 4000}, std::pair{40, 8000},
                                                  std::pair{80, 4000}, std::pair{160, 8000}},
                                                 std::pair{2, 4})) {
        auto index = netmapfixture::largeRig(switches, devices).index();
        size_t links = 0, buses = 0;
        double ms = bestMs([&] {
            NetMapLayout map(*index, *index->network(), NetMapMetrics::screen);
            links = map.links().size();
            buses = map.buses().size();
        });
        double printMs = bestMs([&] { NetMapLayout map(*index, *index->network(), NetMapMetrics::print); });
        std::printf("%4d switches %5d devices %5zu links %4zu buses: screen %8.1f ms (%.4f ms/device), print %8.1f ms\n",
                    switches, devices, links, buses, ms, ms / devices, printMs);
    }
    return 0;
}
