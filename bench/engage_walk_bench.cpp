// Engage's topology drawing on generated sites of a few thousand switches:
// times the SVG walk alone and the whole read (walk, tying every cable to
// its switches and port labels, links, frame) as the site doubles. The
// microseconds per switch should stay roughly flat.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "switches/EngageGenerator.h"
#include "switches/EngageReader.h"
#include "switches/EngageWalk.h"
#include "Smoke.h"

using namespace rigmere;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Best of a few runs, so one slow run on a shared machine does not count.
template <typename F>
double bestMs(F&& f, int runs = 5) {
    double best = 1e300;
    for (int i = 0; i < bench::runs(runs); ++i) {
        auto start = Clock::now();
        f();
        best = std::min(best, msSince(start));
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    bench::smokeRun(argc, argv);
    std::printf("%8s %10s %10s %10s %8s %8s %12s\n", "switches", "MB", "walk ms", "read ms", "links", "unread",
                "us/switch");
    for (int count : bench::sizes({2500, 5000, 10000, 20000}, 20)) {
        const std::string svg = engagetest::gridDrawing(count);
        size_t links = 0, unread = 0;
        double walkMs = bestMs([&] {
            EngageReader::Walk walk;
            if (!walk.run(svg)) std::abort();
        });
        double readMs = bestMs([&] {
            EngageTopology t = EngageReader::read(svg);
            links = t.links.size();
            unread = t.unread.size();
        });
        std::printf("%8d %10.1f %10.1f %10.1f %8zu %8zu %12.2f\n", count, static_cast<double>(svg.size()) / 1e6, walkMs,
                    readMs, links, unread, readMs * 1000 / count);
    }
    return 0;
}
