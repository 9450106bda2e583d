// Opens generated zip archives of growing entry counts and extracts every
// entry, by name and by suffix. Time per entry should stay flat as the count
// grows. (The end record's 16-bit count caps an archive at 65,534 entries.)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "util/ZipReader.h"
#include "zip/ZipBuilder.h"
#include "Smoke.h"

using namespace rigmere;
using Clock = std::chrono::steady_clock;

namespace {

std::string entryName(int i) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "logs/unit-%05d/event-%05d.log", i / 100, i);
    return buf;
}

std::string makeArchive(int count) {
    ziptest::ZipBuilder builder;
    for (int i = 0; i < count; ++i) {
        std::string body;
        for (int line = 0; line < 12; ++line)
            body += "2026-12-13 13:" + std::to_string(10 + line) + " unit " + std::to_string(i) + " clock locked\n";
        if (i % 2) builder.deflated(entryName(i), body);
        else builder.stored(entryName(i), body);
    }
    return builder.build();
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    bench::smokeRun(argc, argv);
    std::printf("%8s %10s %10s %12s %12s %14s\n", "entries", "MiB", "open ms", "extract ms", "suffix ms", "us per entry");
    for (int count : bench::sizes({8000, 16000, 32000, 64000}, 20)) {
        std::string zip = makeArchive(count);
        auto bytes = std::as_bytes(std::span<const char>(zip.data(), zip.size()));

        // Best of three opens, to keep allocator warm-up out of the figure.
        double openMs = 1e300;
        for (int round = 0; round < bench::runs(3); ++round) {
            auto start = Clock::now();
            ZipReader trial(bytes);
            openMs = std::min(openMs, msSince(start));
        }
        ZipReader reader(bytes);

        auto start = Clock::now();
        size_t total = 0;
        for (const ZipEntry& entry : reader.entries()) total += reader.extract(entry.name)->size();
        double extractMs = msSince(start);

        start = Clock::now();
        for (int i = 0; i < count; ++i) {
            char suffix[32];
            std::snprintf(suffix, sizeof suffix, "event-%05d.log", i);
            total += reader.extractSuffix(suffix)->size();
        }
        double suffixMs = msSince(start);

        std::printf("%8d %10.1f %10.2f %12.2f %12.2f %14.3f\n", count, zip.size() / 1048576.0, openMs, extractMs,
                    suffixMs, (openMs + extractMs + suffixMs) * 1000 / count);
        if (total == 0) return 1;
    }
    return 0;
}
