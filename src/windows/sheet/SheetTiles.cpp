/*
 * Paints the visible part of a drawing from a map of square images, rasterising what the map
 * lacks. Each painting route starts with prepare, which re-keys the set, turns the visible
 * rectangle into a span of tiles and advances the clock that stamps tiles in use. Missing tiles
 * are then drawn by fill or copied from a base set and patched, show paints the span, and evict
 * trims what lies outside it. missing, take and paintHeld split that work so the caller can make
 * the picture in between.
 */
#include "windows/sheet/SheetTiles.h"

#include "drawing/RasterPass.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace rigmere {

namespace {

// A budget that always holds what is on screen twice over, and at least 64 MB.
constexpr size_t minimumBudget = size_t(64) << 20;

}  // namespace

void SheetTiles::clear() {
    // Unlike recycle, this also gives up the spare images and the pass's image, so the memory is
    // released.
    tiles_.clear();
    spare_.clear();
    area_ = QImage();
}

void SheetTiles::recycle() {
    // Images beyond the 64 spares stay in the map and are freed with it.
    for (auto& [index, tile] : tiles_)
        if (spare_.size() < maximumSpare) spare_.push_back(std::move(tile.image));
    tiles_.clear();
}

QImage SheetTiles::blankTile(int pixels) {
    // Spares of another size, left from another pixel ratio, are discarded as they are met. The
    // image returned may still hold old pixels and an old ratio, so callers must overwrite all of
    // it and set the ratio again.
    while (!spare_.empty()) {
        QImage image = std::move(spare_.back());
        spare_.pop_back();
        if (image.width() == pixels && image.height() == pixels) return image;
    }
    return QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
}

bool SheetTiles::prepare(const QRectF& visible, const Key& key, Span& span) {
    // This comes before the test for an empty rectangle, so tiles of an old key are dropped even
    // when nothing is visible.
    if (!(key == key_)) {
        recycle();
        key_ = key;
    }
    if (visible.isEmpty()) return false;
    span.c0 = static_cast<int>(std::floor(visible.left() / tileSize));
    span.r0 = static_cast<int>(std::floor(visible.top() / tileSize));
    // The right and bottom edges are exclusive: a visible range of 0 to 1024 covers columns 0 and
    // 1, while 0 to 1025 adds column 2. Rounding down on the left keeps negative coordinates in
    // the right tile.
    span.c1 = static_cast<int>(std::ceil(visible.right() / tileSize)) - 1;
    span.r1 = static_cast<int>(std::ceil(visible.bottom() / tileSize)) - 1;
    ++clock_;
    return true;
}

int SheetTiles::tilePixels() const {
    const double dpr = key_.devicePixelRatio > 0 ? key_.devicePixelRatio : 1;
    // A ratio of 1.25 gives tiles 640 pixels wide; rounding keeps the size whole for other ratios.
    return static_cast<int>(std::lround(tileSize * dpr));
}

bool SheetTiles::missingSpan(const Span& span, Span& missing) const {
    // Starts inside out, so the first missing tile sets all four edges. If none is missing, c0
    // stays above c1 and the result is false. The span is a bounding rectangle and can take in
    // held tiles: missing (0,0) and (2,1) give three columns by two rows.
    missing = {span.c1 + 1, span.r1 + 1, span.c0 - 1, span.r0 - 1};
    for (int r = span.r0; r <= span.r1; ++r)
        for (int c = span.c0; c <= span.c1; ++c)
            if (!tiles_.count({c, r})) {
                missing.c0 = std::min(missing.c0, c), missing.c1 = std::max(missing.c1, c);
                missing.r0 = std::min(missing.r0, r), missing.r1 = std::max(missing.r1, r);
            }
    return missing.c0 <= missing.c1;
}

