#pragma once
// The benchmarks' clocks: the best of a few runs, so one scheduling hiccup on
// a shared machine does not count. bestMs reads the wall clock; bestCpuMs the
// process's CPU time (user and system), which a machine busy with other work
// disturbs far less. Both time single-threaded work. A smoke run takes
// one run of each.
#include <algorithm>
#include <chrono>
#include <ctime>

#include "Smoke.h"

namespace rigmere::bench {

template <typename Now, typename F>
double bestOf(Now now, F&& run, int runs) {
    double best = 1e300;
    for (int i = 0, count = bench::runs(runs); i < count; ++i) {
        double start = now();
        run();
        best = std::min(best, now() - start);
    }
    return best;
}

template <typename F>
double bestMs(F&& run, int runs = 3) {
    auto now = [] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    return bestOf(now, run, runs);
}

template <typename F>
double bestCpuMs(F&& run, int runs = 3) {
    auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    return bestOf(now, run, runs);
}

}  // namespace rigmere::bench
