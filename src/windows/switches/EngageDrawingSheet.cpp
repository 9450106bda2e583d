#include "windows/switches/EngageDrawingSheet.h"

#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <algorithm>
#include <thread>
#include <vector>

#include "windows/sheet/model/SheetGeometry.h"
#include "windows/switches/EngageDrawingRuns.h"
#include "windows/switches/model/SwitchTopologyPageModel.h"

namespace rigmere {

namespace {

// Below this many runs a lane of its own costs more than it saves.
constexpr size_t minimumRunsPerLane = 4;

}  // namespace

EngageDrawingSheet::EngageDrawingSheet(QWidget* parent) : SheetView(parent) {}

EngageDrawingSheet::~EngageDrawingSheet() = default;

void EngageDrawingSheet::setTopology(std::shared_ptr<const EngageTopology> topology,
                                     std::shared_ptr<EngageDrawingRuns> prepared) {
    if (topology && topology_ && (topology == topology_ || topology->svg == topology_->svg)) {
        topology_ = std::move(topology);
        showInk();
        return;
    }
    if (drawing_) disconnect(drawing_.get(), nullptr, this, nullptr);
    topology_ = std::move(topology);
    drawing_.reset();
    tiles_.clear();
    ++generation_;
    if (topology_) {
        const bool same = prepared && prepared->topology() &&
                          (prepared->topology() == topology_ || prepared->topology()->svg == topology_->svg);
        drawing_ = same ? std::move(prepared) : std::make_shared<EngageDrawingRuns>(topology_);
        connect(drawing_.get(), &EngageDrawingRuns::arrived, this, [this](bool stale) {
            if (stale) redraw();
        });
        connect(drawing_.get(), &EngageDrawingRuns::measured, this, [this] { showInk(); });
        connect(drawing_.get(), &EngageDrawingRuns::settled, this, [this] {
            showInk();
            viewport()->update();
            if (onSettled) onSettled();
        });
    }
    shown_ = shownRect();
    scaleChanged();
    viewport()->update();
}

EngageRect EngageDrawingSheet::shownRect() const {
    if (!topology_) return {};
    return SwitchTopologyPageModel::shownRect(
        *topology_, drawing_ && drawing_->inkKnown() ? drawing_->textInk() : std::nullopt);
}

void EngageDrawingSheet::showInk() {
    const EngageRect shown = shownRect();
    if (shown == shown_) return;
    // A view fitted to the content is fitted again; any other keeps the
    // drawing's point at its centre there.
    const QSizeF before = sheetSize();
    const auto fitScale = SheetGeometry::fitScale({before.width(), before.height()},
                                                  {visibleRect().width(), visibleRect().height()}, minScale());
    const bool fitted = fitScale && SheetGeometry::sameScale(*fitScale, scale());
    const QPointF centre = sheetPoint(visibleCentre()) / SwitchTopologyPageModel::magnify;
    const QPointF point(shown_.minX() + centre.x(), shown_.minY() + centre.y());
    shown_ = shown;
    tiles_.clear();
    ++generation_;
    scaleChanged();
    // Not on screen yet, the view's first size goes home or fits.
    if (!isVisible()) return;
    if (fitted)
        fit(false);
    else
        centreOn(QPointF(point.x() - shown.minX(), point.y() - shown.minY()) * SwitchTopologyPageModel::magnify);
}

void EngageDrawingSheet::redraw() {
    ++generation_;
    viewport()->update();
}

bool EngageDrawingSheet::settled() const { return !drawing_ || drawing_->finished(); }

size_t EngageDrawingSheet::runCount() const { return drawing_ ? drawing_->runs().size() : 0; }

QSizeF EngageDrawingSheet::sheetSize() const {
    if (!topology_) return {};
    const auto size = SwitchTopologyPageModel::sheetSize(shown_);
    return {size.width, size.height};
}

bool EngageDrawingSheet::drawable() const {
    return topology_ && drawing_ && !drawing_->failed() && SwitchTopologyPageModel::drawable(*topology_);
}

void EngageDrawingSheet::draw(QPainter& painter) {
    if (!drawable()) return;
    const SheetTiles::Key key{scale(), viewport()->devicePixelRatioF(), pad().width(), pad().height(), false,
                              generation_};
    tiles_.paint(painter, visibleRect(), key, [this](QPainter& p) { render(p); });
}

void EngageDrawingSheet::render(QPainter& painter) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    sheetTransform(painter);
    const QSizeF size = sheetSize();
    const QRectF page(QPointF(0, 0), size);
    painter.fillRect(page, Qt::white);
    const EngageRect& content = shown_;
    painter.setClipRect(page, Qt::IntersectClip);
    // The shown part of the drawing's own coordinates fills the page.
    const QRectF viewBox(content.minX(), content.minY(), content.spanX(), content.spanY());
    QTransform pageToDrawing;
    pageToDrawing.translate(viewBox.left(), viewBox.top());
    pageToDrawing.scale(viewBox.width() / page.width(), viewBox.height() / page.height());
    const QRectF device(QPointF(0, 0), QSizeF(painter.device()->width(), painter.device()->height()) /
                                           painter.device()->devicePixelRatioF());
    const QRectF exposed = pageToDrawing.mapRect(painter.worldTransform().inverted().mapRect(device));
    const EngageRect area{exposed.x(), exposed.y(), exposed.width(), exposed.height()};
    std::vector<QSvgRenderer*> reaching;
    for (size_t i : drawing_->progress().reaching(area)) {
        QSvgRenderer* renderer = drawing_->runs()[i].renderer.get();
        renderer->setViewBox(viewBox);
        reaching.push_back(renderer);
    }
    // What is drawn now without the runs still missing is drawn again when
    // one of them arrives over it.
    drawing_->drew(area);
    runsDrawn_ = reaching.size();
    const size_t lanes = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()),
                                          reaching.size() / minimumRunsPerLane);
    drawRuns(painter, page, reaching, lanes);
    painter.restore();
}

