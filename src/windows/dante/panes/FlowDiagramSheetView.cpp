/*
 * Draws one device's flow diagram and answers the pointer from what was drawn. Setting a layout
 * cuts it into a single chunk and sizes the sheet; each drawing then records the rectangles of its
 * rows and boxes. Hovering, tooltips and double-clicks look up those rectangles, so they find
 * nothing before the first drawing. A change of the hovered row only asks for a repaint, which
 * passes the new id to the renderer.
 */
#include "windows/dante/panes/FlowDiagramSheetView.h"

#include <QPainter>

#include "diagrams/render/FlowPalette.h"
#include "windows/common/Appearance.h"
#include "windows/dante/model/FlowSheetRules.h"
#include "windows/sheet/model/SheetHitTest.h"

namespace rigmere {

namespace {

MapPoint mp(QPointF p) { return {p.x(), p.y()}; }
bool holds(const QRectF& r, QPointF p) { return SheetHitTest::contains({r.x(), r.y(), r.width(), r.height()}, mp(p)); }

}  // namespace

FlowDiagramSheetView::FlowDiagramSheetView(QWidget* parent) : SheetView(parent) {}

void FlowDiagramSheetView::setLayout(std::shared_ptr<const FlowLayout> layout) {
    layout_ = std::move(layout);
    rebuild();
}

void FlowDiagramSheetView::rebuild() {
    if (!layout_) {
        // Without a chunk, draw returns early and leaves the hits as they were.
        chunk_.reset();
        return;
    }
    chunk_ = layout_->singleChunk(metrics_);
    const MapSize size = FlowSheetRules::sheetSize(*layout_, metrics_);
    // The new size is stored before scaleChanged, since sheetSize reports this field.
    contentSize_ = QSizeF(size.width, size.height);
    scaleChanged();
}

void FlowDiagramSheetView::draw(QPainter& painter) {
    if (!layout_ || !chunk_) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    sheetTransform(painter);
    // The hits are kept in sheet coordinates, so zooming or scrolling does not by itself make them
    // wrong.
    hits_ = FlowRenderer::draw(painter, *layout_, *chunk_, QPointF(metrics_.pad, metrics_.pad), metrics_,
                               FlowPalette::screen(Appearance::isDark()), hovered_);
    painter.restore();
    ++drawings_;
}

// The result points into the hits of the last drawing and must not be kept past the next one.
// Where rows overlap, the first in the list wins.
const std::pair<QRectF, FlowLink>* FlowDiagramSheetView::rowAt(QPointF view) const {
    const QPointF p = sheetPoint(view);
    for (const auto& row : hits_.rows)
        if (holds(row.first, p)) return &row;
    return nullptr;
}

void FlowDiagramSheetView::setHovered(std::optional<std::string> id) {
    // Mouse moves within one row stop here and cause no repaint.
    if (id == hovered_) return;
    hovered_ = std::move(id);
    viewport()->update();
}

void FlowDiagramSheetView::sheetMouseMoved(const SheetPointer& pointer) {
    const auto* row = rowAt(pointer.view);
    // The id is copied, because the hits it comes from are replaced by the repaint that follows.
    setHovered(row ? std::optional<std::string>(row->second.id) : std::nullopt);
}

void FlowDiagramSheetView::sheetMouseExited() { setHovered(std::nullopt); }

void FlowDiagramSheetView::sheetMouseDown(const SheetPointer& pointer) {
    if (pointer.clickCount != 2) return;
    const QPointF p = sheetPoint(pointer.view);
    const auto* row = rowAt(pointer.view);
    std::optional<FlowDevice> device;
    for (const auto& [rect, box] : hits_.devices)
        if (holds(rect, p)) {
            device = box;
            break;
        }
    // Both the row and the box under the pointer are handed over, either of which may be absent;
    // the rules decide which device opens, if one does.
    if (auto opened = FlowSheetRules::opens(row ? &row->second : nullptr, device); opened && onOpen) onOpen(*opened);
}

ShownText FlowDiagramSheetView::sheetToolTip(QPointF view, QRectF& area) {
    const auto* row = rowAt(view);
    if (!row) return {};
    // The row's rectangle is turned back into view coordinates, as the caller's point was given in
    // them.
    area = viewRect(row->first);
    // The layout words its tips, each name in them through the label step.
    return ShownText::worded(row->second.tooltip);
}

}  // namespace rigmere
