// Reads generated configuration saves of growing size (the unpacked tar)
// through every layer: gzip, tar, write-ahead log, document store and the
// configuration passes, then indexes the result. Time per MB should stay
// roughly flat as the save doubles; the largest is about 100 MB unpacked.
#include <chrono>
#include <cstdio>
#include <string>

#include "intercom/ArcadiaGenerator.h"
#include "intercom/ArcadiaParser.h"
#include "intercom/IntercomIndex.h"
#include "util/GzipReader.h"

using namespace rigmere;
using namespace rigmere::intercomtest;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

}  // namespace

int main(int argc, char** argv) {
    int largest = argc > 1 ? std::atoi(argv[1]) : 48000;
    std::printf("%8s %10s %10s %10s %10s %10s %10s\n", "roles", "unpacked", "packed", "gunzip s", "parse s", "index s",
                "s per MB");
    for (int roles = largest / 4; roles <= largest; roles *= 2) {
        ShowOptions options;
        options.roles = roles;
        options.channels = 64;
        options.keysPerRole = 16;
        std::string save = showSave(options);
        auto t0 = Clock::now();
        size_t unpacked = GzipReader::inflate(save).size();
        double gunzip = seconds(t0);
        auto t1 = Clock::now();
        IntercomSystem system = ArcadiaParser::parse(save, "bench.cca", std::nullopt);
        double parse = seconds(t1);
        size_t roleCount = system.roles.size();
        auto t2 = Clock::now();
        IntercomIndex index(std::move(system));
        double indexing = seconds(t2);
        double mb = static_cast<double>(unpacked) / 1e6;
        std::printf("%8zu %9.1fM %9.1fM %10.3f %10.3f %10.3f %10.4f\n", roleCount, mb,
                    static_cast<double>(save.size()) / 1e6, gunzip, parse, indexing, parse / mb);
    }
    return 0;
}
