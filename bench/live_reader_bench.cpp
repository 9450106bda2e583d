// Times the support-data readers on generated inputs that double in size:
// device lists of about 12, 25 and 50 MB, event logs of 250,000 to
// 1,000,000 lines, and whole exports holding both. The last column
// (time per MB or per line) should stay roughly flat as the input doubles;
// the internal log aims at 1.5 us a line or less, and a whole export at no
// more than 2.2 times the time when it doubles. Times are the best of three
// in CPU seconds, which a busy machine disturbs less than the wall clock;
// a whole export is also read once in a fresh process, as its user reads it.
//
//   live_reader_bench                 all tables
//   live_reader_bench export SCALE N  only the whole export at 1, 2 or 4 times
//                                     the base size, read N times (to profile);
//                                     scale 0 is the smoke run's small export
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <span>
#include <string>

#include "live/SupportExportGenerator.h"
#include "live/SupportParser.h"
#include "BestTime.h"

using namespace rigmere;

namespace {

template <typename F>
double bestSeconds(int runs, F f) {
    return bench::bestCpuMs(f, runs) / 1000;
}

std::span<const std::byte> bytes(const std::string& s) { return std::as_bytes(std::span(s.data(), s.size())); }

// Scale 0 is the smoke run's export.
supportfixture::ExportOptions exportOptions(int scale) {
    supportfixture::ExportOptions options;
    options.devices = scale ? 150 * scale : 3;
    options.channels = 64;
    options.eventLines = scale ? 125'000 * scale : 200;
    return options;
}

// Reads one generated export again and again and nothing else, so a
// profiler sees only the archive reader.
int profileExport(int scale, int runs) {
    supportfixture::ExportOptions options = exportOptions(scale);
    std::string zip = supportfixture::supportZip(options);
    size_t events = 0;
    double s = bestSeconds(runs, [&] {
        events = SupportParser::parseZip(bytes(zip), supportfixture::fileName(options), {}).live->events.size();
    });
    std::printf("%d devices, %zu events, %.1f MB zipped: best %.3f s of %d\n", options.devices, events, zip.size() / 1e6,
                s, runs);
    return 0;
}

// The best of three first reads, each in a fresh process as a command or a
// newly opened window makes it: a process that has read an export before
// keeps its freed memory, and large buffers then cost less than they will
// for the reader's user. `self` is the program as it was started (argv[0]):
// the test build's program that holds every benchmark tells them apart by
// the name they were started by.
double freshFirstReadSeconds(const char* self, int scale) {
    double best = -1;
    for (int run = 0; run < bench::runs(3); ++run) {
        std::string command = "'" + std::string(self) + "' export " + std::to_string(scale) + " 1";
        FILE* child = ::popen(command.c_str(), "r");
        if (!child) return -1;
        char line[256] = {};
        double seconds = -1;
        if (std::fgets(line, sizeof line, child)) {
            if (const char* at = std::strstr(line, "best ")) seconds = std::atof(at + 5);
        }
        ::pclose(child);
        if (seconds >= 0 && (best < 0 || seconds < best)) best = seconds;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::smokeRun(argc, argv);
    if (argc >= 2 && std::string(argv[1]) == "export") {
        int scale = argc > 2 ? std::atoi(argv[2]) : 4;
        int runs = argc > 3 ? std::atoi(argv[3]) : 5;
        if (scale < 0 || scale > 64 || runs < 1 || runs > 1000) {
            std::fprintf(stderr, "usage: live_reader_bench [export SCALE(0-64) RUNS(1-1000)]\n");
            return 2;
        }
        return profileExport(scale, runs);
    }

    std::printf("device list (64 channels per device)\n%10s %10s %10s %12s\n", "devices", "MB", "seconds", "ms per MB");
    for (int devices : bench::sizes({300, 600, 1200}, 3)) {
        supportfixture::ExportOptions options;
        options.devices = devices;
        options.channels = 64;
        std::string json = supportfixture::devicesJson(options);
        size_t read = 0;
        double s = bestSeconds(3, [&] { read = SupportParser::parseDevices(bytes(json), "devices.json", {}).devices.size(); });
        double mb = json.size() / 1e6;
        std::printf("%10zu %10.1f %10.3f %12.2f\n", read, mb, s, s * 1000 / mb);
    }

    std::printf("\nevent log\n%10s %10s %10s %12s\n", "lines", "MB", "seconds", "ns per line");
    for (int lines : bench::sizes({250'000, 500'000, 1'000'000}, 200)) {
        std::string log = supportfixture::eventLog(lines);
        size_t events = 0;
        double s = bestSeconds(3, [&] { events = SupportParser::parseLog(log, "events", {}).size(); });
        std::printf("%10zu %10.1f %10.3f %12.1f\n", events, log.size() / 1e6, s, s * 1e9 / events);
    }

    std::printf("\ninternal log (dated lines, clock correction; aim: 1500 ns a line or less)\n%10s %10s %10s %12s\n",
                "lines", "MB", "seconds",
                "ns per line");
    for (int lines : bench::sizes({250'000, 500'000, 1'000'000}, 200)) {
        std::string log;
        log.reserve(lines * 48);
        for (int i = 0; i < lines; ++i) {
            char line[96];
            std::snprintf(line, sizeof line, "2024/03/05 %02d:%02d:%02d.%03d INFO: routine line %d\n", 13 + i / 3600000 % 10,
                          i / 60000 % 60, i / 1000 % 60, i % 1000, i);
            log += line;
        }
        size_t events = 0;
        double s = bestSeconds(3, [&] {
            events = SupportParser::parseLog(log, "internal", Instant{supportfixture::startMillis * 1000}).size();
        });
        std::printf("%10zu %10.1f %10.3f %12.1f\n", events, log.size() / 1e6, s, s * 1e9 / events);
    }

    std::printf("\nwhole export (devices and a long event log, deflated)\n%10s %10s %10s %10s %14s\n", "devices", "lines",
                "zip MB", "seconds", "first read");
    double previous = 0, previousFresh = 0;
    for (int scale : bench::sizes({1, 2, 4}, 0)) {
        supportfixture::ExportOptions options = exportOptions(scale);
        std::string zip = supportfixture::supportZip(options);
        double s = bestSeconds(3, [&] { (void)SupportParser::parseZip(bytes(zip), supportfixture::fileName(options), {}); });
        double fresh = freshFirstReadSeconds(argv[0], scale);
        if (smoke && fresh < 0) return 1;
        std::printf("%10d %10d %10.1f %10.3f %14.3f", options.devices, options.eventLines, zip.size() / 1e6, s, fresh);
        if (previous > 0)
            std::printf("   %.2f / %.2f times the half (aim: 2.2 or less)", s / previous, fresh / previousFresh);
        std::printf("\n");
        previous = s;
        previousFresh = fresh;
    }
    return 0;
}
