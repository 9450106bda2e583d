#pragma once
#include <QColor>
#include <QFont>

namespace rigmere {

// The colours and fonts every preset diagram is drawn with: the per-device
// flow diagram, the signal-flow map and the network map.
struct FlowPalette {
    QColor ink;           // main text, ordinary rows
    QColor muted;         // secondary text, idle channels, path tags
    QColor line;          // wires
    QColor hot;           // what the pointer is over
    QColor boxFill;       // boxes of other devices
    QColor boxStroke;
    QColor centerFill;    // the central box
    QColor centerStroke;
    QColor warn;          // problems, devices absent from the preset
    QColor port;          // port marks

    // Whether the drawing lands on report paper. Kept as a flag rather than
    // inferred from the ink colour, which screen and print could come to share.
    bool onPaper = false;
    // The ground of the window the sheet sits in; unused on paper.
    QColor windowBackground;

    // The ground behind small text tags and flags, so they hide the lines
    // beneath them: the paper on paper, the window background on screen.
    QColor paperLike() const;

    // Plex Sans (Mono), semibold when bold, regular otherwise, at a size in points.
    QFont font(double size, bool bold) const;
    QFont mono(double size, bool bold) const;

    // The screen palette of the light or dark appearance, from the theme's
    // sheet colours; built anew on each call.
    static FlowPalette screen(bool dark);
    // The report palette, from the report colours; nothing is highlighted on
    // paper, so `hot` is the ink.
    static const FlowPalette& print();
};

}  // namespace rigmere
