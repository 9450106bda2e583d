// A monitored site of 40 switches × 48 ports and 2,000 Dante hosts, against a
// 500-device preset whose devices are among them, then the same site doubled:
// times reading the monitor's system report and system file, the match, and
// the switch links and network checks that read the match. Every time per
// host should stay roughly flat as the site doubles.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "network/NetworkMatch.h"
#include "network/NetworkModel.h"
#include "network/PortolanGenerator.h"
#include "preset/PresetGenerator.h"
#include "preset/PresetIndex.h"
#include "preset/PresetParser.h"
#include "Smoke.h"

using namespace rigmere;
using Clock = std::chrono::steady_clock;

namespace {

// Best of `runs`, in milliseconds: the machine is shared, the minimum is the
// figure least disturbed by others.
template <typename F>
double bestMs(int runs, F&& work) {
    double best = 1e300;
    for (int i = 0; i < bench::runs(runs); ++i) {
        auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    bench::smokeRun(argc, argv);
    std::printf("%8s %6s %8s %8s | %10s %10s %8s %10s %10s | %8s %8s\n", "switches", "ports", "hosts", "preset",
                "report ms", "system ms", "match ms", "links ms", "checks ms", "placed", "uplinks");
    struct Size {
        int switches, ports, hosts, preset;
    };
    for (Size size : bench::sizes({Size{40, 48, 2000, 500}, Size{80, 48, 4000, 1000}, Size{160, 48, 8000, 2000}},
                                  Size{2, 48, 20, 6})) {
        presetfixture::RigOptions options;
        options.devices = size.preset;
        PresetIndex index(PresetParser::parse(std::string_view(presetfixture::makePreset(options)), "site.xml", std::nullopt));
        auto site = portolanfixture::largeSite(size.switches, size.ports, size.hosts, size.preset);
        const std::string report = portolanfixture::systemReport(site, "Site");
        const std::string system = portolanfixture::systemFile(site);

        std::shared_ptr<const NetworkSource> source;
        double reportMs = bestMs(5, [&] { source = NetworkSource::read(report, "site-report.json"); });
        double systemMs = bestMs(5, [&] { (void)NetworkSource::read(system, "site.json"); });
        NetworkMatch match;
        double matchMs = bestMs(5, [&] { match = NetworkSource::match(source, index.preset()); });
        size_t uplinks = 0;
        double linksMs = bestMs(5, [&] {
            auto links = source->uplinks();
            uplinks = links.size();
            for (const auto& sw : source->switches) (void)source->unresolvedUplinkPorts(sw.name);
        });
        double checksMs = bestMs(5, [&] {
            (void)match.switchLoads(index);
            (void)match.interSwitch(index);
            (void)match.slowPorts(index);
            (void)match.sameSwitchPairs(index);
            (void)match.labelDrift(index);
            (void)match.settingsDrift(index);
        });
        std::printf("%8d %6d %8d %8d | %10.1f %10.1f %8.2f %10.2f %10.2f | %8zu %8zu\n", size.switches, size.ports,
                    size.hosts, size.preset, reportMs, systemMs, matchMs, linksMs, checksMs, match.matched(), uplinks);
    }
    return 0;
}
