#include "diagrams/render/MapRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include "diagrams/layout/MapWireIndex.h"
#include "diagrams/render/FlowPalette.h"
#include "preset/Query.h"
#include "util/QuotedText.h"
#include "util/Text.h"
#include "util/WorkProgress.h"

namespace rigmere::MapRenderer {

namespace {

QPointF qt(MapPoint p) { return QPointF(p.x, p.y); }
QRectF qt(const MapRect& r) { return QRectF(r.x, r.y, r.width, r.height); }
MapPoint centre(const MapRect& r) { return MapPoint{r.midX(), r.y + r.height / 2}; }

// Lower edges inside, upper edges outside, so that a point on the line
// between two sheets belongs to one of them only.
bool holds(const MapRect& r, MapPoint p) { return p.x >= r.minX() && p.x < r.maxX() && p.y >= r.minY() && p.y < r.maxY(); }
MapRect grown(const MapRect& r, double by) { return MapRect{r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }
MapRect united(const MapRect& a, const MapRect& b) {
    const double x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    return MapRect{x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0};
}

// Saves the painter's state and puts it back however the pass ends: a
// report stopping unwinds through it.
class SavedPainter {
public:
    explicit SavedPainter(QPainter& painter) : painter_(painter) { painter_.save(); }
    ~SavedPainter() { painter_.restore(); }
    SavedPainter(const SavedPainter&) = delete;
    SavedPainter& operator=(const SavedPainter&) = delete;

private:
    QPainter& painter_;
};

QColor faded(QColor c, double alpha) {
    c.setAlphaF(static_cast<float>(alpha));
    return c;
}

QPen wirePen(const QColor& colour, double width) {
    QPen p(colour, width);
    p.setJoinStyle(Qt::MiterJoin);
    p.setCapStyle(Qt::FlatCap);
    return p;
}

// Dash lengths given in points; Qt measures them in pen widths.
void dash(QPen& p, double on, double off) {
    const double w = p.widthF() > 0 ? p.widthF() : 1;
    p.setDashPattern(QList<qreal>{on / w, off / w});
    p.setDashOffset(0);
}

enum class TagPlace { none, byRule, at };

struct Run {
    const MapEdge* e = nullptr;
    std::vector<MapPoint> pts;
    std::optional<Flag> startFlag;
    std::optional<Flag> endFlag;
    bool hasDst = true;
    TagPlace tag = TagPlace::byRule;
    MapPoint tagAt;
};

// One bridge of a run: where it leaves and rejoins its stretch (the first
// and last crossing it spans) and its radius.
struct Bridge {
    size_t stretch;  // the index of the stretch's end point in the run
    double f, l, rho;
};

// What MapVerticals::crossingNear answers, asked of `crossing` in widening
// steps outwards: its own walk outwards passes every vertical stretch of the
// band beyond the last crossing when no gap ends it, which on a dense rig is
// most of the map's width for every stretch of every tile.
void crossingsNear(const MapVerticals& verticals, int id, double lo, double hi, double y, double from, double to,
                   double join, std::vector<double>& out) {
    out.clear();
    from = std::max(from, lo);
    to = std::min(to, hi);
    if (!(from <= to)) return;
    const double inf = std::numeric_limits<double>::infinity();
    // `crossing` takes the open range: widened by the least step so that
    // crossings on `from` and `to` count.
    verticals.crossing(id, std::max(lo, std::nextafter(from, -inf)), std::min(hi, std::nextafter(to, inf)), y, out);
    if (out.empty()) return;
    std::sort(out.begin(), out.end());
    std::vector<double> chunk, left;
    double step = 8 * join;
    for (double below = from, open = from; below > lo; step *= 2) {
        const double a = std::max(lo, below - step);
        chunk.clear();
        verticals.crossing(id, a, open, y, chunk);
        std::sort(chunk.begin(), chunk.end(), std::greater<double>());
        bool ended = false;
        for (double x : chunk) {
            const double last = left.empty() ? out.front() : left.back();
            left.push_back(x);
            if (last - x >= join) {
                ended = true;
                break;
            }
        }
        if (ended) break;
        below = a;
        open = std::nextafter(a, inf);
    }
    step = 8 * join;
    for (double above = to, open = to; above < hi; step *= 2) {
        const double b = std::min(hi, above + step);
        chunk.clear();
        verticals.crossing(id, open, b, y, chunk);
        std::sort(chunk.begin(), chunk.end());
        bool ended = false;
        for (double x : chunk) {
            const double last = out.back();
            out.push_back(x);
            if (x - last >= join) {
                ended = true;
                break;
            }
        }
        if (ended) break;
        above = b;
        open = std::nextafter(b, -inf);
    }
    out.insert(out.begin(), left.rbegin(), left.rend());
}

// The bridges of a run, in drawing order: each long horizontal stretch
// bridges the vertical stretches of other wires it crosses, crossings close
// together sharing one bridge. With a `window`, only the bridges that reach
// it are sure to be made, and made as without it: a long stretch of a large
// rig crosses thousands of wires, most of them far from what is shown.
void bridgesOf(int id, const std::vector<MapPoint>& pts, double r, double m, const MapVerticals& verticals,
               std::vector<Bridge>& out, const MapRect* window = nullptr) {
    out.clear();
    std::vector<double> xs;
    for (size_t i = 1; i < pts.size(); ++i) {
        const MapPoint a = pts[i - 1], b = pts[i];
        if (!(std::fabs(a.y - b.y) < 0.01 && std::fabs(b.x - a.x) > 2.5 * r)) continue;
        const double lo = std::min(a.x, b.x), hi = std::max(a.x, b.x), y = a.y;
        xs.clear();
        // A bridge rises r at most from its stretch and reaches r at most
        // beyond its first and last crossing.
        if (window && (y < window->minY() - r || y > window->maxY() + r)) continue;
        if (window && (lo + 1.2 * r < window->minX() - r || hi - 1.2 * r > window->maxX() + r))
            crossingsNear(verticals, id, lo + 1.2 * r, hi - 1.2 * r, y, window->minX() - r, window->maxX() + r, 1.3 * m,
                          xs);
        else
            verticals.crossing(id, lo + 1.2 * r, hi - 1.2 * r, y, xs);
        if (xs.empty()) continue;
        const bool forward = a.x < b.x;
        if (!std::is_sorted(xs.begin(), xs.end())) std::sort(xs.begin(), xs.end());
        if (!forward) std::reverse(xs.begin(), xs.end());
        const size_t first = out.size();
        for (double x : xs) {
            if (out.size() > first && std::fabs(x - out.back().l) < 1.3 * m)
                out.back().l = x;
            else
                out.push_back(Bridge{i, x, x, 0});
        }
        for (size_t k = first; k < out.size(); ++k) {
            double g = std::numeric_limits<double>::infinity();
            if (k > first) g = std::min(g, std::fabs(out[k].f - out[k - 1].l));
            if (k + 1 < out.size()) g = std::min(g, std::fabs(out[k + 1].f - out[k].l));
            out[k].rho = std::min(r, 0.46 * g);
        }
    }
}

// The path of a run with its bridges: quarter circles up from the stretch
// and down again.
QPainterPath bridgedPath(const std::vector<MapPoint>& pts, const std::vector<Bridge>& bridges) {
    QPainterPath path;
    if (pts.empty()) return path;
    path.moveTo(qt(pts.front()));
    size_t k = 0;
    for (size_t i = 1; i < pts.size(); ++i) {
        const bool forward = pts[i - 1].x < pts[i].x;
        const double y = pts[i - 1].y;
        for (; k < bridges.size() && bridges[k].stretch == i; ++k) {
            const double f = bridges[k].f, l = bridges[k].l, rho = bridges[k].rho;
            const double d = forward ? rho : -rho;
            path.lineTo(f - d, y);
            // Qt's angles run counter-clockwise as seen on the page: 90° is up.
            path.arcTo(QRectF(f - rho, y - rho, 2 * rho, 2 * rho), forward ? 180 : 0, forward ? -90 : 90);
            path.lineTo(l, y - rho);
            path.arcTo(QRectF(l - rho, y - rho, 2 * rho, 2 * rho), 90, forward ? -90 : 90);
        }
        path.lineTo(qt(pts[i]));
    }
    return path;
}

QPainterPath strokeWire(int id, const std::vector<MapPoint>& pts, double r, double m, const MapVerticals& verticals) {
    std::vector<Bridge> bridges;
    bridgesOf(id, pts, r, m, verticals, bridges);
    return bridgedPath(pts, bridges);
}

// Strokes one run with the painter's pen: as a polyline where it makes no hop
// (no hops are drawn without `verticals`), else as its bridged path.
void strokeRun(QPainter& painter, int id, const std::vector<MapPoint>& pts, double r, double m,
               const MapVerticals* verticals, std::vector<Bridge>& bridges, std::vector<QPointF>& points,
               const MapRect* window = nullptr) {
    if (verticals) bridgesOf(id, pts, r, m, *verticals, bridges, window);
    if (verticals && !bridges.empty()) {
        painter.drawPath(bridgedPath(pts, bridges));
        return;
    }
    points.clear();
    for (const MapPoint& p : pts) points.push_back(qt(p));
    painter.drawPolyline(points.data(), static_cast<int>(points.size()));
}

struct WireTag {
    MapPoint pt;
    std::string label;
    QColor colour;
    bool ground = true;
};

// The fonts and derived colours of one call, and whether text of a size can
// be seen at the call's scale.
struct Style {
    QFont nameFont, smallFont, tagBold, tagFont;
    QColor paper, mutedFaint;
    bool names, small, tags;  // whether text in the name, small and tag fonts is drawn

    Style(const FlowPalette& palette, const MapMetrics& m, double pixelsPerPoint)
        : nameFont(palette.font(m.fontSize, true)),
          smallFont(palette.font(m.smallSize, false)),
          tagBold(palette.font(m.tagSize, true)),
          tagFont(palette.font(m.tagSize, false)),
          paper(palette.paperLike()),
          mutedFaint(faded(palette.muted, 0.45)),
          names(textShown(m.fontSize, pixelsPerPoint)),
          small(textShown(m.smallSize, pixelsPerPoint)),
          tags(textShown(m.tagSize, pixelsPerPoint)) {}
};

// Who is hovered, selected, matched and wired to the selection: the
// predicates the boxes and wires take their emphasis from.
class Emphasis {
public:
    Emphasis(const MapLayout& layout, const std::optional<std::string>& hovered,
             const std::optional<std::string>& selected, const Query& query)
        : hovered_(hovered), selected_(selected), query_(query) {
        if (!query.isEmpty())
            for (const MapNode& n : layout.nodes())
                if (query.matches(n.name) || query.matches(n.makerModel)) matched_.insert(n.id);
        if (selected && *selected == awayFromAll)
            wired_.insert(awayFromAll);
        else if (selected)
            for (std::string& name : layout.wired(*selected)) wired_.insert(std::move(name));
    }

    bool isHovered(const std::string& id) const { return hovered_ && *hovered_ == id; }
    bool lit(const std::string& id) const { return wired_.empty() || wired_.count(id) > 0; }
    bool nearSelection(const std::string& id) const { return !wired_.empty() && wired_.count(id) > 0; }
    bool dimmed(const std::string& id) const { return !query_.isEmpty() && !matched_.count(id); }
    bool touching(const MapEdge& e) const { return !wired_.empty() && (e.src == *selected_ || e.dst == *selected_); }
    bool away(const MapEdge& e) const { return !wired_.empty() && !touching(e); }
    bool wireDimmed(const MapEdge& e) const {
        return !query_.isEmpty() && !matched_.count(e.src) && !matched_.count(e.dst);
    }

private:
    const std::optional<std::string>& hovered_;
    const std::optional<std::string>& selected_;
    const Query& query_;
    std::unordered_set<std::string> matched_;
    std::unordered_set<std::string> wired_;
};

// The wires with a stretch in `r`, in layout order: those near it, as the
// layout's wire index tells, that pieces() would keep a stretch of.
std::vector<const MapEdge*> edgesReaching(const MapLayout& layout, const MapRect& r) {
    std::vector<const MapEdge*> out;
    for (int i : layout.wireIndex().meeting(grown(r, 0.02)))
        if (const MapEdge& e = layout.edges()[static_cast<size_t>(i)]; reaches(e, r)) out.push_back(&e);
    return out;
}

// The wires with a stretch whose bounds meet `r`, in layout order. Where `r`
// holds the whole map (a map fitted to the window) nearly every wire does,
// and looking at each is cheaper than making and asking the wire index.
std::vector<const MapEdge*> edgesMeeting(const MapLayout& layout, const MapRect& r) {
    std::vector<const MapEdge*> out;
    if (r.minX() <= 0 && r.minY() <= 0 && r.maxX() >= layout.size().width && r.maxY() >= layout.size().height) {
        out.reserve(layout.edges().size());
        for (const MapEdge& e : layout.edges()) {
            MapPoint a = e.srcPort;
            auto meets = [&](MapPoint b) {
                const bool met = std::max(a.x, b.x) >= r.minX() && std::min(a.x, b.x) <= r.maxX() &&
                                 std::max(a.y, b.y) >= r.minY() && std::min(a.y, b.y) <= r.maxY();
                a = b;
                return met;
            };
            bool met = false;
            for (const MapPoint& b : e.waypoints) met = meets(b) || met;
            if (meets(e.dstPort) || met) out.push_back(&e);
        }
        return out;
    }
    for (int i : layout.wireIndex().meeting(r)) out.push_back(&layout.edges()[static_cast<size_t>(i)]);
    return out;
}

std::vector<const MapEdge*> allEdges(const MapLayout& layout) {
    std::vector<const MapEdge*> out;
    out.reserve(layout.edges().size());
    for (const MapEdge& e : layout.edges()) out.push_back(&e);
    return out;
}

// The wires given (in layout order) cut into the runs drawn on the sheet
// (one run each when the map is drawn whole), with their flags placed.
std::vector<Run> makeRuns(const MapLayout& layout, const std::vector<const MapEdge*>& edges, const MapRect& rect,
                          bool cutting, const RefOf& refOf, const QFont& smallFont, const TextEngine& engine) {
    const MapMetrics& m = layout.metrics();
    std::vector<Run> runs;
    runs.reserve(edges.size());
    for (const MapEdge* edge : edges) {
        // A sheet of a dense map cuts thousands of wires: a report stopping
        // stops here too, drawing or measuring.
        WorkProgress::checkCurrent();
        const MapEdge& e = *edge;
        std::vector<MapPoint> path = layout.path(e);
        std::optional<MapPoint> backTag;
        if (e.isBack && path.size() >= 3)
            if (const MapNode* to = layout.node(e.dst)) {
                const MapPoint q = path[path.size() - 2];
                backTag = MapPoint{(q.x + to->frame.maxX()) / 2, q.y};
            }
        if (!cutting) {
            Run run{&e, std::move(path)};
            if (backTag) {
                run.tag = TagPlace::at;
                run.tagAt = *backTag;
            }
            runs.push_back(std::move(run));
            continue;
        }
        std::vector<CutPiece> cut = pieces(path, rect);
        const bool reachesDst = std::any_of(cut.begin(), cut.end(), [](const CutPiece& p) { return !p.endCut; });
        const MapNode* from = layout.node(e.src);
        const MapNode* to = layout.node(e.dst);
        for (CutPiece& piece : cut) {
            Run run{&e, std::move(piece.pts)};
            run.hasDst = !piece.endCut;
            if (piece.startCut && from)
                run.startFlag = Flag{run.pts.front(), flagText(from->name, refOf(centre(from->frame))),
                                     sideOf(run.pts.front(), rect)};
            if (piece.endCut && to)
                run.endFlag =
                    Flag{run.pts.back(), flagText(to->name, refOf(centre(to->frame))), sideOf(run.pts.back(), rect)};
            if (backTag) {
                run.tag = TagPlace::none;
                for (size_t i = 1; i < run.pts.size(); ++i) {
                    const MapPoint a = run.pts[i - 1], b = run.pts[i];
                    if (std::fabs(a.y - backTag->y) <= 0.01 && std::fabs(b.y - backTag->y) <= 0.01 &&
                        backTag->x >= std::min(a.x, b.x) && backTag->x <= std::max(a.x, b.x)) {
                        run.tag = TagPlace::at;
                        run.tagAt = *backTag;
                        break;
                    }
                }
            } else if (piece.endCut && (reachesDst || piece.startCut)) {
                run.tag = TagPlace::none;
            }
            runs.push_back(std::move(run));
        }
    }

    std::vector<FlagRun> flagRuns;
    std::vector<size_t> owners;
    for (size_t i = 0; i < runs.size(); ++i)
        if (runs[i].startFlag || runs[i].endFlag) {
            flagRuns.push_back(FlagRun{std::move(runs[i].pts), runs[i].startFlag, runs[i].endFlag});
            owners.push_back(i);
        }
    if (!flagRuns.empty()) {
        // The sheet's boxes, one of which may stand across an edge a cut went through.
        MapRect drawn = rect;
        for (const MapNode& n : layout.nodes())
            if (holds(rect, centre(n.frame))) drawn = united(drawn, n.frame);
        placeFlags(flagRuns, m.smallSize, flagReach(m),
                   [&](const std::string& s) { return measure(std::string_view(s), smallFont, engine); }, rect,
                   drawn);
        for (size_t k = 0; k < owners.size(); ++k) {
            Run& run = runs[owners[k]];
            run.pts = std::move(flagRuns[k].pts);
            run.startFlag = flagRuns[k].start;
            run.endFlag = flagRuns[k].end;
        }
    }
    return runs;
}

// The runs in drawing order: with a selection, the wires touching it last.
std::vector<const Run*> drawingOrder(const std::vector<Run>& runs, const Emphasis& emphasis) {
    std::vector<const Run*> order;
    order.reserve(runs.size());
    for (const Run& run : runs)
        if (!emphasis.touching(*run.e)) order.push_back(&run);
    for (const Run& run : runs)
        if (emphasis.touching(*run.e)) order.push_back(&run);
    return order;
}

QColor wireColour(const MapEdge& e, const Emphasis& emphasis, const FlowPalette& palette) {
    return emphasis.isHovered(e.id)   ? palette.hot
           : emphasis.away(e)         ? faded(palette.line, 0.18)
           : e.allBroken()            ? palette.warn
           : emphasis.touching(e)     ? palette.hot
           : emphasis.wireDimmed(e)   ? faded(palette.line, 0.2)
                                      : palette.line;
}

double wireWidth(const MapEdge& e, const Emphasis& emphasis, const MapMetrics& m) {
    const double w = weight(e.count(), m);
    return emphasis.isHovered(e.id) ? 1.6 * w : emphasis.touching(e) ? 1.3 * w : w;
}

// `head` is any path, kept by the caller so that its storage serves every arrowhead.
void drawArrowhead(QPainter& painter, const Run& run, const QColor& colour, double arrow, QPainterPath& head) {
    if (!run.hasDst || run.endFlag || run.pts.size() < 2) return;
    const MapPoint p = run.pts.back(), q = run.pts[run.pts.size() - 2];
    const double len = std::max(0.01, std::hypot(p.x - q.x, p.y - q.y));
    const double ux = (p.x - q.x) / len, uy = (p.y - q.y) / len, a = arrow;
    const QPointF base(p.x - 1.7 * a * ux, p.y - 1.7 * a * uy), side(-uy * 0.6 * a, ux * 0.6 * a);
    head.clear();
    head.moveTo(qt(p));
    head.lineTo(base + side);
    head.lineTo(base - side);
    head.closeSubpath();
    head.setFillRule(Qt::WindingFill);
    painter.fillPath(head, colour);
}

void drawArrowhead(QPainter& painter, const Run& run, const QColor& colour, double arrow) {
    QPainterPath head;
    drawArrowhead(painter, run, colour, arrow, head);
}

// The channel-count tag of a run, if it carries one.
std::optional<WireTag> tagOf(const Run& run, const Emphasis& emphasis, const FlowPalette& palette,
                             const Style& style, const MapMetrics& m) {
    if (run.tag == TagPlace::none) return std::nullopt;
    const MapEdge& e = *run.e;
    const double t = m.tagSize;
    std::optional<MapPoint> at;
    if (e.isBack) {
        if (run.tag == TagPlace::at) at = MapPoint{run.tagAt.x, run.tagAt.y - 0.9 * t};
    } else if (run.hasDst && !run.endFlag) {
        const size_t n = run.pts.size();
        if (n >= 2) {
            const MapPoint p = run.pts[n - 1], q = run.pts[n - 2];
            if (n >= 4 && std::fabs(p.x - q.x) < 2.5 * m.pitch() && std::fabs(run.pts[n - 3].y - run.pts[n - 4].y) <= 0.01)
                at = MapPoint{run.pts[n - 3].x - 1.3 * t, run.pts[n - 3].y - 0.85 * t};
            else
                at = MapPoint{std::min(p.x, q.x) + std::fabs(p.x - q.x) / 2, p.y - 0.85 * t};
        }
    } else if (run.endFlag) {
        if (run.endFlag->side == CutSide::left)
            at = MapPoint{run.endFlag->pt.x + 0.07 * m.layerGap, run.endFlag->pt.y - 0.85 * t};
        else if (run.endFlag->side == CutSide::right)
            at = MapPoint{run.endFlag->pt.x - 0.07 * m.layerGap, run.endFlag->pt.y - 0.85 * t};
    }
    if (!at) return std::nullopt;
    const bool flagged = e.problems() > 0;
    WireTag tag{*at, std::to_string(e.count()) + (flagged ? " !" : ""), palette.ink, true};
    if (emphasis.isHovered(e.id))
        tag.colour = palette.hot;
    else if (emphasis.away(e))
        tag.colour = style.mutedFaint, tag.ground = false;
    else if (flagged)
        tag.colour = palette.warn;
    else if (emphasis.touching(e))
        tag.colour = palette.hot;
    else if (emphasis.wireDimmed(e))
        tag.colour = palette.muted;
    return tag;
}

QRectF tagBox(const WireTag& tag, double width, double t) {
    const double w = width + 4;
    return QRectF(tag.pt.x - w / 2, tag.pt.y - 0.7 * t, w, 1.4 * t);
}

QRectF tagBox(const WireTag& tag, const Style& style, double t, const TextEngine& engine) {
    return tagBox(tag, measure(std::string_view(tag.label), style.tagBold, engine), t);
}

void drawTag(QPainter& painter, const WireTag& tag, const QRectF& box, const Style& style, const TextEngine& engine) {
    if (tag.ground) painter.fillRect(box, style.paper);
    if (style.tags) MapRenderer::text(painter, std::string_view(tag.label), style.tagBold, tag.colour, box, TextAlign::center, engine);
}

// The wires whose port ticks a box shows: it transmits `out` and receives `in`.
struct Ticks {
    std::vector<const MapEdge*> out;
    std::vector<const MapEdge*> in;
};

Ticks ticksOf(const MapLayout& layout, size_t node) {
    Ticks ticks;
    for (int e : layout.edgesFrom(node))
        if (const MapEdge& edge = layout.edges()[static_cast<size_t>(e)]; !edge.isBack) ticks.out.push_back(&edge);
    for (int e : layout.edgesInto(node))
        if (const MapEdge& edge = layout.edges()[static_cast<size_t>(e)]; !edge.isBack) ticks.in.push_back(&edge);
    return ticks;
}

void drawBox(QPainter& painter, const MapLayout& layout, const MapNode& n, const Ticks& ticks,
             const Emphasis& emphasis, const FlowPalette& palette, const Style& style, const TextEngine& engine) {
    const MapMetrics& m = layout.metrics();
    const double t = m.tagSize, lw = m.lineWidth;
    const double hx = m.headerH + layout.headerExtra();
    const MapRect& f = n.frame;
    const bool hot = emphasis.isHovered(n.id), isLit = emphasis.lit(n.id), absent = !n.inFile;
    const bool near = emphasis.nearSelection(n.id);
    auto text = [&](const std::string& s, const QFont& font, const QColor& colour, const QRectF& rect) {
        MapRenderer::text(painter, std::string_view(s), font, colour, rect, TextAlign::center, engine);
    };
    painter.save();
    if (!absent) painter.fillRect(qt(f), palette.boxFill);
    if (!absent && isLit) painter.fillRect(QRectF(f.minX(), f.minY(), f.width, hx), palette.centerFill);
    const QColor outline = hot       ? palette.hot
                           : !isLit  ? faded(palette.boxStroke, 0.28)
                           : absent  ? palette.warn
                           : near    ? palette.hot
                                     : palette.boxStroke;
    const double ow = lw * (hot ? 2.2 : near ? 1.9 : 1.3);
    // On a map fitted to a screen a box's lines may be too thin to leave ink.
    const double thin = lineScale(painter);
    QPen pen = wirePen(outline, ow);
    if (absent) dash(pen, 5 * lw, 3 * lw);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (strokeShown(ow, thin)) painter.drawRect(qt(f));
    if (!absent && strokeShown(0.8 * lw, thin)) {
        painter.setPen(wirePen(outline, 0.8 * lw));
        painter.drawLine(QPointF(f.minX(), f.minY() + hx), QPointF(f.maxX(), f.minY() + hx));
    }
    painter.restore();

    const double x = f.minX() + 5, width = f.width - 10;
    const QColor nameColour = hot                    ? palette.hot
                              : !isLit               ? style.mutedFaint
                              : absent               ? palette.warn
                              : emphasis.dimmed(n.id) ? palette.muted
                                                      : palette.ink;
    // The names are the file's own, shown as the window's labels show them.
    if (style.names)
        text(text::upper(text::shownFileText(n.name)), style.nameFont, nameColour,
             QRectF(x, f.minY() + 2, width, 0.55 * m.headerH));
    const QColor second = absent ? (isLit ? palette.warn : style.mutedFaint) : (isLit ? palette.muted : style.mutedFaint);
    if (style.small)
        text(absent ? std::string("ABSENT WHEN SAVED") : text::shownFileText(n.makerModel), style.smallFont, second,
             QRectF(x, f.minY() + 0.5 * m.headerH, width, 0.48 * m.headerH));
    if (style.tags && layout.headerExtra() > 0 && !n.network.empty()) {
        const QColor c = !isLit ? style.mutedFaint
                         : (n.network == "NOT PLACED" || n.network == "BEYOND AN UPLINK") ? palette.muted
                         : !absent ? palette.ink
                                   : palette.warn;
        text(n.network, style.tagFont, c, QRectF(x, f.minY() + m.headerH - 1, width, layout.headerExtra()));
    }
    if (style.tags) {
        const std::string counts = absent ? std::to_string(n.feedsOut) + " OUT"
                                          : std::to_string(n.subsIn) + " IN \u00B7 " + std::to_string(n.feedsOut) + " OUT";
        text(counts, style.tagFont, isLit ? palette.muted : style.mutedFaint, QRectF(x, f.maxY() - 1.7 * t, width, 1.6 * t));
    }

    if ((!ticks.out.empty() || !ticks.in.empty()) && strokeShown(lw, thin)) {
        QPainterPath path;
        for (const MapEdge* e : ticks.out) {
            path.moveTo(e->srcPort.x - 0.6 * m.arrow, e->srcPort.y);
            path.lineTo(qt(e->srcPort));
        }
        for (const MapEdge* e : ticks.in) {
            path.moveTo(qt(e->dstPort));
            path.lineTo(e->dstPort.x + 0.6 * m.arrow, e->dstPort.y);
        }
        painter.save();
        painter.setPen(wirePen(isLit ? palette.port : faded(palette.boxStroke, 0.28), lw));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.restore();
    }
}

// Whether some stretch of the polyline comes within the rectangle.
bool passes(const std::vector<MapPoint>& pts, const MapRect& r) {
    for (size_t i = 1; i < pts.size(); ++i) {
        const MapPoint a = pts[i - 1], b = pts[i];
        if (std::max(a.x, b.x) >= r.minX() && std::min(a.x, b.x) <= r.maxX() && std::max(a.y, b.y) >= r.minY() &&
            std::min(a.y, b.y) <= r.maxY())
            return true;
    }
    return false;
}

bool meets(const MapRect& a, const MapRect& b) {
    return a.maxX() >= b.minX() && a.minX() <= b.maxX() && a.maxY() >= b.minY() && a.minY() <= b.maxY();
}

// The part of the map the painter's device shows (its clip, if any), in map
// points; none on anything but a raster device, which shows it all.
std::optional<MapRect> shownArea(const QPainter& painter) {
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster) return std::nullopt;
    // The device the engine draws into: a widget's painting goes to its
    // window's backing store, or to the picture a grab takes, where the
    // widget stands at an offset that the device transform carries. Measured
    // by the widget's own size, the offset's width at its right and bottom
    // would count as out of sight.
    const QPaintDevice* device = engine->paintDevice();
    if (!device) return std::nullopt;
    // An image or pixmap counts its own pixels; a widget counts points.
    const bool pixels = device->devType() == QInternal::Image || device->devType() == QInternal::Pixmap;
    const double ratio = pixels ? 1 : device->devicePixelRatioF();
    bool invertible = false;
    const QTransform toMap = painter.deviceTransform().inverted(&invertible);
    if (!invertible) return std::nullopt;
    QRectF shown = toMap.mapRect(QRectF(0, 0, device->width() * ratio, device->height() * ratio));
    if (painter.hasClipping()) shown = shown.intersected(painter.clipBoundingRect());
    return MapRect{shown.x(), shown.y(), shown.width(), shown.height()};
}

// A wire's number: its place in the layout.
int numberOf(const MapLayout& layout, const MapEdge& e) { return static_cast<int>(&e - layout.edges().data()); }

MapVerticals verticalsOf(const MapLayout& layout, const std::vector<Run>& runs) {
    MapVerticals verticals;
    for (const Run& run : runs) verticals.add(numberOf(layout, *run.e), run.pts);
    verticals.seal();
    return verticals;
}

}  // namespace

QPainterPath wirePath(const std::string& id, const std::vector<MapPoint>& pts, double r, double m,
                      const std::vector<VerticalRun>& verticals) {
    std::unordered_map<std::string_view, int> numbers{{id, 0}};
    MapVerticals index;
    for (const VerticalRun& v : verticals)
        index.add(numbers.try_emplace(v.id, static_cast<int>(numbers.size())).first->second, v.x, v.y0, v.y1);
    index.seal();
    return strokeWire(0, pts, r, m, index);
}

// No device's name holds a NUL: a save is XML, which cannot carry one.
const std::string awayFromAll("\0away from all", 15);

std::vector<MapRect> selectionReach(const MapLayout& layout, const FlowPalette& palette, const std::string& selected,
                                    double zoom, const TextEngine& engine) {
    std::vector<MapRect> out;
    const MapNode* node = layout.node(selected);
    if (!node) return out;
    const MapMetrics& m = layout.metrics();
    // Ticks stand out of a box by 0.6 arrow; its widest outline is 2.2 lines.
    for (const std::string& name : layout.wired(selected))
        if (const MapNode* n = layout.node(name)) out.push_back(grown(n->frame, m.arrow + 2 * m.lineWidth));

    const size_t i = static_cast<size_t>(node - layout.nodes().data());
    std::vector<int> numbers = layout.edgesFrom(i);
    numbers.insert(numbers.end(), layout.edgesInto(i).begin(), layout.edgesInto(i).end());
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    std::vector<const MapEdge*> edges;
    for (int e : numbers) edges.push_back(&layout.edges()[static_cast<size_t>(e)]);

    const std::optional<std::string> selection = selected, noHover;
    const Query none;
    const Emphasis emphasis(layout, noHover, selection, none);
    const Style style(palette, m, std::numeric_limits<double>::infinity());
    const MapRect whole{-1e9, -1e9, 2e9, 2e9};
    const double hop = hopRadius(m, zoom);
    for (const Run& run : makeRuns(layout, edges, whole, false, {}, style.smallFont, engine)) {
        // A stretch's bridges rise a hop radius and its arrowhead reaches
        // 1.7 arrows back from its end; the touching stroke is the wider.
        const double by = hop + 2 * m.arrow + wireWidth(*run.e, emphasis, m) + 2 * m.lineWidth;
        for (size_t k = 1; k < run.pts.size(); ++k) {
            const MapPoint a = run.pts[k - 1], b = run.pts[k];
            out.push_back(grown(MapRect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)}, by));
        }
        if (auto tag = tagOf(run, emphasis, palette, style, m)) {
            const QRectF box = tagBox(*tag, style, m.tagSize, engine);
            out.push_back(grown(MapRect{box.x(), box.y(), box.width(), box.height()}, m.lineWidth));
        }
    }
    return out;
}

