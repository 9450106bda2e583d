#pragma once
#include <QColor>

#include "drawing/Plate.h"

// The window colours of the current appearance (Appearance::isDark): the
// sheet palette of the day or the night. Read them while painting, never keep
// them, so a change of appearance needs only a repaint.
namespace rigmere::Tone {

const Plate& plate();

// One tone by name, for widgets that keep a colour choice across a change of
// appearance: they keep the function, not the colour (Tone::warn).
using Choice = QColor (*)();

inline QColor ground() { return plate().ground; }
inline QColor grid() { return plate().grid; }
inline QColor ink() { return plate().ink; }
inline QColor inkContext() { return plate().inkContext; }
inline QColor inkFaint() { return plate().inkFaint; }
inline QColor cell() { return plate().cell; }
inline QColor frameLine() { return plate().frameLine; }
inline QColor ok() { return plate().ok; }
inline QColor warn() { return plate().warn; }
inline QColor alarm() { return plate().alarm; }
inline QColor mute() { return plate().mute; }
inline QColor selection() { return plate().selection; }

// A colour at an opacity (0…1) on top of its own alpha.
QColor faded(QColor color, double opacity);

// The search match's background: yellow at 45 %.
QColor highlight();

// The faint one-point rule between a page's heading and its body, and
// between panes: one tone for every such line.
QColor rule();

// A table's title band and the texts on it. The band is the frame line in
// light; in dark the steel blue is laid over the cell at 60 %, so light text
// on it reads at 4.5:1 and more.
QColor bandFill();
QColor bandTitle();
QColor bandNote();

// The boundary of a control (a segment, a check box, a field, a button, a
// scroll bar's handle): at least 3:1 against the ground and the cell.
QColor controlBorder();
// What is drawn on the accent fill of a chosen segment or a ticked box.
QColor onAccent();

// The contrast ratio of the kit's measure of legibility (relative
// luminance in sRGB, (lighter + 0.05) / (darker + 0.05)), from 1 to 21.
// `front` is first laid over the opaque `back` at its own alpha.
double contrast(const QColor& front, const QColor& back);

}  // namespace rigmere::Tone
