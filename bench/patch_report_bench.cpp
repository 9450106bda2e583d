// Time to build the patch report PDF of generated presets of 100, 250 and
// 500 devices, with and without the device pages.
#include <chrono>
#include <cstdio>

#include "drawing/GuiApplication.h"
#include "preset/PresetGenerator.h"
#include "preset/PresetParser.h"
#include "reports/PatchReport.h"
#include "Smoke.h"

using namespace rigmere;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
    bench::smokeRun(argc, argv);
    // Held until main returns, since Qt needs its application object for the fonts and text drawn
    // into each PDF.
    auto app = makeHeadlessGuiApplication(argc, argv);
    std::printf("%8s  %14s  %10s  %10s\n", "devices", "device pages", "ms", "bytes");
    for (int devices : bench::sizes({100, 250, 500}, 2)) {
        presetfixture::RigOptions rig;
        rig.devices = devices;
        const std::string xml = presetfixture::makePreset(rig);
        // Generating, parsing and indexing finish before the clock starts, so only the report is
        // timed. Both page variants then share this index, and their difference is the cost of the
        // device pages.
        PresetIndex index(PresetParser::parse(std::string_view(xml), "bench.xml", std::nullopt));
        for (bool pages : {true, false}) {
            PatchReportOptions options;
            options.devicePages = pages;
            const auto start = Clock::now();
            // A constant instant, not the current time, gives the report the same input on every
            // run.
            const QByteArray pdf = Reports::patchReport(index, options, Instant{1710000000000000});
            // One build per row, not a best of several; 1,500,000 ns becomes 1.5 ms.
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            std::printf("%8d  %14s  %10.1f  %10lld\n", devices, pages ? "yes" : "no", ms,
                        static_cast<long long>(pdf.size()));
        }
    }
    return 0;
}
