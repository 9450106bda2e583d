// The Dante window's search page on a 1000-device preset (64 transmit and 64
// receive channels each), shown for queries of one, two and five letters:
// finding the hits, building the page and its first paint in a window of
// 1190 by 900 points, timed to the end of that paint (each keystroke in the
// window's search field makes the page anew). Best of three, on the wall
// clock and in processor time (which other work on the machine disturbs far
// less). The search table, made once per window, is timed on its own.
#include <QApplication>
#include <QImage>
#include <cstdio>
#include <memory>
#include <string>

#include "BestTime.h"
#include "SearchRig.h"
#include "preset/PresetIndex.h"
#include "windows/dante/SearchPage.h"

using namespace rigmere;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool smoke = bench::smokeRun(argc, argv);
    QApplication app(argc, argv);
    const PresetIndex index(bench::searchRig(smoke ? 10 : 1000));
    // The window makes the table at its first search and keeps it.
    std::shared_ptr<const SearchTable> table;
    const double tableMs = bench::bestMs([&] { table = std::make_shared<const SearchTable>(index); });
    std::printf("search table made in %.1f ms (the first search of a window)\n", tableMs);
    Navigator nav;
    QImage screen(1190, 900, QImage::Format_ARGB32_Premultiplied);
    std::printf("%-8s %12s %12s %10s %12s   (goals: shown 100, keystroke 50)\n", "query", "shown ms", "cpu ms", "hits",
                "rows measured");
    for (const char* text : {"c", "ch", "vocal", "rack 9"}) {
        size_t hits = 0;
        long measured = 0;
        const auto keystroke = [&] {
            SearchPage page(table, Query(text), nav, [](const std::string&) {});
            page.resize(1190, 900);
            page.show();
            QApplication::sendPostedEvents();
            page.render(&screen);
            hits = page.hits().devices.size() + page.hits().txHits.size() + page.hits().rxHits.size();
            measured = page.list()->measuredRows();
        };
        const double ms = bench::bestMs(keystroke);
        const double cpuMs = bench::bestCpuMs(keystroke);
        std::printf("%-8s %12.1f %12.1f %10zu %12ld\n", text, ms, cpuMs, hits, measured);
    }
    return 0;
}
