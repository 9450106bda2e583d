/*
 * Prints a figure over one or more landscape sheets. sheetFigure opens a page for each sheet it
 * prints, sets the band, draws the frame, maps the sheet's slice of the figure into the area
 * inside that frame, and paints the title block last so that it covers the slice's corner. The
 * same path runs with or without a painter: without one the pages, bands and cursor moves still
 * happen, while the frame, figure and title block are skipped, so both passes arrive at the same
 * pages.
 */
#include "reports/ReportFigures.h"

#include <QPainter>
#include <QPen>
#include <algorithm>
#include <string_view>

#include "drawing/Ink.h"
#include "reports/ReportStyles.h"
#include "util/Text.h"

namespace rigmere {
namespace {

// The miter join keeps the corners of the border square. Pen and brush stay changed afterwards, so
// callers wrap this in save and restore.
void strokeRect(QPainter& p, const QRectF& r, double width) {
    QPen pen(Ink::ink(), width);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

// The flat cap ends a line exactly at its end points, so a zone tick does not poke through the
// border it meets.
void line(QPainter& p, QPointF a, QPointF b, double width) {
    QPen pen(Ink::ink(), width);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(a, b);
}

}  // namespace

void drawDraftingFrame(Composer& c, const QRectF& o, double inset) {
    QPainter* p = c.painter();
    if (!p) return;
    const QRectF in = o.adjusted(inset, inset, -inset, -inset);
    p->save();
    strokeRect(*p, o, 1.0);
    strokeRect(*p, in, 0.5);
    p->restore();

    int i = 0;
    // Stopping 1 short of the right edge keeps a rounding remainder from becoming a zone: a frame
    // two zones and 0.5 wide gets two letters, not three. A wider remainder does get its own,
    // narrower zone, whose letter is centred through `end`.
    for (double x = o.left(); x < o.right() - 1; x += SheetTiling::zoneSize, ++i) {
        const double end = std::min(x + SheetTiling::zoneSize, o.right());
        // The first zone starts on the border itself, so it needs no tick.
        if (i > 0) {
            p->save();
            line(*p, {x, o.top()}, {x, in.top()}, 0.5);
            line(*p, {x, in.bottom()}, {x, o.bottom()}, 0.5);
            p->restore();
        }
        // The index stops at 12, so zones past the thirteenth repeat its letter instead of reading
        // beyond the letters.
        const std::string letter(1, SheetTiling::zoneLetters[static_cast<size_t>(std::min(i, 12))]);
        const double left = (x + end) / 2 - 8;
        c.text(letter, ReportStyles::zone(), QRectF(left, o.top() + 2, 16, 11));
        c.text(letter, ReportStyles::zone(), QRectF(left, in.bottom() + 1, 16, 11));
    }
    int j = 0;
    for (double y = o.top(); y < o.bottom() - 1; y += SheetTiling::zoneSize, ++j) {
        const double end = std::min(y + SheetTiling::zoneSize, o.bottom());
        if (j > 0) {
            p->save();
            line(*p, {o.left(), y}, {in.left(), y}, 0.5);
            line(*p, {in.right(), y}, {o.right(), y}, 0.5);
            p->restore();
        }
        const std::string number = std::to_string(j + 1);
        const double top = (y + end) / 2 - 6;
        c.text(number, ReportStyles::zone(), QRectF(o.left() + 1, top, 12, 12));
        c.text(number, ReportStyles::zone(), QRectF(in.right() + 1, top, 12, 12));
    }
}

void drawTitleBlock(Composer& c, const QRectF& r, int sheet, int sheetCount, const std::string& devices,
                    const std::string& kind, const std::string& drawn) {
    QPainter* p = c.painter();
    if (!p) return;
    const double h = r.height() / 3;
    const double d = r.left() + 0.62 * r.width();
    p->save();
    // The figure is already drawn under this corner, so the block is filled with paper before its
    // lines and text go on.
    p->fillRect(r, Ink::paper());
    strokeRect(*p, r, 0.8);
    line(*p, {r.left(), r.top() + h}, {r.right(), r.top() + h}, 0.5);
    line(*p, {r.left(), r.top() + 2 * h}, {r.right(), r.top() + 2 * h}, 0.5);
    line(*p, {d, r.top() + h}, {d, r.bottom()}, 0.5);
    p->restore();

    const ReportMeta& meta = c.meta();
    // Gives the text box of a row counted from 0, set 2 below the row's upper line. In a block 44
    // high, row 1 starts 44 / 3 + 2, about 16.7, below the top.
    auto box = [&](int row, double left, double right) {
        return QRectF(left, r.top() + row * h + 2, right - left, h - 2);
    };
    const std::string revision = meta.revision.empty() ? "NTS" : "REV " + text::upper(meta.revision);
    // The width 238 is fixed, not taken from `r`: it fits the 250 wide block sheetFigure passes,
    // with 6 left on either side.
    c.text(text::upper(meta.subject), ReportStyles::titleBlockTitle(), QRectF(r.left() + 6, r.top() + 2, 238, h - 2));
    c.text(kind + " \u00B7 " + text::upper(devices), ReportStyles::titleBlockLabel(), box(1, r.left() + 6, d - 2));
    c.text("SHEET " + std::to_string(sheet) + " OF " + std::to_string(sheetCount), ReportStyles::titleBlockLabel(),
           box(1, d + 6, r.right() - 2));
    c.text("DRAWN " + text::upper(drawn) + " \u00B7 RIGMERE " + text::upper(meta.appVersion),
           ReportStyles::titleBlockLabel(), box(2, r.left() + 6, d - 2));
    c.text(revision, ReportStyles::titleBlockLabel(), box(2, d + 6, r.right() - 2));
}

void sheetFigure(Composer& c, const SheetFigure& figure, const std::string& note, const std::string& drawn,
                 const SheetSample& sample) {
    // Deterministic, so both passes open the same sheets; a figure without
    // size has none and prints nothing in either pass.
    SheetTiling::Tiling tiling = figure.tiling();
    if (tiling.empty()) return;
    if (c.painter()) figure.holdFlags(tiling);
    const int n = tiling.count();
    for (int i = 1; i <= n; ++i) {
        // A sheet the sample refuses opens no page, but `i` still counts it.
        if (sample && !sample(i, n)) continue;
        const SheetTiling::Sheet& sheet = tiling.sheets[static_cast<size_t>(i - 1)];
        c.beginPage(true);
        const std::string title =
            n == 1 ? figure.bandTitle()
                   : figure.bandTitle() + " \u2014 sheet " + std::to_string(i) + " of " + std::to_string(n);
        c.sectionBand(title, note, 40);
        const QRectF frame(Composer::marginLeft(), c.y(), c.contentWidth(), c.contentBottom() - c.y());
        drawDraftingFrame(c, frame, 14);
        const QRectF area = frame.adjusted(14, 14, -14, -14);
        if (QPainter* p = c.painter()) {
            p->save();
            // A report stopping in the drawing leaves the painter as it found it.
            struct Restore {
                QPainter* painter;
                ~Restore() { painter->restore(); }
            } restore{p};
            // Centres the slice across the area: 1000 units at scale 0.5 in an area 700 wide start
            // 100 from its left. The last translate acts on figure points first, bringing the
            // slice's corner (x0, y0) to the origin before scaling, so these three calls cannot
            // change places.
            p->translate(area.left() + (area.width() - sheet.sliceW * sheet.scale) / 2, area.top() + 4);
            p->scale(sheet.scale, sheet.scale);
            p->translate(-sheet.x0, -sheet.y0);
            // Set after the transforms, so the rectangle is in figure coordinates; intersecting
            // keeps a clip that is already in force.
            p->setClipRect(QRectF(sheet.x0, sheet.y0, sheet.sliceW, sheet.sliceH), Qt::IntersectClip);
            figure.draw(*p, n >= 2 ? &sheet : nullptr, tiling);
        }
        drawTitleBlock(c, QRectF(area.right() - 250, area.bottom() - 44, 250, 44), i, n, figure.titleDevices(),
                       figure.kind(), drawn);
        c.setY(c.contentBottom());
    }
}

}  // namespace rigmere
