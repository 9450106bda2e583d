#pragma once
#include <QPointF>
#include <QRectF>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "diagrams/layout/FlowLayout.h"
#include "diagrams/render/FlowPalette.h"
#include "drawing/TextEngine.h"

class QPainter;

namespace rigmere {

// What one drawing of a flow diagram returns, in drawing order: a caller that
// takes the first entry under the pointer relies on that order.
struct FlowHits {
    // A row, its inner label or a lane label, with the link it stands for.
    std::vector<std::pair<QRectF, FlowLink>> rows;
    // The centre box's title band, then the boxes of other devices.
    std::vector<std::pair<QRectF, FlowDevice>> devices;
};

// Draws one chunk of a device's flow diagram into any painter (a widget, an
// image, a PDF page) whose y axis points down, inside the rectangle from
// `at`, FlowMetrics::totalWidth() wide and the chunk's height high. Stateless.
// The painter's pen, brush and font are left changed; callers save and
// restore around the call.
namespace FlowRenderer {

FlowHits draw(QPainter& painter, const FlowLayout& layout, const FlowChunk& chunk, QPointF at,
              const FlowMetrics& metrics, const FlowPalette& palette, const std::optional<std::string>& hovered,
              const TextEngine& engine = TextEngine::shared());

// The top of every slot of a chunk's range, from `top` down; a spacer
// standing first gets none and takes no room.
std::map<size_t, double> slotTops(const std::vector<FlowSlot>& slots, FlowRange range, const FlowMetrics& metrics,
                                  double top);
// The rows of a range that begin a group whose caption fell in an earlier
// chunk; they carry the device's name like a row standing alone.
std::set<size_t> continuedRows(const std::vector<FlowSlot>& slots, FlowRange range,
                               const std::vector<FlowGroup>& groups);

}  // namespace FlowRenderer
}  // namespace rigmere
