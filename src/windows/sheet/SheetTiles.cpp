#include "windows/sheet/SheetTiles.h"

#include "drawing/RasterPass.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace rigmere {

namespace {

// A budget that always holds what is on screen twice over, and at least 64 MB.
constexpr size_t minimumBudget = size_t(64) << 20;

}  // namespace

void SheetTiles::clear() { tiles_.clear(); }

void SheetTiles::paint(QPainter& painter, const QRectF& visible, const Key& key, const Render& render) {
    if (!(key == key_)) {
        tiles_.clear();
        key_ = key;
    }
    if (visible.isEmpty()) return;
    const int c0 = static_cast<int>(std::floor(visible.left() / tileSize));
    const int r0 = static_cast<int>(std::floor(visible.top() / tileSize));
    const int c1 = static_cast<int>(std::ceil(visible.right() / tileSize)) - 1;
    const int r1 = static_cast<int>(std::ceil(visible.bottom() / tileSize)) - 1;
    ++clock_;

    // The missing tiles are drawn in one pass over the rectangle that holds them.
    int mc0 = c1 + 1, mr0 = r1 + 1, mc1 = c0 - 1, mr1 = r0 - 1;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (!tiles_.count({c, r})) {
                mc0 = std::min(mc0, c), mc1 = std::max(mc1, c);
                mr0 = std::min(mr0, r), mr1 = std::max(mr1, r);
            }
    const double dpr = key.devicePixelRatio > 0 ? key.devicePixelRatio : 1;
    const int tilePixels = static_cast<int>(std::lround(tileSize * dpr));
    if (mc0 <= mc1) {
        QImage area(tilePixels * (mc1 - mc0 + 1), tilePixels * (mr1 - mr0 + 1), QImage::Format_ARGB32_Premultiplied);
        area.fill(Qt::transparent);
        area.setDevicePixelRatio(dpr);
        rasterPass([&] {
            QPainter p(&area);
            p.translate(-double(mc0) * tileSize, -double(mr0) * tileSize);
            render(p);
        });
        ++renders_;
        for (int r = mr0; r <= mr1; ++r)
            for (int c = mc0; c <= mc1; ++c) {
                QImage tile = area.copy((c - mc0) * tilePixels, (r - mr0) * tilePixels, tilePixels, tilePixels);
                tile.setDevicePixelRatio(dpr);
                tiles_[{c, r}] = Tile{std::move(tile), clock_};
            }
    }
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            Tile& tile = tiles_[{c, r}];
            tile.used = clock_;
            painter.drawImage(QPointF(double(c) * tileSize, double(r) * tileSize), tile.image);
        }
    evict(static_cast<size_t>((c1 - c0 + 1) * (r1 - r0 + 1)));
}

void SheetTiles::evict(size_t visibleTiles) {
    if (tiles_.empty()) return;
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
        tiles_.erase(index);
    }
}

}  // namespace rigmere
