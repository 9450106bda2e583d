/*
 * Draws an EQ response from a model made once in the constructor. paintEvent lays down the grid
 * and its labels, then the stage curves, the combined curve and the band dots, each over what came
 * before. Curves, dots and grid lines are all placed through the model's x and y with the widget's
 * present size, so they stay in step when it is resized.
 */
#include "windows/console/ConsoleEQPlot.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "windows/common/Faces.h"
#include "windows/common/ShownSentence.h"
#include "windows/common/Tone.h"

namespace rigmere {
namespace {

QColor colourOf(const Colour& c) { return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue)); }

// drawText takes a baseline, so the text is set half of ascent minus descent below the centre:
// with an ascent of 10 and a descent of 2 the baseline lies 4 lower.
void centredText(QPainter& painter, const QPointF& centre, const QString& text) {
    const QFontMetricsF metrics(painter.font());
    const double width = metrics.horizontalAdvance(text);
    painter.drawText(QPointF(centre.x() - width / 2, centre.y() + (metrics.ascent() - metrics.descent()) / 2), text);
}

}  // namespace

ConsoleEQPlot::ConsoleEQPlot(const DigicoEQSet& eq, QWidget* parent) : QWidget(parent), model_(eq) {
    setMinimumSize(200, 120);
}

void ConsoleEQPlot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width(), h = height();
    const double areaWidth = w - EQPlotModel::left - EQPlotModel::right;
    const double areaHeight = h - EQPlotModel::top - EQPlotModel::bottom;
    painter.fillRect(rect(), Tone::cell());
    painter.setPen(QPen(Tone::faded(Tone::frameLine(), 0.45), 1));
    painter.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));

    const QColor faint = Tone::inkFaint();
    painter.setFont(Faces::mono(10));
    for (const auto& line : model_.frequencyLines) {
        const double x = model_.x(line.value, w);
        painter.setPen(QPen(Tone::faded(Tone::frameLine(), 0.18), 0.5));
        painter.drawLine(QPointF(x, EQPlotModel::top), QPointF(x, areaHeight + EQPlotModel::top));
        painter.setPen(faint);
        // The cap holds back the label of a line near the right edge; the line itself stays at its
        // true x.
        centredText(painter, QPointF(std::min(x, areaWidth + 34), h - 9), shownText(line.label));
    }
    for (const auto& line : model_.levelLines) {
        const double y = model_.y(line.value, h);
        // The zero line is drawn stronger and thicker than the other levels, as the reference for
        // boost and cut.
        const bool zero = line.value == 0;
        painter.setPen(QPen(Tone::faded(Tone::frameLine(), zero ? 0.45 : 0.18), zero ? 1 : 0.5));
        painter.drawLine(QPointF(EQPlotModel::left, y), QPointF(EQPlotModel::left + areaWidth, y));
        painter.setPen(faint);
        centredText(painter, QPointF(26, y), shownText(line.label));
    }

    const auto& frequencies = EQMath::frequencies();
    // Pairs level i with frequency i and stops at the shorter list. A NaN lifts the pen, so the
    // curve has a gap there and resumes with moveTo.
    auto pathOf = [&](const std::vector<double>& levels) {
        QPainterPath path;
        bool open = false;
        for (size_t i = 0; i < levels.size() && i < frequencies.size(); ++i) {
            if (std::isnan(levels[i])) {
                open = false;
                continue;
            }
            const QPointF point(model_.x(frequencies[i], w), model_.y(levels[i], h));
            if (open) path.lineTo(point);
            else path.moveTo(point);
            open = true;
        }
        return path;
    };
    painter.setBrush(Qt::NoBrush);
    for (const auto& stage : model_.stages) {
        QPen pen(Tone::faded(stage.mustard ? Tone::warn() : Tone::selection(), 0.75), 1, Qt::SolidLine, Qt::FlatCap,
                 Qt::MiterJoin);
        pen.setMiterLimit(10);
        // Dash lengths count in pen widths; this pen is 1 wide, so they need no scaling.
        if (stage.dashed) pen.setDashPattern({4, 3});
        painter.setPen(pen);
        painter.drawPath(pathOf(stage.levels));
    }
    if (model_.combined) {
        painter.setPen(QPen(Tone::ink(), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(pathOf(model_.combined->levels));
    }
    for (const auto& dot : model_.dots) {
        const QPointF centre(model_.x(dot.frequency, w), model_.y(dot.gain, h));
        const QColor colour = colourOf(dot.colour);
        if (dot.filled) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(centre, 4, 4);
        } else {
            painter.setPen(QPen(colour, 1.6));
            painter.setBrush(Qt::NoBrush);
            // The ring's pen is 1.6 wide and reaches 0.8 beyond its radius, so 3.2 gives the same
            // outer radius of 4 as a filled dot.
            painter.drawEllipse(centre, 4 - 0.8, 4 - 0.8);
        }
    }
}

}  // namespace rigmere
