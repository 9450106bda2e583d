/*
 * Paints episode bands, event ticks and two end stamps on a time axis, and turns a left click into
 * a selection. TimelineStripModel works out both the picture and the click's result from what
 * source_ gives at that moment. The picture is then cached, so whoever alters the events, episodes
 * or selection must call changed() before the strip shows it.
 */
#include "windows/dante/TimelineStrip.h"

#include <QMouseEvent>
#include <QPainter>

#include "windows/common/Faces.h"
#include "windows/common/Tone.h"
#include "windows/dante/EventTones.h"

namespace rigmere {

TimelineStrip::TimelineStrip(Source source, Clock clock, QWidget* parent)
    : QWidget(parent), source_(std::move(source)), clock_(std::move(clock)) {
    setMinimumHeight(40);
}

void TimelineStrip::changed() {
    cached_.reset();
    update();
}

// Comparing sizes here makes a resize rebuild the picture without a resize handler. The reference
// points into the cache, so it must not be kept across changed() or a later rebuild.
const TimelineStripModel::Picture& TimelineStrip::picture() const {
    if (!cached_ || cachedSize_ != size()) {
        cached_ = makePicture();
        cachedSize_ = size();
    }
    return *cached_;
}

// A null list counts as an empty one, and a missing `selected` as no selection. The static empties
// let either branch bind by reference, so a long log is not copied.
TimelineStripModel::Picture TimelineStrip::makePicture() const {
    static const std::vector<const LogEvent*> noEvents;
    static const std::vector<Episode> noEpisodes;
    return TimelineStripModel::draw(source_.events ? *source_.events : noEvents,
                                    source_.episodes ? *source_.episodes : noEpisodes,
                                    source_.selected ? source_.selected() : std::nullopt, width(), height(), clock_());
}

void TimelineStrip::clickAt(double x) {
    static const std::vector<const LogEvent*> noEvents;
    static const std::vector<Episode> noEpisodes;
    const auto next = TimelineStripModel::click(source_.events ? *source_.events : noEvents,
                                                source_.episodes ? *source_.episodes : noEpisodes,
                                                source_.selected ? source_.selected() : std::nullopt, width(), x,
                                                clock_());
    if (onSelect) onSelect(next);
}

void TimelineStrip::paintEvent(QPaintEvent*) {
    const auto& p = picture();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Flat caps: a line of one point ends where it is told to.
    painter.setPen(QPen(Tone::faded(Tone::frameLine(), 0.5), 1, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(p.baseLeft, p.baseY), QPointF(p.baseRight, p.baseY));

    for (const auto& band : p.bands) {
        const QRectF rect(band.left, band.top, band.width, band.height);
        const QColor colour = colourOf(band.tone);
        painter.fillRect(rect, Tone::faded(colour, band.opacity));
        if (band.outlined) {
            painter.setPen(QPen(colour, 1));
            painter.setBrush(Qt::NoBrush);
            // The pen is centred on its path, so the half-unit inset keeps the outline within the
            // band: one from 10 to 20 is drawn along 10.5 and 19.5.
            painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
    // A long log puts many ticks on one point: each run of one colour is
    // drawn in one call, in the log's order, over the bands.
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap));
    std::vector<QLineF> run;
    for (size_t i = 0; i < p.ticks.size(); ++i) {
        const auto& tick = p.ticks[i];
        run.emplace_back(tick.x, tick.bottom, tick.x, tick.top);
        // A run closes at the last tick or where the next tone differs: tones A, A, B make two
        // calls, of two lines and of one. Sorting by tone would save calls but change which tick
        // lies on top.
        if (i + 1 == p.ticks.size() || p.ticks[i + 1].tone != tick.tone) {
            QPen pen = painter.pen();
            pen.setColor(colourOf(tick.tone));
            painter.setPen(pen);
            painter.drawLines(run.data(), int(run.size()));
            run.clear();
        }
    }

    const QFont stampFont = Faces::mono(9.5);
    painter.setFont(stampFont);
    painter.setPen(Tone::inkFaint());
    const QFontMetricsF metrics(stampFont);
    // drawText places text by its baseline, so the ascent is added to the wanted top: 51 in a
    // strip 64 high.
    const double baseline = height() - 13 + metrics.ascent();
    const QString leading = QString::fromStdString(p.leadingStamp);
    const QString trailing = QString::fromStdString(p.trailingStamp);
    painter.drawText(QPointF(8, baseline), leading);
    painter.drawText(QPointF(width() - 8 - metrics.horizontalAdvance(trailing), baseline), trailing);
}

void TimelineStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    clickAt(event->position().x());
}

}  // namespace rigmere
