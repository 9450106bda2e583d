// Lays out the signal-flow map of two kinds of rig and prints the best of
// five processor times (so that a busy machine skews the figures less): a
// hub rig (one console feeding every other device, so one gap carries a run
// per device) of 300, 600 and 1200 devices, and the generated festival rig
// of 1000 and 2000 devices, a chain of 500 to 2000 devices (a layer per
// device), and the dense and rig-like rigs of 250, 500 and 1000 devices × 64
// channels (every receive channel subscribed, each receiver hearing 64 or 4
// other devices), with the ratio to the rig half the size. Milliseconds per
// device should stay roughly flat as the rig doubles.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <utility>

#include "diagrams/layout/MapLayout.h"
#include "preset/PresetGenerator.h"
#include "preset/PresetIndex.h"
#include "preset/PresetParser.h"
#include "Smoke.h"

using namespace rigmere;

namespace {

template <typename F>
double bestMs(F&& run) {
    double best = 1e300;
    auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
    };
    for (int i = 0; i < bench::runs(5); ++i) {
        double start = now();
        run();
        best = std::min(best, now() - start);
    }
    return best;
}

// "Hub" feeds two channels to every other device; every tenth device also
// feeds the next one, so the hub's receivers are not all alike.
Preset hubRig(int devices) {
    Preset p;
    Device hub;
    hub.name = "Hub";
    for (int i = 1; i <= 2; ++i) hub.txChannels.emplace_back(i, "audio", "Out " + std::to_string(i));
    p.devices.push_back(hub);
    for (int i = 1; i < devices; ++i) {
        Device d;
        char name[32];
        std::snprintf(name, sizeof name, "Dev-%04d", i);
        d.name = name;
        d.txChannels.emplace_back(1, "audio", "Out 1");
        d.rxChannels.emplace_back(1, "audio", "", "Hub", "Out 1");
        d.rxChannels.emplace_back(2, "audio", "", "Hub", "Out 2");
        if (i % 10 == 0) {
            char prev[32];
            std::snprintf(prev, sizeof prev, "Dev-%04d", i - 1);
            d.rxChannels.emplace_back(3, "audio", "", prev, "Out 1");
        }
        p.devices.push_back(d);
    }
    return p;
}

// A chain: each device feeds the next, so every device is a layer of its own.
Preset chainRig(int devices) {
    Preset p;
    for (int i = 0; i < devices; ++i) {
        Device d;
        char name[32];
        std::snprintf(name, sizeof name, "Link-%04d", i);
        d.name = name;
        d.txChannels.emplace_back(1, "audio", "Out 1");
        if (i > 0) {
            char prev[32];
            std::snprintf(prev, sizeof prev, "Link-%04d", i - 1);
            d.rxChannels.emplace_back(1, "audio", "", prev, "Out 1");
        }
        p.devices.push_back(d);
    }
    return p;
}

double report(const char* label, int devices, const PresetIndex& index, double previous = 0) {
    size_t groups = 0, edges = 0;
    double ms = bestMs([&] {
        MapLayout map(index, MapMetrics::screen);
        groups = map.groups().size();
        edges = map.edges().size();
    });
    double printMs = bestMs([&] { MapLayout map(index, MapMetrics::print); });
    std::printf("%-9s %5d devices %5zu wires %3zu groups: screen %9.1f ms (%.3f ms/device), print %9.1f ms", label,
                devices, edges, groups, ms, ms / devices, printMs);
    if (previous > 0) std::printf(", screen %.2fx the half-size rig", ms / previous);
    std::printf("\n");
    std::fflush(stdout);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    bench::smokeRun(argc, argv);
    for (int n : bench::sizes({300, 600, 1200}, 3)) {
        PresetIndex index{hubRig(n)};
        report("hub", n, index);
    }
    for (int n : bench::sizes({1000, 2000}, 2)) {
        presetfixture::RigOptions options;
        options.devices = n;
        options.channels = 16;
        std::string xml = presetfixture::makePreset(options);
        PresetIndex index{PresetParser::parse(std::string_view(xml), "rig.xml", std::nullopt)};
        report("festival", n, index);
    }
    for (int n : bench::sizes({500, 1000, 2000}, 3)) {
        PresetIndex index{chainRig(n)};
        report("chain", n, index);
    }
    for (const auto& [label, hears] : {std::pair<const char*, int>{"dense", 64}, {"rig-like", 4}}) {
        double previous = 0;
        for (int n : bench::sizes({250, 500, 1000}, 2)) {
            presetfixture::RigOptions options;
            options.devices = n;
            options.hears = hears;
            std::string xml = presetfixture::makePreset(options);
            PresetIndex index{PresetParser::parse(std::string_view(xml), "rig.xml", std::nullopt)};
            previous = report(label, n, index, previous);
        }
    }
    return 0;
}
