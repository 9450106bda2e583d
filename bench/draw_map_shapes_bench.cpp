// The signal-flow map of generated rigs of 250, 500 and 1,000 devices × 64
// channels in two shapes, every receive channel subscribed: dense (each
// receiver hears 64 devices, 64 wires a device) and rig-like (each hears 4).
// For each it prints what the window's map costs (laying the map out plus one
// whole drawing at the zoom that fits it into 1600 × 1000 points) and the
// report's map sheets (the PDF with the map alone, as `rigmere --pdf` with
// --no-summary --no-sources --no-patch-list --no-device-pages writes it)
// per printed sheet, with the ratios to the rig half the size. Times are
// processor time of the process (all its threads).
//
//   draw_map_shapes_bench [screen|pdf|pdf-whole|all|layout] [[=]largest devices] [dense|rig-like|both] [folder]
// `pdf` prints a sample of about 240 of the map's sheets, spread over the
// map (best of three when short), `pdf-whole` every sheet, and tells the
// sample's sheets' share of that run; a sheet's time is the report's less
// that of the same report printing no sheet. With a folder it also writes each
// picture (PNG) and PDF there, for comparing two builds' drawings.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPainter>

#include "BestTime.h"
#include "diagrams/layout/MapLayout.h"
#include "diagrams/render/FlowPalette.h"
#include "diagrams/render/MapRenderer.h"
#include "drawing/GuiApplication.h"
#include "drawing/RasterPass.h"
#include "preset/PresetGenerator.h"
#include "preset/PresetIndex.h"
#include "preset/PresetParser.h"
#include "preset/Query.h"
#include "reports/MapFigures.h"
#include "reports/MapRenderers.h"
#include "reports/PatchReport.h"
#include "windows/sheet/model/SheetGeometry.h"

using namespace rigmere;
using Clock = std::chrono::steady_clock;

namespace {

// Processor time of the whole process (every thread), in milliseconds: on a
// shared machine the wall clock mostly measures the other work.
double cpuNow() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Since {
    double cpu = cpuNow();
    Clock::time_point wall = Clock::now();
    double cpuMs() const { return cpuNow() - cpu; }
    double wallMs() const { return std::chrono::duration<double, std::milli>(Clock::now() - wall).count(); }
};

// Once when slow, else the best of three; processor time.
template <typename F>
double timeMs(F&& run) {
    const Since start;
    run();
    const double once = start.cpuMs();
    return once > 2000 || bench::smoke ? once : std::min(once, bench::bestCpuMs(run, 2));
}

// The middle of the device with the most wires, where the map is busiest.
MapPoint busiest(const MapLayout& map) {
    std::vector<int> wires(map.nodes().size(), 0);
    for (size_t i = 0; i < map.nodes().size(); ++i)
        wires[i] = static_cast<int>(map.edgesFrom(i).size() + map.edgesInto(i).size());
    const size_t best = static_cast<size_t>(std::max_element(wires.begin(), wires.end()) - wires.begin());
    const MapRect& f = map.nodes()[best].frame;
    return {f.midX(), f.y + f.height / 2};
}

// The sheets a sampled print takes: about `sampleSize` of them at any size,
// spread over the whole map by a hash of the sheet's number (a step of k
// sheets could fall on the same column of every band).
constexpr int sampleSize = 240;
bool sampled(int sheet, int count) {
    const int k = std::max(1, (count + sampleSize / 2) / sampleSize);
    uint32_t h = static_cast<uint32_t>(sheet);
    h ^= h >> 16;
    h *= 0x85ebca6bU;
    h ^= h >> 13;
    h *= 0xc2b2ae35U;
    h ^= h >> 16;
    return h % static_cast<uint32_t>(k) == 0;
}

int pageCount(const QByteArray& pdf) {
    int pages = 0;
    for (qsizetype at = pdf.indexOf("/Type /Page"); at >= 0; at = pdf.indexOf("/Type /Page", at + 1))
        if (pdf.mid(at + 11, 1) != "s") ++pages;
    return pages;
}

}  // namespace

