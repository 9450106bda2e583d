#include "windows/switches/EngageDrawingSheet.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <algorithm>
#include <thread>
#include <vector>

#include "windows/common/ReadQueue.h"
#include "windows/sheet/model/SheetGeometry.h"
#include "windows/switches/EngageDrawingRuns.h"
#include "windows/switches/model/SwitchTopologyPageModel.h"

namespace rigmere {

namespace {

// Below this many runs a lane of its own costs more than it saves.
constexpr size_t minimumRunsPerLane = 4;

}  // namespace

EngageDrawingSheet::EngageDrawingSheet(QWidget* parent, size_t switchesDrawnAtOnce)
    : SheetView(parent), switchesDrawnAtOnce_(switchesDrawnAtOnce) {}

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

SheetTiles::Key EngageDrawingSheet::tilesKey() const {
    return {scale(), viewport()->devicePixelRatioF(), pad().width(), pad().height(), false, generation_};
}

void EngageDrawingSheet::draw(QPainter& painter) {
    if (!drawable()) return;
    const SheetTiles::Key key = tilesKey();
    if (!drawsAway()) {
        tiles_.paint(painter, visibleRect(), key, [this](QPainter& p) { render(p); });
        return;
    }
    const SheetTiles::Missing missing = tiles_.missing(visibleRect(), key);
    if (missing.empty()) {
        earlier_.reset();
    } else {
        // The page as a pass begins it, until the tiles over it come.
        painter.save();
        sheetTransform(painter);
        painter.fillRect(QRectF(QPointF(0, 0), sheetSize()), Qt::white);
        painter.restore();
        if (earlier_) painter.drawImage(earlier_->rect.topLeft(), earlier_->picture);
        drawAway(key, missing);
    }
    tiles_.paintHeld(painter, visibleRect(), key);
}

bool EngageDrawingSheet::drawsAway() const {
    return topology_ && topology_->switches.size() > switchesDrawnAtOnce_ && drawing_;
}

void EngageDrawingSheet::drawAway(const SheetTiles::Key& key, const SheetTiles::Missing& missing) {
    // One picture at a time: the view is looked at again when it comes.
    if (drawingAway_) return;
    drawingAway_ = true;
    // The picture of the missing tiles, mapped as a pass of the tiles would map it.
    QTransform world;
    world.translate(-missing.rect.left(), -missing.rect.top());
    world.translate(pad().width(), pad().height());
    world.scale(scale(), scale());
    const double ratio = key.devicePixelRatio > 0 ? key.devicePixelRatio : 1;
    // What the picture draws, and the parsed drawing its runs belong to, are
    // kept until it is made, and let go on the window's thread.
    struct Held {
        std::shared_ptr<EngageDrawingRuns> drawing;
        Pass pass;
    };
    std::shared_ptr<const Held> held(new Held{drawing_, passOver(world, missing.rect.size())}, [](const Held* gone) {
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(application, [gone] { delete gone; }, Qt::QueuedConnection);
    });
    ReadQueue::runFor(
        this,
        [this, held, world, ratio, missing, key]() -> ReadQueue::Then {
            auto picture = std::make_shared<QImage>(missing.pixels, QImage::Format_ARGB32_Premultiplied);
            picture->setDevicePixelRatio(ratio);
            picture->fill(Qt::transparent);
            {
                QPainter painter(picture.get());
                painter.setWorldTransform(world);
                drawPass(painter, held->pass);
            }
            return [this, held, picture, missing, key] { cameAway(*picture, missing, key); };
        },
        ReadQueue::Lane::pages);
}

void EngageDrawingSheet::cameAway(const QImage& picture, const SheetTiles::Missing& missing,
                                  const SheetTiles::Key& key) {
    drawingAway_ = false;
    // Drawn before the last runs arrived, it still shows the view while the
    // picture of them is drawn.
    const SheetTiles::Key now = tilesKey();
    if (!tiles_.take(picture, missing, key) && key.scale == now.scale &&
        key.devicePixelRatio == now.devicePixelRatio && key.padWidth == now.padWidth &&
        key.padHeight == now.padHeight)
        earlier_ = Earlier{key, missing.rect, picture};
    viewport()->update();
}

EngageDrawingSheet::Pass EngageDrawingSheet::passOver(const QTransform& world, const QSizeF& device) {
    Pass pass;
    pass.page = QRectF(QPointF(0, 0), sheetSize());
    const EngageRect& content = shown_;
    // The shown part of the drawing's own coordinates fills the page.
    pass.viewBox = QRectF(content.minX(), content.minY(), content.spanX(), content.spanY());
    QTransform pageToDrawing;
    pageToDrawing.translate(pass.viewBox.left(), pass.viewBox.top());
    pageToDrawing.scale(pass.viewBox.width() / pass.page.width(), pass.viewBox.height() / pass.page.height());
    const QRectF exposed = pageToDrawing.mapRect(world.inverted().mapRect(QRectF(QPointF(0, 0), device)));
    const EngageRect area{exposed.x(), exposed.y(), exposed.width(), exposed.height()};
    for (size_t i : drawing_->progress().reaching(area)) pass.runs.push_back(drawing_->runs()[i].renderer);
    // What is drawn now without the runs still missing is drawn again when
    // one of them arrives over it.
    drawing_->drew(area);
    runsDrawn_ = pass.runs.size();
    pass.lanes = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), pass.runs.size() / minimumRunsPerLane);
    return pass;
}

void EngageDrawingSheet::drawPass(QPainter& painter, const Pass& pass) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(pass.page, Qt::white);
    painter.setClipRect(pass.page, Qt::IntersectClip);
    std::vector<QSvgRenderer*> runs;
    runs.reserve(pass.runs.size());
    for (const auto& renderer : pass.runs) {
        renderer->setViewBox(pass.viewBox);
        runs.push_back(renderer.get());
    }
    drawRuns(painter, pass.page, runs, pass.lanes);
    painter.restore();
}

void EngageDrawingSheet::render(QPainter& painter) {
    painter.save();
    sheetTransform(painter);
    const QSizeF device = QSizeF(painter.device()->width(), painter.device()->height()) /
                          painter.device()->devicePixelRatioF();
    const Pass pass = passOver(painter.worldTransform(), device);
    drawPass(painter, pass);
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
