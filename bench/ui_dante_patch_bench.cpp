// The Dante window's patch page on the dense generated preset of 1,000
// devices × 64 channels (every receive channel subscribed, each receiver
// hearing 64 devices: 64,000 rows), measured from the event to the end of
// the window's first paint after it: the page chosen in the sidebar (the
// first time, then the best of three), a header click (sort) and a search
// keystroke typed in the window's field.
//   ui_dante_patch_bench [devices]
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "BestTime.h"
#include "preset/PresetGenerator.h"
#include "preset/PresetIndex.h"
#include "preset/PresetParser.h"
#include "windows/dante/DanteWindow.h"
#include "windows/dante/PageTable.h"
#include "windows/dante/PatchPage.h"

using namespace rigmere;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    presetfixture::RigOptions options;
    options.devices = bench::smokeRun(argc, argv) ? 3 : argc > 1 ? std::atoi(argv[1]) : 1000;
    options.hears = 64;
    if (options.devices < 1) return 2;
    const std::string xml = presetfixture::makePreset(options);
    const auto index =
        std::make_shared<const PresetIndex>(PresetParser::parse(std::string_view(xml), "bench.xml", std::nullopt));
    constexpr int width = 1440, height = 900;
    QImage screen(width, height, QImage::Format_ARGB32_Premultiplied);

    DanteWindow window(index);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(width, height);
    window.show();
    // The window's frame after an event: the old page gone, the layout it
    // asked for, then one paint.
    auto paint = [&] {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::sendPostedEvents();
        window.render(&screen);
    };
    paint();
    using Case = SidebarItem::Case;
    auto choose = [&](Case kind) {
        window.setSelection(SidebarItem::of(kind));
        paint();
    };
    const double firstMs = bench::bestMs([&] { choose(Case::patch); }, 1);
    double shownMs = 1e300;
    for (int run = 0; run < bench::runs(3); ++run) {
        choose(Case::overview);
        shownMs = std::min(shownMs, bench::bestMs([&] { choose(Case::patch); }, 1));
    }
    const double overviewMs = bench::bestMs([&] { choose(Case::overview); });
    choose(Case::patch);
    auto* page = dynamic_cast<PatchPage*>(window.page());
    if (!page) return 1;
    const size_t rows = page->model().rowCount();
    QHeaderView* header = page->table()->horizontalHeader();
    bool ascending = false;
    auto sortBy = [&](int column) {
        return bench::bestMs([&] {
            header->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
            ascending = !ascending;
            paint();
        });
    };
    const double sortTx = sortBy(3), sortRxId = sortBy(1), sortReceiver = sortBy(0);
    const char* keys[] = {"v", "vo", "voc", "voca", "vocal", "voca", "voc", "vo", "v", ""};
    double worstKey = 0;
    for (const char* text : keys)
        worstKey = std::max(worstKey, bench::bestMs([&] {
                                window.searchField()->setText(QString::fromUtf8(text));
                                paint();
                            }));
    std::printf("patch page, %d devices dense, %zu rows (ms to the end of the window's paint)\n", options.devices, rows);
    std::printf("%-40s %8.1f ms  (goal 100)\n", "patch page chosen, first time", firstMs);
    std::printf("%-40s %8.1f ms  (goal 100)\n", "patch page chosen again, best of 3", shownMs);
    std::printf("%-40s %8.1f ms  (goal 100)\n", "overview page chosen, best of 3", overviewMs);
    std::printf("%-40s %8.1f ms  (goal 50)\n", "header click, transmitter", sortTx);
    std::printf("%-40s %8.1f ms  (goal 50)\n", "header click, rx #", sortRxId);
    std::printf("%-40s %8.1f ms  (goal 50)\n", "header click, receiver", sortReceiver);
    std::printf("%-40s %8.1f ms  (goal 50)\n", "slowest keystroke of \"vocal\"", worstKey);
    return 0;
}