int main(int argc, char** argv) {
    // A smoke run is `all =4`: everything on rigs of four devices.
    const bool smoke = bench::smokeRun(argc, argv);
    auto app = makeHeadlessGuiApplication(argc, argv);
    const std::string what = argc > 1 && !smoke ? argv[1] : "all";
    // "1000" for 250, 500 and 1,000 devices; "=1000" for 1,000 alone.
    const bool only = smoke || (argc > 2 && argv[2][0] == '=');
    const int largest = smoke ? 4 : argc > 2 ? std::atoi(argv[2] + (only ? 1 : 0)) : 1000;
    const std::string shapes = argc > 3 ? argv[3] : "both";
    const QString folder = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    struct Shape {
        const char* name;
        int hears;
        double goalMs;
    };
    for (const Shape shape : {Shape{"dense", 64, 3000}, Shape{"rig-like", 4, 300}}) {
        if (shapes != "both" && shapes != shape.name) continue;
        double lastScreen = 0, lastPage = 0, lastSheet = 0, firstSheet = 0;
        for (int n = only ? largest : 250; n <= largest; n *= 2) {
            presetfixture::RigOptions options;
            options.devices = n;
            options.hears = shape.hears;
            const std::string xml = presetfixture::makePreset(options);
            PresetIndex index{PresetParser::parse(std::string_view(xml), "rig.xml", std::nullopt)};

            if (what == "layout") {
                const double ms = timeMs([&] { const MapLayout layout(index, MapMetrics::screen); });
                std::printf("%-8s %5d devices: layout %8.1f ms\n", shape.name, n, ms);
                std::fflush(stdout);
            }
            if (what == "screen" || what == "all") {
                const FlowPalette palette = FlowPalette::screen(false);
                QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
                double layoutMs = 0, drawMs = 0, fitted = 0;
                MapSize sheet;
                size_t wires = 0;
                const double total = timeMs([&] {
                    const Since start;
                    const MapLayout layout(index, MapMetrics::screen);
                    layoutMs = start.cpuMs();
                    const Since drawn;
                    const double fit = std::min(1600 / layout.size().width, 1000 / layout.size().height);
                    fitted = fit;
                    sheet = layout.size();
                    image.fill(palette.paperLike());
                    // As the window's sheet draws its tiles.
                    rasterPass([&] {
                        QPainter painter(&image);
                        painter.setRenderHint(QPainter::Antialiasing);
                        painter.scale(fit, fit);
                        wires = MapRenderer::draw(layout, palette, std::nullopt, std::nullopt, Query(), fit, painter)
                                    .edges.size();
                    });
                    drawMs = drawn.cpuMs();
                });
                const QString stem = folder + "/" + shape.name + "-" + QString::number(n);
                if (!folder.isEmpty()) image.save(stem + ".png");
                std::printf("%-8s %5d devices %6zu wires: window map %9.1f ms (layout %8.1f, draw %8.1f)", shape.name,
                            n, wires, total, layoutMs, drawMs);
                if (lastScreen > 0) std::printf(", %.2f× the half (goal ≤ 2.2)", total / lastScreen);
                if (n == 1000) std::printf(", goal < %.0f ms: %s", shape.goalMs, total < shape.goalMs ? "met" : "MISSED");
                std::printf("\n%-8s       map %.0f × %.0f points, fitted zoom %.4f\n", "", sheet.width, sheet.height, fitted);
                std::fflush(stdout);
                lastScreen = total;

                // The page as the window first shows it: the sheet fitted
                // into 1600 × 1000 points, but no smaller than the window's
                // least zoom, from its top-left corner, drawn as the window's
                // tiles (512 points square) over that area are.
                double pageLayoutMs = 0, pageScale = 0;
                QImage tiles(4 * 512, 2 * 512, QImage::Format_ARGB32_Premultiplied);
                const double page = timeMs([&] {
                    const Since start;
                    const MapLayout layout(index, MapMetrics::screen);
                    pageLayoutMs = start.cpuMs();
                    pageScale = std::max(SheetGeometry::minScale,
                                         std::min(1.0, std::min((1600 - 16) / layout.size().width,
                                                                (1000 - 16) / layout.size().height)));
                    tiles.fill(Qt::transparent);
                    rasterPass([&] {
                        QPainter painter(&tiles);
                        painter.setRenderHint(QPainter::Antialiasing);
                        painter.translate(8, 8);
                        painter.scale(pageScale, pageScale);
                        MapRenderer::draw(layout, palette, std::nullopt, std::nullopt, Query(), pageScale, painter);
                    });
                });
                if (!folder.isEmpty()) tiles.save(stem + "-page.png");
                std::printf("%-8s %5d devices: window page at zoom %.3f %9.1f ms (layout %8.1f)", shape.name, n,
                            pageScale, page, pageLayoutMs);
                if (lastPage > 0) std::printf(", %.2f× the half (goal ≤ 2.2)", page / lastPage);
                if (n == 1000) std::printf(", goal < %.0f ms: %s", shape.goalMs, page < shape.goalMs ? "met" : "MISSED");
                std::printf("\n");
                lastPage = page;

                // A 1600 × 1000 view at actual size around the busiest device,
                // drawn as the window's tiles are: the whole drawing, clipped
                // to the image.
                const MapLayout layout(index, MapMetrics::screen);
                const MapPoint middle = busiest(layout);
                const double zoomed = timeMs([&] {
                    image.fill(palette.paperLike());
                    rasterPass([&] {
                        QPainter painter(&image);
                        painter.setRenderHint(QPainter::Antialiasing);
                        painter.translate(800 - middle.x, 500 - middle.y);
                        MapRenderer::draw(layout, palette, std::nullopt, std::nullopt, Query(), 1, painter);
                    });
                });
                if (!folder.isEmpty()) image.save(stem + "-actual.png");
                std::printf("%-8s %5d devices: actual size around the busiest device %9.1f ms\n", shape.name, n,
                            zoomed);
                std::fflush(stdout);
            }
            if (what == "pdf" || what == "pdf-whole" || what == "all") {
                // The map's sheets alone, through the report's own code: a
                // sample of them (or every one), less the same report
                // printing none, whose time (two layouts and tilings, the
                // title page) does not depend on the sheets printed.
                const bool whole = what == "pdf-whole";
                auto print = [&](const SheetSample& sample, int& pages, const QString& file) {
                    PatchReportOptions options;
                    options.summary = options.networkMap = options.sourcesList = options.patchList = false;
                    options.devicePages = false;
                    figureHooks().signalFlowSheets = sample;
                    const Since start;
                    const QByteArray pdf = Reports::patchReport(index, options, Instant::fromMillis(1765000000000));
                    const double ms = start.cpuMs();
                    figureHooks().signalFlowSheets = {};
                    pages = pageCount(pdf);
                    if (!folder.isEmpty() && !file.isEmpty()) {
                        QFile out(folder + "/" + file);
                        if (out.open(QIODevice::WriteOnly)) out.write(pdf);
                    }
                    return ms;
                };
                // The best of three where a print is short: on the shared
                // machine one run of a second moves by a third.
                auto best = [&](const SheetSample& sample, int& pages, const QString& file) {
                    double ms = print(sample, pages, file);
                    for (int again = 0; again < bench::runs(3) - 1 && ms < 3000; ++again) ms = std::min(ms, print(sample, pages, file));
                    return ms;
                };
                int sheets = 0, titlePages = 0, printed = 0;
                const double base = best([](int, int) { return false; }, titlePages, QString());
                const QString stem = QString(shape.name) + "-" + QString::number(n);
                // Printing every sheet, the time between one sheet's start
                // and the next's in the drawing pass is that sheet's, so the
                // sample's sheets can be told from the rest in the same run.
                std::vector<double> starts;
                const double ms =
                    whole ? print(
                                [&starts](int sheet, int) {
                                    if (sheet == 1) starts.clear();
                                    starts.push_back(cpuNow());
                                    return true;
                                },
                                printed, stem + ".pdf")
                          : best(
                                [&sheets](int sheet, int count) {
                                    sheets = count;
                                    return sampled(sheet, count);
                                },
                                printed, stem + "-sample.pdf");
                const int drawn = printed - titlePages;
                if (whole) sheets = drawn;
                const double perSheet = (ms - base) / std::max(1, drawn);
                std::printf("%-8s %5d devices: --pdf map %5d of %5d sheets %9.1f ms, without sheets %7.1f ms, "
                            "%6.2f ms a sheet",
                            shape.name, n, drawn, sheets, ms, base, perSheet);
                if (whole && starts.size() >= 2) {
                    double all = 0, inSample = 0;
                    int taken = 0;
                    const int count = static_cast<int>(starts.size());
                    for (int i = 1; i < count; ++i) {
                        const double one = starts[static_cast<size_t>(i)] - starts[static_cast<size_t>(i - 1)];
                        all += one;
                        if (sampled(i, count)) inSample += one, ++taken;
                    }
                    std::printf(" (sheets 1 to %d: %.2f ms a sheet, the %d of them the sample takes: %.2f)", count - 1,
                                all / (count - 1), taken, inSample / std::max(1, taken));
                }
                if (lastSheet > 0) std::printf(", %.2f× the half", perSheet / lastSheet);
                if (firstSheet == 0) firstSheet = perSheet;
                if (n == 1000)
                    std::printf(", %.2f× the 250-device rig's (goal ≤ 1.3): %s", perSheet / firstSheet,
                                perSheet / firstSheet <= 1.3 ? "met" : "MISSED");
                std::printf("\n");
                std::fflush(stdout);
                lastSheet = perSheet;
            }
        }
    }
    return 0;
}
