/*
 * Paints one chunk of a device's flow diagram and, in the same pass, collects the rectangles that
 * lead back to devices and links. slotTops turns a range of slots into heights, and the group
 * boxes and the rows both read those heights, so frames, text, ports and wires line up. The centre
 * box goes down first, then the source side on the left, the destination side on the right, and
 * the lanes that join the centre to the destination rows. Wires of the hovered link are set aside
 * on the way and stroked last.
 */
#include "diagrams/render/FlowRenderer.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "diagrams/render/DiagramText.h"
#include "util/QuotedText.h"

namespace rigmere::FlowRenderer {
namespace {

const QString dash = QStringLiteral("\u2014");
// The least part of a row's width a device name keeps beside its channel.
constexpr double nameShare = 0.4;

QString qs(const std::string& s) { return QString::fromStdString(s); }

// "%3d": numbers below 100 padded to three characters, wider ones whole.
QString number(int64_t n) {
    // A 64-bit number takes at most 20 characters with its sign, so 32 leave room for the
    // terminator.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%3lld", static_cast<long long>(n));
    return QString::fromLatin1(buf);
}

// A name from the file, alone or inside a label of ours, as the window's
// labels show it: a control as U+FFFD, and kept to itself, so an override in
// it cannot turn the channel number or the other names around.
QString part(const std::string& s) { return qs(text::isolated(s)); }

QString orDash(const std::string& s) { return s.empty() ? dash : part(s); }

// The name is cut before it is isolated, so a cut never drops the closing mark.
QString isolatedFit(const QString& name, const QString& kept, const QFont& font, double width, double leastShare,
                    const TextEngine& engine) {
    return part(MapRenderer::fitName(name, kept, font, width, leastShare, engine).toStdString());
}

// " · SB-32 · 2 of 2" after a far device's name where another bears it.
QString tellingPart(const FlowLink& link) {
    return link.otherTelling.empty() ? QString() : QStringLiteral(" \u00B7 ") + part(link.otherTelling);
}

// The index of the group whose rows hold row r; groups cover the rows in order.
size_t groupOfRow(const std::vector<FlowGroup>& groups, size_t r) {
    // The search finds the first group that begins after r, and the group before it holds r. With
    // groups beginning at 0, 3 and 7, row 5 stops at index 2 and gives 1; row 3 gives 1 as well,
    // since a group owns its first row.
    auto it = std::upper_bound(groups.begin(), groups.end(), r,
                               [](size_t row, const FlowGroup& g) { return row < g.rows.begin; });
    // An empty list also gives 0, which is no valid index there, so continuedRows checks that
    // there are groups before it asks.
    return it == groups.begin() ? 0 : size_t(it - groups.begin()) - 1;
}

// Flat caps end a wire exactly at its end point, where Qt's default square cap would run half a
// pen width past it; mitred joins keep the corners of plain boxes sharp.
QPen pen(const QColor& colour, double width) {
    QPen p(colour, width);
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

// One rule for every wire: straight when both ends share a height, else a
// curve that leaves and arrives horizontally.
QPainterPath wirePath(QPointF a, QPointF b) {
    QPainterPath path(a);
    // The heights are sums of doubles, so they count as equal within half a point instead of being
    // compared exactly.
    if (std::abs(a.y() - b.y()) < 0.5) {
        path.lineTo(b);
    } else {
        // Both control points stand halfway across, each at the height of its own end, which makes
        // the curve level where it leaves and arrives. From (0, 0) to (40, 20) they are (20, 0)
        // and (20, 20).
        const double xm = (a.x() + b.x()) / 2;
        path.cubicTo(QPointF(xm, a.y()), QPointF(xm, b.y()), b);
    }
    return path;
}

void strokeWire(QPainter& p, QPointF a, QPointF b, const QColor& colour, double width) {
    // The pen is passed for this one stroke, so the painter's own pen stays as the caller set it.
    p.strokePath(wirePath(a, b), pen(colour, width));
}

void fillCircle(QPainter& p, QPointF centre, double r, const QColor& colour) {
    QPainterPath path;
    path.addEllipse(centre, r, r);
    p.fillPath(path, colour);
}

QPainterPath box(const QRectF& rect, double corner) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    if (corner > 0)
        path.addRoundedRect(rect, corner, corner);
    else
        path.addRect(rect);
    return path;
}

// A wire of the hovered link, held back until the end so that no later fill or wire covers it.
struct HotWire {
    QPointF from, to;
};

// Rows and tags use the monospaced face, so the spaces that number pads with are as wide as digits
// and channel numbers line up. draw fills this by position: the order of the fields must match the
// order there.
struct DrawFonts {
    QFont name, caption, row, hotRow, tag;
};

// The vertical extent of one group's slots within a chunk.
struct Extent {
    double top = 0;
    double bottom = 0;
};

// Slots are visited in order, so the first one of a group sets its top and each later one moves
// its bottom down. A header 20 high at 100 followed by two rows of 12 gives 100 to 120, then 132,
// then 144. Only the slots of this chunk count, so a group split between chunks gets a box in
// each.
std::map<size_t, Extent> groupExtents(const std::vector<FlowSlot>& slots, FlowRange range,
                                      const std::map<size_t, double>& tops, const std::vector<FlowGroup>& groups,
                                      const FlowMetrics& m) {
    std::map<size_t, Extent> out;
    for (size_t i = range.begin; i < range.end; ++i) {
        auto top = tops.find(i);
        // A leading spacer has no entry, because slotTops left it out.
        if (top == tops.end()) continue;
        const FlowSlot& s = slots[i];
        // A slot's index means different things by kind: for a header it is the group itself, for
        // a row it is the link, whose group must be looked up.
        size_t g;
        if (s.kind == FlowSlot::Kind::header)
            g = s.index;
        else if (s.kind == FlowSlot::Kind::row)
            g = groupOfRow(groups, s.index);
        else
            continue;
        const double bottom = top->second + FlowLayout::slotHeight(s, m);
        auto [it, fresh] = out.try_emplace(g, Extent{top->second, bottom});
        // try_emplace leaves an existing entry alone, so the top of the first slot survives and
        // only the bottom moves.
        if (!fresh) it->second.bottom = bottom;
    }
    return out;
}

}  // namespace

// The keys are indices into the whole slot list, not positions within the chunk. With spacers 8
// high and rows 12 high, a chunk of spacer, row, spacer, row starting at 50 gives no entry for the
// first spacer, then 50, 62 and 70. The range must lie within the slots.
std::map<size_t, double> slotTops(const std::vector<FlowSlot>& slots, FlowRange range, const FlowMetrics& metrics,
                                  double top) {
    std::map<size_t, double> tops;
    size_t i = range.begin;
    // A spacer only parts one group from the next, so at the head of a chunk it takes no height
    // and the first real slot starts right at the top.
    if (i < range.end && slots[i].kind == FlowSlot::Kind::spacer) ++i;
    double y = top;
    for (; i < range.end; ++i) {
        tops.emplace(i, y);
        y += FlowLayout::slotHeight(slots[i], metrics);
    }
    return tops;
}

// Finds the rows that must name their device themselves because the group's header is not above
// them in this chunk. The result holds link indices, not slot indices. If a group of five rows
// breaks after its third, the next chunk returns only its fourth row.
std::set<size_t> continuedRows(const std::vector<FlowSlot>& slots, FlowRange range,
                               const std::vector<FlowGroup>& groups) {
    std::set<size_t> headersMet, groupsWithRow, continued;
    for (size_t i = range.begin; i < range.end; ++i) {
        const FlowSlot& s = slots[i];
        if (s.kind == FlowSlot::Kind::header) {
            headersMet.insert(s.index);
        } else if (s.kind == FlowSlot::Kind::row && !groups.empty()) {
            const size_t g = groupOfRow(groups, s.index);
            // A group of one row cannot be broken between rows, so it is never reported as
            // continued.
            if (groups[g].rows.size() >= 2 && !headersMet.count(g) && !groupsWithRow.count(g))
                continued.insert(s.index);
            // Noted for every row, continued or not, so that only a group's first row in the chunk
            // can qualify.
            groupsWithRow.insert(g);
        }
    }
    return continued;
}

FlowHits draw(QPainter& p, const FlowLayout& layout, const FlowChunk& chunk, QPointF at, const FlowMetrics& m,
              const FlowPalette& palette, const std::optional<std::string>& hovered, const TextEngine& engine) {
    FlowHits hits;
    const DrawFonts f{palette.font(m.fontSize, true), palette.font(m.smallSize, false), palette.mono(m.fontSize, false),
                  palette.mono(m.fontSize, true), palette.mono(m.smallSize * 0.82, false)};
    // Everything is placed from the chunk's top left corner: left boxes, gap, centre box, gap,
    // right boxes. With at.x() 0, outerW 200, gap 60 and centerW 180, xS is 200, xC 260, xM 350,
    // xR 440 and xD 500.
    const double xL = at.x(), xS = xL + m.outerW, xC = xS + m.gap, xM = xC + m.centerW / 2, xR = xC + m.centerW,
                 xD = xR + m.gap;
    const double yT = at.y(), yH = yT + m.centerHeaderH, yF = yT + chunk.height;
    const Device& device = layout.device();
    // The id decides, so all rows and wires that carry the hovered id light up together, on
    // whichever side they stand.
    auto isHot = [&](const FlowLink& link) { return hovered && *hovered == link.id; };
    auto write = [&](const QString& s, const QFont& font, const QColor& colour, const QRectF& rect, TextAlign align) {
        MapRenderer::text(p, s, font, colour, rect, align, engine);
    };
    std::vector<HotWire> hotWires;

    auto pathTag = [&](const std::string& text, double from, double to, double y, bool hot) {
        if (text.empty()) return;
        const QString s = qs(text);
        // The extra 4 points keep text from filling its ground edge to edge: two on each side once
        // it is centred.
        const double w = MapRenderer::measure(s, f.tag, engine) + 4;
        // A tag too wide for the gap is dropped, not cut. A gap of 60 with ports of radius 3
        // allows 60 − 6 − 4 = 50 points, margin included.
        if (w > std::abs(to - from) - 2 * m.portR - 4) return;
        const double h = m.smallSize * 0.95;
        const QRectF tag((from + to) / 2 - w / 2, y + m.rowH / 2 - h, w, h);
        p.fillRect(tag, palette.paperLike());
        write(s, f.tag, hot ? palette.hot : palette.muted, tag, TextAlign::center);
    };

    // 1–5: the centre box, its title lines, its hit and its centre line.
    {
        const QPainterPath centre = box(QRectF(xC, yT, m.centerW, chunk.height), m.corner);
        p.save();
        p.fillPath(centre, palette.centerFill);
        p.strokePath(centre, pen(palette.centerStroke, m.lineWidth));
        p.restore();
    }
    const QString title = chunk.index >= 1 ? part(device.name) + QStringLiteral("  (continued)") : part(device.name);
    // The title and caption rectangles overlap, but text is centred on each one's middle, so the
    // lines stay apart. For a header 40 high the title spans 2 to 24 with its middle at 13, the
    // caption 20 to 38 with its middle at 29.
    write(title, f.name, palette.ink, QRectF(xC + m.pad, yT + 2, m.centerW - 2 * m.pad, m.centerHeaderH * 0.55),
          TextAlign::center);
    const std::string& makerModel = layout.centreMakerModel();
    if (!makerModel.empty())
        write(qs(makerModel), f.caption, palette.muted,
              QRectF(xC + m.pad, yT + m.centerHeaderH * 0.5, m.centerW - 2 * m.pad, m.centerHeaderH * 0.45),
              TextAlign::center);
    // Only the header strip stands for the centre device; the area below belongs to the hits of
    // rows and lanes.
    hits.devices.emplace_back(QRectF(xC, yT, m.centerW, m.centerHeaderH), layout.centre());
    {
        // A copy, because the palette is shared and const; the alpha set next replaces the
        // stroke's own.
        QColor faded = palette.centerStroke;
        faded.setAlphaF(0.35f);
        QPainterPath line(QPointF(xM, yH));
        line.lineTo(QPointF(xM, yF - m.pad / 2));
        p.strokePath(line, pen(faded, m.lineWidth * 0.6));
    }

    // 6: where the slots of this chunk stand.
    const auto& sSlots = layout.sourceSlots();
    const auto& sGroups = layout.sourceGroups();
    const auto& sLinks = layout.sourceLinks();
    // Both sides start at yH, just under the centre's header, so the first slots left and right
    // are level.
    const auto sourceTops = slotTops(sSlots, chunk.source, m, yH);
    const auto sourceContinued = continuedRows(sSlots, chunk.source, sGroups);
    const auto destContinued = continuedRows(layout.destSlots(), chunk.dest, layout.destGroups());

    // 7: boxes of the transmitting devices; an absent one is dashed in warn.
    for (const auto& [g, extent] : groupExtents(sSlots, chunk.source, sourceTops, sGroups, m)) {
        const FlowGroup& group = sGroups[g];
        // A group without a device gets neither a frame nor a device hit; its rows are still
        // written in the loop below.
        if (group.device.empty()) continue;
        const QRectF rect(xL, extent.top, m.outerW, extent.bottom - extent.top);
        const QPainterPath path = box(rect, m.corner);
        p.save();
        p.fillPath(path, palette.boxFill);
        if (group.inFile) {
            p.strokePath(path, pen(palette.boxStroke, m.lineWidth));
        } else {
            QPen dashed = pen(palette.warn, m.lineWidth);
            dashed.setDashPattern({4, 3});  // in pen widths: 4 and 3 line widths
            dashed.setDashOffset(0);
            p.strokePath(path, dashed);
        }
        p.restore();
        // A device absent from the file is left out of the device hits, though its rows still
        // enter the row hits.
        if (group.inFile) hits.devices.emplace_back(rect, FlowDevice{group.device, group.ordinal});
    }

    // 8–10: the source slots.
    const QRectF innerBase(xC + m.pad + m.portR, 0, m.centerW / 2 - 2 * m.pad, m.rowH);
    for (const auto& [i, y] : sourceTops) {
        const FlowSlot& slot = sSlots[i];
        if (slot.kind == FlowSlot::Kind::header) {
            const FlowGroup& group = sGroups[slot.index];
            const double x = xL + m.pad, w = m.outerW - 2 * m.pad;
            const QColor nameColour = group.inFile ? palette.ink : palette.warn;
            write(part(group.device), f.name, nameColour, QRectF(x, y, w, m.headerH * 0.58), TextAlign::left);
            write(group.inFile ? part(group.makerModel) : QStringLiteral("absent when saved"), f.caption,
                  group.inFile ? palette.muted : palette.warn, QRectF(x, y + m.headerH / 2, w, m.headerH / 2),
                  TextAlign::left);
            continue;
        }
        if (slot.kind != FlowSlot::Kind::row) continue;
        const size_t r = slot.index;
        const FlowLink& link = sLinks[r];
        const bool hot = isHot(link);
        const double mid = y + m.rowH / 2;
        // innerBase has its top at 0, so moving it by y puts it on the row. It ends pad − portR
        // short of the middle line, which keeps it clear of the lane labels on the other half.
        const QRectF inner = innerBase.translated(0, y);
        const QString innerLabel = number(link.myChannelId) + QLatin1Char(' ') + orDash(link.myChannel);
        // An unused channel has no far end: it gets its label inside the centre box and a hit
        // there, but no port, wire or outer text.
        if (link.unused) {
            write(innerLabel, f.row, hot ? palette.hot : palette.muted, inner, TextAlign::left);
            hits.rows.emplace_back(inner, link);
            continue;
        }
        const bool problem = isProblem(link.status);
        // Hovering outranks a problem, so a hovered problem row loses its warning colour until the
        // pointer leaves.
        const QColor colour = hot ? palette.hot : problem ? palette.warn : palette.ink;
        const QFont& font = hot ? f.hotRow : f.row;
        QString outer = orDash(link.otherChannel);
        // The text ends pad plus two port radii before xS, clear of the port, whose circle reaches
        // one radius into the box.
        const double outerW = m.outerW - 2 * m.pad - 2 * m.portR;
        if ((layout.sourceInline().count(r) || sourceContinued.count(r)) && !link.otherDevice.empty()) {
            // What tells the device apart stays in view; its name gives way.
            const QString telling = tellingPart(link);
            // The separator must be added before the name is fitted, since outer is then measured
            // as part of the text to keep.
            outer += QStringLiteral("  \u00B7  ");
            // In a row 200 wide whose kept text takes 150, 50 points remain, but the share of 0.4
            // grants the name up to 80; write then cuts the joined line at its end.
            outer += isolatedFit(qs(link.otherDevice), outer + telling, font, outerW, nameShare, engine) + telling;
        }
        write(outer, font, colour, QRectF(xL + m.pad, y, outerW, m.rowH), TextAlign::right);
        const QColor portColour = (!hot && !problem) ? palette.port : colour;
        fillCircle(p, QPointF(xS, mid), m.portR, portColour);
        fillCircle(p, QPointF(xC, mid), m.portR, portColour);
        write(innerLabel, font, colour, inner, TextAlign::left);
        if (hot)
            hotWires.push_back({QPointF(xS, mid), QPointF(xC, mid)});
        else
            strokeWire(p, QPointF(xS, mid), QPointF(xC, mid), problem ? palette.warn : palette.line, m.lineWidth);
        pathTag(link.path, xS, xC, y, hot);
        // One link gives two hits, its row in the outer box and its label in the centre; the gap
        // with the wire between them gives none.
        hits.rows.emplace_back(QRectF(xL, y, m.outerW, m.rowH), link);
        hits.rows.emplace_back(inner, link);
    }

    // 11–13: the destination side.
    const auto& dSlots = layout.destSlots();
    const auto& dGroups = layout.destGroups();
    const auto& dLinks = layout.destLinks();
    const auto destTops = slotTops(dSlots, chunk.dest, m, yH);
    // The lanes name their rows by link index while destTops is keyed by slot index, so the
    // heights are keyed afresh here.
    std::map<size_t, double> rowTop;
    for (const auto& [i, y] : destTops)
        if (dSlots[i].kind == FlowSlot::Kind::row) rowTop.emplace(dSlots[i].index, y);

    for (const auto& [g, extent] : groupExtents(dSlots, chunk.dest, destTops, dGroups, m)) {
        const FlowGroup& group = dGroups[g];
        if (group.device.empty()) continue;
        const QRectF rect(xD, extent.top, m.outerW, extent.bottom - extent.top);
        const QPainterPath path = box(rect, m.corner);
        p.save();
        p.fillPath(path, palette.boxFill);
        p.strokePath(path, pen(palette.boxStroke, m.lineWidth));
        p.restore();
        hits.devices.emplace_back(rect, FlowDevice{group.device, group.ordinal});
    }

    // The port's circle reaches portR into the box, so labels start pad beyond that and end pad
    // before the right edge.
    const double labelX = xD + m.pad + m.portR, labelW = m.outerW - 2 * m.pad - m.portR;
    for (const auto& [i, y] : destTops) {
        const FlowSlot& slot = dSlots[i];
        if (slot.kind == FlowSlot::Kind::header) {
            const FlowGroup& group = dGroups[slot.index];
            write(part(group.device), f.name, palette.ink, QRectF(labelX, y, labelW, m.headerH * 0.58), TextAlign::left);
            write(part(group.makerModel), f.caption, palette.muted, QRectF(labelX, y + m.headerH / 2, labelW, m.headerH / 2),
                  TextAlign::left);
            continue;
        }
        if (slot.kind != FlowSlot::Kind::row) continue;
        const size_t r = slot.index;
        const FlowLink& link = dLinks[r];
        // Unused links show nothing on this side; their lane in the centre box stands for them.
        if (link.unused) continue;
        const bool hot = isHot(link);
        const double mid = y + m.rowH / 2;
        const QFont& font = hot ? f.hotRow : f.row;
        // A link without a far channel id is written with the number 0.
        QString label = number(link.otherChannelId.value_or(0)) + QLatin1Char(' ') + orDash(link.otherChannel);
        if (layout.destInline().count(r) || destContinued.count(r)) {
            // A long device name gives way to what tells the device apart
            // and to the channel the row is for.
            const QString kept = tellingPart(link) + QStringLiteral("  \u00B7  ") + label;
            // kept already contains the old label, so overwriting it here loses nothing.
            label = isolatedFit(qs(link.otherDevice), kept, font, labelW, nameShare, engine) + kept;
        }
        write(label, font, hot ? palette.hot : palette.ink, QRectF(labelX, y, labelW, m.rowH), TextAlign::left);
        fillCircle(p, QPointF(xD, mid), m.portR, hot ? palette.hot : palette.port);
        // The tag stands at the row's own height, even where the wire comes from a lane higher or
        // lower.
        pathTag(link.path, xR, xD, y, hot);
        hits.rows.emplace_back(QRectF(xD, y, m.outerW, m.rowH), link);
    }

    // 14: the lanes, each centred on the rows it holds in this chunk.
    for (const FlowLayout::Lane& lane : layout.lanes()) {
        double lo = 0, hi = 0;
        // hot and allUnused look at all the rows of the lane, including those in other chunks,
        // while lo and hi take only the rows found here.
        bool any = false, hot = false, allUnused = true;
        for (size_t r : lane.rows) {
            const FlowLink& link = dLinks[r];
            hot = hot || isHot(link);
            allUnused = allUnused && link.unused;
            if (auto top = rowTop.find(r); top != rowTop.end()) {
                // The first row found sets both ends; comparing with the initial 0 would stretch
                // the span up to the page's origin.
                lo = any ? std::min(lo, top->second) : top->second;
                hi = any ? std::max(hi, top->second) : top->second;
                any = true;
            }
        }
        // This also drops a lane with no rows at all, so taking the front row further down is
        // valid.
        if (!any) continue;
        // Rows with tops at 100, 112 and 124 and a height of 12 put the lane at 112 + 6 = 118,
        // level with the middle row.
        const double mid = (lo + hi) / 2 + m.rowH / 2;
        // The rectangle starts half a pad right of the middle line and ends pad plus portR before
        // xR, so a right-aligned number stops short of the port.
        const QRectF rect(xM + m.pad / 2, mid - m.rowH / 2, m.centerW / 2 - 1.5 * m.pad - m.portR, m.rowH);
        const QColor colour = hot ? palette.hot : allUnused ? palette.muted : palette.ink;
        // The channel's number stays whole; a long label is cut before it.
        const QFont& laneFont = hot ? f.hotRow : f.row;
        const QString laneNumber = QLatin1Char(' ') + number(lane.txId);
        // A share of 0 lets the label shrink to whatever the number leaves: 78 points with a
        // number of 30 give it 48.
        write((lane.label.empty() ? dash : isolatedFit(qs(lane.label), laneNumber, laneFont, rect.width(), 0, engine)) + laneNumber,
              laneFont, colour, rect, TextAlign::right);
        if (allUnused) {
            // With no wires to tell the rows apart, one hit is enough and the first link speaks
            // for the lane.
            hits.rows.emplace_back(rect, dLinks[lane.rows.front()]);
            continue;
        }
        fillCircle(p, QPointF(xR, mid), m.portR, hot ? palette.hot : palette.port);
        for (size_t r : lane.rows) {
            auto top = rowTop.find(r);
            if (top == rowTop.end()) continue;
            const QPointF end(xD, top->second + m.rowH / 2);
            // Decided for each row: a hovered lane shows its label and port as hot, but only the
            // wire of the hovered link is held back and thickened.
            if (isHot(dLinks[r]))
                hotWires.push_back({QPointF(xR, mid), end});
            else
                strokeWire(p, QPointF(xR, mid), end, palette.line, m.lineWidth);
            // The lane's rectangle enters once for each row shown here, so a lane feeding several
            // rows has several hits at the same place, in row order.
            hits.rows.emplace_back(rect, dLinks[r]);
        }
    }

    // 15: hovered wires last, on top of everything.
    for (const HotWire& w : hotWires) strokeWire(p, w.from, w.to, palette.hot, m.lineWidth * 2.2);
    // Row hits lie inside the device frames, so one point can match both lists; they are kept
    // apart for the caller to choose between.
    return hits;
}

}  // namespace rigmere::FlowRenderer
