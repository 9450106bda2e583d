/*
 * Builds the fixed set of text styles for reports. A macro turns each row of the table below into
 * one static member function, which passes the row to make() and hands back a reference to the
 * style it keeps. Code that needs another alignment takes a copy through with(), so the shared
 * styles stay as listed.
 */
#include "drawing/TextStyle.h"

#include "drawing/Fonts.h"

namespace rigmere {
namespace {

using W = Fonts::Weight;

TextStyle make(W weight, double size, QColor color, TextAlign align = TextAlign::left, double tracking = 0,
               bool uppercase = false, bool singleLine = false) {
    // Filled by position, so the order must follow the fields of TextStyle; uppercase and
    // singleLine are both bool, and swapping them would still compile.
    return TextStyle{Fonts::font(weight, size), color, align, tracking, uppercase, singleLine};
}

}  // namespace

// The static sits inside the function, so a font is asked for at the first call and not while the
// program is loading.
#define RIGMERE_PRESET(name, ...)                      \
    const TextStyle& TextStyle::name() {               \
        static const TextStyle style = make(__VA_ARGS__); \
        return style;                                  \
    }

// A row may stop early and take make()'s defaults but cannot skip an argument: footer spells out 0
// and false to reach singleLine.
RIGMERE_PRESET(title, W::semibold, 20, Ink::ink())
RIGMERE_PRESET(subtitle, W::regular, 9.5, Ink::muted())
RIGMERE_PRESET(body, W::regular, 9, Ink::ink())
RIGMERE_PRESET(bodyMuted, W::regular, 9, Ink::muted())
RIGMERE_PRESET(band, W::semibold, 9.5, Ink::ink())
RIGMERE_PRESET(bandNote, W::regular, 8, Ink::muted(), TextAlign::right)
RIGMERE_PRESET(subhead, W::semibold, 8.5, Ink::ink())
RIGMERE_PRESET(colHead, W::semibold, 6.8, Ink::muted(), TextAlign::left, 0.6, true)
RIGMERE_PRESET(cell, W::regular, 8, Ink::ink())
RIGMERE_PRESET(cellStrong, W::semibold, 8, Ink::ink())
RIGMERE_PRESET(cellMuted, W::regular, 8, Ink::muted())
RIGMERE_PRESET(cellWarn, W::semibold, 8, Ink::warn())
RIGMERE_PRESET(cellAdded, W::semibold, 8, Ink::added())
RIGMERE_PRESET(cellRemoved, W::semibold, 8, Ink::removed())
RIGMERE_PRESET(kvKey, W::semibold, 6.8, Ink::muted(), TextAlign::left, 0.5, true)
RIGMERE_PRESET(kvValue, W::regular, 8.5, Ink::ink())
RIGMERE_PRESET(factNumber, W::semibold, 15, Ink::ink())
RIGMERE_PRESET(factLabel, W::semibold, 6.5, Ink::muted(), TextAlign::left, 0.6, true)
RIGMERE_PRESET(running, W::semibold, 6.8, Ink::muted(), TextAlign::left, 0.8, true, true)
RIGMERE_PRESET(runningRight, W::semibold, 6.8, Ink::muted(), TextAlign::right, 0.8, true, true)
RIGMERE_PRESET(footer, W::regular, 6.8, Ink::muted(), TextAlign::left, 0, false, true)
RIGMERE_PRESET(footerCenter, W::regular, 6.8, Ink::muted(), TextAlign::center, 0, false, true)
RIGMERE_PRESET(footerRight, W::regular, 6.8, Ink::muted(), TextAlign::right, 0, false, true)

#undef RIGMERE_PRESET

}  // namespace rigmere
