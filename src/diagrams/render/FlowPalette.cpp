/*
 * Fills in the colours and fonts that the diagrams are drawn with. screen builds a new palette by
 * value from the Plate of the light or dark appearance; print hands out one shared palette mixed
 * from the report inks. Both set onPaper along with windowBackground, and paperLike later chooses
 * its ground from that pair.
 */
#include "diagrams/render/FlowPalette.h"

#include "drawing/Fonts.h"
#include "drawing/Ink.h"
#include "drawing/Plate.h"

namespace rigmere {
namespace {

// The given alpha replaces the colour's own instead of multiplying it. The colour comes in by
// value, so the Plate entry it was copied from keeps its opacity.
QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(float(alpha));
    return c;
}

// Qt 6.4 offers no window background per appearance, so the two grounds of a
// desktop window are fixed here and chosen by the same flag as the Plate.
QColor windowGround(bool dark) { return dark ? Ink::rgb(0x323232) : Ink::rgb(0xECECEC); }

}  // namespace

QColor FlowPalette::paperLike() const { return onPaper ? Ink::paper() : windowBackground; }

QFont FlowPalette::font(double size, bool bold) const {
    return Fonts::font(bold ? Fonts::Weight::semibold : Fonts::Weight::regular, size);
}

QFont FlowPalette::mono(double size, bool bold) const {
    return Fonts::mono(bold ? Fonts::Weight::semibold : Fonts::Weight::regular, size);
}

FlowPalette FlowPalette::screen(bool dark) {
    const Plate& p = Plate::forAppearance(dark);
    FlowPalette palette;
    palette.ink = p.ink;
    palette.muted = p.inkFaint;
    palette.line = withAlpha(p.inkContext, 0.85);
    palette.hot = p.selection;
    palette.boxFill = p.cell;
    palette.boxStroke = withAlpha(p.frameLine, 0.8);
    palette.centerFill = withAlpha(p.selection, dark ? 0.16 : 0.1);
    palette.centerStroke = withAlpha(p.selection, 0.7);
    palette.warn = p.warn;
    palette.port = p.ink;
    palette.onPaper = false;
    palette.windowBackground = windowGround(dark);
    return palette;
}

const FlowPalette& FlowPalette::print() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid; C++ makes this initialisation happen once even when threads race to it.
    static const FlowPalette palette = [] {
        FlowPalette p;
        p.ink = Ink::ink();
        p.muted = Ink::muted();
        p.line = Ink::rgb(0x26291F, 0.55);
        p.hot = Ink::ink();
        p.boxFill = Ink::zebra();
        p.boxStroke = Ink::rule();
        p.centerFill = Ink::band();
        p.centerStroke = Ink::rule();
        p.warn = Ink::warn();
        p.port = Ink::ink();
        p.onPaper = true;
        p.windowBackground = Ink::paper();
        return p;
    }();
    return palette;
}

}  // namespace rigmere