void SheetTiles::fill(const Span& span, const Render& render) {
    // The missing tiles are drawn in one pass over the rectangle that holds them.
    Span missing{};
    if (!missingSpan(span, missing)) return;
    const double dpr = key_.devicePixelRatio > 0 ? key_.devicePixelRatio : 1;
    const int pixels = tilePixels();
    // The pass's image and the tiles' images are kept and drawn into
    // again: on a virtual machine the first touch of fresh memory costs
    // more than drawing a map's visible part.
    const QSize size(pixels * (missing.c1 - missing.c0 + 1), pixels * (missing.r1 - missing.r0 + 1));
    if (area_.size() != size) area_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    area_.setDevicePixelRatio(dpr);
    // The image still holds the previous pass, which would show through wherever this drawing
    // leaves gaps.
    area_.fill(Qt::transparent);
    rasterPass([&] {
        QPainter p(&area_);
        // Moves the missing span's top-left tile to the image's corner, so the drawing keeps using
        // view coordinates.
        p.translate(-double(missing.c0) * tileSize, -double(missing.r0) * tileSize);
        render(p);
    });
    ++renders_;
    cut(area_, missing);
}

void SheetTiles::cut(const QImage& area, const Span& missing) {
    const double dpr = key_.devicePixelRatio > 0 ? key_.devicePixelRatio : 1;
    const int pixels = tilePixels();
    // Four bytes a pixel, as in the premultiplied ARGB32 format that fill uses and take insists
    // on.
    const size_t rowBytes = static_cast<size_t>(pixels) * 4;
    for (int r = missing.r0; r <= missing.r1; ++r)
        for (int c = missing.c0; c <= missing.c1; ++c) {
            QImage tile = blankTile(pixels);
            const int x = (c - missing.c0) * pixels, y = (r - missing.r0) * pixels;
            // Copied line by line because a line of the area runs across all its columns, while a
            // tile holds only its own part.
            for (int line = 0; line < pixels; ++line)
                std::memcpy(tile.scanLine(line), area.constScanLine(y + line) + static_cast<size_t>(x) * 4, rowBytes);
            tile.setDevicePixelRatio(dpr);
            // Held tiles inside the rectangle are replaced as well, by the same drawing at the
            // same key.
            tiles_[{c, r}] = Tile{std::move(tile), clock_};
        }
}

SheetTiles::Missing SheetTiles::missing(const QRectF& visible, const Key& key) {
    Span span{}, missing{};
    // Asking has effects: prepare re-keys the set and advances the clock, so a picture ordered for
    // the earlier key is later refused by take.
    if (!prepare(visible, key, span) || !missingSpan(span, missing)) return {};
    const int pixels = tilePixels();
    const int columns = missing.c1 - missing.c0 + 1, rows = missing.r1 - missing.r0 + 1;
    return {QRectF(double(missing.c0) * tileSize, double(missing.r0) * tileSize, double(columns) * tileSize,
                   double(rows) * tileSize),
            QSize(pixels * columns, pixels * rows)};
}

