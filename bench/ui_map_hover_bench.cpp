// Hovers across the signal-flow map of the generated festival rig of 1000
// devices in its sheet view (1600 × 1000 visible, offscreen) and prints, at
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

// Pointer positions across the map: every box's middle and points every 60
// along every wire, so most moves change what is hovered.
std::vector<QPointF> hoverPath(const MapLayout& map) {
    std::vector<QPointF> path;
    for (size_t i = 0; i < std::max(map.nodes().size(), map.edges().size()); ++i) {
        if (i < map.nodes().size()) {
            const MapRect& f = map.nodes()[i].frame;
            path.emplace_back(f.midX(), f.y + f.height / 2);
        }
        if (i < map.edges().size()) {
            const auto pts = map.path(map.edges()[i]);
            for (size_t k = 1; k < pts.size(); ++k) {
                const double length = std::hypot(pts[k].x - pts[k - 1].x, pts[k].y - pts[k - 1].y);
                for (double t = 20; t < length; t += 60)
                    path.emplace_back(pts[k - 1].x + (pts[k].x - pts[k - 1].x) * t / length,
                                      pts[k - 1].y + (pts[k].y - pts[k - 1].y) * t / length);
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

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    presetfixture::RigOptions options;
    options.devices = 1000;
    options.channels = 16;
    const std::string xml = presetfixture::makePreset(options);
    PresetIndex index{PresetParser::parse(std::string_view(xml), "rig.xml", std::nullopt)};
    auto layout = std::make_shared<const MapLayout>(index, MapMetrics::screen);
    std::printf("festival %d devices, %zu wires, map %.0f x %.0f points\n", options.devices, layout->edges().size(),
                layout->size().width, layout->size().height);

    QWidget window;
    auto* sheet = new MapSheetView(&window);
    sheet->setGeometry(0, 0, 1600 + sheet->verticalScrollBar()->sizeHint().width(),
                       1000 + sheet->horizontalScrollBar()->sizeHint().height());
    window.resize(sheet->size());
    sheet->setLayout(layout);
    window.show();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    const std::vector<QPointF> path = hoverPath(*layout);

    for (const bool fitted : {true, false}) {
        if (fitted) {
            sheet->fit(false);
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
        std::vector<QPointF> visible;
        for (const QPointF& p : path) {
            const QPointF v = sheet->viewRect(QRectF(p, QSizeF())).topLeft() - sheet->origin();
            if (QRectF(QPointF(0, 0), sheet->viewport()->size()).contains(v)) visible.push_back(v);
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
        std::printf("%-6s zoom %.3f: full repaint %6.1f ms | %4zu hover changes: median %5.2f ms, mean %5.2f ms, "
                    "max %6.1f ms, %d whole drawings | whole drawing with hover %6.1f ms\n",
                    fitted ? "fitted" : "actual", sheet->scale(), fullMs, each.size(), median,
                    each.empty() ? 0.0 : total / double(each.size()), each.empty() ? 0.0 : each.back(),
                    sheet->drawings() - drawingsBefore, wholeMs);
    }
    return 0;
}
