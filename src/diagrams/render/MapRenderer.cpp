#include "diagrams/render/MapRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include "diagrams/render/FlowPalette.h"
#include "preset/Query.h"
#include "util/Text.h"

namespace rigmere::MapRenderer {

namespace {

QPointF qt(MapPoint p) { return QPointF(p.x, p.y); }
QRectF qt(const MapRect& r) { return QRectF(r.x, r.y, r.width, r.height); }
MapPoint centre(const MapRect& r) { return MapPoint{r.midX(), r.y + r.height / 2}; }

// Lower edges inside, upper edges outside, so that a point on the line
// between two sheets belongs to one of them only.
bool holds(const MapRect& r, MapPoint p) { return p.x >= r.minX() && p.x < r.maxX() && p.y >= r.minY() && p.y < r.maxY(); }
MapRect grown(const MapRect& r, double by) { return MapRect{r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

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

struct Vertical {
    const std::string* id;
    double x, y0, y1;
};

// The vertical stretches of the call's runs, sorted by x so that a
// horizontal stretch looks only at those within its own x span.
class Verticals {
public:
    void add(const std::string& id, const std::vector<MapPoint>& pts) {
        for (size_t i = 1; i < pts.size(); ++i) {
            const MapPoint a = pts[i - 1], b = pts[i];
            if (std::fabs(a.x - b.x) < 0.01 && std::fabs(a.y - b.y) > 0.01)
                runs_.push_back(Vertical{&id, b.x, std::min(a.y, b.y), std::max(a.y, b.y)});
        }
    }
    void add(const VerticalRun& run) { runs_.push_back(Vertical{&run.id, run.x, run.y0, run.y1}); }
    void seal() {
        std::sort(runs_.begin(), runs_.end(), [](const Vertical& a, const Vertical& b) { return a.x < b.x; });
    }
    // The x of every vertical run of another wire strictly inside (lo, hi)
    // that passes the height y with half a point to spare.
    void crossing(const std::string& id, double lo, double hi, double y, std::vector<double>& out) const {
        auto it = std::upper_bound(runs_.begin(), runs_.end(), lo,
                                   [](double v, const Vertical& r) { return v < r.x; });
        for (; it != runs_.end() && it->x < hi; ++it)
            if (it->x > lo && *it->id != id && it->y0 < y - 0.5 && it->y1 > y + 0.5) out.push_back(it->x);
    }

private:
    std::vector<Vertical> runs_;
};

// The path of a run: each long horizontal stretch bridges the vertical
// stretches of other wires with quarter circles, crossings close together
// sharing one bridge.
QPainterPath strokeWire(const std::string& id, const std::vector<MapPoint>& pts, double r, double m,
                        const Verticals& verticals) {
    QPainterPath path;
    if (pts.empty()) return path;
    path.moveTo(qt(pts.front()));
    std::vector<double> xs;
    for (size_t i = 1; i < pts.size(); ++i) {
        const MapPoint a = pts[i - 1], b = pts[i];
        if (std::fabs(a.y - b.y) < 0.01 && std::fabs(b.x - a.x) > 2.5 * r) {
            const double lo = std::min(a.x, b.x), hi = std::max(a.x, b.x), y = a.y;
            xs.clear();
            verticals.crossing(id, lo + 1.2 * r, hi - 1.2 * r, y, xs);
            const bool forward = a.x < b.x;
            std::sort(xs.begin(), xs.end());
            if (!forward) std::reverse(xs.begin(), xs.end());
            struct Bridge {
                double f, l;
            };
            std::vector<Bridge> bridges;
            for (double x : xs) {
                if (!bridges.empty() && std::fabs(x - bridges.back().l) < 1.3 * m)
                    bridges.back().l = x;
                else
                    bridges.push_back({x, x});
            }
            for (size_t k = 0; k < bridges.size(); ++k) {
                const double f = bridges[k].f, l = bridges[k].l;
                double g = std::numeric_limits<double>::infinity();
                if (k > 0) g = std::min(g, std::fabs(f - bridges[k - 1].l));
                if (k + 1 < bridges.size()) g = std::min(g, std::fabs(bridges[k + 1].f - l));
                const double rho = std::min(r, 0.46 * g);
                const double d = forward ? rho : -rho;
                path.lineTo(f - d, y);
                // Qt's angles run counter-clockwise as seen on the page: 90° is up.
                path.arcTo(QRectF(f - rho, y - rho, 2 * rho, 2 * rho), forward ? 180 : 0, forward ? -90 : 90);
                path.lineTo(l, y - rho);
                path.arcTo(QRectF(l - rho, y - rho, 2 * rho, 2 * rho), 90, forward ? -90 : 90);
            }
        }
        path.lineTo(qt(b));
    }
    return path;
}

struct WireTag {
    MapPoint pt;
    std::string label;
    QColor colour;
    bool ground = true;
};

}  // namespace

QPainterPath wirePath(const std::string& id, const std::vector<MapPoint>& pts, double r, double m,
                      const std::vector<VerticalRun>& verticals) {
    Verticals index;
    for (const VerticalRun& v : verticals) index.add(v);
    index.seal();
    return strokeWire(id, pts, r, m, index);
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
    const QFont nameFont = palette.font(m.fontSize, true), smallFont = palette.font(m.smallSize, false);
    const QFont tagBold = palette.font(t, true), tagFont = palette.font(t, false);
    const QColor paper = palette.paperLike();
    const QColor mutedFaint = faded(palette.muted, 0.45);
    auto text = [&](const std::string& s, const QFont& font, const QColor& colour, const QRectF& rect, TextAlign align) {
        MapRenderer::text(painter, std::string_view(s), font, colour, rect, align, engine);
    };

    const bool sheet = xRange || yRange;
    const MapRect rect{xRange ? xRange->lo : -1e9, yRange ? yRange->lo : -1e9,
                       xRange ? xRange->hi - xRange->lo : 2e9, yRange ? yRange->hi - yRange->lo : 2e9};
    const bool cutting = sheet && static_cast<bool>(refOf);

    std::unordered_set<std::string> matched;
    if (!query.isEmpty())
        for (const MapNode& n : layout.nodes())
            if (query.matches(n.name) || query.matches(n.makerModel)) matched.insert(n.id);
    std::unordered_set<std::string> wired;
    if (selected)
        for (std::string& name : layout.wired(*selected)) wired.insert(std::move(name));

    auto isHovered = [&](const std::string& id) { return hovered && *hovered == id; };
    auto lit = [&](const std::string& id) { return wired.empty() || wired.count(id) > 0; };
    auto nearSelection = [&](const std::string& id) { return !wired.empty() && wired.count(id) > 0; };
    auto dimmed = [&](const std::string& id) { return !query.isEmpty() && !matched.count(id); };
    auto touching = [&](const MapEdge& e) { return !wired.empty() && (e.src == *selected || e.dst == *selected); };
    auto away = [&](const MapEdge& e) { return !wired.empty() && !touching(e); };
    auto wireDimmed = [&](const MapEdge& e) {
        return !query.isEmpty() && !matched.count(e.src) && !matched.count(e.dst);
    };

    // ---- Runs ----
    std::vector<Run> runs;
    runs.reserve(layout.edges().size());
    for (const MapEdge& e : layout.edges()) {
        const std::vector<MapPoint> path = layout.path(e);
        std::optional<MapPoint> backTag;
        if (e.isBack && path.size() >= 3)
            if (const MapNode* to = layout.node(e.dst)) {
                const MapPoint q = path[path.size() - 2];
                backTag = MapPoint{(q.x + to->frame.maxX()) / 2, q.y};
            }
        if (!cutting) {
            Run run{&e, path};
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

    // ---- Flags ----
    {
        std::vector<FlagRun> flagRuns;
        std::vector<size_t> owners;
        for (size_t i = 0; i < runs.size(); ++i)
            if (runs[i].startFlag || runs[i].endFlag) {
                flagRuns.push_back(FlagRun{std::move(runs[i].pts), runs[i].startFlag, runs[i].endFlag});
                owners.push_back(i);
            }
        if (!flagRuns.empty()) {
            placeFlags(flagRuns, m.smallSize, flagReach(m),
                       [&](const std::string& s) { return measure(std::string_view(s), smallFont, engine); }, rect);
            for (size_t k = 0; k < owners.size(); ++k) {
                Run& run = runs[owners[k]];
                run.pts = std::move(flagRuns[k].pts);
                run.startFlag = flagRuns[k].start;
                run.endFlag = flagRuns[k].end;
            }
        }
    }

    Verticals verticals;
    for (const Run& run : runs) verticals.add(run.e->id, run.pts);
    verticals.seal();
    const double hopM = std::min(m.portPitch / 2, 1.1 * m.arrow);
    const double hop = hopRadius(m, zoom);

    // ---- Wires ----
    std::vector<const Run*> order;
    order.reserve(runs.size());
    for (const Run& run : runs)
        if (!touching(*run.e)) order.push_back(&run);
    for (const Run& run : runs)
        if (touching(*run.e)) order.push_back(&run);

    MapHits hits;
    std::vector<MapWireHit> awayHits;
    std::vector<WireTag> tags;
    struct Remembered {
        const Run* run;
        QColor colour;
        double width;
    };
    std::optional<Remembered> hotRun;
    for (const Run* runPtr : order) {
        const Run& run = *runPtr;
        const MapEdge& e = *run.e;
        const bool hot = isHovered(e.id), broken = e.allBroken(), flagged = e.problems() > 0;
        QColor colour = hot                ? palette.hot
                        : away(e)          ? faded(palette.line, 0.18)
                        : broken           ? palette.warn
                        : touching(e)      ? palette.hot
                        : wireDimmed(e)    ? faded(palette.line, 0.2)
                                           : palette.line;
        const double w = weight(e.count(), m);
        const double width = hot ? 1.6 * w : touching(e) ? 1.3 * w : w;
        painter.save();
        QPen pen = wirePen(colour, width);
        if (broken) dash(pen, 4 * width, 3 * width);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(strokeWire(e.id, run.pts, hop, hopM, verticals));
        painter.restore();
        if (hot) hotRun = Remembered{&run, colour, width};

        if (run.hasDst && !run.endFlag && run.pts.size() >= 2) {
            const MapPoint p = run.pts.back(), q = run.pts[run.pts.size() - 2];
            const double len = std::max(0.01, std::hypot(p.x - q.x, p.y - q.y));
            const double ux = (p.x - q.x) / len, uy = (p.y - q.y) / len, a = m.arrow;
            const QPointF base(p.x - 1.7 * a * ux, p.y - 1.7 * a * uy), side(-uy * 0.6 * a, ux * 0.6 * a);
            QPainterPath head;
            head.moveTo(qt(p));
            head.lineTo(base + side);
            head.lineTo(base - side);
            head.closeSubpath();
            head.setFillRule(Qt::WindingFill);
            painter.fillPath(head, colour);
        }

        if (run.tag != TagPlace::none) {
            std::optional<MapPoint> at;
            if (e.isBack) {
                if (run.tag == TagPlace::at) at = MapPoint{run.tagAt.x, run.tagAt.y - 0.9 * t};
            } else if (run.hasDst && !run.endFlag) {
                const size_t n = run.pts.size();
                if (n >= 2) {
                    const MapPoint p = run.pts[n - 1], q = run.pts[n - 2];
                    if (n >= 4 && std::fabs(p.x - q.x) < 2.5 * m.pitch() &&
                        std::fabs(run.pts[n - 3].y - run.pts[n - 4].y) <= 0.01)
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
            if (at) {
                WireTag tag{*at, std::to_string(e.count()) + (flagged ? " !" : ""), palette.ink, true};
                if (hot)
                    tag.colour = palette.hot;
                else if (away(e))
                    tag.colour = mutedFaint, tag.ground = false;
                else if (flagged)
                    tag.colour = palette.warn;
                else if (touching(e))
                    tag.colour = palette.hot;
                else if (wireDimmed(e))
                    tag.colour = palette.muted;
                tags.push_back(std::move(tag));
            }
        }

        (away(e) ? awayHits : hits.edges).push_back(MapWireHit{&e, run.pts});
    }
    // Wires touching the selection were drawn last; in the hits they go first.
    for (MapWireHit& h : awayHits) hits.edges.push_back(std::move(h));
    if (hotRun) {
        painter.save();
        painter.setPen(wirePen(hotRun->colour, hotRun->width));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(strokeWire(hotRun->run->e->id, hotRun->run->pts, hop, hopM, verticals));
        painter.restore();
    }
    // Flags go over every wire of the sheet, so that no wire strikes through one.
    for (const Run* run : order) {
        if (run->startFlag) drawFlag(painter, *run->startFlag, palette, m.smallSize, lw, engine);
        if (run->endFlag) drawFlag(painter, *run->endFlag, palette, m.smallSize, lw, engine);
    }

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
            if (!sheet || holds(grown(rect, 0.01), MapPoint{title.left(), title.center().y()}))
                text(g.title, tagBold, palette.muted, title, TextAlign::left);
        }

    // ---- Boxes ----
    // The port ticks of each box, from the wires' ends, gathered once.
    std::vector<std::vector<const MapEdge*>> outOf(layout.nodes().size()), into(layout.nodes().size());
    for (const MapEdge& e : layout.edges()) {
        if (e.isBack) continue;
        auto src = layout.byName().find(e.src), dst = layout.byName().find(e.dst);
        if (src != layout.byName().end()) outOf[static_cast<size_t>(src->second)].push_back(&e);
        if (dst != layout.byName().end()) into[static_cast<size_t>(dst->second)].push_back(&e);
    }
    const double hx = m.headerH + layout.headerExtra();
    for (size_t i = 0; i < layout.nodes().size(); ++i) {
        const MapNode& n = layout.nodes()[i];
        const MapRect& f = n.frame;
        if (sheet && !holds(rect, centre(f))) continue;
        const bool hot = isHovered(n.id), isLit = lit(n.id), absent = !n.inFile;
        painter.save();
        if (!absent) painter.fillRect(qt(f), palette.boxFill);
        if (!absent && isLit) painter.fillRect(QRectF(f.minX(), f.minY(), f.width, hx), palette.centerFill);
        const QColor outline = hot                 ? palette.hot
                               : !isLit            ? faded(palette.boxStroke, 0.28)
                               : absent            ? palette.warn
                               : nearSelection(n.id) ? palette.hot
                                                   : palette.boxStroke;
        const double ow = lw * (hot ? 2.2 : nearSelection(n.id) ? 1.9 : 1.3);
        QPen pen = wirePen(outline, ow);
        if (absent) dash(pen, 5 * lw, 3 * lw);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(qt(f));
        if (!absent) {
            painter.setPen(wirePen(outline, 0.8 * lw));
            painter.drawLine(QPointF(f.minX(), f.minY() + hx), QPointF(f.maxX(), f.minY() + hx));
        }
        painter.restore();

        const double x = f.minX() + 5, width = f.width - 10;
        const QColor nameColour = hot      ? palette.hot
                                  : !isLit ? mutedFaint
                                  : absent ? palette.warn
                                  : dimmed(n.id) ? palette.muted
                                                 : palette.ink;
        text(text::upper(n.name), nameFont, nameColour, QRectF(x, f.minY() + 2, width, 0.55 * m.headerH),
             TextAlign::center);
        const QColor second = absent ? (isLit ? palette.warn : mutedFaint) : (isLit ? palette.muted : mutedFaint);
        text(absent ? std::string("ABSENT WHEN SAVED") : n.makerModel, smallFont, second,
             QRectF(x, f.minY() + 0.5 * m.headerH, width, 0.48 * m.headerH), TextAlign::center);
        if (layout.headerExtra() > 0 && !n.network.empty()) {
            const QColor c = !isLit ? mutedFaint
                             : (n.network == "NOT PLACED" || n.network == "BEYOND AN UPLINK") ? palette.muted
                             : !absent ? palette.ink
                                       : palette.warn;
            text(n.network, tagFont, c, QRectF(x, f.minY() + m.headerH - 1, width, layout.headerExtra()),
                 TextAlign::center);
        }
        const std::string counts = absent ? std::to_string(n.feedsOut) + " OUT"
                                          : std::to_string(n.subsIn) + " IN \u00B7 " + std::to_string(n.feedsOut) + " OUT";
        text(counts, tagFont, isLit ? palette.muted : mutedFaint, QRectF(x, f.maxY() - 1.7 * t, width, 1.6 * t),
             TextAlign::center);

        if (!outOf[i].empty() || !into[i].empty()) {
            QPainterPath ticks;
            for (const MapEdge* e : outOf[i]) {
                ticks.moveTo(e->srcPort.x - 0.6 * m.arrow, e->srcPort.y);
                ticks.lineTo(qt(e->srcPort));
            }
            for (const MapEdge* e : into[i]) {
                ticks.moveTo(qt(e->dstPort));
                ticks.lineTo(e->dstPort.x + 0.6 * m.arrow, e->dstPort.y);
            }
            painter.save();
            painter.setPen(wirePen(isLit ? palette.port : faded(palette.boxStroke, 0.28), lw));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(ticks);
            painter.restore();
        }
        hits.nodes.emplace_back(f, n.id);
    }

    // ---- Tags ----
    for (const WireTag& tag : tags) {
        const double w = measure(std::string_view(tag.label), tagBold, engine) + 4;
        const QRectF box(tag.pt.x - w / 2, tag.pt.y - 0.7 * t, w, 1.4 * t);
        if (tag.ground) painter.fillRect(box, paper);
        text(tag.label, tagBold, tag.colour, box, TextAlign::center);
    }

    // ---- Captions ----
    const MapRect loose = grown(rect, 0.01);
    if (!layout.unpatched().empty() &&
        (!sheet || holds(loose, MapPoint{m.margin + 1, layout.unpatchedTop() + 0.35 * m.headerH})))
        text("NOT PATCHED IN THIS SAVE", tagFont, palette.muted,
             QRectF(m.margin, layout.unpatchedTop(), 300, 0.7 * m.headerH), TextAlign::left);
    if (layout.groups().size() >= 2 &&
        (!sheet || holds(loose, MapPoint{m.margin + 1, layout.noteTop() + 0.9 * m.smallSize})))
        text(std::to_string(layout.groups().size()) + " GROUPS \u00B7 NO SUBSCRIPTION CROSSES A GROUP BOUNDARY", tagFont,
             palette.muted,
             QRectF(m.margin, layout.noteTop(), std::max(300.0, layout.size().width - 2 * m.margin), 1.8 * m.smallSize),
             TextAlign::left);
    return hits;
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