bool hopsShown(double radius, double pixelsPerPoint) { return radius * pixelsPerPoint >= 0.5; }

bool textShown(double size, double pixelsPerPoint) { return size * pixelsPerPoint >= 1; }

double pixelsPerPoint(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster) return std::numeric_limits<double>::infinity();
    return std::sqrt(std::fabs(painter.deviceTransform().determinant()));
}

bool strokeShown(double width, double lineScale) { return 256 * width * lineScale >= 1; }

double lineScale(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    const QTransform t = painter.deviceTransform();
    if (!engine || engine->type() != QPaintEngine::Raster || !painter.testRenderHint(QPainter::Antialiasing) ||
        t.type() > QTransform::TxScale)
        return std::numeric_limits<double>::infinity();
    return t.type() <= QTransform::TxTranslate ? 1.0 : std::max(std::fabs(t.m11()), std::fabs(t.m22()));
}

double hopRadius(const MapMetrics& mm, double zoom) {
    const double m = std::min(mm.portPitch / 2, 1.1 * mm.arrow);
    const double z = zoom <= 0.05 ? 100 : 5 / zoom;
    return std::min(mm.portPitch / 2, std::max(m, z));
}

MapHits draw(const MapLayout& layout, const FlowPalette& palette, const std::optional<std::string>& hovered,
             const std::optional<std::string>& selected, const Query& query, double zoom, QPainter& painter,
             std::optional<Range> xRange, std::optional<Range> yRange, const RefOf& refOf,
             const TextEngine& engine) {
    const MapMetrics& m = layout.metrics();
    const double t = m.tagSize, lw = m.lineWidth;
    const double pixels = pixelsPerPoint(painter);
    const Style style(palette, m, pixels);
    const Emphasis emphasis(layout, hovered, selected, query);
    auto text = [&](const std::string& s, const QFont& font, const QColor& colour, const QRectF& rect, TextAlign align) {
        MapRenderer::text(painter, std::string_view(s), font, colour, rect, align, engine);
    };

    const bool sheet = xRange || yRange;
    const MapRect rect{xRange ? xRange->lo : -1e9, yRange ? yRange->lo : -1e9,
                       xRange ? xRange->hi - xRange->lo : 2e9, yRange ? yRange->hi - yRange->lo : 2e9};
    const bool cutting = sheet && static_cast<bool>(refOf);

    const double hopM = std::min(m.portPitch / 2, 1.1 * m.arrow);
    const double hop = hopRadius(m, zoom);
    const bool hopping = hopsShown(hop, pixels);
    // Only what reaches the device is drawn. A wire's or box's ink (hops,
    // arrowheads, tags, glyphs) stays within `ink` of its geometry.
    const double ink = 2 * hop + 4 * m.arrow + 12 * t + 8 * lw;
    const std::optional<MapRect> shown = shownArea(painter);
    const std::optional<MapRect> inked = shown ? std::optional<MapRect>(grown(*shown, ink)) : std::nullopt;

    // A sheet meets only the wires with a stretch on it; the others would be
    // cut away whole. Uncut, only the wires whose ink can reach the device are
    // made into runs: the hops they make over the others are found among the
    // vertical stretches of every wire, so they are those of a whole drawing.
    std::vector<Run> runs = makeRuns(layout,
                                     cutting  ? edgesReaching(layout, rect)
                                     : inked ? edgesMeeting(layout, *inked)
                                             : allEdges(layout),
                                     rect, cutting, refOf, style.smallFont, engine);
    const MapVerticals cutVerticals = hopping && cutting ? verticalsOf(layout, runs) : MapVerticals();
    const MapVerticals* hops = !hopping ? nullptr : cutting ? &cutVerticals : &layout.wireIndex().verticals();
    std::vector<Bridge> bridges;
    std::vector<QPointF> points;
    QPainterPath head;
    auto drawn = [&](const Run& run) { return !inked || passes(run.pts, *inked); };
    // A map fitted to a screen may put thousands of wires on a pixel, each
    // too thin to leave any ink: stroking them would paint nothing.
    const double thin = lineScale(painter);

    // ---- Wires ----
    MapHits hits;
    std::vector<WireTag> tags;
    struct Remembered {
        const Run* run;
        QColor colour;
        double width;
    };
    std::optional<Remembered> hotRun;
    const std::vector<const Run*> order = drawingOrder(runs, emphasis);
    {
        const SavedPainter saved(painter);
        painter.setBrush(Qt::NoBrush);
        for (const Run* runPtr : order) {
            // A dense sheet strokes thousands of wires: a report stopping stops here too.
            WorkProgress::checkCurrent();
            const Run& run = *runPtr;
            const MapEdge& e = *run.e;
            if (!drawn(run)) continue;
            const QColor colour = wireColour(e, emphasis, palette);
            const double width = wireWidth(e, emphasis, m);
            // Its tag may reach the device from further off than its stroke,
            // which stays within a bridge and an arrowhead of its stretches.
            if (shown && !passes(run.pts, grown(*shown, 2 * hop + 2 * m.arrow + width + 2 * lw))) {
                if (auto tag = tagOf(run, emphasis, palette, style, m)) tags.push_back(std::move(*tag));
                continue;
            }
            if (strokeShown(width, thin)) {
                QPen pen = wirePen(colour, width);
                if (e.allBroken()) dash(pen, 4 * width, 3 * width);
                painter.setPen(pen);
                // A dash pattern runs on from the start of the path, so a dashed
                // wire's bridges are made everywhere.
                strokeRun(painter, numberOf(layout, e), run.pts, hop, hopM, hops, bridges, points,
                          inked && !e.allBroken() ? &*inked : nullptr);
            }
            if (emphasis.isHovered(e.id)) hotRun = Remembered{&run, colour, width};
            drawArrowhead(painter, run, colour, m.arrow, head);
            if (auto tag = tagOf(run, emphasis, palette, style, m)) tags.push_back(std::move(*tag));
        }
        if (hotRun && strokeShown(hotRun->width, thin)) {
            painter.setPen(wirePen(hotRun->colour, hotRun->width));
            strokeRun(painter, numberOf(layout, *hotRun->run->e), hotRun->run->pts, hop, hopM, hops, bridges, points,
                      inked && !hotRun->run->e->allBroken() ? &*inked : nullptr);
        }
    }
    // Flags go over everything else of the sheet, so that nothing strikes
    // through one: a group's frame or a tag may reach past the sheet's edge.
    std::vector<const Flag*> flags;
    for (const Run* run : order) {
        if (!drawn(*run)) continue;
        if (run->startFlag) flags.push_back(&*run->startFlag);
        if (run->endFlag) flags.push_back(&*run->endFlag);
    }
    // Wires touching the selection were drawn last; in the hits they go
    // first. The runs are not looked at again: their points move to the hits.
    hits.edges.reserve(order.size());
    for (const bool away : {false, true})
        for (const Run* run : order)
            if (emphasis.away(*run->e) == away)
                hits.edges.push_back(MapWireHit{run->e, std::move(runs[static_cast<size_t>(run - runs.data())].pts)});

    // ---- Group frames ----
    if (layout.groups().size() >= 2)
        for (const MapGroup& g : layout.groups()) {
            const double in = m.nodeGap / 4;
            const MapRect r{g.frame.x + in, g.frame.y + in, g.frame.width - 2 * in, g.frame.height - 2 * in};
            if (sheet && !qt(r).intersects(qt(rect))) continue;
            painter.save();
            QPen pen(faded(palette.muted, 0.7), 0.9 * lw);
            dash(pen, 8 * lw, 5 * lw);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(qt(r));
            painter.restore();
            const QRectF title(r.minX() + 0.4 * m.nodeGap, r.minY() + 1, r.width - 0.8 * m.nodeGap, 1.6 * t);
            if (style.tags && (!sheet || holds(grown(rect, 0.01), MapPoint{title.left(), title.center().y()})))
                text(g.title, style.tagBold, palette.muted, title, TextAlign::left);
        }

    // ---- Boxes ----
    // The port ticks of each box, from the wires' ends, gathered once.
    for (size_t i = 0; i < layout.nodes().size(); ++i) {
        WorkProgress::checkCurrent();
        const MapNode& n = layout.nodes()[i];
        if (sheet && !holds(rect, centre(n.frame))) continue;
        hits.nodes.emplace_back(n.frame, n.id);
        // A box's ink stays within its port ticks; its text within its frame.
        if (shown && !meets(n.frame, grown(*shown, m.arrow + 4 * lw + t))) continue;
        drawBox(painter, layout, n, ticksOf(layout, i), emphasis, palette, style, engine);
    }

    // ---- Tags ----
    // A tag sits near its wire's end, often far from what the device shows;
    // a large map's tags say a few different counts thousands of times.
    std::unordered_map<std::string_view, double> widths;
    for (const WireTag& tag : tags) {
        WorkProgress::checkCurrent();
        auto [at, fresh] = widths.try_emplace(tag.label, 0.0);
        if (fresh) at->second = measure(std::string_view(tag.label), style.tagBold, engine);
        const QRectF box = tagBox(tag, at->second, t);
        if (!shown || meets(grown(MapRect{box.x(), box.y(), box.width(), box.height()}, t), *shown))
            drawTag(painter, tag, box, style, engine);
    }

    // ---- Captions ----
    const MapRect loose = grown(rect, 0.01);
    if (style.tags && !layout.unpatched().empty() &&
        (!sheet || holds(loose, MapPoint{m.margin + 1, layout.unpatchedTop() + 0.35 * m.headerH})))
        text("NOT PATCHED IN THIS SAVE", style.tagFont, palette.muted,
             QRectF(m.margin, layout.unpatchedTop(), 300, 0.7 * m.headerH), TextAlign::left);
    if (style.tags && layout.groups().size() >= 2 &&
        (!sheet || holds(loose, MapPoint{m.margin + 1, layout.noteTop() + 0.9 * m.smallSize})))
        text(std::to_string(layout.groups().size()) + " GROUPS \u00B7 NO SUBSCRIPTION CROSSES A GROUP BOUNDARY",
             style.tagFont, palette.muted,
             QRectF(m.margin, layout.noteTop(), std::max(300.0, layout.size().width - 2 * m.margin), 1.8 * m.smallSize),
             TextAlign::left);
    drawFlags(painter, flags, palette, m.smallSize, lw, engine);
    return hits;
}

