/*
 * Paints the network map and answers the pointer from what that painting listed. draw() refills
 * hits_; boxAt() and linkAt() turn a view point into a sheet point and search those lists, and
 * hover, clicks and tooltips go through the two. A new hover, selection or query changes no list
 * itself: it asks the viewport for a repaint, and the next draw() brings the lists up to date.
 */
#include "windows/dante/panes/NetMapSheetView.h"

#include <QPainter>
#include <QPen>

#include "diagrams/render/FlowPalette.h"
#include "drawing/Plate.h"
#include "windows/common/Appearance.h"
#include "windows/dante/model/NetMapSheetRules.h"
#include "windows/sheet/model/SheetHitTest.h"

namespace rigmere {

namespace {

MapPoint mp(QPointF p) { return {p.x(), p.y()}; }
QRectF qt(const MapRect& r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace

NetMapSheetView::NetMapSheetView(QWidget* parent) : SheetView(parent) {}

void NetMapSheetView::setLayout(std::shared_ptr<const NetMapLayout> layout) {
    layout_ = std::move(layout);
    // The zoom itself stays; the call makes the base view take up the new sheetSize().
    scaleChanged();
}

void NetMapSheetView::setQuery(const Query& query) {
    query_ = query;
    viewport()->update();
}

QSizeF NetMapSheetView::sheetSize() const {
    if (!layout_) return {};
    return {layout_->size().width, layout_->size().height};
}

std::optional<QRectF> NetMapSheetView::selectionRect() const {
    if (!layout_) return std::nullopt;
    if (auto r = NetMapSheetRules::selectionRect(*layout_, selected_)) return qt(*r);
    return std::nullopt;
}

void NetMapSheetView::draw(QPainter& painter) {
    if (!layout_) return;
    const bool dark = Appearance::isDark();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    sheetTransform(painter);
    hits_ = NetMapRenderer::draw(*layout_, FlowPalette::screen(dark), hovered_, query_, painter);
    ++drawings_;
    if (selected_)
        if (const NetNode* node = layout_->node(*selected_)) {
            // The painter works in sheet points here, so screen sizes are divided by the scale: at
            // scale 2 the pen is 1.1 and the gap 1.5 sheet points, which show as 2.2 and 3.
            const double s = scale();
            painter.setPen(QPen(Plate::forAppearance(dark).selection, 2.2 / s));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(qt(node->frame).adjusted(-3 / s, -3 / s, 3 / s, 3 / s));
        }
    painter.restore();
}

std::optional<size_t> NetMapSheetView::boxAt(QPointF view) const {
    return SheetHitTest::firstBox(hits_.nodes, mp(sheetPoint(view)));
}

const NetLink* NetMapSheetView::linkAt(QPointF view) const {
    const auto i = SheetHitTest::firstWire(
        hits_.links, [](const std::pair<NetLink, std::vector<MapPoint>>& l) -> const auto& { return l.second; },
        mp(sheetPoint(view)), SheetHitTest::tolerance(scale()));
    // The pointer leads into hits_, so it holds only until the next drawing replaces the lists.
    return i ? &hits_.links[*i].first : nullptr;
}

void NetMapSheetView::setHovered(std::optional<std::string> id) {
    // Moves within the same box or link end here, without a repaint.
    if (id == hovered_) return;
    hovered_ = std::move(id);
    viewport()->update();
}

void NetMapSheetView::sheetMouseMoved(const SheetPointer& pointer) {
    if (auto box = boxAt(pointer.view))
        setHovered(hits_.nodes[*box].second);
    else if (const NetLink* link = linkAt(pointer.view))
        setHovered(link->id);
    else
        setHovered(std::nullopt);
}

void NetMapSheetView::sheetMouseExited() { setHovered(std::nullopt); }

void NetMapSheetView::sheetMouseDown(const SheetPointer& pointer) {
    const auto box = boxAt(pointer.view);
    if (pointer.clickCount == 1) {
        std::optional<std::string> id;
        if (box) id = hits_.nodes[*box].second;
        // A single click on a link or on bare sheet leaves the id empty, which clears the
        // selection.
        if (id != selected_) {
            selected_ = std::move(id);
            viewport()->update();
        }
    } else if (pointer.clickCount == 2 && layout_) {
        std::optional<std::string> boxId, linkFrom;
        if (box) boxId = hits_.nodes[*box].second;
        // The link is looked up even when a box was hit; NetMapSheetRules::opens() gets both and
        // decides which device, if any, opens.
        if (const NetLink* link = linkAt(pointer.view)) linkFrom = link->from;
        if (auto device = NetMapSheetRules::opens(*layout_, boxId, linkFrom); device && onOpen) onOpen(*device);
    }
}

ShownText NetMapSheetView::sheetToolTip(QPointF view, QRectF& area) {
    if (!layout_) return {};
    if (auto box = boxAt(view)) {
        const auto& [rect, id] = hits_.nodes[*box];
        const NetNode* node = layout_->node(id);
        if (!node) return {};
        // Only a box sets the tip's area; a link leaves it as the caller passed it.
        area = viewRect(qt(rect));
        // The layout words its tips, each name in them through the label step.
        return ShownText::worded(node->tooltip);
    }
    if (const NetLink* link = linkAt(view)) return ShownText::worded(link->tooltip);
    return {};
}

}  // namespace rigmere
