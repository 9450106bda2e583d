#pragma once
#include <QIcon>
#include <QPixmap>

#include "windows/common/Tone.h"

// The window icons: glyphs of the Tabler set (resources/icons), asked for by
// the symbol names the pages use ("doc.text", "magnifyingglass"), drawn in a
// tone so every machine shows the same pictures.
namespace rigmere::Icons {

bool exists(const QString& name);

// The glyph in `color`, `size` points square, for a device pixel ratio.
// A null pixmap for an unknown name.
QPixmap pixmap(const QString& name, double size, const QColor& color, double devicePixelRatio = 1.0);

// An icon for buttons, menus and lists that draws the glyph in the tone of
// the appearance at the moment it is painted.
QIcon icon(const QString& name, Tone::Choice tone = Tone::inkContext);

// The application's own icon, for windows and the welcome window.
QIcon applicationIcon();

}  // namespace rigmere::Icons
