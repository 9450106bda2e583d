// Reads generated Dante presets of 250, 500 and 1000 devices (64 transmit and
// 64 receive channels each) and prints the best of three times for the XML
// events alone (what any reader pays) and for the whole reader. Microseconds per device should stay
// roughly flat as the rig doubles.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "preset/PresetGenerator.h"
#include "preset/PresetParser.h"
#include "util/Xml.h"
#include "BestTime.h"

using namespace rigmere;
using Clock = std::chrono::steady_clock;

namespace {

using bench::bestMs;

struct CountingHandler final : xml::Handler {
    size_t elements = 0;
    void startElement(std::string_view, const xml::Attributes&) override { ++elements; }
    void endElement() override {}
};

}  // namespace

int main(int argc, char** argv) {
    bench::smokeRun(argc, argv);
    std::printf("%8s %9s %10s %10s %12s %9s\n", "devices", "MB", "events ms", "reader ms", "us/device", "MB/s");
    for (int devices : bench::sizes({250, 500, 1000}, 2)) {
        presetfixture::RigOptions options;
        options.devices = devices;
        const std::string xml = presetfixture::makePreset(options);
        size_t checksum = 0;
        double eventsMs = bestMs([&] {
            CountingHandler handler;
            xml::read(xml, handler);
            checksum += handler.elements;
        });
        double readerMs = bestMs([&] {
            auto preset = PresetParser::parse(xml, "bench.xml", std::nullopt);
            checksum += preset.devices.size();
        });
        double mb = static_cast<double>(xml.size()) / 1e6;
        std::printf("%8d %9.1f %10.1f %10.1f %12.1f %9.1f\n", devices, mb, eventsMs, readerMs, readerMs * 1000 / devices,
                    mb / (readerMs / 1000));
        if (checksum == 0) return 1;
    }
    return 0;
}
