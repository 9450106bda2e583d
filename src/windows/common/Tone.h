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

}  // namespace rigmere::Tone
