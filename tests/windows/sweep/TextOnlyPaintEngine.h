#pragma once
// A paint engine that takes every drawing and keeps none of it: the base of
// the sweeps' recorders, which each keep only the text items painted.
#include <QPaintDevice>
#include <QPaintEngine>
#include <QSize>

namespace rigmere::test {

class TextOnlyPaintEngine : public QPaintEngine {
public:
    TextOnlyPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    Type type() const override { return QPaintEngine::User; }
};

// What a recorder's device of `size` pixels says of itself: 96 dots per
// inch, at a device pixel ratio of 1.
inline int textOnlyMetric(QPaintDevice::PaintDeviceMetric metric, QSize size) {
    switch (metric) {
        case QPaintDevice::PdmWidth: return size.width();
        case QPaintDevice::PdmHeight: return size.height();
        case QPaintDevice::PdmWidthMM: return size.width() * 254 / 960;
        case QPaintDevice::PdmHeightMM: return size.height() * 254 / 960;
        case QPaintDevice::PdmNumColors: return 0x7FFFFFFF;
        case QPaintDevice::PdmDepth: return 32;
        case QPaintDevice::PdmDpiX:
        case QPaintDevice::PdmDpiY:
        case QPaintDevice::PdmPhysicalDpiX:
        case QPaintDevice::PdmPhysicalDpiY: return 96;
        case QPaintDevice::PdmDevicePixelRatio: return 1;
        case QPaintDevice::PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
}

}  // namespace rigmere::test
