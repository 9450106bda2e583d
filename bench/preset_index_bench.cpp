// Builds the preset index of Dante presets of 250, 500 and 1000 devices (64
// transmit and 64 receive channels each) and writes the patch list, the other
// lists and the JSON dump from it, printing the best of three times. Two rigs:
// the generated festival preset (a realistic, sparse patch) and a dense one in
// which every receive channel is subscribed. Microseconds per device should
// stay roughly flat as the rig doubles.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "preset/Dump.h"
#include "preset/PresetCsv.h"
#include "preset/PresetGenerator.h"
#include "preset/PresetIndex.h"
#include "preset/PresetParser.h"
#include "BestTime.h"

using namespace rigmere;
using Clock = std::chrono::steady_clock;

namespace {

using bench::bestMs;

// Every receive channel of device i listens to the same channel of device
// i + 1; one channel in sixteen names a label or a device that is not there.
Preset densePreset(int devices) {
    Preset p;
    p.devices.reserve(static_cast<size_t>(devices));
    for (int i = 0; i < devices; ++i) {
        Device d{.name = "Rack " + std::to_string(i + 1), .manufacturerName = "Ostwind", .modelName = "Stagebox 64",
                 .sampleRate = "48000", .unicastLatency = "1000"};
        std::string next = "Rack " + std::to_string((i + 1) % devices + 1);
        for (int c = 1; c <= 64; ++c) {
            d.txChannels.emplace_back(c, "audio", "Ch " + std::to_string(c));
            std::string label = c % 16 == 0 ? "Gone " + std::to_string(c) : "Ch " + std::to_string(c);
            d.rxChannels.emplace_back(c, "audio", "In " + std::to_string(c), c % 32 == 7 ? "Old Rack" : next, label);
        }
        p.devices.push_back(std::move(d));
    }
    return p;
}

void run(const char* title, const Preset& preset, int devices) {
    size_t checksum = 0;
    double indexMs = bestMs([&] { checksum += PresetIndex(preset).subscriptions().size(); });
    PresetIndex index(preset);
    double patchMs = bestMs([&] { checksum += CSV::patchList(index).size(); });
    double sourcesMs = bestMs([&] { checksum += CSV::sources(index).size(); });
    double channelsMs = bestMs([&] { checksum += CSV::channels(index).size(); });
    double dumpMs = bestMs([&] { checksum += Dump::json(preset).size(); });
    std::printf("%-9s %8d %7zu %9.1f %9.1f %9.1f %9.1f %9.1f %11.1f\n", title, devices, index.subscriptions().size(), indexMs,
                patchMs, sourcesMs, channelsMs, dumpMs, (indexMs + patchMs) * 1000 / devices);
    if (checksum == 0) std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    bench::smokeRun(argc, argv);
    std::printf("%-9s %8s %7s %9s %9s %9s %9s %9s %11s\n", "rig", "devices", "subs", "index ms", "patch ms", "srcs ms",
                "chans ms", "dump ms", "us/device*");
    for (int devices : bench::sizes({250, 500, 1000}, 2)) {
        presetfixture::RigOptions options;
        options.devices = devices;
        run("festival", PresetParser::parse(presetfixture::makePreset(options), "bench.xml", std::nullopt), devices);
    }
    for (int devices : bench::sizes({250, 500, 1000}, 2)) run("dense", densePreset(devices), devices);
    std::printf("* index construction plus patch list\n");
    return 0;
}
