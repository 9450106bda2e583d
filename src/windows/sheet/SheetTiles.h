#pragma once
#include <QImage>
#include <QRectF>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class QPainter;

namespace rigmere {

// The still part of a sheet's drawing (what hover does not change) kept as
// square tiles of pixels at one scale. Painting the visible part draws only
// the tiles not yet held, all in one pass of the drawing, so hovering and
// scrolling back repaint from memory. Tiles are transparent where nothing is
// drawn, so the page behind the sheet shows through them.
class SheetTiles {
public:
    // What the tiles were drawn for; any change drops them all. The pad moves
    // the sheet within the view on every resize, so it is part of the picture.
    struct Key {
        double scale = 0;
        double devicePixelRatio = 0;
        double padWidth = 0;
        double padHeight = 0;
        bool dark = false;
        uint64_t generation = 0;  // bumped by the owner when what it draws changes
        bool operator==(const Key&) const = default;
    };
    // Draws the sheet; the painter maps view coordinates.
    using Render = std::function<void(QPainter& painter)>;
    // A tile of a derived set, holding its base's pixels of `area` (view
    // coordinates) until patched in place.
    struct Patched {
        QImage* image;
        QRectF area;
    };
    // Makes the derived set's missing tiles from their bases' copies; false,
    // having changed none, where drawing them afresh costs less.
    using Patch = std::function<bool(const std::vector<Patched>& tiles)>;

    static constexpr int tileSize = 512;  // view points

    // Paints the tiles over `visible` (view coordinates, the painter mapping
    // them), drawing the missing ones first.
    void paint(QPainter& painter, const QRectF& visible, const Key& key, const Render& render);
    // The same for a set derived from `base` (which keeps its tiles for
    // `baseKey`, drawn by `baseRender`): each missing tile is the base's
    // tile, patched, or else drawn by `render`. A drawing that differs from
    // the base's in small parts draws only those parts.
    void paint(QPainter& painter, const QRectF& visible, const Key& key, SheetTiles& base, const Key& baseKey,
               const Render& baseRender, const Patch& patch, const Render& render);
    void clear();

    // For a sheet whose drawing takes long enough to hold the window, so that
    // it draws the tiles it lacks away from it: the rectangle over the
    // tiles of `visible` not held at `key` (view coordinates, and its size
    // in pixels), empty when every one is held; the tiles of such a
    // rectangle taken from a picture of it, drawn as a pass of `paint` would
    // (dropped, false, when the key has changed since); and the tiles held over
    // `visible` painted, drawing none.
    struct Missing {
        QRectF rect;
        QSize pixels;
        bool empty() const { return rect.isEmpty(); }
        bool operator==(const Missing&) const = default;
    };
    Missing missing(const QRectF& visible, const Key& key);
    bool take(const QImage& area, const Missing& at, const Key& key);
    void paintHeld(QPainter& painter, const QRectF& visible, const Key& key);

    // How many passes of the drawing the tiles have cost so far.
    int renders() const { return renders_; }
    size_t tileCount() const { return tiles_.size(); }

private:
    using Index = std::pair<int, int>;  // column, row
    struct Span {
        int c0, r0, c1, r1;  // the tiles over the visible rectangle
    };
    // Re-keys the set and tells the tiles over `visible`; false when it is empty.
    bool prepare(const QRectF& visible, const Key& key, Span& span);
    // Draws the tiles over the span that are not held yet.
    void fill(const Span& span, const Render& render);
    // The tiles over the span that are not held, as one span; false when none is missing.
    bool missingSpan(const Span& span, Span& missing) const;
    // Cuts a picture of the missing span into its tiles.
    void cut(const QImage& area, const Span& missing);
    void show(QPainter& painter, const Span& span);
    int tilePixels() const;
    struct Tile {
        QImage image;
        uint64_t used = 0;
    };
    void evict(size_t keep);
    // Drops the tiles, keeping their images to draw into again.
    void recycle();
    // An image for a tile of this many pixels square, kept from before where one is.
    QImage blankTile(int pixels);

    static constexpr size_t maximumSpare = 64;

    std::map<Index, Tile> tiles_;
    std::vector<QImage> spare_;
    QImage area_;  // what the last pass drew into
    Key key_;
    uint64_t clock_ = 0;
    int renders_ = 0;
};

}  // namespace rigmere
