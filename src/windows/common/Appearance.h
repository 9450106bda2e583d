#pragma once

// The one light-or-dark flag of the application. Qt 6.4 has no colour-scheme
// API, so the windows read this flag (through Tone) instead of the platform's
// appearance. The first guess comes from the palette's window lightness; the
// render mode sets it explicitly for each picture.
namespace rigmere::Appearance {

bool isDark();

// Sets the flag and gives the application a palette in the matching tones, so
// Qt's own controls follow. Every widget then receives a PaletteChange event
// (widgets that cache tone-dependent pixmaps drop them there) and repaints.
// Without a QApplication only the flag changes.
void setDark(bool dark);

// The first guess, from the platform palette as the application starts:
// dark when its window colour is darker than mid-grey.
void guessFromPalette();

}  // namespace rigmere::Appearance
