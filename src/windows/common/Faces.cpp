#include "windows/common/Faces.h"

#include <QGuiApplication>
#include <QScreen>

namespace rigmere::Faces {

namespace {

double screenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

}  // namespace

QFont onScreen(QFont font, double size) {
    font.setPointSizeF(size * 72.0 / screenDpi());
    return font;
}

QFont sans(double size, Weight weight) {
    Fonts::registerFonts();
    return onScreen(Fonts::font(weight, size), size);
}

QFont mono(double size, Weight weight) {
    Fonts::registerFonts();
    return onScreen(Fonts::mono(weight, size), size);
}

QFont tracked(QFont font, double tracking) {
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

}  // namespace rigmere::Faces
