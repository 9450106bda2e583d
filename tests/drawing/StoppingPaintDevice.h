#pragma once
#include <QPaintDevice>
#include <QPaintEngine>

#include <climits>
#include <cstdint>

#include "util/WorkProgress.h"

namespace rigmere::fakes {

// A page that counts what is painted on it (each call a painter makes to
// its engine: a path, a line, a rectangle, a text) and asks the work to stop
// as the given call comes: a drawing stopped at any moment of any of its
// passes, told by what was painted rather than by time.
class StoppingPaintDevice : public QPaintDevice {
public:
    StoppingPaintDevice(WorkProgress& progress, int64_t stopAt, int width, int height)
        : engine_(progress, stopAt), width_(width), height_(height) {}
    ~StoppingPaintDevice() override = default;

    QPaintEngine* paintEngine() const override { return &engine_; }
    // What was painted, and what of it after the stop was asked for.
    int64_t painted() const { return engine_.painted; }
    int64_t paintedAfterTheStop() const {
        return engine_.stopAt > 0 && engine_.painted > engine_.stopAt ? engine_.painted - engine_.stopAt : 0;
    }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth: return width_;
            case PdmHeight: return height_;
            case PdmWidthMM: return width_ * 254 / 720;
            case PdmHeightMM: return height_ * 254 / 720;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY: return 72;
            case PdmDepth: return 32;
            case PdmNumColors: return INT_MAX;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
            default: return 0;
        }
    }

private:
    struct Engine : QPaintEngine {
        Engine(WorkProgress& progress, int64_t stopAt)
            : QPaintEngine(QPaintEngine::AllFeatures), progress(progress), stopAt(stopAt) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        Type type() const override { return QPaintEngine::User; }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { paint(); }
        void drawPath(const QPainterPath&) override { paint(); }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { paint(); }
        void drawLines(const QLineF*, int) override { paint(); }
        void drawRects(const QRectF*, int) override { paint(); }
        void drawEllipse(const QRectF&) override { paint(); }
        void drawPoints(const QPointF*, int) override { paint(); }
        void drawTextItem(const QPointF&, const QTextItem&) override { paint(); }
        void paint() {
            if (++painted == stopAt) progress.cancel();
        }
        WorkProgress& progress;
        int64_t stopAt;
        int64_t painted = 0;
    };
    mutable Engine engine_;
    int width_, height_;
};

}  // namespace rigmere::fakes
