// The compare pages of the three windows on saves whose records share keys
// (TwinSaves.h: pairs, sixteens and one key), as the saves double: each
// row names its record as the window's own save numbers it, so a page
// works out every record's title of both saves once. Each figure is the
// process CPU time of building the page over a comparison already made,
// best of three; it should roughly double with the records in every shape.
#include <cstdio>
#include <memory>

#include "BestTime.h"
#include "TwinSaves.h"
#include "preset/PresetIndex.h"
#include "windows/dante/model/ComparePageModel.h"
#include "windows/intercom/model/IntercomChangeTargets.h"
#include "windows/intercom/model/IntercomCompareModel.h"
#include "windows/intercom/model/IntercomComparePageModel.h"
#include "windows/switches/model/SwitchCompareModel.h"
#include "windows/switches/model/SwitchComparePageModel.h"

using namespace rigmere;
using namespace rigmere::bench::twins;

int main(int argc, char** argv) {
    bench::smokeRun(argc, argv);
    std::printf("%-9s %-9s %8s %10s %8s\n", "family", "shape", "records", "ms", "rows");
    for (Shape shape : {Shape::pairs, Shape::sixteens, Shape::oneKey}) {
        for (int count : bench::sizes({2000, 4000, 8000, 16000}, 40)) {
            // The window on the older save, the other taken as the newer.
            CompareModel compare(std::make_shared<const PresetIndex>(preset(shape, count, false)));
            compare.setOther(std::make_shared<const PresetIndex>(preset(shape, count, true)));
            compare.setOtherIsOlder(false);
            size_t rows = 0;
            const double ms = bench::bestCpuMs([&] { rows = ComparePageModel(compare).rowCount(); });
            std::printf("%-9s %-9s %8d %10.1f %8zu\n", "Dante", shapeName(shape), count, ms, rows);
        }
        for (int count : bench::sizes({2000, 4000, 8000, 16000}, 40)) {
            IntercomCompareModel compare(intercom(shape, count, false));
            compare.set(intercom(shape, count, true), false);
            const IntercomChangeTargets targets(*compare.self());
            size_t rows = 0;
            const double ms = bench::bestCpuMs(
                [&] { rows = IntercomComparePageModel(compare, targets, std::nullopt, Query()).rows.size(); });
            std::printf("%-9s %-9s %8d %10.1f %8zu\n", "intercom", shapeName(shape), count, ms, rows);
        }
        for (int count : bench::sizes({64, 128, 256, 512}, 4)) {
            SwitchCompareModel compare(std::make_shared<const SwitchRig>(rig(shape, count, false)));
            compare.set(std::make_shared<const SwitchRig>(rig(shape, count, true)), false);
            size_t rows = 0;
            const double ms =
                bench::bestCpuMs([&] { rows = SwitchComparePageModel(compare, Query()).changes->rows.size(); });
            std::printf("%-9s %-9s %8d %10.1f %8zu\n", "switches", shapeName(shape), count, ms, rows);
        }
    }
    return 0;
}
