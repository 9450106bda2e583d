// The Dante window's patch list on a 1000-device preset of 64 transmit and 64
// receive channels each: the generator's realistic patch (about 8,800
// subscriptions), and a dense one where four devices in five take all 64
// channels from the next (51,200 subscriptions), each in turn:
// making the page's rows, a sort change by each kind of column, and the
// filter of one keystroke at a time. Prints the best of three times in
// milliseconds: a keystroke should stay well under a frame.
//   pages_dante_patch_bench [devices]
// (A trailing blank is trimmed from a search, so "vocal " costs nothing.)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BestTime.h"
#include "preset/PresetGenerator.h"
#include "preset/PresetIndex.h"
#include "preset/PresetParser.h"
#include "windows/dante/model/PatchPageModel.h"

using namespace rigmere;

namespace {

Preset dense(int devices) {
    Preset p;
    p.devices.reserve(size_t(devices));
    for (int i = 0; i < devices; ++i) {
        Device d;
        d.name = "Rack " + std::to_string(i + 1);
        const std::string next = "Rack " + std::to_string((i + 1) % devices + 1);
        for (int c = 1; c <= 64; ++c) {
            const std::string label = (c % 8 == 0 ? "Vocal " : "Ch ") + std::to_string(c);
            d.txChannels.emplace_back(c, "audio", label);
            if (i % 5 != 4) d.rxChannels.emplace_back(c, "audio", "In " + std::to_string(c), next, label);
            else d.rxChannels.emplace_back(c, "audio", "Spare " + std::to_string(c));
        }
        p.devices.push_back(std::move(d));
    }
    return p;
}

size_t measure(const PresetIndex& index);

}  // namespace

int main(int argc, char** argv) {
    presetfixture::RigOptions options;
    options.devices = bench::smokeRun(argc, argv) ? 5 : argc > 1 ? std::atoi(argv[1]) : 1000;
    if (options.devices < 1) return 2;
    const std::string xml = presetfixture::makePreset(options);
    const PresetIndex generated(PresetParser::parse(std::string_view(xml), "bench.xml", std::nullopt));
    const PresetIndex packed(dense(options.devices));
    size_t checksum = 0;
    for (const PresetIndex* index : {&generated, &packed}) {
        std::printf("%d devices, %zu subscriptions\n", options.devices, index->subscriptions().size());
        checksum += measure(*index);
    }
    return checksum == 0 ? 1 : 0;
}

namespace {

size_t measure(const PresetIndex& index) {
    size_t checksum = 0;
    const double buildMs = bench::bestMs([&] {
        PatchPageModel model(index);
        checksum += model.rowCount();
    });
    std::printf("%-28s %8.2f ms\n", "build (rows, paths, sort)", buildMs);

    PatchPageModel model(index);
    using Column = PatchPageModel::Column;
    const std::pair<const char*, Column> sorts[] = {{"sort by transmitter", Column::transmitter},
                                                    {"sort by tx channel", Column::txChannel},
                                                    {"sort by rx #", Column::rxId},
                                                    {"sort by receiver", Column::receiver}};
    for (const auto& [title, column] : sorts) {
        bool ascending = false;
        const double ms = bench::bestMs([&] {
            ascending = !ascending;
            model.sortBy(column, ascending);
            checksum += model.rowCount();
        });
        std::printf("%-28s %8.2f ms\n", title, ms);
    }

    // Typing "vocal 1" one letter at a time: each timed run is the one
    // keystroke from the prefix before it.
    const std::string typed = "vocal 1";
    for (size_t n = 1; n <= typed.size(); ++n) {
        const Query before(typed.substr(0, n - 1)), query(typed.substr(0, n));
        double best = 1e300;
        for (int run = 0; run < bench::runs(3); ++run) {
            model.setQuery(before);
            const auto start = std::chrono::steady_clock::now();
            model.setQuery(query);
            best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            checksum += model.rowCount();
        }
        std::printf("keystroke %-18s %8.2f ms  %zu rows\n", ("\"" + typed.substr(0, n) + "\"").c_str(), best,
                    model.rowCount());
    }
    model.setQuery(Query());
    const double switchMs = bench::bestMs([&] {
        model.setFilter(PatchPageModel::Filter::problems);
        model.setFilter(PatchPageModel::Filter::all);
        checksum += model.rowCount();
    });
    std::printf("%-28s %8.2f ms\n", "switch there and back", switchMs);
    return checksum;
}

}  // namespace
