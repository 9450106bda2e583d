// Reads generated configuration saves of growing size through every layer:
// gzip, tar, write-ahead log, document store and the configuration passes,
// then indexes the result. Prints per save the reading speed in MB of
// unpacked bytes a second (aim: 40 or more) and the most memory reading
// held at once, as a multiple of the unpacked size (aim: under 3); the
// model read is part of that memory. Speeds are the best of three runs, by
// the wall clock and by CPU time (which a busy machine disturbs less), each
// run meeting the heap as a fresh process would.
//
// Saves whose documents pass the store's limit on decoded bodies are
// refused, so the largest save stays under it: about 31 MB unpacked.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "intercom/ArcadiaGenerator.h"
#include "intercom/ArcadiaParser.h"
#include "intercom/IntercomIndex.h"
#include "util/GzipReader.h"
#include "Smoke.h"

using namespace rigmere;
using namespace rigmere::intercomtest;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// A field of /proc/self/status in bytes; none where there is no such file.
std::optional<int64_t> statusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.starts_with(prefix)) return std::atoll(line.c_str() + prefix.size()) * 1024;
    return std::nullopt;
}

// The most memory `work` held at once beyond what the process held before
// it: the kernel's peak resident size, reset before the work starts. Freed
// heap is handed back first, so that what reading takes anew is counted.
template <typename F>
std::optional<int64_t> peakRise(F&& work) {
    malloc_trim(0);
    if (!(std::ofstream("/proc/self/clear_refs") << "5")) return std::nullopt;
    auto before = statusBytes("VmRSS");
    work();
    auto peak = statusBytes("VmHWM");
    if (!before || !peak) return std::nullopt;
    return *peak - *before;
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::smokeRun(argc, argv);
    int largest = smoke ? 12 : argc > 1 ? std::atoi(argv[1]) : 9000;
    std::printf("%7s %9s %8s %9s %9s %9s %9s %8s %8s\n", "roles", "unpacked", "packed", "gunzip s", "parse s",
                "MB/s wall", "MB/s cpu", "peak ÷", "index s");
    std::printf("%7s %9s %8s %9s %9s %9s %9s %8s %8s\n", "", "", "", "", "", "(aim 40+)", "(aim 40+)", "(aim <3)", "");
    for (int roles = smoke ? largest : largest / 4; roles <= largest; roles *= 2) {
        ShowOptions options;
        options.roles = roles;
        options.channels = smoke ? 8 : 64;
        options.keysPerRole = 16;
        const std::string save = showSave(options);
        auto t0 = Clock::now();
        const size_t unpacked = GzipReader::inflate(save).size();
        const double gunzip = seconds(t0);
        const double mb = static_cast<double>(unpacked) / 1e6;

        auto peak = peakRise([&] { ArcadiaParser::parse(save, "bench.cca", std::nullopt); });
        double wall = 1e300, cpu = 1e300;
        for (int run = 0; run < bench::runs(3); ++run) {
            malloc_trim(0);  // each run meets the heap as a fresh process would
            auto w0 = Clock::now();
            double c0 = cpuSeconds();
            ArcadiaParser::parse(save, "bench.cca", std::nullopt);
            cpu = std::min(cpu, cpuSeconds() - c0);
            wall = std::min(wall, seconds(w0));
        }

        IntercomSystem system = ArcadiaParser::parse(save, "bench.cca", std::nullopt);
        const size_t roleCount = system.roles.size();
        auto t1 = Clock::now();
        IntercomIndex index(std::move(system));
        const double indexing = seconds(t1);

        char ratio[16] = "n/a";
        if (peak) std::snprintf(ratio, sizeof ratio, "%.2f", static_cast<double>(*peak) / static_cast<double>(unpacked));
        std::printf("%7zu %8.1fM %7.1fM %9.3f %9.3f %9.1f %9.1f %8s %8.3f\n", roleCount, mb,
                    static_cast<double>(save.size()) / 1e6, gunzip, wall, mb / wall, mb / cpu, ratio, indexing);
    }
    return 0;
}
