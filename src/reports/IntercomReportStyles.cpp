/*
 * Builds the fixed set of text styles and colours that the intercom roles report draws with. Each
 * accessor keeps its value in a function-local static, so later calls hand out the same one;
 * styles come back by reference, colours by copy. The styles share one helper that sets left
 * alignment, and take their colours from the common Ink set or from the report's own IntercomInk
 * accessors.
 */
#include "reports/IntercomReportStyles.h"

#include "drawing/Fonts.h"
#include "drawing/Ink.h"

namespace rigmere {
namespace {

using W = Fonts::Weight;

// `singleLine` comes last, so a style that wants it has to spell out tracking and uppercase as
// well; that is why many entries below carry `0, false, true`.
TextStyle make(W weight, double size, QColor color, double tracking = 0, bool uppercase = false,
               bool singleLine = false) {
    return TextStyle{Fonts::font(weight, size), color, TextAlign::left, tracking, uppercase, singleLine};
}

}  // namespace

namespace IntercomInk {

QColor bandNote() { static const QColor c = Ink::rgb(0xC9CCBF); return c; }
QColor amber() { static const QColor c = Ink::rgb(0xFFD27A); return c; }
QColor amberLine() { static const QColor c = Ink::rgb(0xB98312); return c; }
QColor teal() { static const QColor c = Ink::rgb(0x0B7285); return c; }

}  // namespace IntercomInk

namespace IntercomStyles {

// The variadic part carries a whole argument list through to make(), so an entry may stop early
// and take the defaults. The static sits inside the function, so a font is built when its style is
// first asked for and not at program load.
#define RIGMERE_INTERCOM_STYLE(name, ...)                 \
    const TextStyle& name() {                             \
        static const TextStyle style = make(__VA_ARGS__); \
        return style;                                     \
    }

RIGMERE_INTERCOM_STYLE(roleName, W::semibold, 8.5, Ink::ink())
RIGMERE_INTERCOM_STYLE(deviceName, W::regular, 7.5, Ink::ink())
RIGMERE_INTERCOM_STYLE(unitName, W::regular, 6.3, Ink::muted(), 0, false, true)
RIGMERE_INTERCOM_STYLE(keyName, W::semibold, 8, Ink::ink(), 0, false, true)
RIGMERE_INTERCOM_STYLE(mark, W::regular, 6.3, Ink::muted(), 0, false, true)
RIGMERE_INTERCOM_STYLE(markStrong, W::semibold, 6.3, Ink::ink(), 0, false, true)
RIGMERE_INTERCOM_STYLE(keyLabel, W::semibold, 5.6, Ink::faint(), 0.5, true, true)
RIGMERE_INTERCOM_STYLE(quiet, W::italic, 7.5, Ink::muted(), 0, false, true)
RIGMERE_INTERCOM_STYLE(deptTitle, W::semibold, 10, Ink::paper(), 0, false, true)
RIGMERE_INTERCOM_STYLE(deptNote, W::regular, 7.5, IntercomInk::bandNote(), 0, false, true)
RIGMERE_INTERCOM_STYLE(legend, W::regular, 7, Ink::ink())
RIGMERE_INTERCOM_STYLE(stamp, W::bold, 7.5, Ink::ink(), 0.7, false, true)
RIGMERE_INTERCOM_STYLE(keyLine, W::regular, 6.3, Ink::muted(), 0, false, true)
RIGMERE_INTERCOM_STYLE(keyLineStrong, W::semibold, 6.3, Ink::muted(), 0, false, true)
RIGMERE_INTERCOM_STYLE(tealMark, W::semibold, 6.3, IntercomInk::teal(), 0, false, true)
RIGMERE_INTERCOM_STYLE(faintMark, W::regular, 6.3, Ink::faint(), 0, false, true)
RIGMERE_INTERCOM_STYLE(keyNameWarn, W::semibold, 8, Ink::warn(), 0, false, true)

#undef RIGMERE_INTERCOM_STYLE

}  // namespace IntercomStyles
}  // namespace rigmere
