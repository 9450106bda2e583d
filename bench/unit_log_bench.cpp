// Parses generated unit logs of 250,000 to 1,000,000 lines, both line forms
// with a password now and then; time per line should stay flat.
#include <chrono>
#include <cstdio>
#include <string>

#include "intercom/LogParser.h"
#include "Smoke.h"

using namespace rigmere;
using Clock = std::chrono::steady_clock;

namespace {

// Each pass adds one newline-ended line, its form picked by i % 4, so the text holds exactly the
// number of lines that main later checks for.
std::string makeLog(int lines) {
    std::string out;
    // Every form stays under 90 bytes at these counts, so the string never has to grow while it is
    // filled.
    out.reserve(static_cast<size_t>(lines) * 90);
    char buf[256];
    for (int i = 0; i < lines; ++i) {
        // The index counts seconds: 3,725 gives 01:02:05. The date is fixed, so the clock starts
        // over after 86,400 lines.
        int s = i % 60, m = (i / 60) % 60, h = (i / 3600) % 24;
        switch (i % 4) {
            case 0:
                std::snprintf(buf, sizeof buf, "2024-05-01T%02d:%02d:%02d.%06d+00:00 arcadia neptune[812]: INF:: key %d pressed\n", h, m, s, i % 1000000, i);
                break;
            case 1:
                std::snprintf(buf, sizeof buf, "2024/05/01 %02d:%02d:%02d.%03d [core] TID=%d L3 MOD:keypanel slot %d talk on\n", h, m, s, i % 1000, i % 97, i % 12);
                break;
            case 2:
                std::snprintf(buf, sizeof buf, "2024-05-01T%02d:%02d:%02dZ arcadia sshd[90]: warn: login with password=abc%d\n", h, m, s, i);
                break;
            default:
                std::snprintf(buf, sizeof buf, "free text line %d without a stamp\n", i);
        }
        out += buf;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    bench::smokeRun(argc, argv);
    std::printf("%10s %10s %10s %12s\n", "lines", "MB", "seconds", "ns per line");
    for (int lines : bench::sizes({250000, 500000, 1000000}, 200)) {
        std::string log = makeLog(lines);
        // The clock starts once the log is built, so only parsing is timed.
        auto t0 = Clock::now();
        auto parsed = LogParser::lines(log);
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        // Unstamped lines must yield an entry too, and the final newline no extra one; otherwise
        // the run stops with status 1.
        if (parsed.size() != static_cast<size_t>(lines)) return 1;
        std::printf("%10d %10.1f %10.3f %12.0f\n", lines, static_cast<double>(log.size()) / 1e6, s, s * 1e9 / lines);
    }
    return 0;
}
