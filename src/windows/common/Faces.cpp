#include "windows/common/Faces.h"

#include <QGuiApplication>
#include <QHash>
#include <QScreen>

namespace rigmere::Faces {

namespace {

double screenDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

// Looking a face up in the font database costs far more than painting a
// line, and painters ask for faces on every paint: keep each one made.
QFont cached(bool monospaced, Weight weight, double size) {
    static QHash<quint64, QFont> faces;
    const quint64 key = (quint64(monospaced) << 40) | (quint64(weight) << 32) | quint64(qRound64(size * 1000));
    if (auto it = faces.constFind(key); it != faces.constEnd()) return *it;
    const QFont made = onScreen(monospaced ? Fonts::mono(weight, size) : Fonts::font(weight, size), size);
    faces.insert(key, made);
    return made;
}

}  // namespace

QFont onScreen(QFont font, double size) {
    font.setPointSizeF(size * 72.0 / screenDpi());
    return font;
}

QFont sans(double size, Weight weight) { return cached(false, weight, size); }

QFont mono(double size, Weight weight) { return cached(true, weight, size); }

QFont tracked(QFont font, double tracking) {
    font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return font;
}

}  // namespace rigmere::Faces
