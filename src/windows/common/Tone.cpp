/*
 * Derives the window's colours from the plate of the current appearance and measures the contrast
 * between two colours. Nothing is cached: each tone asks Appearance::isDark again when called, so
 * callers get the new colours on their next paint.
 */
#include "windows/common/Tone.h"

#include <algorithm>
#include <cmath>

#include "windows/common/Appearance.h"

namespace rigmere::Tone {

const Plate& plate() { return Plate::forAppearance(Appearance::isDark()); }

QColor faded(QColor color, double opacity) {
    // Multiplies the alpha already there: 0.5 faded by 0.8 becomes 0.4.
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QColor highlight() {
    QColor yellow = Appearance::isDark() ? QColor(255, 214, 10) : QColor(255, 204, 0);
    yellow.setAlphaF(0.45f);
    return yellow;
}

QColor rule() { return faded(ink(), 0.15); }

namespace {

// Treats the back as opaque and returns an opaque colour; a back with alpha of its own must be
// made opaque first, as contrast does.
QColor over(const QColor& front, const QColor& back) {
    const double a = front.alphaF();
    return QColor::fromRgbF(float(front.redF() * a + back.redF() * (1 - a)),
                            float(front.greenF() * a + back.greenF() * (1 - a)),
                            float(front.blueF() * a + back.blueF() * (1 - a)));
}

double luminance(const QColor& c) {
    const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

}  // namespace

QColor bandFill() { return Appearance::isDark() ? over(faded(frameLine(), 0.6), cell()) : frameLine(); }
QColor bandTitle() { return Appearance::isDark() ? ink() : ground(); }
QColor bandNote() { return Appearance::isDark() ? inkContext() : faded(ground(), 0.8); }

QColor controlBorder() { return inkFaint(); }
QColor onAccent() { return ground(); }

double contrast(const QColor& front, const QColor& back) {
    QColor opaqueBack = back;
    opaqueBack.setAlphaF(1.0f);
    // Black on white gives 1.05 / 0.05 = 21, and equal colours give 1. Taking the larger luminance
    // as numerator makes light on dark and dark on light count alike.
    const double a = luminance(over(front, opaqueBack)), b = luminance(opaqueBack);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace rigmere::Tone
