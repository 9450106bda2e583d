// Hovers across the signal-flow map of generated rigs of 1000 devices — the
// festival rig (16 channels a device) and, of 64 channels a device with every
// receive channel subscribed, the dense shape (each receiver hears 64
// devices) and the rig-like one (each hears 4) — in its sheet view (1600 × 1000 visible, offscreen) and prints, at
// the fitted zoom and at actual size: the time of a full repaint (the map's
// still tiles drawn afresh), the time per hover change (the hit test and the
// repaint that lays the hovered box or wire over the kept tiles), how many
// whole drawings the hovering cost, and for comparison one whole drawing with
// the hover, which is what every hover change would cost without the tiles.
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BestTime.h"
#include "diagrams/layout/MapLayout.h"
#if __has_include("diagrams/layout/MapWireIndex.h")
#include "diagrams/layout/MapWireIndex.h"
#define RIGMERE_WIRE_INDEX 1
#endif
#include "diagrams/render/FlowPalette.h"
#include "diagrams/render/MapRenderer.h"
#include "preset/PresetGenerator.h"
#include "preset/PresetIndex.h"
#include "preset/PresetParser.h"
#include "windows/dante/panes/MapSheetView.h"

using namespace rigmere;
using Clock = std::chrono::steady_clock;

namespace {

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Pointer positions over the part of the map in `shown` (sheet points):
// every box's middle and points every 60 along every wire, so most moves
// change what is hovered. Only the shown part is walked: a dense map's wires
// run for hundreds of thousands of points.
std::vector<QPointF> hoverPath(const MapLayout& map, const QRectF& shown) {
    std::vector<QPointF> path;
    for (size_t i = 0; i < std::max(map.nodes().size(), map.edges().size()); ++i) {
        if (i < map.nodes().size()) {
            const MapRect& f = map.nodes()[i].frame;
            const QPointF middle(f.midX(), f.y + f.height / 2);
            if (shown.contains(middle)) path.push_back(middle);
        }
        if (i < map.edges().size()) {
            const auto pts = map.path(map.edges()[i]);
            for (size_t k = 1; k < pts.size(); ++k) {
                const QRectF span = QRectF(QPointF(pts[k - 1].x, pts[k - 1].y), QPointF(pts[k].x, pts[k].y))
                                        .normalized()
                                        .adjusted(-1, -1, 1, 1);
                if (!span.intersects(shown)) continue;
                const double length = std::hypot(pts[k].x - pts[k - 1].x, pts[k].y - pts[k - 1].y);
                for (double t = 20; t < length; t += 60) {
                    const QPointF p(pts[k - 1].x + (pts[k].x - pts[k - 1].x) * t / length,
                                    pts[k - 1].y + (pts[k].y - pts[k - 1].y) * t / length);
                    if (shown.contains(p)) path.push_back(p);
                }
            }
        }
    }
    return path;
}

// The device with the most wires, where the map is busiest.
QPointF busiest(const MapLayout& map) {
    std::map<std::string, int> wires;
    for (const MapEdge& e : map.edges()) ++wires[e.src], ++wires[e.dst];
    const MapNode* best = &map.nodes().front();
    for (const MapNode& n : map.nodes())
        if (wires[n.id] > wires[best->id]) best = &n;
    return {best->frame.midX(), best->frame.y + best->frame.height / 2};
}


void hover(const char* shape, const presetfixture::RigOptions& options) {
    const std::string xml = presetfixture::makePreset(options);
    PresetIndex index{PresetParser::parse(std::string_view(xml), "rig.xml", std::nullopt)};
    auto layout = std::make_shared<const MapLayout>(index, MapMetrics::screen);
    std::printf("%s %d devices, %zu wires, map %.0f x %.0f points\n", shape, options.devices, layout->edges().size(),
                layout->size().width, layout->size().height);
    // The wire index is made once per layout, on first use; timed here on a
    // copy of its own so that the view's first drawing still makes the layout's.
#ifdef RIGMERE_WIRE_INDEX
    const double indexMs = bench::bestMs([&] { const MapWireIndex index(*layout); }, 3);
    std::printf("%s wire index, made once per layout: %.1f ms\n", shape, indexMs);
#endif

    QWidget window;
    auto* sheet = new MapSheetView(&window);
    sheet->setGeometry(0, 0, 1600 + sheet->verticalScrollBar()->sizeHint().width(),
                       1000 + sheet->horizontalScrollBar()->sizeHint().height());
    window.resize(sheet->size());
    sheet->setLayout(layout);
    window.show();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();

    for (const bool fitted : {true, false}) {
        if (fitted) {
            // The window's first view: fitted, but no smaller than its least
            // zoom, there around the busiest device when the fitted map would
            // be smaller than that.
            sheet->fit(false);
            const QPointF middle = sheet->viewRect(QRectF(busiest(*layout), QSizeF())).topLeft();
            sheet->horizontalScrollBar()->setValue(int(middle.x()) - 800);
            sheet->verticalScrollBar()->setValue(int(middle.y()) - 500);
        } else {
            sheet->setScale(1, true);
            const QPointF middle = sheet->viewRect(QRectF(busiest(*layout), QSizeF())).topLeft();
            sheet->horizontalScrollBar()->setValue(int(middle.x()) - 800);
            sheet->verticalScrollBar()->setValue(int(middle.y()) - 500);
        }
        sheet->viewport()->repaint();

        const double fullMs = bench::bestMs([&] {
            sheet->setQuery(Query());  // the still drawing is made afresh
            sheet->viewport()->repaint();
        });

        // Every pointer position over the visible part of the map.
        const QRectF shownSheet(sheet->sheetPoint(sheet->origin()),
                                sheet->sheetPoint(sheet->origin() + QPointF(sheet->viewport()->width(),
                                                                             sheet->viewport()->height())));
        const std::vector<QPointF> path = hoverPath(*layout, shownSheet);
        std::vector<QPointF> visible;
        for (const QPointF& p : path) {
            const QPointF v = sheet->viewRect(QRectF(p, QSizeF())).topLeft() - sheet->origin();
            if (QRectF(QPointF(0, 0), sheet->viewport()->size()).contains(v)) visible.push_back(v);
        }
        // A dense map has far more points than a hand moves over; 2,000 spread evenly.
        if (visible.size() > 2000) {
            std::vector<QPointF> some;
            for (size_t i = 0; i < 2000; ++i) some.push_back(visible[i * visible.size() / 2000]);
            visible.swap(some);
        }
        const int drawingsBefore = sheet->drawings();
        std::vector<double> each;
        for (const QPointF& v : visible) {
            const auto before = sheet->hovered();
            const auto start = Clock::now();
            QMouseEvent move(QEvent::MouseMove, v, v, sheet->viewport()->mapToGlobal(v.toPoint()), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(sheet->viewport(), &move);
            if (sheet->hovered() != before) {
                sheet->viewport()->repaint();
                each.push_back(msSince(start));
            }
        }

        const int hoverDrawings = sheet->drawings() - drawingsBefore;

        // Selecting: a click on a box, then beside the boxes (which clears
        // the selection), and on round the boxes in view, each click followed
        // by the repaint that draws the map's still tiles afresh for it.
        std::vector<QPointF> boxes;
        for (const MapNode& n : layout->nodes()) {
            const QPointF middle(n.frame.midX(), n.frame.y + n.frame.height / 2);
            if (shownSheet.contains(middle))
                boxes.push_back(sheet->viewRect(QRectF(middle, QSizeF())).topLeft() - sheet->origin());
        }
        QPointF beside(-1, -1);
        for (int y = 5; y < sheet->viewport()->height() && beside.x() < 0; y += 40)
            for (int x = 5; x < sheet->viewport()->width(); x += 40) {
                const QPointF p = sheet->sheetPoint(sheet->origin() + QPointF(x, y));
                const bool onBox = std::any_of(layout->nodes().begin(), layout->nodes().end(), [&](const MapNode& n) {
                    return QRectF(n.frame.x, n.frame.y, n.frame.width, n.frame.height).contains(p);
                });
                if (!onBox) {
                    beside = QPointF(x, y);
                    break;
                }
            }
        std::vector<double> clicks, onBoxes;
        auto click = [&](QPointF v) {
            const auto start = Clock::now();
            QMouseEvent press(QEvent::MouseButtonPress, v, v, sheet->viewport()->mapToGlobal(v.toPoint()),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(sheet->viewport(), &press);
            QMouseEvent release(QEvent::MouseButtonRelease, v, v, sheet->viewport()->mapToGlobal(v.toPoint()),
                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(sheet->viewport(), &release);
            sheet->viewport()->repaint();
            clicks.push_back(msSince(start));
        };
        for (size_t i = 0; !boxes.empty() && clicks.size() < 40; ++i) {
            click(boxes[i % boxes.size()]);
            onBoxes.push_back(clicks.back());
            if (beside.x() >= 0) click(beside);
        }
        sheet->select(std::nullopt);
        sheet->viewport()->repaint();
        std::sort(clicks.begin(), clicks.end());
        const double clickMedian = clicks.empty() ? 0 : clicks[clicks.size() / 2];
        std::sort(onBoxes.begin(), onBoxes.end());
        const double boxMedian = onBoxes.empty() ? 0 : onBoxes[onBoxes.size() / 2];

        // What each change would cost if the whole map were drawn with the hover.
        QImage image(sheet->viewport()->size() * sheet->viewport()->devicePixelRatioF(),
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(sheet->viewport()->devicePixelRatioF());
        const FlowPalette palette = FlowPalette::screen(false);
        const std::string hovered = layout->nodes()[layout->nodes().size() / 2].id;
        const double wholeMs = bench::bestMs([&] {
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(-sheet->origin());
            sheet->sheetTransform(painter);
            MapRenderer::draw(*layout, palette, hovered, std::nullopt, Query(), sheet->scale(), painter);
        });

        std::sort(each.begin(), each.end());
        double total = 0;
        for (double ms : each) total += ms;
        const double median = each.empty() ? 0 : each[each.size() / 2];
        std::printf("%-6s zoom %.3f: full repaint %7.1f ms | %5zu hover changes: median %6.2f ms (goal < 16: %s), "
                    "mean %6.2f ms, max %7.1f ms, %d whole drawings | whole drawing with hover %7.1f ms\n",
                    fitted ? "fitted" : "actual", sheet->scale(), fullMs, each.size(), median,
                    median < 16 ? "met" : "MISSED", each.empty() ? 0.0 : total / double(each.size()),
                    each.empty() ? 0.0 : each.back(), hoverDrawings, wholeMs);
        std::printf("%-6s zoom %.3f: %3zu selections (click on a box or beside it, and repaint): median %6.2f ms (goal < 16: %s), "
                    "max %7.1f ms; the %zu on a box: median %6.2f ms (goal < 16: %s), max %7.1f ms\n",
                    fitted ? "fitted" : "actual", sheet->scale(), clicks.size(), clickMedian,
                    clickMedian < 16 ? "met" : "MISSED", clicks.empty() ? 0.0 : clicks.back(), onBoxes.size(),
                    boxMedian, boxMedian < 16 ? "met" : "MISSED", onBoxes.empty() ? 0.0 : onBoxes.back());
        std::fflush(stdout);
    }
}

}  // namespace

// ui_map_hover_bench [festival|dense|rig-like|all]
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool smoke = bench::smokeRun(argc, argv);
    QApplication app(argc, argv);
    const std::string which = argc > 1 && !smoke ? argv[1] : "all";
    struct Shape {
        const char* name;
        int channels;
        int hears;
    };
    for (const Shape shape : {Shape{"festival", 16, 0}, Shape{"dense", 64, 64}, Shape{"rig-like", 64, 4}}) {
        if (which != "all" && which != shape.name) continue;
        presetfixture::RigOptions options;
        options.devices = smoke ? 3 : 1000;
        options.channels = shape.channels;
        options.hears = shape.hears;
        hover(shape.name, options);
    }
    return 0;
}
