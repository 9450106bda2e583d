// Times the patch report of dense rigs, where every device receives from
// every other one (25, 50 and 75 devices), with and without the signal-flow
// map's sheets. The map's flags are many; the time per page should stay
// about flat as the rig grows and the map should not dominate the report.
#include <cstdio>
#include <string>

#include "BestTime.h"
#include "drawing/GuiApplication.h"
#include "preset/PresetIndex.h"
#include "preset/PresetParser.h"
#include "reports/MapRenderers.h"
#include "reports/PatchReport.h"

using namespace rigmere;
using bench::bestMs;

namespace {

std::string name(int i) { return "Dev-" + std::to_string(100 + i).substr(1); }

// Each device sends 64 channels and receives one channel from every other device.
std::string densePreset(int devices) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<preset version=\"2.1.0\">\n<name>Dense</name>\n";
    for (int i = 0; i < devices; ++i) {
        char id[32];
        std::snprintf(id, sizeof id, "001DC1FFFE01%04X", i);
        xml += "<device><name>" + name(i) + "</name><instance_id><device_id>" + id +
               "</device_id><process_id>0</process_id></instance_id><manufacturer_name>Maker</manufacturer_name>"
               "<model_name>Box</model_name><samplerate>48000</samplerate><encoding>24</encoding>"
               "<unicast_latency>1000</unicast_latency>\n";
        for (int c = 1; c <= 64; ++c)
            xml += "<txchannel danteId=\"" + std::to_string(c) + "\" mediaType=\"audio\"><label>T" + std::to_string(c) +
                   "</label></txchannel>\n";
        int rx = 1;
        for (int j = 0; j < devices; ++j) {
            if (j == i) continue;
            xml += "<rxchannel danteId=\"" + std::to_string(rx) + "\" mediaType=\"audio\"><name>R" + std::to_string(rx) +
                   "</name><subscribed_channel>T" + std::to_string(i % 64 + 1) + "</subscribed_channel><subscribed_device>" +
                   name(j) + "</subscribed_device></rxchannel>\n";
            ++rx;
        }
        xml += "</device>\n";
    }
    return xml + "</preset>\n";
}

}  // namespace

int main(int argc, char** argv) {
    bench::smokeRun(argc, argv);
    auto app = makeHeadlessGuiApplication(argc, argv);
    std::printf("%8s  %8s  %12s  %14s  %12s\n", "devices", "pages", "report ms", "without map ms", "ms per page");
    for (int devices : bench::sizes({25, 50, 75}, 3)) {
        const std::string xml = densePreset(devices);
        const PresetIndex index(PresetParser::parse(std::string_view(xml), "dense.xml", std::nullopt));
        PatchReportOptions options;
        QByteArray pdf;
        const double withMap = bestMs([&] { pdf = Reports::patchReport(index, options, Instant{0}); }, 1);
        options.map = false;
        const double withoutMap = bestMs([&] { Reports::patchReport(index, options, Instant{0}); }, 1);
        const int pages = int(pdf.count("/Type /Page") - pdf.count("/Type /Pages"));
        std::printf("%8d  %8d  %12.0f  %14.0f  %12.2f\n", devices, pages, withMap, withoutMap,
                    pages ? withMap / pages : 0.0);
    }
    return 0;
}
