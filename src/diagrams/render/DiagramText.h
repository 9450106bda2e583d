#pragma once
#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagrams/layout/MapLayout.h"
#include "diagrams/layout/SheetCuts.h"
#include "diagrams/render/FlowPalette.h"
#include "drawing/TextEngine.h"
#include "drawing/TextStyle.h"

class QPainter;

// The small drawing operations that every preset diagram shares: one line of
// text fitted into a rectangle, the width of a text, and the flags of wires
// cut at a drafting sheet's edge (their geometry, with the wire pens, is in
// diagrams/layout/SheetCuts.h, included here). Text from files goes through
// here as plain text: nothing is read as markup.
//
// All geometry is in points with y growing downwards. Measuring goes through
// a TextEngine (Qt at 72 dpi; tests hand in a deterministic one).
namespace rigmere::MapRenderer {

// Draws one line into a rectangle: nothing for an empty string or a rectangle
// 4 points wide or less; cut at its end with "…" when wider than the
// rectangle (kept whole when not even the "…" fits); placed by the alignment
// (centre, right, anything else left); its glyphs centred vertically on the
// rectangle's middle, whatever the rectangle's height, and not clipped.
void text(QPainter& painter, const QString& string, const QFont& font, const QColor& colour, const QRectF& rect,
          TextAlign align, const TextEngine& engine = TextEngine::shared());
void text(QPainter& painter, std::string_view utf8, const QFont& font, const QColor& colour, const QRectF& rect,
          TextAlign align, const TextEngine& engine = TextEngine::shared());

// Where `text` puts a line: the text as drawn (possibly cut) and the start of
// its baseline; none when nothing is drawn.
struct PlacedLine {
    QString shown;
    QPointF baseline;
};
std::optional<PlacedLine> placeLine(const QString& string, const QFont& font, const QRectF& rect, TextAlign align,
                                    const TextEngine& engine = TextEngine::shared());

// A name that shares one line with a text that must stay whole (a channel's
// number and name): the name cut at its end with "…" so that both fit
// `width`, but never below `leastShare` of the width (or its own width, if
// less); what still does not fit is for `text` to cut at the line's end.
// The name comes back alone, so a caller can wrap it before joining.
QString fitName(const QString& name, const QString& kept, const QFont& font, double width, double leastShare = 0.4,
                const TextEngine& engine = TextEngine::shared());

// The typographic width of the text set on one line in the font; 0 when empty.
double measure(const QString& string, const QFont& font, const TextEngine& engine = TextEngine::shared());
double measure(std::string_view utf8, const QFont& font, const TextEngine& engine = TextEngine::shared());

// The width to keep free on each side of a drafting sheet for the flags of
// a map cut into `sheets` sheets: the widest flag any node could get, its
// box margin, and the flag's reach.
double flagZone(const MapLayout& layout, const FlowPalette& palette, int sheets,
                const TextEngine& engine = TextEngine::shared());

// Draws a placed flag: a box grounded with the palette's paperLike colour
// and outlined in boxStroke, the label centred in it in the small font.
void drawFlag(QPainter& painter, const Flag& flag, const FlowPalette& palette, double smallSize, double lineWidth,
              const TextEngine& engine = TextEngine::shared());
// Draws the placed flags of a sheet in order; a box that flags side by side
// share (the same text at the same place) is drawn once.
void drawFlags(QPainter& painter, const std::vector<const Flag*>& flags, const FlowPalette& palette,
               double smallSize, double lineWidth, const TextEngine& engine = TextEngine::shared());
// The flag's box, anchored by its side at the flag's point.
QRectF flagBox(const Flag& flag, double textWidth, double smallSize);
// The ink of a rectangle's outline stroked with a mitred pen of the width:
// the ring between the rectangle grown and shrunk by half the width.
QPainterPath outlineRing(const QRectF& rect, double lineWidth);

}  // namespace rigmere::MapRenderer
