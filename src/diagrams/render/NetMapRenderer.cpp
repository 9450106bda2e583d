/*
 * Paints a network map of boxes, links and buses with a QPainter, whole or one sheet at a time,
 * and returns where the boxes and links landed. Drawing begins by choosing the runs that belong to
 * the sheet, cutting them at its edges and placing their flags; the points left by that step feed
 * the hops, the strokes and the hit list alike. Painting then goes from bottom to top: buses,
 * links, open-port stubs, boxes, tags, foot and flags, so moving a stage changes what covers what.
 * The flag extent is measured from the same cutting step without painting, which keeps it in
 * agreement with the drawing. No state is kept between calls.
 */
#include "diagrams/render/NetMapRenderer.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include "diagrams/render/DiagramText.h"
#include "diagrams/render/FlowPalette.h"
#include "preset/Query.h"
#include "util/QuotedText.h"
#include "util/Text.h"
#include "util/WorkProgress.h"

namespace rigmere::NetMapRenderer {

namespace {

using Flag = std::optional<MapRenderer::Flag>;

// One link as it will be stroked. The points run from the `from` end to the `to` end even after a
// cut, because dots and port names are put at the front and back on that understanding. `av` and
// `bv` say whether those two ends count as on the sheet.
struct Run {
    // Points into the layout, so a run must not outlive it.
    const NetLink* l = nullptr;
    std::vector<MapPoint> pts;
    Flag flag;
    bool av = true;
    bool bv = true;
};

// One bus as it will be stroked, with its points in the order of the bus's own path even after a
// cut. `bus` points into the layout.
struct BusRun {
    const NetBus* bus = nullptr;
    std::vector<MapPoint> pts;
    Flag flag;
};

// A vertical stretch that horizontal wires may hop over. `y0` must be the smaller y, since the
// crossing test looks for a wire strictly between the two; `id` keeps a wire from hopping over
// itself.
struct Vertical {
    std::string id;
    double x, y0, y1;
};

// A link's label, held back while the links are stroked and painted after the boxes so that
// neither covers it. `at` is the middle of the label's box, not its corner.
struct Tag {
    MapPoint at;
    std::string text;
    QColor colour;
    QFont font;
};

QPointF qt(MapPoint p) { return QPointF(p.x, p.y); }
QRectF qt(const MapRect& r) { return QRectF(r.x, r.y, r.width, r.height); }
MapPoint centre(const MapRect& r) { return MapPoint{r.midX(), r.y + r.height / 2}; }

// The sheet the ranges make; an axis without a range spans everything.
MapRect sheetRect(std::optional<Range> xRange, std::optional<Range> yRange) {
    // An open axis runs from -1e9 to 1e9: far beyond a map, yet finite, so edges can still be
    // computed as corner plus size.
    return MapRect{xRange ? xRange->lo : -1e9, yRange ? yRange->lo : -1e9, xRange ? xRange->hi - xRange->lo : 2e9,
                   yRange ? yRange->hi - yRange->lo : 2e9};
}

// Whether a node belongs to the sheet: the middle of its frame within the
// ranges, bounds included.
bool onSheet(const NetNode& n, std::optional<Range> xRange, std::optional<Range> yRange) {
    // Both bounds count as inside, so a box centred exactly on a shared bound belongs to both
    // sheets: with ranges 0 to 500 and 500 to 1000, a centre at 500 passes for each.
    const MapPoint c = centre(n.frame);
    if (xRange && (c.x < xRange->lo || c.x > xRange->hi)) return false;
    if (yRange && (c.y < yRange->lo || c.y > yRange->hi)) return false;
    return true;
}

void text(const std::string& s, const QFont& font, const QColor& colour, const QRectF& rect, TextAlign align,
          QPainter& painter) {
    MapRenderer::text(painter, std::string_view(s), font, colour, rect, align);
}

double measure(const std::string& s, const QFont& font) { return MapRenderer::measure(std::string_view(s), font); }

void dot(QPainter& painter, MapPoint at, double radius, const QColor& colour) {
    // Saved and restored because callers go on using their own pen and brush after a dot.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(qt(at), radius, radius);
    painter.restore();
}

// Flat caps end a line exactly at its last point and keep dashes at their stated length; Qt's
// default square cap would add half a pen width at each end.
QPen pen(const QColor& colour, double width) {
    QPen p(colour, width);
    p.setJoinStyle(Qt::MiterJoin);
    p.setCapStyle(Qt::FlatCap);
    return p;
}

// Qt measures dashes in pen widths, as the pens of the map are told.
void dash(QPen& p, std::initializer_list<qreal> lengths) {
    // The lengths come in on-off pairs and scale with the pen: 7 on and 2.5 off with a pen 2 wide
    // gives 14 and 5 points. Set the width before relying on the result.
    p.setDashPattern(QList<qreal>(lengths));
    p.setDashOffset(0);
}

// The wire's path; a long horizontal segment hops over the vertical segments
// of other wires that cross it with room to spare.
QPainterPath strokeWire(const std::string& id, const std::vector<MapPoint>& pts, double r,
                        const std::vector<Vertical>& verticals) {
    QPainterPath path;
    // Without points there is no front to move to, so the path stays empty.
    if (pts.empty()) return path;
    path.moveTo(qt(pts.front()));
    for (size_t i = 1; i < pts.size(); ++i) {
        const MapPoint a = pts[i - 1], b = pts[i];
        // A bridge takes 2 r of the line, so segments of 4 r or less are drawn straight. The 0.01
        // absorbs rounding in coordinates meant to be equal.
        if (std::fabs(a.y - b.y) < 0.01 && std::fabs(b.x - a.x) > 4 * r) {
            const double lo = std::min(a.x, b.x), hi = std::max(a.x, b.x);
            // A crossing counts when it lies more than r from both ends of the segment and the
            // vertical reaches more than r above and below it, which leaves out corners and
            // junctions. With r = 2, a wire at y 10 from x 0 to 20 hops a vertical at x 5 spanning
            // y 0 to 30, but not one at x 1, nor one starting at y 9.
            std::vector<double> xs;
            for (const Vertical& v : verticals)
                if (v.id != id && lo + r < v.x && v.x < hi - r && v.y0 < a.y - r && a.y + r < v.y1) xs.push_back(v.x);
            const bool rightwards = a.x < b.x;
            // Crossings must be met in the direction of travel, or the path would double back
            // between bridges.
            std::sort(xs.begin(), xs.end());
            if (!rightwards) std::reverse(xs.begin(), xs.end());
            // The sign makes the line stop short of the crossing on the side it comes from,
            // whichever way it runs.
            const double d = rightwards ? r : -r;
            for (double x : xs) {
                path.lineTo(x - d, a.y);
                // A quadratic curve rises half as high as its control point, so the bridge peaks
                // 1.1 r above the line. The control point is above in both directions of travel,
                // so bridges bulge up the page.
                path.quadTo(x, a.y - 2.2 * r, x + d, a.y);
            }
        }
        path.lineTo(qt(b));
    }
    return path;
}

// The links and buses one drawing strokes: without a sheet every link and
// bus whole; on a sheet the links with an end on it and the buses with an
// end on it, and with `refOf` each cut at the sheet's edge and flagged, the
// flags placed round the sheet.
struct SheetRuns {
    std::vector<Run> links;
    std::vector<BusRun> buses;
};

SheetRuns sheetRuns(const NetMapLayout& layout, std::optional<Range> xRange, std::optional<Range> yRange,
                    const RefOf& refOf, const QFont& smallFont) {
    const NetMapMetrics& m = layout.metrics();
    const double s = m.smallSize;
    const bool sheet = xRange || yRange;
    const MapRect rect = sheetRect(xRange, yRange);
    auto visible = [&](const NetNode& n) { return onSheet(n, xRange, yRange); };
    // A sheet without `refOf` still selects its runs but leaves them whole, so they may reach past
    // its edges.
    const bool cutting = sheet && static_cast<bool>(refOf);

    std::vector<Run> runs;
    runs.reserve(layout.links().size());
    for (const NetLink& l : layout.links()) {
        // Measuring or drawing a sheet, a report stopping stops here too.
        WorkProgress::checkCurrent();
        const NetNode* a = layout.node(l.from);
        const NetNode* b = layout.node(l.to);
        // A link naming a node the layout lacks is dropped here, which lets `draw` use the node of
        // a run's `from` end without a null check.
        if (!a || !b) continue;
        Run run;
        run.l = &l;
        run.av = visible(*a);
        // When the `from` end is not a switch, the `to` end follows it, so such a link is either
        // drawn whole or left out and never cut.
        run.bv = a->isSwitch ? visible(*b) : run.av;
        if (!run.av && !run.bv) continue;
        run.pts = l.path();
        if (cutting && run.av != run.bv) {
            // The polyline is turned to start at the end on the sheet before it is clipped, and
            // turned back afterwards so that the front is the `from` end again.
            std::vector<MapPoint> pts = run.pts;
            if (!run.av) std::reverse(pts.begin(), pts.end());
            NetMapSheet::Clipped clipped = NetMapSheet::clipRect(pts, rect);
            if (!run.av) std::reverse(clipped.pts.begin(), clipped.pts.end());
            run.pts = std::move(clipped.pts);
            if (clipped.exit) {
                // The flag names the box at the end that is off the sheet. The reference is taken
                // at that box's centre, the same point by which `onSheet` assigns a box to a
                // sheet.
                const NetNode& far = run.av ? *b : *a;
                run.flag = MapRenderer::Flag{*clipped.exit, flagText(far.name, refOf(centre(far.frame))), clipped.side};
            }
            // Fewer than two points leave nothing to stroke, so the link goes without a flag or a
            // hit entry too.
            if (run.pts.size() < 2) continue;
        }
        runs.push_back(std::move(run));
    }
    std::vector<BusRun> busRuns;
    for (const NetBus& bus : layout.buses()) {
        if (bus.path.size() < 2) continue;
        BusRun run{&bus, bus.path, std::nullopt};
        if (cutting) {
            const NetNode* target = layout.node(bus.target);
            if (!target) continue;
            // Left and top edges inside, right and bottom outside, as a platform contains-point test.
            auto in = [&](MapPoint p) {
                // The slack of 0.01 counts an end lying on an edge as inside in spite of rounding:
                // with the right edge at 500, an end at 500.005 is in and one at 500.02 is not.
                return p.x >= rect.minX() - 0.01 && p.x < rect.maxX() + 0.01 && p.y >= rect.minY() - 0.01 &&
                       p.y < rect.maxY() + 0.01;
            };
            const bool startIn = in(bus.path.front()), endIn = in(bus.path.back());
            // Unlike links, buses are judged by the ends of their path rather than by boxes. One
            // that merely passes through, with both ends outside, is left out; one with both ends
            // inside stays uncut.
            if (!startIn && !endIn) continue;
            if (startIn != endIn) {
                const bool primary = bus.kind == NetLinkKind::primary;
                std::vector<MapPoint> pts = bus.path;
                if (endIn) std::reverse(pts.begin(), pts.end());
                NetMapSheet::Clipped clipped = NetMapSheet::clipRect(pts, rect);
                if (endIn) std::reverse(clipped.pts.begin(), clipped.pts.end());
                // A primary bus starts at its target and the others end there. If the target's end
                // is the one off the sheet, the reference is to the target's box; otherwise it is
                // to the far end of the path itself. The flag carries the target's name in both
                // cases.
                MapPoint far = endIn ? (primary ? centre(target->frame) : bus.path.front())
                                     : (primary ? bus.path.back() : centre(target->frame));
                run.pts = std::move(clipped.pts);
                if (clipped.exit)
                    run.flag = MapRenderer::Flag{*clipped.exit, flagText(target->name, refOf(far)), clipped.side};
                if (run.pts.size() < 2) continue;
            }
        }
        busRuns.push_back(std::move(run));
    }

    // ---- Flags: each cut run carries one, at the end where it was cut ----
    {
        std::vector<MapRenderer::FlagRun> flagged;
        // These pointers reach into `runs` and `busRuns`, so neither vector may grow or shrink
        // until the placed flags are written back.
        std::vector<std::pair<std::vector<MapPoint>*, Flag*>> owners;
        auto collect = [&](auto& list) {
            for (auto& run : list) {
                if (!run.flag) continue;
                const MapPoint last = run.pts.back();
                // The cut end is recognised by its position: a flag within 0.01 of the last point
                // belongs to the end, any other to the start.
                const bool atEnd = std::fabs(last.x - run.flag->pt.x) < 0.01 && std::fabs(last.y - run.flag->pt.y) < 0.01;
                MapRenderer::FlagRun flagRun{run.pts, std::nullopt, std::nullopt};
                (atEnd ? flagRun.end : flagRun.start) = *run.flag;
                flagged.push_back(std::move(flagRun));
                owners.emplace_back(&run.pts, &run.flag);
            }
        };
        collect(runs);
        collect(busRuns);
        if (!flagged.empty()) {
            // The sheet's boxes, one of which may stand across an edge a cut went through.
            MapRect drawn = rect;
            // The area is widened to take in boxes that overhang the sheet. On a sheet from 0 to
            // 500, a box from 460 to 530 has its centre at 495 and belongs to it, so the area
            // reaches 530.
            for (const NetNode& n : layout.nodes()) {
                if (!visible(n)) continue;
                const double x0 = std::min(drawn.minX(), n.frame.minX()), y0 = std::min(drawn.minY(), n.frame.minY());
                drawn = MapRect{x0, y0, std::max(drawn.maxX(), n.frame.maxX()) - x0,
                                std::max(drawn.maxY(), n.frame.maxY()) - y0};
            }
            MapRenderer::placeFlags(flagged, s, NetMapSheet::flagReach(m),
                                    [&](const std::string& x) { return measure(x, smallFont); }, rect, drawn);
            // The points are taken back along with the flag, so the stroke agrees with the placed
            // flag. Entries are paired by index, which relies on the placement keeping their
            // order.
            for (size_t i = 0; i < flagged.size(); ++i) {
                *owners[i].first = std::move(flagged[i].pts);
                *owners[i].second = flagged[i].end ? flagged[i].end : flagged[i].start;
            }
        }
    }

    return {std::move(runs), std::move(busRuns)};
}

}  // namespace

// Shortens a line of the form "label: item, item" to the most items that fit, counting the rest:
// "UNPLACED: A, B, C, D" may become "UNPLACED: A, B … AND 2 MORE". A line that fits, or has no ":
// ", comes back as it is, even if too wide.
std::string fitFootLine(const std::string& line, const QFont& font, double width) {
    if (measure(line, font) <= width) return line;
    const size_t colon = line.find(": ");
    if (colon == std::string::npos) return line;
    // Where each item of the list ends.
    std::vector<size_t> ends{colon + 1};
    for (size_t at = line.find(", ", colon + 2); at != std::string::npos; at = line.find(", ", at + 2)) ends.push_back(at);
    ends.push_back(line.size());
    const size_t items = ends.size() - 1;
    // Keeps the first k items. With k = 0 the cut falls just after the colon, leaving the label
    // and the count.
    auto keeping = [&](size_t k) {
        return line.substr(0, ends[k]) + " \u2026 AND " + std::to_string(items - k) + " MORE";
    };
    size_t lo = 0, hi = items - 1;  // keeping all items is known not to fit
    while (lo < hi) {
        // Rounded up so that the search ends: with lo 2 and hi 3, rounding down would give 2 again
        // and `lo = mid` would change nothing.
        const size_t mid = (lo + hi + 1) / 2;
        if (measure(keeping(mid), font) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    // If lo is still 0, that shortest form was never measured and is returned even when it is
    // wider than the line.
    return keeping(lo);
}

// Breaks a sentence at spaces into at most `most` lines. Lists, recognised by ": ", and calls
// allowing a single line go to `fitFootLine` instead, so they give exactly one line.
std::vector<std::string> footLines(const std::string& line, const QFont& font, double width, int most) {
    if (most <= 1 || measure(line, font) <= width || line.find(": ") != std::string::npos)
        return {fitFootLine(line, font, width)};
    std::vector<std::string> lines;
    size_t start = 0;
    // Stops one line early to leave room for the remainder, which is added after the loop.
    while (int(lines.size()) < most - 1) {
        // The longest run of whole words from `start` that fits.
        size_t end = std::string::npos;
        // The text after the last space needs no try of its own: this point is reached only while
        // the whole remainder is too wide.
        for (size_t space = line.find(' ', start); space != std::string::npos; space = line.find(' ', space + 1)) {
            if (measure(line.substr(start, space - start), font) > width) break;
            end = space;
        }
        if (end == std::string::npos) break;  // a first word wider than the line: the rest is cut where drawn
        lines.push_back(line.substr(start, end - start));
        // Steps over the space at the break, so the next line does not begin with it.
        start = end + 1;
        if (measure(line.substr(start), font) <= width) break;
    }
    // The remainder is not measured again and can be wider than `width` once the allowed lines are
    // used up.
    lines.push_back(line.substr(start));
    return lines;
}

double keyHeight(const NetMapMetrics& metrics) { return NetMapSheet::keyHeight(metrics); }
double flagBand(const NetMapMetrics& metrics) { return NetMapSheet::flagBand(metrics); }
std::string flagText(const std::string& name, const std::string& ref) { return NetMapSheet::flagText(name, ref); }

double flagZone(const NetMapLayout& layout, const FlowPalette& palette, int sheets) {
    // The same font that `sheetRuns` and `flagExtent` measure flags with, so the room set aside
    // matches the flags drawn.
    QFont small = palette.font(layout.metrics().smallSize, false);
    return NetMapSheet::flagZone(layout, sheets, [&](const std::string& t) { return measure(t, small); });
}

// The stroke width of a link. The kinds `other` and `beyond` have fixed widths whatever their
// speed; the rest go by speed, tested from fastest down. With a line width of 1, 10000 gives 2.6,
// 2500 gives 1.5 and 100 gives 0.9.
double weight(const NetLink& link, const NetMapMetrics& m) {
    const double w = m.lineWidth;
    switch (link.kind) {
        case NetLinkKind::other: return 1.1 * w;
        case NetLinkKind::beyond: return 1.3 * w;
        default: break;
    }
    if (link.speedMb >= 10000) return 2.6 * w;
    if (link.speedMb >= 1000) return 1.5 * w;
    if (link.speedMb >= 1) return 0.9 * w;
    // A speed below 1, such as 0, gets a middle width, so it looks like neither the slowest nor
    // the faster links.
    return 1.3 * w;
}

// Writes text that reads up the page, beside a vertical wire. `at` is the point on the wire level
// with the start of the text, which is its lower end.
void vtext(const std::string& s, const QFont& font, const QColor& colour, QPointF at, QPainter& painter) {
    // `pointSizeF` is -1 for a font sized in pixels, so the font must be sized in points.
    const double h = font.pointSizeF() * 1.3;
    painter.save();
    // After the turn, the text's height runs across the page. Shifting by half of it puts the near
    // side of the text 2 points right of the wire.
    painter.translate(at.x() + 2 + h / 2, at.y());
    painter.rotate(-90);
    text(s, font, colour, QRectF(0, -h / 2, 400, h), TextAlign::left, painter);
    painter.restore();
}

// Draws the key with the top-left corner of its frame at `at` and returns the y of the frame's
// lower edge, from which the caller places what follows.
double drawKey(const NetMapLayout& layout, const FlowPalette& palette, QPointF at, QPainter& painter) {
    const NetMapMetrics& m = layout.metrics();
    const double s = m.smallSize, w = m.lineWidth;
    // Row height, column pitch and swatch width, in that order.
    const double r = 1.7 * s, c = 30 * s, q = 4.2 * s;
    const double x0 = at.x(), y0 = at.y();
    const QFont regular = palette.font(m.tagSize, false), bold = palette.font(m.tagSize, true);

    painter.save();
    painter.setBrush(palette.paperLike());
    painter.setPen(QPen(palette.boxStroke, w));
    painter.drawRect(QRectF(x0, y0, NetMapSheet::keyWidth(m), NetMapSheet::keyHeight(m)));
    painter.restore();
    // The heading stands above the frame, so the caller needs nearly one row of room over `at`.
    text("KEY", bold, palette.ink, QRectF(x0 + 4, y0 - 0.95 * r, 80, 0.9 * r), TextAlign::left, painter);

    // The widths and dashes passed below repeat those that `weight` and `draw` use for the links;
    // change them together, or the key will no longer match the map.
    auto stroke = [&](const QRectF& sw, double width, std::initializer_list<qreal> dashes) {
        painter.save();
        QPen p(palette.line, width);
        p.setCapStyle(Qt::FlatCap);
        if (dashes.size()) dash(p, dashes);
        painter.setPen(p);
        painter.drawLine(QPointF(sw.left(), sw.center().y()), QPointF(sw.right(), sw.center().y()));
        painter.restore();
    };
    // Each row's swatch, in the order of the key's labels.
    const std::function<void(const QRectF&)> swatches[] = {
        [&](const QRectF& sw) { stroke(sw, 1.5 * w, {}); },
        [&](const QRectF& sw) { stroke(sw, 1.5 * w, {7, 2.5, 1.2, 2.5}); },
        [&](const QRectF& sw) { stroke(sw, 1.1 * w, {1.2, 2.4}); },
        [&](const QRectF& sw) { stroke(sw, 2.6 * w, {}); },
        [&](const QRectF& sw) {
            painter.save();
            const double pw = 1.4 * w;
            QPen p(palette.centerStroke, pw);
            // Dividing by the pen width cancels Qt's scaling, so the dashes are 5 w on and 3 w
            // off, as on phantom boxes.
            dash(p, {5 * w / pw, 3 * w / pw});
            painter.setPen(p);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(sw.x(), sw.y() + 1, q, r - 2));
            painter.restore();
        },
        [&](const QRectF& sw) {
            painter.save();
            QPen p(palette.line, 2.2 * w);
            p.setCapStyle(Qt::FlatCap);
            painter.setPen(p);
            const double mid = sw.center().y();
            // The line stops where the circle's left side begins, 6 w being the circle's diameter.
            painter.drawLine(QPointF(sw.left(), mid), QPointF(sw.right() - 6 * w, mid));
            painter.setPen(QPen(palette.line, 1.2 * w));
            painter.setBrush(palette.paperLike());
            painter.drawEllipse(QRectF(sw.right() - 6 * w, mid - 3 * w, 6 * w, 6 * w));
            painter.restore();
        },
        [&](const QRectF& sw) {
            const double third = sw.width() / 3;
            // The three speed widths of `weight`, slowest first.
            const double widths[] = {0.9 * w, 1.5 * w, 2.6 * w};
            for (int k = 0; k < 3; ++k) {
                painter.save();
                QPen p(palette.line, widths[k]);
                p.setCapStyle(Qt::FlatCap);
                painter.setPen(p);
                const double x = sw.left() + third * k;
                painter.drawLine(QPointF(x + 2, sw.center().y()), QPointF(x + third - 2, sw.center().y()));
                painter.restore();
            }
        },
        [&](const QRectF& sw) { text("\u2192", bold, palette.muted, sw, TextAlign::left, painter); },
    };
    const auto& labels = NetMapSheet::keyLabels();
    for (int i = 0; i < 8; ++i) {
        const int column = i / 4, line = i % 4;
        const double x = x0 + 0.5 * s + c * column, y = y0 + 0.5 * s + r * line;
        swatches[i](QRectF(x, y, q, r));
        text(std::string(labels[size_t(i)]), regular, palette.muted,
             QRectF(x + q + 0.6 * s, y, NetMapSheet::keyTextWidth(m), r), TextAlign::left, painter);
    }
    return y0 + NetMapSheet::keyHeight(m);
}

// Paints in layout coordinates. Hover and query change colours and widths but not where things
// are. The hits hold the boxes on the sheet and the links with the points actually stroked, so a
// cut link answers just for its visible part.
NetMapHits draw(const NetMapLayout& layout, const FlowPalette& palette, const std::optional<std::string>& hovered,
                const Query& query, QPainter& painter, std::optional<Range> xRange, std::optional<Range> yRange,
                const RefOf& refOf) {
    const NetMapMetrics& m = layout.metrics();
    const double fs = m.fontSize, s = m.smallSize, t = m.tagSize, w = m.lineWidth;
    const QFont nameFont = palette.font(fs, true), smallFont = palette.font(s, false);
    const QFont boldTagFont = palette.font(t, true), tagFont = palette.font(t, false);
    const QColor paper = palette.paperLike();
    auto isHovered = [&](const std::string& id) { return hovered && *hovered == id; };

    const bool sheet = xRange || yRange;
    const MapRect rect = sheetRect(xRange, yRange);
    auto visible = [&](const NetNode& n) { return onSheet(n, xRange, yRange); };
    // Stays empty without a query, so each use tests `query.isEmpty()` first; otherwise an empty
    // query would dim the whole map.
    std::unordered_set<std::string> matched;
    if (!query.isEmpty())
        for (const NetNode& n : layout.nodes())
            if (query.matches(n.name) || query.matches(n.subtitle)) matched.insert(n.id);

    SheetRuns cut = sheetRuns(layout, xRange, yRange, refOf, smallFont);
    std::vector<Run>& runs = cut.links;
    std::vector<BusRun>& busRuns = cut.buses;

    // ---- Vertical segments for the hops ----
    std::vector<Vertical> verticals;
    // Collects the upright segments of a wire, skipping those of no length. The upper end is
    // sorted out here because a wire may run either way.
    auto addVerticals = [&](const std::string& id, const std::vector<MapPoint>& pts) {
        for (size_t i = 1; i < pts.size(); ++i)
            if (std::fabs(pts[i].x - pts[i - 1].x) < 0.01 && std::fabs(pts[i].y - pts[i - 1].y) > 0.01)
                verticals.push_back(Vertical{id, pts[i - 1].x, std::min(pts[i].y, pts[i - 1].y),
                                             std::max(pts[i].y, pts[i - 1].y)});
    };
    // Verticals of links, stubs and buses are gathered before the first stroke, because a wire
    // also hops over wires painted after it.
    for (const Run& run : runs) addVerticals(run.l->id, run.pts);
    for (const NetStub& stub : layout.stubs())
        verticals.push_back(Vertical{"stub:" + stub.node, stub.pt.x, std::min(stub.pt.y, stub.end.y),
                                     std::max(stub.pt.y, stub.end.y)});
    for (const BusRun& run : busRuns) addVerticals(run.bus->id, run.pts);
    // The hop follows the spacing of the tracks but is at least 3.2 line widths, so that it stands
    // clear of the line it crosses. With a line width of 1, a pitch of 10 gives 3.2 and a pitch of
    // 20 gives 5.6.
    const double hop = std::max(0.28 * m.trackPitch, 3.2 * w);

    // ---- Buses ----
    for (const BusRun& run : busRuns) {
        const NetBus& bus = *run.bus;
        const NetNode* target = layout.node(bus.target);
        if (!target) continue;
        // A bus lights up when one of the links listed in its `stubs` is hovered; indices outside
        // the link list are passed over.
        bool hot = false;
        for (int li : bus.stubs)
            if (li >= 0 && static_cast<size_t>(li) < layout.links().size() &&
                isHovered(layout.links()[static_cast<size_t>(li)].id))
                hot = true;
        double width = (bus.speedMb >= 10000 ? 2.6 : bus.speedMb >= 1000 ? 1.7 : 1.2) * w * (hot ? 1.5 : 1);
        painter.save();
        QPen p = pen(hot ? palette.hot : palette.line, width);
        if (bus.kind == NetLinkKind::secondary) dash(p, {7, 2.5, 1.2, 2.5});
        painter.setPen(p);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(strokeWire(bus.id, run.pts, hop, verticals));
        painter.restore();
        const QColor dots = hot ? palette.hot : palette.port;
        // Grown by 0.01 so that a junction lying on the sheet's edge keeps its dot in spite of
        // rounding.
        const MapRect grown{rect.x - 0.01, rect.y - 0.01, rect.width + 0.02, rect.height + 0.02};
        for (MapPoint j : bus.junctions)
            if (!sheet || (j.x >= grown.minX() && j.x <= grown.maxX() && j.y >= grown.minY() && j.y <= grown.maxY()))
                dot(painter, j, 2.1 * w, dots);
        // The target is at the front of a primary bus and at the back of the others, as in the
        // cutting step.
        if (visible(*target) && !run.flag)
            dot(painter, bus.kind == NetLinkKind::primary ? run.pts.front() : run.pts.back(), 1.7 * w, dots);
    }

    // ---- Links ----
    NetMapHits hits;
    std::vector<Tag> tags;
    for (const Run& run : runs) {
        // A report stopping stops between the links it strokes, and between the boxes.
        WorkProgress::checkCurrent();
        const NetLink& l = *run.l;
        const NetNode* from = layout.node(l.from);
        // Hovering the box at the `from` end lights its links as well; hovering the box at the
        // `to` end does not.
        const bool hot = isHovered(l.id) || isHovered(l.from);
        QColor colour = hot ? palette.hot : palette.line;
        // Under a query, a link fades unless one of its ends matches or it is hovered.
        if (!query.isEmpty() && !matched.count(l.from) && !hot && !matched.count(l.to)) colour.setAlphaF(0.2);
        painter.save();
        // Dash lengths follow the pen width, so a hovered link's dashes grow by the same 1.6 as
        // its line.
        QPen p = pen(colour, weight(l, m) * (hot ? 1.6 : 1));
        switch (l.kind) {
            case NetLinkKind::secondary: dash(p, {7, 2.5, 1.2, 2.5}); break;
            case NetLinkKind::other: dash(p, {1.2, 2.4}); break;
            case NetLinkKind::beyond: dash(p, {4, 3}); break;
            default: break;
        }
        painter.setPen(p);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(strokeWire(l.id, run.pts, hop, verticals));
        painter.restore();

        const QColor dots = hot ? palette.hot : palette.port;
        if (run.av) dot(painter, run.pts.front(), 1.7 * w, dots);
        // The far end gets a dot only on links that start at a switch.
        if (run.bv && from->isSwitch) dot(painter, run.pts.back(), 1.7 * w, dots);

        if (!l.tag.empty()) {
            Tag tag{{}, l.tag, hot ? palette.hot : l.tagWarn ? palette.warn : palette.muted,
                    l.tagWarn ? boldTagFont : tagFont};
            if (!from->isSwitch && run.pts.size() >= 2) {
                const MapPoint first = run.pts.front(), last = run.pts.back();
                const double dir = last.x >= first.x ? 1 : -1;
                const double tw = measure(l.tag, tag.font);
                // Sets the label past the end of the wire, its near side 3 w away. With w = 1, a
                // text 20 wide and a wire ending rightwards at x 100, the centre is 115 and the
                // box spans 103 to 127. The lift of 0.85 t leaves 0.15 t between the box and the
                // wire's level.
                tag.at = MapPoint{last.x + dir * (3 * w + (tw + 4) / 2), last.y - 0.85 * t};
            } else {
                const MapPoint* best = nullptr;
                double longest = 0;
                for (size_t i = 1; i < run.pts.size(); ++i) {
                    const MapPoint &a = run.pts[i - 1], &b = run.pts[i];
                    const double len = std::fabs(b.x - a.x);
                    // The strict comparison keeps the first of equally long segments. `best` marks
                    // the segment's start, so `best[1]` is its other end.
                    if (std::fabs(a.y - b.y) < 0.01 && a.x != b.x && len > longest) {
                        longest = len;
                        best = &run.pts[i - 1];
                    }
                }
                if (best) {
                    const MapPoint a = best[0], b = best[1];
                    tag.at = MapPoint{(a.x + b.x) / 2, a.y - 0.85 * t};
                } else {
                    // With no horizontal segment to sit on, the label goes right of the first
                    // point, halfway between the heights of the two ends.
                    tag.at = MapPoint{run.pts.front().x + 2.2 * t, (run.pts.front().y + run.pts.back().y) / 2};
                }
            }
            tags.push_back(std::move(tag));
        }

        if (l.kind == NetLinkKind::uplink && run.pts.size() >= 2) {
            const QFont portFont = palette.font(t, false);
            const size_t n = run.pts.size();
            if (run.av && !l.fromPort.empty()) {
                const MapPoint a = run.pts[0], b = run.pts[1];
                // `vtext` takes the lower end of the text, so the side matters. For a port at y
                // 100 and a name 20 long, a wire going up gives 97 and the name spans 77 to 97; a
                // wire going down gives 123 and it spans 103 to 123.
                const double y = b.y < a.y ? a.y - 3 : a.y + 3 + measure(l.fromPort, portFont);
                vtext(l.fromPort, portFont, palette.muted, QPointF(a.x, y), painter);
            }
            if (run.bv && !l.toPort.empty()) {
                // The same at the other end, where the neighbouring point that tells the direction
                // is the one before the last.
                const MapPoint z = run.pts[n - 1], y1 = run.pts[n - 2];
                const double y = y1.y < z.y ? z.y - 3 : z.y + 3 + measure(l.toPort, portFont);
                vtext(l.toPort, portFont, palette.muted, QPointF(z.x, y), painter);
            }
        }
        hits.links.emplace_back(l, run.pts);
    }

    // ---- Open-port stubs ----
    for (const NetStub& stub : layout.stubs()) {
        const NetNode* n = layout.node(stub.node);
        if (!n || !visible(*n)) continue;
        painter.save();
        QPen line = pen(palette.line, 2.2 * w);
        painter.setPen(line);
        painter.drawLine(qt(stub.pt), qt(stub.end));
        painter.setPen(pen(palette.line, 1.2 * w));
        painter.setBrush(paper);
        // Filled with paper and painted after the line, so the circle hides the line's last
        // stretch and reads as hollow.
        painter.drawEllipse(qt(stub.end), 3 * w, 3 * w);
        painter.restore();
        text(stub.text, tagFont, palette.muted, QRectF(stub.end.x + 6 * w, stub.end.y - 0.8 * t, 400, 1.6 * t),
             TextAlign::left, painter);
    }

    // ---- Boxes ----
    for (const NetNode& n : layout.nodes()) {
        WorkProgress::checkCurrent();
        if (!visible(n)) continue;
        const bool hot = isHovered(n.id);
        const QColor title = hot ? palette.hot : (!query.isEmpty() && !matched.count(n.id)) ? palette.muted : palette.ink;
        const QRectF frame = qt(n.frame);
        painter.save();
        painter.fillRect(frame, palette.boxFill);
        QPen outline;
        if (n.isSwitch) {
            painter.fillRect(QRectF(frame.left(), frame.top(), frame.width(), 1.7 * fs), palette.centerFill);
            outline = pen(palette.centerStroke, 1.6 * w);
        } else {
            outline = pen(palette.boxStroke, 1.2 * w);
        }
        if (hot) outline = pen(palette.hot, 2.2 * w);
        // Must come after the hovered outline has replaced the pen, or the dashes would be lost.
        // Dividing by the width at hand keeps them equally long in points, hovered or not.
        if (n.phantom) dash(outline, {5 * w / outline.widthF(), 3 * w / outline.widthF()});
        painter.setPen(outline);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame);
        painter.restore();

        // Leaves half a font size free on each side for the texts of the box.
        const double x = frame.left() + 0.5 * fs, width = frame.width() - fs;
        if (!n.isSwitch) {
            // Names are the files' own, shown as the window's labels show them.
            text(text::shownFileText(n.name), nameFont, title, QRectF(x, frame.top() + 2, width, 1.5 * fs),
                 TextAlign::center, painter);
            text(n.subtitle, smallFont, palette.muted, QRectF(x, frame.top() + 1.55 * fs, width, 1.5 * s),
                 TextAlign::center, painter);
            text(n.detail, tagFont, palette.muted, QRectF(x, frame.bottom() - 3.2 * t, width, 1.6 * t),
                 TextAlign::center, painter);
            text(n.detail2, tagFont, palette.muted, QRectF(x, frame.bottom() - 1.7 * t, width, 1.6 * t),
                 TextAlign::center, painter);
        } else {
            text(n.phantom ? "UNMANAGED SWITCH" : text::upper(text::shownFileText(n.name)), nameFont, n.phantom ? palette.muted : title,
                 QRectF(x, frame.top() + 1, width, 1.7 * fs), TextAlign::center, painter);
            text(n.subtitle, smallFont, palette.muted, QRectF(x, frame.top() + 1.8 * fs, width, 1.5 * s),
                 TextAlign::center, painter);
            text(n.detail, tagFont, n.detailWarn ? palette.warn : palette.muted,
                 QRectF(x, frame.bottom() - 1.7 * t, width, 1.6 * t), TextAlign::center, painter);
        }
        hits.nodes.emplace_back(n.frame, n.id);
    }

    // ---- Tags ----
    for (const Tag& tag : tags) {
        // The margin of 4 is the same one counted when the label was placed beside its wire. The
        // paper fill blanks what lies beneath, so a wire does not run through the text.
        const double tw = measure(tag.text, tag.font) + 4;
        const QRectF box(tag.at.x - tw / 2, tag.at.y - 0.7 * t, tw, 1.4 * t);
        painter.fillRect(box, paper);
        text(tag.text, tag.font, tag.colour, box, TextAlign::center, painter);
    }

    // ---- Foot: key, devices not placed, notes ----
    const bool footX = !xRange || xRange->lo <= 0.5;
    // The foot goes on a sheet that starts at the map's left edge and holds its top. Testing one
    // point lower settles a tie: with the foot at 500, 501 lies in the range 500 to 1000 and not
    // in 0 to 500.
    const bool footY = !yRange || (layout.footTop() + 1 >= yRange->lo && layout.footTop() + 1 <= yRange->hi);
    if (footX && footY) {
        double y = drawKey(layout, palette, QPointF(m.margin, layout.footTop()), painter) + 0.6 * s;
        double width = std::max(300.0, layout.size().width - 2 * m.margin);
        // On a drafting sheet the foot has the sheet's own width, not the map's.
        if (xRange) width = std::min(width, xRange->hi - m.margin);
        // The last line may take a second line in the room below it, so a
        // long sentence reads whole rather than cut.
        const std::vector<std::string> unplaced = layout.unplacedLines();
        // Counted beforehand so that the last line can be recognised as it is drawn.
        const size_t count = unplaced.size() + layout.notes().size();
        size_t drawn = 0;
        auto line = [&](const std::string& s2) {
            const bool last = ++drawn == count;
            double at = y;
            // Lines before the last are kept to one row, since a second row 1.3 t lower could run
            // into the line that follows.
            for (const std::string& part : footLines(s2, tagFont, width, last ? 2 : 1)) {
                text(part, tagFont, palette.muted, QRectF(m.margin, at, width, 1.7 * s), TextAlign::left, painter);
                at += 1.3 * t;
            }
            y += 1.7 * s;
        };
        for (const std::string& unplacedLine : unplaced) line(unplacedLine);
        for (const std::string& note : layout.notes()) line(text::upper(note));
    }

    // ---- Flags, over everything else of the sheet ----
    std::vector<const MapRenderer::Flag*> flags;
    for (const BusRun& run : busRuns)
        if (run.flag) flags.push_back(&*run.flag);
    for (const Run& run : runs)
        if (run.flag) flags.push_back(&*run.flag);
    MapRenderer::drawFlags(painter, flags, palette, s, w);
    return hits;
}

std::optional<MapRect> flagExtent(const NetMapLayout& layout, const FlowPalette& palette, Range xRange, Range yRange,
                                  const RefOf& refOf) {
    // Flags come only from cutting, and nothing is cut without `refOf`.
    if (!refOf) return std::nullopt;
    const NetMapMetrics& m = layout.metrics();
    const QFont smallFont = palette.font(m.smallSize, false);
    // Runs the same selection, cutting and placement as `draw`, with the same font, so the boxes
    // measured are those that would be painted.
    const SheetRuns cut = sheetRuns(layout, xRange, yRange, refOf, smallFont);
    std::vector<MapRenderer::Flag> flags;
    for (const Run& run : cut.links)
        if (run.flag) flags.push_back(*run.flag);
    for (const BusRun& run : cut.buses)
        if (run.flag) flags.push_back(*run.flag);
    return MapRenderer::boxesExtent(flags, m.smallSize, m.lineWidth,
                                    [&](const std::string& text) { return measure(text, smallFont); });
}

}  // namespace rigmere::NetMapRenderer
