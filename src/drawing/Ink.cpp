/*
 * Builds each palette colour from a packed hex value on its first call and keeps it in a
 * function-local static, so later calls just copy it.
 */
#include "drawing/Ink.h"

namespace rigmere::Ink {

QColor rgb(std::uint32_t hex, double alpha) {
    QColor c;
    // Each byte becomes a fraction of 255: 0x96600F gives red 150/255, green 96/255 and blue
    // 15/255. Bits above the low 24 are masked off.
    c.setRgbF(float((hex >> 16) & 0xFF) / 255.0f, float((hex >> 8) & 0xFF) / 255.0f, float(hex & 0xFF) / 255.0f,
              float(alpha));
    return c;
}

QColor ink() { static const QColor c = rgb(0x26291F); return c; }
QColor muted() { static const QColor c = rgb(0x6B6E60); return c; }
QColor faint() { static const QColor c = rgb(0x9A9D90); return c; }
QColor band() { static const QColor c = rgb(0xECE8DC); return c; }
QColor zebra() { static const QColor c = rgb(0xF5F3EC); return c; }
QColor rule() { static const QColor c = rgb(0x26291F, 0.35); return c; }
QColor hair() { static const QColor c = rgb(0x26291F, 0.14); return c; }
QColor warn() { static const QColor c = rgb(0x96600F); return c; }
QColor added() { static const QColor c = rgb(0x1A7A3F); return c; }
QColor removed() { static const QColor c = rgb(0xA8341E); return c; }
QColor paper() { static const QColor c = rgb(0xFFFFFF); return c; }

}  // namespace rigmere::Ink
