#include "windows/dante/panes/MapSheetView.h"

#include <QEvent>
#include <QPainter>
#include <QPen>

#include "diagrams/render/FlowPalette.h"
#include "drawing/Plate.h"
#include "windows/common/Appearance.h"
#include "windows/dante/model/MapSheetRules.h"
#include "windows/sheet/model/SheetHitTest.h"

namespace rigmere {

namespace {

MapPoint mp(QPointF p) { return {p.x(), p.y()}; }
QRectF qt(const MapRect& r) { return {r.x, r.y, r.width, r.height}; }

}  // namespace

MapSheetView::MapSheetView(QWidget* parent) : SheetView(parent) {}

void MapSheetView::setLayout(std::shared_ptr<const MapLayout> layout) {
    layout_ = std::move(layout);
    stillChanged();
    scaleChanged();
}

void MapSheetView::setQuery(const Query& query) {
    query_ = query;
    stillChanged();
}

void MapSheetView::select(const std::optional<std::string>& name) {
    if (name == selected_) return;
    selected_ = name;
    stillChanged();
}

void MapSheetView::stillChanged() {
    ++generation_;
    viewport()->update();
}

QSizeF MapSheetView::sheetSize() const {
    if (!layout_) return {};
    return {layout_->size().width, layout_->size().height};
}

std::optional<QRectF> MapSheetView::selectionRect() const {
    if (!layout_) return std::nullopt;
    if (auto r = MapSheetRules::selectionRect(*layout_, selected_)) return qt(*r);
    return std::nullopt;
}

void MapSheetView::draw(QPainter& painter) {
    if (!layout_) return;
    const bool dark = Appearance::isDark();
    const FlowPalette palette = FlowPalette::screen(dark);
    auto drawWhole = [&](QPainter& p, const std::optional<std::string>& hovered) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        sheetTransform(p);
        hits_ = MapRenderer::draw(*layout_, palette, hovered, selected_, query_, scale(), p);
        hitsLayout_ = layout_;
        p.restore();
        ++drawings_;
    };

    // An absent device's box is unfilled: its hover cannot be laid over the
    // still drawing, so that rare case draws the map whole.
    const MapNode* hoveredNode = hovered_ ? layout_->node(*hovered_) : nullptr;
    if (hoveredNode && !hoveredNode->inFile) {
        drawWhole(painter, hovered_);
    } else {
        const SheetTiles::Key key{scale(), viewport()->devicePixelRatioF(), pad().width(), pad().height(), dark,
                                  generation_};
        still_.paint(painter, visibleRect(), key, [&](QPainter& p) { drawWhole(p, std::nullopt); });
        if (hovered_) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            sheetTransform(painter);
            MapRenderer::drawHover(*layout_, palette, *hovered_, selected_, query_, scale(), painter);
            painter.restore();
        }
    }

    if (selected_)
        if (const MapNode* node = layout_->node(*selected_)) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            sheetTransform(painter);
            const double s = scale();
            const QRectF mark = qt(node->frame).adjusted(-3 / s, -3 / s, 3 / s, 3 / s);
            painter.setPen(QPen(Plate::forAppearance(dark).selection, 2.2 / s));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(mark);
            painter.restore();
        }
}

std::optional<size_t> MapSheetView::boxAt(QPointF view) const {
    return SheetHitTest::firstBox(hits_.nodes, mp(sheetPoint(view)));
}

const MapEdge* MapSheetView::edgeAt(QPointF view) const {
    if (!layout_) return nullptr;
    const auto i =
        MapSheetRules::wireAt(*layout_, mp(sheetPoint(view)), SheetHitTest::tolerance(scale()), selected_);
    return i ? &layout_->edges()[*i] : nullptr;
}

void MapSheetView::setHovered(std::optional<std::string> id) {
    if (id == hovered_) return;
    hovered_ = std::move(id);
    viewport()->update();
}

void MapSheetView::sheetMouseMoved(const SheetPointer& pointer) {
    if (auto box = boxAt(pointer.view))
        setHovered(hits_.nodes[*box].second);
    else if (const MapEdge* edge = edgeAt(pointer.view))
        setHovered(edge->id);
    else
        setHovered(std::nullopt);
}

void MapSheetView::sheetMouseExited() { setHovered(std::nullopt); }

void MapSheetView::sheetMouseDown(const SheetPointer& pointer) {
    const auto box = boxAt(pointer.view);
    if (pointer.clickCount == 1) {
        select(box ? std::optional<std::string>(hits_.nodes[*box].second) : std::nullopt);
    } else if (pointer.clickCount == 2 && layout_) {
        std::optional<std::string> boxId;
        if (box) boxId = hits_.nodes[*box].second;
        std::optional<std::string> wireSource;
        const MapNode* node = boxId ? layout_->node(*boxId) : nullptr;
        if (!node || !node->inFile)
            if (const MapEdge* edge = edgeAt(pointer.view)) wireSource = edge->src;
        if (auto name = MapSheetRules::opens(*layout_, boxId, wireSource); name && onOpen) onOpen(*name);
    }
}

QString MapSheetView::sheetToolTip(QPointF view, QRectF& area) {
    if (!layout_) return {};
    if (auto box = boxAt(view)) {
        const auto& [rect, name] = hits_.nodes[*box];
        const MapNode* node = layout_->node(name);
        if (!node) return {};
        area = viewRect(qt(rect));
        return QString::fromStdString(node->tooltip());
    }
    if (const MapEdge* edge = edgeAt(view)) return QString::fromStdString(edge->tooltip());
    return {};
}

void MapSheetView::changeEvent(QEvent* event) {
    // The appearance changes through the application palette.
    if (event->type() == QEvent::PaletteChange) stillChanged();
    SheetView::changeEvent(event);
}

}  // namespace rigmere
