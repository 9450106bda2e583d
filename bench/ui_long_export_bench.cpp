// The Dante window's patch report of a generated 1,000-device preset, made
// through the window's export: how soon the progress shows, how the window
// answers while the report is made (the longest the event loop waited, and a
// page switch painted), how soon Cancel stops it, how long the whole export
// takes, and the process's peak memory. On the offscreen platform unless
// QT_QPA_PLATFORM says otherwise (xcb under xvfb-run shows a real window).
//   ui_long_export_bench [--dense | --rig-like] [devices] [--cancel-at <page>]
// --dense: each receiver hears 64 devices (the report runs to tens of
// thousands of map sheets, so it is cancelled; page 2,000 of the first pass
// unless told otherwise); --rig-like (the default): 4, and the export is let
// finish unless --cancel-at names a page of the second pass.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "preset/PresetGenerator.h"
#include "preset/PresetIndex.h"
#include "preset/PresetParser.h"
#include "windows/common/ExportJob.h"
#include "windows/common/ExportProgressSheet.h"
#include "windows/common/Panels.h"
#include "windows/dante/DanteWindow.h"
#include "AnsweringPanels.h"
#include "Smoke.h"

using namespace rigmere;

namespace {

long peakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

long residentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::smokeRun(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    presetfixture::RigOptions options;
    options.devices = smoke ? 2 : 1000;
    options.hears = 4;
    long cancelAt = -1;
    for (int i = 1; i < argc && !smoke; ++i) {
        if (std::strcmp(argv[i], "--dense") == 0)
            options.hears = 64;
        else if (std::strcmp(argv[i], "--rig-like") == 0)
            options.hears = 4;
        else if (std::strcmp(argv[i], "--cancel-at") == 0 && i + 1 < argc)
            cancelAt = std::atol(argv[++i]);
        else
            options.devices = std::atoi(argv[i]);
    }
    if (options.devices < 1) return 2;
    const bool dense = options.hears == 64;
    const bool cancelWhileCounting = dense && cancelAt < 0;
    if (cancelWhileCounting) cancelAt = 2000;

    const std::string xml = presetfixture::makePreset(options);
    const auto index =
        std::make_shared<const PresetIndex>(PresetParser::parse(std::string_view(xml), "bench.xml", std::nullopt));
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("report.pdf"));
    bench::AnsweringPanels panels(target);
    setPanels(&panels);

    DanteWindow window(index);
    window.resize(1440, 900);
    window.show();
    QImage screen(1440, 900, QImage::Format_ARGB32_Premultiplied);
    window.render(&screen);
    const long before = residentKb();

    // The longest the window's event loop waited for its turn while the
    // report was made: a timer due every 10 ms, and how late it came.
    QElapsedTimer clock;
    double worstWaitMs = 0, firstProgressMs = -1, sheetMs = -1, cancelledAtMs = -1, stoppedMs = -1;
    double switchMs = -1, lastTick = 0;
    double worstAtMs = 0, nextSampleMs = 10000;
    bool switched = false;  // the tick after the page switch waited for it
    long lastDone = 0, total = 0;
    int stage = -1;
    QTimer ticks;
    ticks.setInterval(10);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const double now = double(clock.nsecsElapsed()) / 1e6;
        if (!switched && now - lastTick - 10 > worstWaitMs) {
            worstWaitMs = now - lastTick - 10;
            worstAtMs = now;
        }
        switched = false;
        lastTick = now;
        if (ExportJob::running() == 0) {
            if (stoppedMs < 0) stoppedMs = now;
            QCoreApplication::quit();
            return;
        }
        ExportProgressSheet* sheet = ExportProgressSheet::of(&window);
        if (sheetMs < 0 && sheet && !sheet->shownCards().empty()) sheetMs = now;
    });

    // A page switch in the middle of the export, painted.
    QTimer::singleShot(3000, [&] {
        QElapsedTimer t;
        t.start();
        window.setSelection(SidebarItem::of(SidebarItem::Case::patch));
        QApplication::sendPostedEvents();
        window.render(&screen);
        switchMs = double(t.nsecsElapsed()) / 1e6;
        switched = true;
    });

    clock.start();
    window.perform({shell::MenuCommand::danteExportPDF, 0});
    lastTick = double(clock.nsecsElapsed()) / 1e6;
    ticks.start();
    // The export's progress, every 10 ms, as the sheet reads it.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ExportProgressSheet* sheet = ExportProgressSheet::of(&window);
        const double now = double(clock.nsecsElapsed()) / 1e6;
        if (ExportJob::unfinished().empty()) return;
        const WorkProgress::Snapshot progress = ExportJob::unfinished().back()->progress();
        if (firstProgressMs < 0 && progress.done > 0) firstProgressMs = now;
        // Every ten seconds, where the report is and what the process holds.
        if (now >= nextSampleMs) {
            std::printf("  %5.0f s: stage %d, page %lld of %lld, resident %.0f MB\n", now / 1000, int(progress.stage),
                        (long long)progress.done, (long long)progress.total, residentKb() / 1024.0);
            std::fflush(stdout);
            nextSampleMs += 10000;
        }
        stage = int(progress.stage);
        lastDone = long(progress.done);
        total = long(progress.total);
        const bool due = cancelAt >= 0 && progress.done >= cancelAt &&
                         (cancelWhileCounting ? progress.stage == WorkProgress::Stage::counting
                                              : progress.stage == WorkProgress::Stage::drawing);
        if (due && cancelledAtMs < 0 && sheet) {
            cancelledAtMs = now;
            sheet->cancelMeant();
        }
    });
    watch.start();
    QApplication::exec();

    const bool written = QFileInfo::exists(target);
    std::printf("%d devices hearing %d each: %s\n", options.devices, options.hears,
                cancelledAtMs >= 0 ? "cancelled" : (written ? "written" : "not written"));
    std::printf("  first page counted after %.0f ms; sheet shown after %.0f ms\n", firstProgressMs, sheetMs);
    std::printf("  last progress: stage %d, %ld of %ld\n", stage, lastDone, total);
    std::printf("  longest wait of the window's event loop (the page switch aside): %.0f ms, %.1f s in; a page switch "
                "to the patch list painted in %.0f ms\n",
                worstWaitMs, worstAtMs / 1000, switchMs);
    if (cancelledAtMs >= 0) std::printf("  cancel to stopped: %.0f ms\n", stoppedMs - cancelledAtMs);
    std::printf("  export ended after %.1f s; file %s (%lld bytes); folder holds %lld entries\n", stoppedMs / 1000,
                written ? "there" : "absent", written ? (long long)QFileInfo(target).size() : 0LL,
                (long long)QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size());
    std::printf("  resident before the export %.0f MB; peak %.0f MB\n", before / 1024.0, peakKb() / 1024.0);
    setPanels(nullptr);
    return smoke && !written ? 1 : 0;
}
