#include "windows/dante/panes/MapSheetView.h"

#include <QEvent>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <QSemaphore>
#include <QThreadPool>
#include <atomic>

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
    ++chosenGeneration_;
    viewport()->update();
}

void MapSheetView::stillChanged() {
    ++generation_;
    ++chosenGeneration_;
    viewport()->update();
}

const std::vector<MapRect>& MapSheetView::selectionReach(const FlowPalette& palette) {
    if (reachLayout_ != layout_ || reachSelected_ != selected_ || reachScale_ != scale()) {
        reach_ = selected_ ? MapRenderer::selectionReach(*layout_, palette, *selected_, scale()) : std::vector<MapRect>();
        reachLayout_ = layout_;
        reachSelected_ = selected_;
        reachScale_ = scale();
    }
    return reach_;
}

namespace {

// A rectangle of a tile drawn again, in the tile's pixels.
struct Part {
    QImage* tile;
    QRectF area;  // the tile's, in view coordinates
    int x, y, width, height;
    QImage image;
};

// Runs each job once, in threads of Qt's pool where some are free and here
// otherwise, and returns when all are done.
void runAll(size_t count, const std::function<void(size_t)>& job) {
    QThreadPool* pool = QThreadPool::globalInstance();
    std::atomic<size_t> next{0};
    QSemaphore done;
    int started = 0;
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++) job(i);
    };
    for (size_t k = 1; k < count; ++k) {
        if (!pool->tryStart([&] {
                work();
                done.release();
            }))
            break;
        ++started;
    }
    work();
    done.acquire(started);
}

}  // namespace

