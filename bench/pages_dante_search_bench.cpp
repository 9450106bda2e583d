// The Dante window's work per keystroke on a 1000-device preset (64 transmit
// and 64 receive channels each): the sidebar's rows in each grouping and the
// search page's hits, for queries of one, two and five letters. Prints the
// best of three times in milliseconds; each should stay well under a frame.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BestTime.h"
#include "preset/PresetIndex.h"
#include "windows/dante/model/DanteSidebarModel.h"
#include "windows/dante/model/SearchHits.h"

using namespace rigmere;

namespace {

Preset rig(int devices) {
    const char* makers[] = {"Ostwind", "Halden", "Larkspur", "", "Box 9", "Box 10"};
    Preset p;
    p.devices.reserve(size_t(devices));
    for (int i = 0; i < devices; ++i) {
        Device d;
        d.name = "Rack " + std::to_string(i + 1);
        d.manufacturerName = makers[i % 6];
        d.modelName = "Stagebox 64";
        d.interfaces.push_back({0, "static", "10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250)});
        const std::string next = "Rack " + std::to_string((i + 1) % devices + 1);
        for (int c = 1; c <= 64; ++c) {
            d.txChannels.emplace_back(c, "audio", (c % 8 == 0 ? "Vocal " : "Ch ") + std::to_string(c));
            if (i % 5 != 4) d.rxChannels.emplace_back(c, "audio", "In " + std::to_string(c), next, "Ch " + std::to_string(c));
            else d.rxChannels.emplace_back(c, "audio", "Spare " + std::to_string(c));
        }
        p.devices.push_back(std::move(d));
    }
    return p;
}

}  // namespace

int main() {
    PresetIndex index(rig(1000));
    size_t checksum = 0;
    std::printf("%-8s %10s %10s %10s %10s %10s\n", "query", "role ms", "maker ms", "list ms", "search ms", "hits");
    for (const char* text : {"", "c", "ch", "vocal", "rack 9"}) {
        const Query query(text);
        double ms[3];
        int i = 0;
        for (SidebarGrouping grouping : allSidebarGroupings)
            ms[i++] = bench::bestMs([&] { checksum += DanteSidebarModel::build(index, query, grouping).lines().size(); });
        size_t hits = 0;
        const double searchMs = bench::bestMs([&] {
            const auto found = SearchHits::find(index, query);
            hits = found.devices.size() + found.txHits.size() + found.rxHits.size();
            checksum += hits;
        });
        std::printf("%-8s %10.2f %10.2f %10.2f %10.2f %10zu\n", text[0] ? text : "(none)", ms[0], ms[1], ms[2],
                    searchMs, hits);
    }
    if (checksum == 0) return 1;
    return 0;
}
