// Times the session reader on generated sessions of growing size and the
// engine-log reader on generated logs of growing length; the time per
// megabyte and per line should stay flat as the inputs double.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "console/ConsoleCsv.h"
#include "console/ConsoleLog.h"
#include "console/DigicoParser.h"
#include "console/SessionBuilder.h"
#include "EngineLogText.h"
#include "Smoke.h"

using namespace rigmere;
using namespace rigmere::fixtures;

namespace {

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A session of `strips` strips spread over the strip families (256 a
// family), a socket device, and a live run holding an input block and two
// large EQ blocks per strip, as real files carry most of their bytes there.
Bytes session(int strips) {
    SessionBuilder b;
    b.header();
    std::vector<std::string> names;
    for (int family = 1; family * 256 <= strips + 255 && family < 27; ++family) {
        std::vector<PortSpec> ports;
        for (int i = (family - 1) * 256; i < std::min(strips, family * 256); ++i) {
            names.push_back("Strip " + std::to_string(i));
            ports.push_back({uint16_t(family << 8 | (i % 256)), uint16_t(i % 256 + 1), names.back()});
        }
        b.table(uint8_t(family), "Family " + std::to_string(family), ports);
    }
    std::vector<PortSpec> sockets;
    for (int i = 0; i < 64; ++i) sockets.push_back({uint16_t(0x1E00 + i), uint16_t(i + 1), "In " + std::to_string(i)});
    b.table(30, "Rack", sockets);
    b.zeros(4096);
    std::vector<BlockSpec> live;
    for (const auto& name : names) live.push_back({1, name, {idParam(0x100, 0, uint16_t(0x1E00 + live.size() % 64))}});
    for (uint32_t type : {4u, 28u})
        for (const auto& name : names) {
            uint16_t base = uint16_t(type << 8);
            std::vector<ParamSpec> p = {floatParam(base + 2, 0, 1)};
            for (uint16_t band = 0; band < 4; ++band) {
                p.push_back(floatParam(base + 4, band, 1));
                p.push_back(floatParam(base + 5, band, 1000));
                p.push_back(floatParam(base + 6, band, 1));
                p.push_back(floatParam(base + 7, band, 3));
            }
            p.resize(470, ParamSpec{uint16_t(base + 0xF0), 0, 1, 0});
            live.push_back({type, name, p});
        }
    for (const auto& s : sockets) live.push_back({17, s.name, {}});
    b.run(live);
    b.zeros(4096);
    return b.bytes;
}

}  // namespace

int main(int argc, char** argv) {
    bench::smokeRun(argc, argv);
    std::printf("%-10s %10s %10s %12s\n", "strips", "MB", "seconds", "s per MB");
    for (int channels : bench::sizes({832, 1664, 3328, 6656}, 8)) {
        Bytes bytes = session(channels);
        auto start = std::chrono::steady_clock::now();
        DigicoSession s = DigicoParser::parse(ByteView(bytes.data(), bytes.size()));
        double t = seconds(start);
        double mb = double(bytes.size()) / 1e6;
        std::printf("%-10d %10.1f %10.3f %12.4f  (%zu sections)\n", channels, mb, t, t / mb, s.sections.size());
    }
    std::printf("\n%-10s %10s %10s %12s\n", "lines", "MB", "seconds", "us per line");
    for (int lines : bench::sizes({125000, 250000, 500000, 1000000}, 200)) {
        std::string text = bench::engineLogText(lines);
        auto start = std::chrono::steady_clock::now();
        ConsoleLog l = ConsoleLogParser::parse(ByteView(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        double t = seconds(start);
        std::printf("%-10d %10.1f %10.3f %12.3f  (%zu loads)\n", lines, double(text.size()) / 1e6, t, t * 1e6 / lines,
                    l.loads.size());
    }
    return 0;
}