std::optional<MapRect> flagExtent(const MapLayout& layout, const FlowPalette& palette, Range xRange, Range yRange,
                                  const RefOf& refOf, const TextEngine& engine) {
    if (!refOf) return std::nullopt;
    const MapMetrics& m = layout.metrics();
    const QFont smallFont = palette.font(m.smallSize, false);
    const MapRect rect{xRange.lo, yRange.lo, xRange.hi - xRange.lo, yRange.hi - yRange.lo};
    const std::vector<Run> runs = makeRuns(layout, edgesReaching(layout, rect), rect, true, refOf, smallFont, engine);
    std::vector<Flag> flags;
    for (const Run& run : runs) {
        if (run.startFlag) flags.push_back(*run.startFlag);
        if (run.endFlag) flags.push_back(*run.endFlag);
    }
    return boxesExtent(flags, m.smallSize, m.lineWidth,
                       [&](const std::string& s) { return measure(std::string_view(s), smallFont, engine); });
}

void drawHover(const MapLayout& layout, const FlowPalette& palette, const std::string& hovered,
               const std::optional<std::string>& selected, const Query& query, double zoom, QPainter& painter,
               const TextEngine& engine) {
    const MapMetrics& m = layout.metrics();
    const std::optional<std::string> hoveredId = hovered;
    const Style style(palette, m, pixelsPerPoint(painter));
    const Emphasis emphasis(layout, hoveredId, selected, query);
    const MapRect whole{-1e9, -1e9, 2e9, 2e9};
    const double hop = hopRadius(m, zoom);

    // What the hovered item covers, stretch by stretch; only the wires with a
    // stretch near it can hop under it or have a tag over it (a tag sits
    // within a few tag heights of a corner of its wire), so only their runs
    // are made. A long wire's stretches are told apart, so that a wire across
    // the whole map does not gather every wire below its corners.
    const MapNode* node = layout.node(hovered);
    const MapEdge* hotEdge = nullptr;
    std::vector<MapRect> reach;
    if (node) {
        reach.push_back(node->frame);
    } else {
        const std::optional<size_t> wire = layout.wireIndex().wire(hovered);
        if (!wire) return;
        hotEdge = &layout.edges()[*wire];
        const std::vector<MapPoint> path = layout.path(*hotEdge);
        for (size_t i = 1; i < path.size(); ++i) {
            const MapPoint a = path[i - 1], b = path[i];
            reach.push_back(MapRect{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)});
        }
    }
    // Of that, only what the device shows can change: a long wire of a large
    // rig passes near thousands of others, most of them out of sight.
    const double margin = 2 * hop + 4 * m.arrow + 12 * m.tagSize + 8 * m.lineWidth;
    const std::optional<MapRect> shown = shownArea(painter);
    const std::optional<MapRect> inked = shown ? std::optional<MapRect>(grown(*shown, margin)) : std::nullopt;
    std::vector<MapRect> seen;
    for (const MapRect& r : reach) {
        const MapRect g = grown(r, margin);
        if (!inked) {
            seen.push_back(g);
            continue;
        }
        const double x0 = std::max(g.minX(), inked->minX()), x1 = std::min(g.maxX(), inked->maxX());
        const double y0 = std::max(g.minY(), inked->minY()), y1 = std::min(g.maxY(), inked->maxY());
        if (x0 <= x1 && y0 <= y1) seen.push_back(MapRect{x0, y0, x1 - x0, y1 - y0});
    }
    std::vector<int> candidates;
    for (const MapRect& r : seen) layout.wireIndex().gather(grown(r, 0.02), candidates);
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    std::vector<const MapEdge*> near;
    for (int i : candidates) {
        const MapEdge& e = layout.edges()[static_cast<size_t>(i)];
        if (&e == hotEdge || std::any_of(seen.begin(), seen.end(), [&](const MapRect& r) { return reaches(e, r); }))
            near.push_back(&e);
    }
    if (hotEdge && (near.empty() || !std::binary_search(near.begin(), near.end(), hotEdge)))
        near.insert(std::lower_bound(near.begin(), near.end(), hotEdge), hotEdge);
    const std::vector<Run> runs = makeRuns(layout, near, whole, false, {}, style.smallFont, engine);
    const std::vector<const Run*> order = drawingOrder(runs, emphasis);

    // The tags drawn where the hovered item lies go back on top of it, as a
    // whole drawing puts every tag above every wire and box.
    QRectF covered;
    if (node) {
        drawBox(painter, layout, *node, ticksOf(layout, static_cast<size_t>(node - layout.nodes().data())), emphasis,
                palette, style, engine);
        covered = qt(node->frame).adjusted(-2 * m.lineWidth, -2 * m.lineWidth, 2 * m.lineWidth, 2 * m.lineWidth);
    } else {
        const Run* hot = nullptr;
        for (const Run* run : order)
            if (run->e == hotEdge) hot = run;
        if (!hot) return;
        const double hopM = std::min(m.portPitch / 2, 1.1 * m.arrow);
        const QColor colour = wireColour(*hot->e, emphasis, palette);
        const double width = wireWidth(*hot->e, emphasis, m);
        std::vector<Bridge> bridges;
        if (hopsShown(hop, pixelsPerPoint(painter)))
            bridgesOf(numberOf(layout, *hot->e), hot->pts, hop, hopM, layout.wireIndex().verticals(), bridges,
                      inked && !hot->e->allBroken() ? &*inked : nullptr);
        const QPainterPath path = bridgedPath(hot->pts, bridges);
        painter.save();
        painter.setPen(wirePen(colour, width));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.restore();
        drawArrowhead(painter, *hot, colour, m.arrow);
        covered = path.boundingRect().adjusted(-width, -width, width, width);
    }
    for (const Run* run : order)
        if (auto tag = tagOf(*run, emphasis, palette, style, m)) {
            const QRectF box = tagBox(*tag, style, m.tagSize, engine);
            if (box.intersects(covered) || run->e == hotEdge) drawTag(painter, *tag, box, style, engine);
        }
}

MapHits drawOnPage(const MapLayout& layout, const FlowPalette& palette, QPainter& painter, QPointF origin,
                   double scale, std::optional<Range> xRange, std::optional<Range> yRange, const RefOf& refOf,
                   const TextEngine& engine) {
    painter.save();
    painter.translate(origin);
    painter.scale(scale, scale);
    painter.translate(-(xRange ? xRange->lo : 0), -(yRange ? yRange->lo : 0));
    MapHits hits = draw(layout, palette, std::nullopt, std::nullopt, Query(), 1, painter, xRange, yRange, refOf, engine);
    painter.restore();
    return hits;
}

}  // namespace rigmere::MapRenderer
