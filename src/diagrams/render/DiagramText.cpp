#include "diagrams/render/DiagramText.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <set>
#include <tuple>

#include "util/WorkProgress.h"

namespace rigmere::MapRenderer {
namespace {

QString fromUtf8(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

}  // namespace

std::optional<PlacedLine> placeLine(const QString& string, const QFont& font, const QRectF& rect, TextAlign align,
                                    const TextEngine& engine) {
    if (string.isEmpty() || rect.width() <= 4) return std::nullopt;
    const QString shown = engine.elide(string, font, rect.width(), QStringLiteral("\u2026"));
    const LineMetrics m = engine.measureLine(shown, font);
    double x = rect.left();
    if (align == TextAlign::center)
        x = rect.center().x() - m.width / 2;
    else if (align == TextAlign::right)
        x = rect.right() - m.width;
    return PlacedLine{shown, QPointF(x, rect.center().y() + (m.ascent - m.descent) / 2)};
}

void text(QPainter& painter, const QString& string, const QFont& font, const QColor& colour, const QRectF& rect,
          TextAlign align, const TextEngine& engine) {
    const auto placed = placeLine(string, font, rect, align, engine);
    if (!placed) return;
    // Only the pen changes: a save and restore would make a PDF page write
    // the painter's whole state out twice more for every text.
    const QPen before = painter.pen();
    painter.setPen(colour);
    engine.drawLine(painter, placed->shown, font, placed->baseline);
    painter.setPen(before);
}

void text(QPainter& painter, std::string_view utf8, const QFont& font, const QColor& colour, const QRectF& rect,
          TextAlign align, const TextEngine& engine) {
    text(painter, fromUtf8(utf8), font, colour, rect, align, engine);
}

QString fitName(const QString& name, const QString& kept, const QFont& font, double width, double leastShare,
                const TextEngine& engine) {
    // The name is never measured whole: the advance of tens of thousands of
    // characters overflows the layout's fixed-point numbers and may come out
    // small, so the cut would keep the name and lose the kept text. Eliding
    // measures only starts that can fit, and gives back a name that fits whole.
    const double room = width - measure(kept, font, engine);
    return engine.elide(name, font, std::max(room, width * leastShare), QStringLiteral("\u2026"));
}

double measure(const QString& string, const QFont& font, const TextEngine& engine) {
    if (string.isEmpty()) return 0;
    return engine.measureLine(string, font).width;
}

double measure(std::string_view utf8, const QFont& font, const TextEngine& engine) {
    return measure(fromUtf8(utf8), font, engine);
}

QRectF flagBox(const Flag& flag, double textWidth, double smallSize) {
    const MapRect r = flagFrame(flag, textWidth, smallSize);
    return QRectF(r.x, r.y, r.width, r.height);
}

QPainterPath outlineRing(const QRectF& rect, double lineWidth) {
    const double half = lineWidth / 2;
    QPainterPath ring;
    ring.addRect(rect.adjusted(-half, -half, half, half));
    ring.addRect(rect.adjusted(half, half, -half, -half));
    return ring;
}

void drawFlag(QPainter& painter, const Flag& flag, const FlowPalette& palette, double smallSize, double lineWidth,
              const TextEngine& engine) {
    const QFont font = palette.font(smallSize, false);
    const QString label = fromUtf8(flag.text);
    const double width = measure(label, font, engine);
    const QRectF box = flagBox(flag, width, smallSize);
    const QPen penBefore = painter.pen();
    const QBrush brushBefore = painter.brush();
    const QPaintEngine* device = painter.paintEngine();
    if (device && device->type() == QPaintEngine::Pdf && palette.boxStroke.alpha() < 255) {
        // A PDF page outlines a translucent pen's stroke with Qt's stroker,
        // many times the work of the box itself; the mitred outline of a
        // rectangle is the ring between two rectangles, filled here in the
        // pen's colour: the same ink.
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette.paperLike());
        painter.drawRect(box);
        painter.setBrush(palette.boxStroke);
        painter.drawPath(outlineRing(box, lineWidth));
    } else {
        QPen pen(palette.boxStroke, lineWidth);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(palette.paperLike());
        painter.drawRect(box);
    }
    painter.setPen(penBefore);
    painter.setBrush(brushBefore);
    // The label's own width, not the box's less its margins: a rounding in
    // that difference would cut the label it was measured for.
    text(painter, label, font, palette.muted, QRectF(box.center().x() - width / 2, box.top(), width, box.height()),
         TextAlign::center, engine);
}

void drawFlags(QPainter& painter, const std::vector<const Flag*>& flags, const FlowPalette& palette,
               double smallSize, double lineWidth, const TextEngine& engine) {
    std::set<std::tuple<std::string_view, double, double>> drawn;
    for (const Flag* flag : flags) {
        WorkProgress::checkCurrent();
        // Where its box's middle stands: the box of each of the flags that share it.
        const double x = flag->pt.x + flag->shift, y = flag->pt.y;
        if (drawn.emplace(flag->text, x, y).second) drawFlag(painter, *flag, palette, smallSize, lineWidth, engine);
    }
}

double flagZone(const MapLayout& layout, const FlowPalette& palette, int sheets, const TextEngine& engine) {
    const MapMetrics& m = layout.metrics();
    const QFont font = palette.font(m.smallSize, false);
    const std::string ref = "SHT " + std::to_string(sheets) + " \u00B7 H5";
    double widest = 0;
    for (const MapNode& node : layout.nodes()) {
        WorkProgress::checkCurrent();
        widest = std::max(widest, measure(flagText(node.name, ref), font, engine));
    }
    return widest + 8 + flagReach(m);
}

}  // namespace rigmere::MapRenderer
