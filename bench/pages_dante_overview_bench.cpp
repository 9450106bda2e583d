// The Dante overview's work on a 1000-device preset (64 transmit and 64
// receive channels each): the tiles and facts, the device table's rows
// built and sorted, a header click that re-sorts them, and one keystroke of
// the search that filters them. Prints the best of three times in
// milliseconds; each should stay well under a frame.
#include <cstdio>
#include <string>

#include "BestTime.h"
#include "preset/PresetIndex.h"
#include "windows/dante/model/DeviceTableModel.h"
#include "windows/dante/model/OverviewModel.h"

using namespace rigmere;

namespace {

// Devices form a ring in which four of every five take all 64 channels from the next, so 1000
// devices give 800 × 64 = 51,200 subscriptions.
Preset rig(int devices) {
    const char* makers[] = {"Ostwind", "Halden", "Larkspur", "", "Box 9", "Box 10"};
    const char* rates[] = {"48000", "96000", "48000", "44100"};
    Preset p;
    p.name = "Arena";
    p.fileName = "arena.xml";
    p.devices.reserve(size_t(devices));
    for (int i = 0; i < devices; ++i) {
        Device d;
        d.name = "Rack " + std::to_string(i + 1);
        d.manufacturerName = makers[i % 6];
        d.modelName = "Stagebox 64";
        d.sampleRate = rates[i % 4];
        // The two remainders repeat together only after 7 × 13 = 91 devices; i = 10 gives
        // "4.2.10".
        d.modelVersion = std::to_string(1 + i % 7) + ".2." + std::to_string(i % 13);
        // Splitting at 250 keeps the last number below 255: i = 999 becomes 10.0.3.249.
        d.interfaces.push_back({0, "static", "10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250)});
        // The remainder closes the ring: of 1000 devices, i = 0 names "Rack 2" and i = 999 names
        // "Rack 1".
        const std::string next = "Rack " + std::to_string((i + 1) % devices + 1);
        for (int c = 1; c <= 64; ++c) {
            d.txChannels.emplace_back(c, "audio", "Ch " + std::to_string(c));
            // A subscription names its source by text, so this label has to match the transmit
            // channel's "Ch " spelling above.
            if (i % 5 != 4) d.rxChannels.emplace_back(c, "audio", "In " + std::to_string(c), next, "Ch " + std::to_string(c));
            else d.rxChannels.emplace_back(c, "audio", "Spare " + std::to_string(c));
        }
        p.devices.push_back(std::move(d));
    }
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    PresetIndex index(rig(bench::smokeRun(argc, argv) ? 5 : 1000));
    // Each timed block adds a count here, which keeps its result in use and lets the exit code
    // report a run that produced nothing.
    size_t checksum = 0;
    using DeviceTableModel::Column;
    const auto order = DeviceTableModel::initialOrder();

    const double overviewMs = bench::bestMs([&] { checksum += OverviewModel::build(index).facts.size(); });
    std::vector<DeviceRow> rows;
    // The rows outlive the timing because the sorts below start from them.
    const double buildMs = bench::bestMs([&] {
        rows = DeviceTableModel::rows(index, Query(), order);
        checksum += rows.size();
    });
    std::printf("%-34s %10.2f\n", "tiles and facts ms", overviewMs);
    std::printf("%-34s %10.2f\n", "table rows, built and sorted ms", buildMs);
    for (Column column : {Column::makerModel, Column::subsIn, Column::firmware, Column::primary}) {
        const double ms = bench::bestMs([&] {
            // Sorting works in place, so each pass takes a fresh copy to start from the same
            // order; the copying is part of the figure.
            auto copy = rows;
            DeviceTableModel::sort(copy, DeviceTableModel::clicked(order, column));
            checksum += copy.size();
        });
        std::printf("sort by %-26s %10.2f\n", DeviceTableModel::spec(column).header, ms);
    }
    for (const char* text : {"r", "ra", "rack 9"}) {
        const double ms = bench::bestMs([&] { checksum += DeviceTableModel::rows(index, Query(text), order).size(); });
        // The empty string's width pads after the text, 23 for "r" and 18 for "rack 9", so these
        // figures line up.
        std::printf("filter \"%s\" ms%*s %10.2f\n", text, int(24 - std::string(text).size()), "", ms);
    }
    return checksum == 0 ? 1 : 0;
}
