// Development aid: prints the laid-out network map of the hand-made test rig
// as canonical JSON ("print" as the first argument for the print metrics), or
// of a generated rig with "large <switches> <devices>".
#include <cstdio>
#include <cstdlib>
#include <string>

#include "diagrams/layout/NetMapLayout.h"
#include "network/NetMapRig.h"
#include "util/CanonicalJson.h"
#include "Smoke.h"

using namespace rigmere;

int main(int argc, char** argv) {
    // A smoke run dumps the hand-made rig.
    std::string mode = bench::smokeRun(argc, argv) ? "screen" : argc > 1 ? argv[1] : "screen";
    const NetMapMetrics& metrics = mode == "print" ? NetMapMetrics::print : NetMapMetrics::screen;
    netmapfixture::Rig rig = mode == "large" && argc > 3
                                 ? netmapfixture::largeRig(std::atoi(argv[2]), std::atoi(argv[3]))
                                 : netmapfixture::showRig();
    auto index = rig.index();
    NetMapLayout map(*index, *index->network(), metrics);
    std::printf("%s\n", CanonicalJson::write(map.toJson()).c_str());
    return 0;
}
