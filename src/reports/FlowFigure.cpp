/*
 * Draws a device's flow layout as chunks down the report's pages, building the layout first when
 * given only a device.
 */
#include <QPainter>

#include "diagrams/layout/FlowLayout.h"
#include "diagrams/render/FlowRenderer.h"
#include "reports/FlowFigure.h"

namespace rigmere {

void flowFigure(Composer& c, const FlowLayout& layout) {
    const FlowMetrics& metrics = FlowMetrics::print;
    const double bottom = c.contentBottom();
    // The first chunk is sized for the room left under the cursor, later ones for a whole page.
    const std::vector<FlowChunk> chunks = layout.chunks(metrics, bottom - c.y(), bottom - Composer::contentTop());
    for (const FlowChunk& chunk : chunks) {
        if (c.y() + chunk.height > c.contentBottom()) c.beginPage();
        // Without a painter the drawing is skipped, yet the cursor still moves on below.
        if (QPainter* p = c.painter()) {
            p->save();
            const QPointF at(Composer::marginLeft() + (c.contentWidth() - metrics.totalWidth()) / 2, c.y());
            FlowRenderer::draw(*p, layout, chunk, at, metrics, FlowPalette::print(), std::nullopt, c.engine());
            p->restore();
        }
        c.setY(c.y() + chunk.height + 8);
    }
}

void deviceFlowFigure(Composer& c, const PresetIndex& index, const Device& device, bool includeUnused,
                      const std::function<void()>& heading) {
    const FlowLayout layout(device, index, includeUnused);
    if (layout.isEmpty()) return;
    // Printed before flowFigure reads the cursor, so the chunks allow for the heading's height.
    heading();
    flowFigure(c, layout);
}

}  // namespace rigmere
