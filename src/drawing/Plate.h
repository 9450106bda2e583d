#pragma once
#include <QColor>

namespace rigmere {

// The sheet colours of the window theme, one set for the light appearance and
// one for the dark. Qt 6.4 has no colour-scheme API, so callers pick a set by
// their own appearance flag.
struct Plate {
    QColor ground, grid, ink, inkContext, inkFaint, cell, frameLine, ok, warn, alarm, mute, selection;

    static const Plate& day();
    static const Plate& night();
    static const Plate& forAppearance(bool dark) { return dark ? night() : day(); }
};

}  // namespace rigmere
