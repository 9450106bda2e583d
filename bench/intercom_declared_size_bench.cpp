// A hostile save: one write-ahead-log record whose first write declares a
// document of 100 and 400 MiB, the bytes really there ("P" repeated), so the
// whole save packs to a few hundred kilobytes. Prints the packed size, the
// time to the refusal, the most memory reading held at once (aim: under
// 100 MB whatever the declared size) and the sentence.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "intercom/ArcadiaParser.h"
#include "intercom/IntercomFileError.h"
#include "intercom/SaveBuilder.h"
#include "Smoke.h"

using namespace rigmere;
using namespace rigmere::intercomtest;

namespace {

std::optional<int64_t> statusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.starts_with(prefix)) return std::atoll(line.c_str() + prefix.size()) * 1024;
    return std::nullopt;
}

// The rise of the kernel's peak resident size over what the process held
// before `work`, the peak reset and freed heap handed back first.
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

std::string saveDeclaring(size_t valueBytes) {
    std::string batch = Batch().put(sequenceKey + "1", std::string(valueBytes, 'P')).bytes();
    std::string log = LogWriter().record(batch).bytes();
    batch = {};
    SaveParts parts;
    parts.logs.emplace_back("pouchdb/000003.log", std::move(log));
    return gzip(tarOf(parts));
}

}  // namespace

int main(int argc, char** argv) {
    bench::smokeRun(argc, argv);
    constexpr size_t MiB = size_t{1} << 20;
    std::printf("%9s %10s %10s %12s   %s\n", "declared", "packed KB", "refused s", "peak MB", "sentence");
    for (const size_t declared : bench::sizes({100 * MiB, 400 * MiB}, 100 * MiB)) {
        const std::string save = saveDeclaring(declared);
        std::string sentence = "(read)";
        const auto start = std::chrono::steady_clock::now();
        const auto peak = peakRise([&] {
            try {
                ArcadiaParser::parse(save, "hostile.cca", std::nullopt);
            } catch (const IntercomFileError& e) {
                sentence = e.what();
            }
        });
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%5zu MiB %10.0f %10.3f %12.1f   %s\n", declared / MiB, double(save.size()) / 1000, seconds,
                    peak ? double(*peak) / 1e6 : -1.0, sentence.c_str());
    }
    return 0;
}
