// Shows Engage's drawing of a generated site of 20,000 switches (2,000 rows
// of ten, cabled in columns) on the Topology page's sheet (1600 × 1000
// visible, offscreen) and prints: the reading, cleaning and cutting of the
// SVG, and the measuring of its texts apart from the runs; from
// the moment the drawing is set, the first paint, the paint that first shows
// some of the drawing, and the paint after which the view holds the whole
// drawing (every run parsed; the event loop runs meanwhile, as a window's
// would); then one zoom step (×1.25) repainted, each at the fitted zoom and
// at actual size, plus a repaint from the kept tiles. The drawing is written
// in Engage's layers (every cable, every cable label, every switch, each a
// group), then with every switch before every cable in one group; `layered`
// or `flat` as the argument runs one of them.
#include <QApplication>
#include <QCoreApplication>
#include <QScrollBar>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "BestTime.h"
#include "switches/EngageReader.h"
#include "switches/EngageGenerator.h"
#include "windows/switches/EngageDrawingInk.h"
#include "windows/switches/EngageDrawingRuns.h"
#include "windows/switches/EngageDrawingSheet.h"
#include "windows/switches/model/EngageDrawingChunks.h"
#include "windows/switches/model/EngageDrawingSvg.h"

using namespace rigmere;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool smoke = bench::smokeRun(argc, argv);
    QApplication app(argc, argv);

    const std::string only = argc > 1 && !smoke ? argv[1] : "";
    for (const bool layered : {true, false}) {
        if (!only.empty() && only != (layered ? "layered" : "flat")) continue;
        const std::string svg = engagetest::gridDrawing(smoke ? 500 : 20000, layered);
        auto start = Clock::now();
        const auto topology = std::make_shared<const EngageTopology>(EngageReader::read(svg));
        const double readMs = msSince(start);
        const double cleanMs = bench::bestMs([&] { (void)EngageDrawingSvg::withoutOutsideImages(topology->svg); });
        size_t runs = 0;
        const double cutMs =
            bench::bestMs([&] { runs = EngageDrawingChunks::split(topology->svg, 400)->documents.size(); });
        // The texts measured apart, before any run, on the lanes the runs use
        // (a drawing left whole has no probes: its one run holds every text).
        const auto cut = EngageDrawingChunks::split(topology->svg, 400);
        if (!cut) {
            std::fprintf(stderr, "the drawing could not be cut into runs\n");
            return 1;
        }
        size_t probes = 0, probeDocuments = 0;
        const std::atomic<bool> stop{false};
        const size_t lanes = std::max(2u, std::thread::hardware_concurrency()) - 1;
        double probesMs = 0;
        if (cut->ink) {
            for (const auto& some : cut->ink->probes) probes += some.size();
            probeDocuments = cut->ink->documents.size();
            probesMs = bench::bestMs([&] { (void)EngageDrawingInk::ofProbes(*cut->ink, lanes, stop); });
        }
        std::printf("%s drawing of %zu switches, %zu links, %.1f MB of SVG: read %.0f ms, cleaned alone %.0f ms, "
                    "cleaned and cut into %zu runs (and %zu text probes in %zu documents) %.0f ms, the probes "
                    "measured on %zu lanes %.0f ms\n",
                    layered ? "layered" : "flat", topology->switches.size(), topology->links.size(),
                    double(svg.size()) / 1e6, readMs, cleanMs, runs, probes, probeDocuments, cutMs,
                    lanes, probesMs);

        for (const bool fitted : {true, false}) {
            QWidget window;
            auto* sheet = new EngageDrawingSheet(&window);
            sheet->setGeometry(0, 0, 1600 + sheet->verticalScrollBar()->sizeHint().width(),
                               1000 + sheet->horizontalScrollBar()->sizeHint().height());
            window.resize(sheet->size());
            window.show();
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();

            start = Clock::now();
            sheet->setTopology(topology);
            if (fitted)
                sheet->fit(true);
            else
                sheet->setScale(1, true);
            sheet->viewport()->repaint();
            const double firstMs = msSince(start);
            // The runs arrive while the event loop runs; a paint is due
            // whenever one lands in view.
            double inkMs = sheet->runsDrawn() > 0 ? firstMs : -1;
            // The view's picture is final after the last pass that drew it.
            int passes = sheet->tiles().renders();
            double finalMs = firstMs;
            while (!sheet->settled()) {
                QCoreApplication::processEvents();
                if (inkMs < 0 && sheet->runsDrawn() > 0) inkMs = msSince(start);
                if (sheet->tiles().renders() != passes) {
                    passes = sheet->tiles().renders();
                    finalMs = msSince(start);
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            QCoreApplication::processEvents();
            sheet->viewport()->repaint();
            if (inkMs < 0) inkMs = msSince(start);
            if (sheet->tiles().renders() != passes) finalMs = msSince(start);
            const double completeMs = msSince(start);

            const double keptMs = bench::bestMs([&] { sheet->viewport()->repaint(); });
            const double before = sheet->scale();
            start = Clock::now();
            sheet->setScale(before * 1.25, true);
            sheet->viewport()->repaint();
            const double zoomMs = msSince(start);
            std::printf("%-6s zoom %.3f: first paint %6.1f ms | first runs drawn %6.1f ms | view final %6.1f ms | "
                        "every run parsed %6.1f ms | repaint from tiles %5.2f ms | zoom step to %.3f %6.1f ms | %d "
                        "passes of the drawing, the last drawing %zu of %zu runs\n",
                        fitted ? "fitted" : "actual", before, firstMs, inkMs, finalMs, completeMs, keptMs,
                        sheet->scale(), zoomMs, sheet->tiles().renders(), sheet->runsDrawn(), sheet->runCount());
        }
    }
    return 0;
}
