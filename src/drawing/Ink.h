#pragma once
#include <QColor>
#include <cstdint>

// The report palette. Every colour is sRGB; QColor's default spec is sRGB.
namespace rigmere::Ink {

// A colour from 0xRRGGBB with the given alpha (0...1).
QColor rgb(std::uint32_t hex, double alpha = 1);

QColor ink();
QColor muted();
QColor faint();
QColor band();
QColor zebra();
QColor rule();
QColor hair();
QColor warn();
QColor added();
QColor removed();
QColor paper();

}  // namespace rigmere::Ink
