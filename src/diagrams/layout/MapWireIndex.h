#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "diagrams/layout/MapLayout.h"

namespace rigmere {

// The vertical stretches of some wires, for the horizontal stretches of
// other wires to find the ones they hop over. The height is cut into bands
// about as tall as a stretch, each holding the stretches that reach into it
// sorted by x, so that a horizontal stretch looks only at those of its own
// band inside its own x span, not at every stretch of the map between its
// ends. A stretch is named by its wire's number (the same for every run of
// one wire) so that a wire never hops over itself.
class MapVerticals {
public:
    // The vertical stretches of a polyline: those less than 0.01 wide and
    // more than 0.01 tall.
    void add(int wire, const std::vector<MapPoint>& pts);
    void add(int wire, double x, double y0, double y1) { runs_.push_back(Stretch{wire, x, y0, y1}); }
    // Sorts what was added into bands; call once, after the last add.
    void seal();
    // The x of every stretch of another wire than `wire` strictly inside
    // (lo, hi) that passes the height y with half a point to spare, in no
    // particular order.
    void crossing(int wire, double lo, double hi, double y, std::vector<double>& out) const;
    // Of those, in ascending order, the ones in [from, to] and beyond them
    // each one whose gap to the last taken is under `join`, then one more on
    // each side: enough to tell how crossings closer than `join` group near
    // [from, to] and how far each group there lies from its neighbours,
    // without looking along the whole of a long stretch. None when none lies
    // in [from, to].
    void crossingNear(int wire, double lo, double hi, double y, double from, double to, double join,
                      std::vector<double>& out) const;

private:
    struct Stretch {
        int wire;
        double x, y0, y1;
    };
    size_t bandOf(double y) const;

    std::vector<Stretch> runs_;
    std::vector<std::vector<Stretch>> bands_;
    double top_ = 0;
    double height_ = 1;
};

// Where the wires of one laid-out map run, made once per layout (the layout
// never changes) so that hover, hit tests, a tile of the window's map and a
// sheet of the report ask only about the wires near them instead of walking
// every wire of a large rig. Wires are named by their index in the layout's
// edges(). Safe to read from several threads.
class MapWireIndex {
public:
    explicit MapWireIndex(const MapLayout& layout);
    MapWireIndex(const MapWireIndex&) = delete;
    MapWireIndex& operator=(const MapWireIndex&) = delete;

    // The wires with a stretch (from port through waypoints to port) whose
    // bounds meet `r`, edges included, in layout order without repeats.
    std::vector<int> meeting(const MapRect& r) const;
    // Adds them to `out` in no order, a wire once for each stretch that meets `r`.
    void gather(const MapRect& r, std::vector<int>& out) const;

    // The vertical stretches of every wire whole, as a whole drawing of the
    // map hops over them.
    const MapVerticals& verticals() const { return verticals_; }

    // The wire of this id; the last one in layout order should two share it.
    std::optional<size_t> wire(std::string_view id) const;

private:
    // A stretch's bounds; `wire` its wire's number.
    struct Box {
        int wire;
        double x0, y0, x1, y1;
    };
    // Stretches cut into strips along one axis, each strip sorted by the
    // lower bound on the other axis, so that a rectangle looks only at the
    // strips it crosses and, in each, the stretches its other span reaches.
    // `along` tells whether strips run along x (columns) or y (bands).
    class Strips {
    public:
        void build(std::vector<Box> boxes, bool columns);
        void query(const MapRect& r, std::vector<int>& out) const;

    private:
        size_t stripOf(double v) const;
        double lowAcross(const Box& b) const { return columns_ ? b.y0 : b.x0; }
        double lowAlong(const Box& b) const { return columns_ ? b.x0 : b.y0; }
        double highAlong(const Box& b) const { return columns_ ? b.x1 : b.y1; }

        bool columns_ = false;
        std::vector<std::vector<Box>> strips_;
        std::vector<double> widest_;  // per strip, the largest extent across
        double start_ = 0;
        double size_ = 1;
    };

    Strips tall_;  // stretches taller than wide, in bands of y
    Strips wide_;  // the others, in columns of x
    MapVerticals verticals_;
    std::unordered_map<std::string_view, size_t> byId_;  // views into the layout's ids
};

}  // namespace rigmere
