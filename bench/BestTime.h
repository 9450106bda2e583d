#pragma once
// The benchmarks' clock: the best of a few runs, so one scheduling hiccup on
// a shared machine does not count.
#include <algorithm>
#include <chrono>

namespace rigmere::bench {

template <typename F>
double bestMs(F&& run, int runs = 3) {
    using Clock = std::chrono::steady_clock;
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        run();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

}  // namespace rigmere::bench
