// Draws the signal-flow map of the generated festival rig of 250, 500 and
// 1000 devices and prints the best of three times: the whole map on screen,
// fitted into a 2400 × 1600 image (the zoom the fit gives), and the whole
// map in print onto one PDF page. The layout is built once, outside the timing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include <QImage>
#include <QPainter>

#include "diagrams/layout/MapLayout.h"
#include "diagrams/render/FlowPalette.h"
#include "diagrams/render/MapRenderer.h"
#include "drawing/GuiApplication.h"
#include "drawing/PdfCanvas.h"
#include "preset/PresetGenerator.h"
#include "preset/PresetIndex.h"
#include "preset/PresetParser.h"
#include "preset/Query.h"
#include "BestTime.h"

using namespace rigmere;
using Clock = std::chrono::steady_clock;

namespace {

using bench::bestMs;

}  // namespace

int main(int argc, char** argv) {
    bench::smokeRun(argc, argv);
    auto app = makeHeadlessGuiApplication(argc, argv);
    for (int n : bench::sizes({250, 500, 1000}, 3)) {
        presetfixture::RigOptions options;
        options.devices = n;
        options.channels = 16;
        const std::string xml = presetfixture::makePreset(options);
        PresetIndex index{PresetParser::parse(std::string_view(xml), "rig.xml", std::nullopt)};
        // Screen and print have their own metrics, so each needs its own layout; both are shared
        // by the timed runs below.
        MapLayout screen(index, MapMetrics::screen), print(index, MapMetrics::print);

        const FlowPalette palette = FlowPalette::screen(false);
        QImage image(2400, 1600, QImage::Format_ARGB32_Premultiplied);
        // The smaller ratio wins, so the whole map fits both ways: a map of 4800 × 1600 gives
        // min(0.5, 1) = 0.5 and covers 2400 × 800 pixels. The same factor scales the painter and
        // is passed to the renderer as its zoom.
        const double fit = std::min(2400 / screen.size().width, 1600 / screen.size().height);
        size_t runs = 0;
        // Clearing the image is part of the time. The painter is local to the run, so it has let
        // go of the image before the next run fills it.
        const double screenMs = bestMs([&] {
            image.fill(palette.paperLike());
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(fit, fit);
            // The number of edges the drawing returns is kept for the printed line, where it
            // appears as wires.
            runs = MapRenderer::draw(screen, palette, std::nullopt, std::nullopt, Query(), fit, painter).edges.size();
        });
        const double hoverMs = bestMs([&] {
            image.fill(palette.paperLike());
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(fit, fit);
            // The first device serves as both hovered and selected one, so the layout must hold at
            // least one node.
            const std::string& name = screen.nodes().front().name;
            MapRenderer::draw(screen, palette, name, name, Query("a"), fit, painter);
        });
        // The canvas is made and finished inside the run, so the time covers the whole PDF and not
        // just the drawing.
        const double printMs = bestMs([&] {
            PdfCanvas pdf("bench", "bench", QSizeF(612, 792));
            // The page takes the size of the print layout, so the map goes on it unscaled from the
            // corner. If the page cannot be begun, the run ends there and draws nothing.
            if (!pdf.beginPage(QSizeF(print.size().width, print.size().height))) return;
            MapRenderer::drawOnPage(print, FlowPalette::print(), pdf.painter(), QPointF(0, 0));
            pdf.finish();
        });
        std::printf("festival %5d devices %5zu wires: screen fit %8.1f ms, with hover+selection+query %8.1f ms, "
                    "print PDF %8.1f ms\n",
                    n, runs, screenMs, hoverMs, printMs);
    }
    return 0;
}