bool SheetTiles::take(const QImage& area, const Missing& at, const Key& key) {
    if (!(key == key_) || at.empty() || area.size() != at.pixels || area.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    // The rectangle's corner is a whole number of tiles, so rounding recovers the index: left 1024
    // is column 2, and a width of two tiles then ends at column 3.
    const int c0 = static_cast<int>(std::lround(at.rect.left() / tileSize));
    const int r0 = static_cast<int>(std::lround(at.rect.top() / tileSize));
    const int pixels = tilePixels();
    const Span span{c0, r0, c0 + at.pixels.width() / pixels - 1, r0 + at.pixels.height() / pixels - 1};
    ++renders_;
    cut(area, span);
    return true;
}

void SheetTiles::paintHeld(QPainter& painter, const QRectF& visible, const Key& key) {
    Span span{};
    if (!prepare(visible, key, span)) return;
    for (int r = span.r0; r <= span.r1; ++r)
        for (int c = span.c0; c <= span.c1; ++c) {
            const auto held = tiles_.find({c, r});
            // A tile not held yet is left unpainted, so the background stays visible there until
            // take brings it.
            if (held == tiles_.end()) continue;
            held->second.used = clock_;
            painter.drawImage(QPointF(double(c) * tileSize, double(r) * tileSize), held->second.image);
        }
    evict(static_cast<size_t>((span.c1 - span.c0 + 1) * (span.r1 - span.r0 + 1)));
}

void SheetTiles::show(QPainter& painter, const Span& span) {
    for (int r = span.r0; r <= span.r1; ++r)
        for (int c = span.c0; c <= span.c1; ++c) {
            // Relies on the span having been filled first; the lookup would otherwise insert a
            // tile without an image.
            Tile& tile = tiles_[{c, r}];
            tile.used = clock_;
            painter.drawImage(QPointF(double(c) * tileSize, double(r) * tileSize), tile.image);
        }
    evict(static_cast<size_t>((span.c1 - span.c0 + 1) * (span.r1 - span.r0 + 1)));
}

void SheetTiles::paint(QPainter& painter, const QRectF& visible, const Key& key, const Render& render) {
    Span span{};
    if (!prepare(visible, key, span)) return;
    fill(span, render);
    show(painter, span);
}

// Both keys must agree on the device pixel ratio, since a base tile's bytes are copied whole into
// a tile of this set, and on scale and pad, since both sets use the same indices.
void SheetTiles::paint(QPainter& painter, const QRectF& visible, const Key& key, SheetTiles& base, const Key& baseKey,
                       const Render& baseRender, const Patch& patch, const Render& render) {
    Span span{};
    if (!prepare(visible, key, span)) return;
    std::vector<Index> missing;
    for (int r = span.r0; r <= span.r1; ++r)
        for (int c = span.c0; c <= span.c1; ++c)
            if (!tiles_.count({c, r})) missing.emplace_back(c, r);
    if (!missing.empty()) {
        Span baseSpan{};
        // The result needs no check: the same rectangle has already proved not to be empty.
        base.prepare(visible, baseKey, baseSpan);
        base.fill(baseSpan, baseRender);
        const double dpr = key.devicePixelRatio > 0 ? key.devicePixelRatio : 1;
        const int pixels = tilePixels();
        for (const Index& index : missing) {
            const Tile& from = base.tiles_[index];
            QImage tile = blankTile(pixels);
            std::memcpy(tile.bits(), from.image.constBits(), static_cast<size_t>(tile.sizeInBytes()));
            tile.setDevicePixelRatio(dpr);
            tiles_[index] = Tile{std::move(tile), clock_};
        }
        // The base's tiles are not painted here, so they are stamped by hand; evict would
        // otherwise count those held from earlier as old and could drop them.
        for (int r = baseSpan.r0; r <= baseSpan.r1; ++r)
            for (int c = baseSpan.c0; c <= baseSpan.c1; ++c) base.tiles_[{c, r}].used = base.clock_;
        base.evict(static_cast<size_t>((baseSpan.c1 - baseSpan.c0 + 1) * (baseSpan.r1 - baseSpan.r0 + 1)));
        std::vector<Patched> patched;
        // The pointers stay valid while the patch runs because a std::map does not move its
        // elements.
        for (const Index& index : missing)
            patched.push_back(Patched{&tiles_[index].image, QRectF(double(index.first) * tileSize,
                                                                   double(index.second) * tileSize, tileSize, tileSize)});
        bool done = false;
        rasterPass([&] { done = patch(patched); });
        // The copies still show the base's drawing. They must leave the map, or fill would find
        // nothing missing and they would be painted as they are.
        if (!done) {
            for (const Index& index : missing) {
                auto it = tiles_.find(index);
                if (spare_.size() < maximumSpare) spare_.push_back(std::move(it->second.image));
                tiles_.erase(it);
            }
            fill(span, render);
        } else {
            ++renders_;
        }
    }
    show(painter, span);
}

void SheetTiles::evict(size_t visibleTiles) {
    if (tiles_.empty()) return;
    // One tile speaks for all, since a change of key empties the map. At ratio 1 a tile takes 1
    // MB, so with 12 visible the 64 MB minimum rules; at ratio 2 it takes 4 MB and the budget
    // becomes 96 MB, or 24 tiles.
    const size_t tileBytes = static_cast<size_t>(tiles_.begin()->second.image.sizeInBytes());
    const size_t budget = std::max(minimumBudget, 2 * visibleTiles * tileBytes);
    if (tiles_.size() * tileBytes <= budget) return;
    std::vector<std::pair<uint64_t, Index>> byAge;
    byAge.reserve(tiles_.size());
    for (const auto& [index, tile] : tiles_)
        if (tile.used != clock_) byAge.emplace_back(tile.used, index);
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [used, index] : byAge) {
        if (tiles_.size() * tileBytes <= budget) break;
        auto it = tiles_.find(index);
        if (spare_.size() < maximumSpare) spare_.push_back(std::move(it->second.image));
        tiles_.erase(it);
    }
}

}  // namespace rigmere
