#pragma once
#include <QFont>

#include "drawing/Fonts.h"

// The theme's screen faces: IBM Plex Sans and Mono when the report fonts are
// registered, else the system faces. Sizes are points of the window theme,
// where one point is one device-independent pixel, and may be fractional:
// the font asks for exactly that size, though Qt 6.4 draws a widget's text at
// the nearest whole pixel size (12.5 draws as 13).
namespace rigmere::Faces {

using Weight = Fonts::Weight;

QFont sans(double size, Weight weight = Weight::regular);
QFont mono(double size, Weight weight = Weight::regular);

// The same face with extra space after every letter, in points.
QFont tracked(QFont font, double tracking);

// A report face resized for the screen: Qt sizes fonts in points of the
// paint device's logical resolution, so a size in pixels needs the screen's.
QFont onScreen(QFont font, double size);

}  // namespace rigmere::Faces

namespace rigmere {
// The sans face, as the pages name it.
inline QFont face(double size, Faces::Weight weight) { return Faces::sans(size, weight); }
}  // namespace rigmere
