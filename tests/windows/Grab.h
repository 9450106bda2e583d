#pragma once
#include <QDir>
#include <QImage>
#include <QWidget>

#include "windows/common/Appearance.h"

namespace rigmere::test {

// Grabs a widget in one appearance at one device pixel per point, and keeps
// the picture as <name>-light.png or <name>-dark.png under ui-shots/ in the
// build folder, for a person to look at.
inline QImage grabIn(QWidget& widget, const QString& name, bool dark) {
    Appearance::setDark(dark);
    widget.ensurePolished();
    if (!widget.testAttribute(Qt::WA_Resized)) widget.resize(widget.sizeHint());
    QImage image = widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QDir().mkpath(QStringLiteral(RIGMERE_UI_SHOTS));
    image.save(QStringLiteral(RIGMERE_UI_SHOTS "/") + name + (dark ? "-dark.png" : "-light.png"));
    Appearance::setDark(false);
    return image;
}

// The same widget grabbed in the light and the dark appearance.
inline void grabBoth(QWidget& widget, const QString& name) {
    grabIn(widget, name, false);
    grabIn(widget, name, true);
}

// The colour `over` at its alpha laid on an opaque `under`, as painting does.
inline QColor blended(const QColor& over, const QColor& under) {
    const double a = over.alphaF();
    return QColor::fromRgbF(float(over.redF() * a + under.redF() * (1 - a)), float(over.greenF() * a + under.greenF() * (1 - a)),
                            float(over.blueF() * a + under.blueF() * (1 - a)));
}

// Colours equal within rounding of 8-bit channels.
inline bool near(const QColor& a, const QColor& b, int tolerance = 2) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace rigmere::test
