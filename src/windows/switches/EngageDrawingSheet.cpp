#include "windows/switches/EngageDrawingSheet.h"

#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QThread>
#include <algorithm>
#include <thread>
#include <vector>

#include "windows/switches/model/EngageDrawingChunks.h"
#include "windows/switches/model/EngageDrawingSvg.h"
#include "windows/switches/model/SwitchTopologyPageModel.h"

namespace rigmere {

namespace {

// Enough runs that a zoomed-in view skips most of a large site, few enough
// that a small one stays one document.
constexpr size_t elementsPerRun = 400;

// A run's measured bounds leave out stroke widths and may round text: what
// lies this close outside still counts as reaching in (drawing units).
constexpr double boundsMargin = 24;

// Below this many runs a lane of its own costs more than it saves.
constexpr size_t minimumRunsPerLane = 4;

}  // namespace

EngageDrawingSheet::EngageDrawingSheet(QWidget* parent) : SheetView(parent) {}

EngageDrawingSheet::~EngageDrawingSheet() = default;

void EngageDrawingSheet::setTopology(const EngageTopology* topology) {
    if (topology && topology_ && topology->svg == topology_->svg) {
        topology_ = topology;
        return;
    }
    topology_ = topology;
    runs_.clear();
    tiles_.clear();
    ++generation_;
    if (topology_)
        if (auto cleaned = EngageDrawingSvg::withoutOutsideImages(topology_->svg)) parse(cleaned->svg);
    scaleChanged();
    viewport()->update();
}

void EngageDrawingSheet::parse(const std::string& svg) {
    const auto chunks = EngageDrawingChunks::split(svg, elementsPerRun);
    const QString groupId = QString::fromStdString(chunks.groupId);
    std::vector<Run> runs(chunks.documents.size());
    QThread* home = thread();
    // Each run is parsed by one thread and handed back to this one.
    auto parseRun = [&](size_t i) {
        Run& run = runs[i];
        run.renderer = std::make_unique<QSvgRenderer>(QByteArray::fromStdString(chunks.documents[i]));
        if (run.renderer->thread() != home) run.renderer->moveToThread(home);
        if (!run.renderer->isValid() || groupId.isEmpty() || !run.renderer->elementExists(groupId)) return;
        const QRectF own = run.renderer->boundsOnElement(groupId);
        run.bounds = run.renderer->transformForElement(groupId).mapRect(own);
        if (!run.bounds.isEmpty()) run.bounds.adjust(-boundsMargin, -boundsMargin, boundsMargin, boundsMargin);
    };
    const size_t lanes = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()),
                                          runs.size() / minimumRunsPerLane);
    if (lanes <= 1) {
        for (size_t i = 0; i < runs.size(); ++i) parseRun(i);
    } else {
        std::vector<std::thread> workers;
        for (size_t lane = 0; lane < lanes; ++lane)
            workers.emplace_back([&, lane] {
                for (size_t i = runs.size() * lane / lanes; i < runs.size() * (lane + 1) / lanes; ++i) parseRun(i);
            });
        for (std::thread& worker : workers) worker.join();
    }
    const bool allValid =
        std::all_of(runs.begin(), runs.end(), [](const Run& run) { return run.renderer->isValid(); });
    if (allValid) {
        runs_ = std::move(runs);
        return;
    }
    // Should a run not parse alone, the drawing is tried whole.
    if (chunks.documents.size() > 1) {
        Run whole{std::make_unique<QSvgRenderer>(QByteArray::fromStdString(svg)), {}};
        if (whole.renderer->isValid()) runs_.push_back(std::move(whole));
    }
}

QSizeF EngageDrawingSheet::sheetSize() const {
    if (!topology_) return {};
    const auto size = SwitchTopologyPageModel::sheetSize(*topology_);
    return {size.width, size.height};
}

bool EngageDrawingSheet::drawable() const {
    return topology_ && !runs_.empty() && SwitchTopologyPageModel::drawable(*topology_);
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
    const EngageRect& content = topology_->content;
    painter.setClipRect(page, Qt::IntersectClip);
    // The content rectangle of the drawing's own coordinates fills the page.
    const QRectF viewBox(content.minX(), content.minY(), content.spanX(), content.spanY());
    QTransform pageToDrawing;
    pageToDrawing.translate(viewBox.left(), viewBox.top());
    pageToDrawing.scale(viewBox.width() / page.width(), viewBox.height() / page.height());
    const QRectF device(QPointF(0, 0), QSizeF(painter.device()->width(), painter.device()->height()) /
                                           painter.device()->devicePixelRatioF());
    const QRectF exposed = pageToDrawing.mapRect(painter.worldTransform().inverted().mapRect(device));
    std::vector<QSvgRenderer*> reaching;
    for (const Run& run : runs_)
        if (run.bounds.isEmpty() || run.bounds.intersects(exposed)) {
            run.renderer->setViewBox(viewBox);
            reaching.push_back(run.renderer.get());
        }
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