void EngageDrawingSheet::drawRuns(QPainter& painter, const QRectF& page, const std::vector<QSvgRenderer*>& runs,
                                  size_t lanes) {
    auto* area = dynamic_cast<QImage*>(painter.device());
    if (lanes <= 1 || !area) {
        for (QSvgRenderer* renderer : runs) renderer->render(&painter, page);
        return;
    }
    // Each lane draws a stretch of the runs on a layer of its own, each run
    // with its own renderer; laid over each other in order, the layers paint
    // what drawing every run on the page in turn would.
    std::vector<QImage> layers(lanes);
    const bool clipped = painter.hasClipping();
    const QPainterPath clip = clipped ? painter.clipPath() : QPainterPath();
    {
        std::vector<std::thread> workers;
        for (size_t lane = 0; lane < lanes; ++lane)
            workers.emplace_back([&, lane] {
                QImage& layer = layers[lane];
                layer = QImage(area->size(), QImage::Format_ARGB32_Premultiplied);
                layer.setDevicePixelRatio(area->devicePixelRatio());
                layer.fill(Qt::transparent);
                QPainter p(&layer);
                p.setRenderHints(painter.renderHints());
                p.setWorldTransform(painter.worldTransform());
                if (clipped) p.setClipPath(clip);
                const size_t first = runs.size() * lane / lanes, end = runs.size() * (lane + 1) / lanes;
                for (size_t i = first; i < end; ++i) runs[i]->render(&p, page);
            });
        for (std::thread& worker : workers) worker.join();
    }
    painter.save();
    painter.resetTransform();
    painter.setClipping(false);
    for (const QImage& layer : layers) painter.drawImage(QPointF(0, 0), layer);
    painter.restore();
}

}  // namespace rigmere
