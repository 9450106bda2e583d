/*
 * Keeps each text style of the drafting sheets in a function-local static: the first call builds
 * it, with its font, and later calls return a reference to that same object, so callers may hold
 * on to it.
 */
#include "reports/ReportStyles.h"

#include "drawing/Fonts.h"

namespace rigmere::ReportStyles {

const TextStyle& zone() {
    static const TextStyle style{Fonts::font(Fonts::Weight::semibold, 6.5), Ink::muted(), TextAlign::center, 0,
                                 false, false};
    return style;
}

const TextStyle& titleBlockTitle() {
    static const TextStyle style{Fonts::font(Fonts::Weight::semibold, 8.5), Ink::ink(), TextAlign::left, 0.4, false,
                                 true};
    return style;
}

const TextStyle& titleBlockLabel() {
    static const TextStyle style{Fonts::font(Fonts::Weight::regular, 6.2), Ink::muted(), TextAlign::left, 0.5, false,
                                 true};
    return style;
}

}  // namespace rigmere::ReportStyles
