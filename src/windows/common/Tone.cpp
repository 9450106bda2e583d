#include "windows/common/Tone.h"

#include "windows/common/Appearance.h"

namespace rigmere::Tone {

const Plate& plate() { return Plate::forAppearance(Appearance::isDark()); }

QColor faded(QColor color, double opacity) {
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QColor highlight() {
    QColor yellow = Appearance::isDark() ? QColor(255, 214, 10) : QColor(255, 204, 0);
    yellow.setAlphaF(0.45f);
    return yellow;
}

}  // namespace rigmere::Tone
