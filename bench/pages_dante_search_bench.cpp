// The Dante window's work per keystroke on a 1000-device preset (64 transmit
// and 64 receive channels each): the sidebar's rows in each grouping and the
// search page's hits, for queries of one, two and five letters. Prints the
// best of three times in milliseconds; each should stay well under a frame.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BestTime.h"
#include "SearchRig.h"
#include "preset/PresetIndex.h"
#include "windows/dante/model/DanteSidebarModel.h"
#include "windows/dante/model/SearchHits.h"
#include "windows/dante/model/SearchTable.h"

using namespace rigmere;

int main(int argc, char** argv) {
    PresetIndex index(bench::searchRig(bench::smokeRun(argc, argv) ? 10 : 1000));
    size_t checksum = 0;
    const double tableMs = bench::bestMs([&] { checksum += SearchTable(index).index().devices().size(); });
    std::printf("search table made in %.2f ms (once per window)\n", tableMs);
    const SearchTable table(index);
    std::printf("%-8s %10s %10s %10s %10s %10s\n", "query", "role ms", "maker ms", "list ms", "search ms", "hits");
    for (const char* text : {"", "c", "ch", "vocal", "rack 9"}) {
        const Query query(text);
        double ms[3];
        int i = 0;
        for (SidebarGrouping grouping : allSidebarGroupings)
            ms[i++] = bench::bestMs([&] { checksum += DanteSidebarModel::build(index, query, grouping).lines().size(); });
        size_t hits = 0;
        const double searchMs = bench::bestMs([&] {
            const auto found = SearchHits::find(table, query);
            hits = found.devices.size() + found.txHits.size() + found.rxHits.size();
            checksum += hits;
        });
        std::printf("%-8s %10.2f %10.2f %10.2f %10.2f %10zu\n", text[0] ? text : "(none)", ms[0], ms[1], ms[2],
                    searchMs, hits);
    }
    if (checksum == 0) return 1;
    return 0;
}
