// A folder of generated 52-port switch configurations whose trunks allow
// VLANs 1-4094 and whose uplinks name each other: times the folder intake,
// the links and the cross-switch checks as the folder doubles.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "switches/SwitchFile.h"

#include "GeneratedSwitch.h"
#include "Smoke.h"

using namespace rigmere;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    bench::smokeRun(argc, argv);
    namespace fs = std::filesystem;
    std::printf("%8s %12s %12s %12s %8s %8s\n", "switches", "intake ms", "links ms", "checks ms", "links", "checks");
    for (int units : bench::sizes({10, 20, 40, 80}, 2)) {
        // Every size uses the same folder, named by the process id so that parallel runs don't
        // mix.
        fs::path folder = fs::temp_directory_path() / ("rigmere-rig-bench-" + std::to_string(::getpid()));
        // Files left under this name could be taken into the rig as further switches, so the
        // folder starts empty.
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (int u = 0; u < units; ++u)
            std::ofstream(folder / ("unit" + std::to_string(u) + ".cfg"), std::ios::binary)
                << bench::generatedSwitch(u, units, {30, true});

        // The files are written before the clock starts: intake covers reading the folder and
        // building the rig, not generating the text.
        auto start = Clock::now();
        SwitchRig rig = SwitchFile::rigFromFolder(folder.string());
        double intakeMs = msSince(start);
        start = Clock::now();
        // The clock starts anew for each step; the results are kept, so their destruction isn't
        // timed and their sizes can be printed.
        auto links = rig.links();
        double linksMs = msSince(start);
        start = Clock::now();
        auto checks = rig.checks();
        double checksMs = msSince(start);
        std::printf("%8d %12.1f %12.1f %12.1f %8zu %8zu\n", units, intakeMs, linksMs, checksMs, links.size(),
                    checks.size());
        fs::remove_all(folder);
    }
    return 0;
}