bool MapSheetView::patchSelection(const std::vector<SheetTiles::Patched>& tiles, const PartRender& render) {
    // The changed parts of each tile are gathered on a grid of cells and drawn
    // as the rectangles that rows of marked cells make, each into an image of
    // its own placed a whole number of pixels from the tile's corner, so its
    // pixels are those of the whole tile's drawing. The parts are drawn side
    // by side in the pool's threads, each with a text engine of its own.
    constexpr int cell = 32;
    std::vector<Part> parts;
    for (const SheetTiles::Patched& patched : tiles) {
        QImage& tile = *patched.image;
        const QRectF& area = patched.area;
        const double dpr = tile.devicePixelRatio();
        const int pixels = tile.width();
        const int cells = (pixels + cell - 1) / cell;
        std::vector<char> marked(static_cast<size_t>(cells) * static_cast<size_t>(cells), 0);
        for (const MapRect& r : reach_) {
            const QRectF v = viewRect(qt(r)).translated(-area.topLeft());
            // Two pixels more for the edges' anti-aliasing.
            const int x0 = std::max(0, static_cast<int>(std::floor(v.left() * dpr)) - 2);
            const int y0 = std::max(0, static_cast<int>(std::floor(v.top() * dpr)) - 2);
            const int x1 = std::min(pixels, static_cast<int>(std::ceil(v.right() * dpr)) + 2);
            const int y1 = std::min(pixels, static_cast<int>(std::ceil(v.bottom() * dpr)) + 2);
            if (x0 >= x1 || y0 >= y1) continue;
            for (int cy = y0 / cell; cy <= (y1 - 1) / cell; ++cy)
                for (int cx = x0 / cell; cx <= (x1 - 1) / cell; ++cx) marked[static_cast<size_t>(cy * cells + cx)] = 1;
        }
        struct Open {
            int c0, c1;
            size_t part;
        };
        std::vector<Open> open;  // parts ending on the row above
        for (int cy = 0; cy < cells; ++cy) {
            std::vector<Open> next;
            for (int cx = 0; cx < cells;) {
                if (!marked[static_cast<size_t>(cy * cells + cx)]) {
                    ++cx;
                    continue;
                }
                int end = cx;
                while (end < cells && marked[static_cast<size_t>(cy * cells + end)]) ++end;
                const auto same = std::find_if(open.begin(), open.end(), [&](const Open& o) { return o.c0 == cx && o.c1 == end; });
                if (same != open.end()) {
                    parts[same->part].height = std::min(pixels, (cy + 1) * cell) - parts[same->part].y;
                    next.push_back(*same);
                } else {
                    const int x = cx * cell, y = cy * cell;
                    parts.push_back(Part{&tile, area, x, y, std::min(pixels, end * cell) - x,
                                         std::min(pixels, (cy + 1) * cell) - y, QImage()});
                    next.push_back(Open{cx, end, parts.size() - 1});
                }
                cx = end;
            }
            open.swap(next);
        }
    }
    // Each part draws what lies near it as well, and shapes its text
    // afresh: where the parts cover much of the tiles, one pass over them
    // costs less.
    size_t covered = 0, whole = 0;
    for (const Part& part : parts) covered += static_cast<size_t>(part.width) * static_cast<size_t>(part.height);
    for (const SheetTiles::Patched& patched : tiles)
        whole += static_cast<size_t>(patched.image->width()) * static_cast<size_t>(patched.image->height());
    if (10 * covered > 4 * whole) return false;
    runAll(parts.size(), [&](size_t i) {
        Part& part = parts[i];
        const double dpr = part.tile->devicePixelRatio();
        part.image = QImage(part.width, part.height, QImage::Format_ARGB32_Premultiplied);
        part.image.setDevicePixelRatio(dpr);
        part.image.fill(Qt::transparent);
        const TextEngine engine;
        QPainter p(&part.image);
        p.translate(-(part.area.left() + part.x / dpr), -(part.area.top() + part.y / dpr));
        render(p, engine);
    });
    for (const Part& part : parts) {
        const size_t rowBytes = static_cast<size_t>(part.width) * 4;
        for (int line = 0; line < part.height; ++line)
            std::memcpy(part.tile->scanLine(part.y + line) + static_cast<size_t>(part.x) * 4,
                        part.image.constScanLine(line), rowBytes);
    }
    return true;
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
    auto drawAs = [&](QPainter& p, const std::optional<std::string>& hovered,
                      const std::optional<std::string>& selected) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        sheetTransform(p);
        hits_ = MapRenderer::draw(*layout_, palette, hovered, selected, query_, scale(), p);
        hitsLayout_ = layout_;
        p.restore();
        ++drawings_;
    };
    auto drawWhole = [&](QPainter& p, const std::optional<std::string>& hovered) { drawAs(p, hovered, selected_); };

    // An absent device's box is unfilled: its hover cannot be laid over the
    // still drawing, so that rare case draws the map whole.
    const MapNode* hoveredNode = hovered_ ? layout_->node(*hovered_) : nullptr;
    if (hoveredNode && !hoveredNode->inFile) {
        drawWhole(painter, hovered_);
    } else {
        const SheetTiles::Key key{scale(), viewport()->devicePixelRatioF(), pad().width(), pad().height(), dark,
                                  generation_};
        // A name that is no device's selects nothing: the map looks unselected.
        if (selected_ && layout_->node(*selected_)) {
            SheetTiles::Key chosen = key;
            chosen.generation = chosenGeneration_;
            const std::optional<std::string> away = MapRenderer::awayFromAll;
            selectionReach(palette);  // found here, read by the patches in the pool's thread
            // The parts are drawn in several threads at once: they touch
            // nothing of the view's but what it only reads.
            const double zoom = scale();
            chosen_.paint(
                painter, visibleRect(), chosen, away_, key, [&](QPainter& p) { drawAs(p, std::nullopt, away); },
                [&](const std::vector<SheetTiles::Patched>& tiles) {
                    if (!patchSelection(tiles, [&](QPainter& p, const TextEngine& engine) {
                            p.setRenderHint(QPainter::Antialiasing);
                            sheetTransform(p);
                            MapRenderer::draw(*layout_, palette, std::nullopt, selected_, query_, zoom, p,
                                              std::nullopt, std::nullopt, {}, engine);
                        }))
                        return false;
                    ++drawings_;
                    return true;
                },
                [&](QPainter& p) { drawWhole(p, std::nullopt); });
        } else {
            still_.paint(painter, visibleRect(), key, [&](QPainter& p) { drawWhole(p, std::nullopt); });
        }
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

ShownText MapSheetView::sheetToolTip(QPointF view, QRectF& area) {
    if (!layout_) return {};
    if (auto box = boxAt(view)) {
        const auto& [rect, name] = hits_.nodes[*box];
        const MapNode* node = layout_->node(name);
        if (!node) return {};
        area = viewRect(qt(rect));
        // The layout words its tips, each name in them through the label step.
        return ShownText::worded(node->tooltip());
    }
    if (const MapEdge* edge = edgeAt(view)) return ShownText::worded(edge->tooltip());
    return {};
}

void MapSheetView::changeEvent(QEvent* event) {
    // The appearance changes through the application palette.
    if (event->type() == QEvent::PaletteChange) stillChanged();
    SheetView::changeEvent(event);
}

}  // namespace rigmere
