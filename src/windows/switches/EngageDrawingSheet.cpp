#include "windows/switches/EngageDrawingSheet.h"

#include <QPainter>
#include <QSvgRenderer>

#include "windows/switches/model/EngageDrawingSvg.h"
#include "windows/switches/model/SwitchTopologyPageModel.h"

namespace rigmere {

EngageDrawingSheet::EngageDrawingSheet(QWidget* parent) : SheetView(parent) {}

EngageDrawingSheet::~EngageDrawingSheet() = default;

void EngageDrawingSheet::setTopology(const EngageTopology* topology) {
    if (topology && topology_ && topology->svg == topology_->svg) {
        topology_ = topology;
        return;
    }
    topology_ = topology;
    renderer_.reset();
    tiles_.clear();
    ++generation_;
    if (topology_)
        if (auto cleaned = EngageDrawingSvg::withoutOutsideImages(topology_->svg)) {
            auto renderer = std::make_unique<QSvgRenderer>(QByteArray::fromStdString(cleaned->svg));
            if (renderer->isValid()) renderer_ = std::move(renderer);
        }
    scaleChanged();
    viewport()->update();
}

QSizeF EngageDrawingSheet::sheetSize() const {
    if (!topology_) return {};
    const auto size = SwitchTopologyPageModel::sheetSize(*topology_);
    return {size.width, size.height};
}

bool EngageDrawingSheet::drawable() const {
    return topology_ && renderer_ && SwitchTopologyPageModel::drawable(*topology_);
}

void EngageDrawingSheet::draw(QPainter& painter) {
    if (!drawable()) return;
    const SheetTiles::Key key{scale(), viewport()->devicePixelRatioF(), false, generation_};
    tiles_.paint(painter, visibleRect(), key, [this](QPainter& p) { render(p); });
}

void EngageDrawingSheet::render(QPainter& painter) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    sheetTransform(painter);
    const QSizeF size = sheetSize();
    const QRectF page(QPointF(0, 0), size);
    painter.fillRect(page, Qt::white);
    const EngageRect& content = topology_->content;
    painter.setClipRect(page, Qt::IntersectClip);
    // The content rectangle of the drawing's own coordinates fills the page.
    renderer_->setViewBox(QRectF(content.minX(), content.minY(), content.spanX(), content.spanY()));
    renderer_->render(&painter, page);
    painter.restore();
}

}  // namespace rigmere
