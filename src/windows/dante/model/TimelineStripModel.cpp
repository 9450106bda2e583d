/*
 * Turns a log's events and episodes into plain coordinates for a strip, and a click's x back into
 * a selection. Drawing and clicking each build their axis from the same span, so a click meets
 * what was drawn only when both are given the same events and width and, for an empty log, the
 * same now. Nothing is kept between calls: the selection is passed in and the new one returned.
 */
#include "windows/dante/model/TimelineStripModel.h"

#include <algorithm>
#include <cmath>

#include "live/LiveFmt.h"

namespace rigmere::TimelineStripModel {

namespace {

constexpr int64_t oneSecond = 1'000'000;

struct Reach {
    double start = 0, end = 0;  // x of the start, and of the end kept at least minBand right of it
};

// Shared by draw and click, so that a very short episode can be clicked across the same widened
// band that is drawn.
Reach reach(const Axis& axis, const Episode& episode) {
    const double x0 = axis.x(episode.start);
    return {x0, std::max(axis.x(episode.end), x0 + minBand)};
}

}  // namespace

Span span(const std::vector<const LogEvent*>& events, Instant now) {
    if (events.empty()) return {now, Instant{now.micros + oneSecond}};
    const Instant first = events.front()->time();
    const Instant last = events.back()->time();
    if (last > first) return {first, last};
    // Equal or backward end times still give a span that runs forwards.
    return {first, Instant{first.micros + oneSecond}};
}

// The floor of one second keeps x from dividing by zero. A shorter span fills only part of the
// width: with half a second, the last event stands halfway across.
Axis::Axis(const Span& span, double width)
    : lower_(span.lower),
      seconds_(std::max(1.0, double(span.upper.micros - span.lower.micros) / 1e6)),
      width_(width) {}

double Axis::x(Instant time) const {
    // With a width of 216 and a span of 10 s, a time 5 s in stands at 8 + 200 * 5 / 10 = 108.
    return pad + (width_ - 2 * pad) * (double(time.micros - lower_.micros) / 1e6) / seconds_;
}

Picture draw(const std::vector<const LogEvent*>& events, const std::vector<Episode>& episodes,
             std::optional<int64_t> selected, double width, double height, Instant now) {
    const Span s = span(events, now);
    const Axis axis(s, width);
    Picture picture;
    picture.baseY = height - baseInset;
    picture.baseLeft = pad;
    picture.baseRight = width - pad;

    // Starting at 1 keeps the division below defined even if every episode counts zero.
    size_t busiest = 1;
    for (const Episode& episode : episodes) busiest = std::max(busiest, episode.count());
    picture.bands.reserve(episodes.size());
    for (const Episode& episode : episodes) {
        const Reach r = reach(axis, episode);
        // At a height of 84 with the busiest episode counting 10, one counting 5 is 50 * 5 / 10 +
        // 10 = 35 high. The busiest is 60 high, which puts its top 10 below the strip's upper
        // edge.
        const double bandHeight = (height - 34) * double(episode.count()) / double(busiest) + 10;
        const bool isSelected = selected == episode.id;
        Band band;
        band.id = episode.id;
        band.left = r.start - 1.5;
        band.top = picture.baseY - bandHeight;
        band.width = (r.end - r.start) + 3;
        band.height = bandHeight;
        band.tone = episode.tone();
        // Without a selection all bands have the stronger opacity; with one, the others fade.
        band.opacity = !selected || isSelected ? 0.28 : 0.1;
        band.outlined = isSelected;
        picture.bands.push_back(band);
    }
    picture.ticks.reserve(events.size());
    for (const LogEvent* event : events) {
        const double x = axis.x(event->time());
        picture.ticks.push_back({x, picture.baseY - 6 - 3.0 * severity(event->kind()), picture.baseY,
                                 toneOf(event->kind())});
    }
    picture.leadingStamp = LiveFmt::stamp(s.lower);
    picture.trailingStamp = LiveFmt::stamp(s.upper);
    return picture;
}

std::optional<int64_t> click(const std::vector<const LogEvent*>& events, const std::vector<Episode>& episodes,
                             std::optional<int64_t> selected, double width, double x, Instant now) {
    if (episodes.empty()) return std::nullopt;
    const Axis axis(span(events, now), width);
    const Episode* nearest = nullptr;
    double nearestDistance = 0;
    for (const Episode& episode : episodes) {
        // The centre is that of the unwidened times, whereas the test for a hit below uses the
        // widened reach.
        const double centre = (axis.x(episode.start) + axis.x(episode.end)) / 2;
        const double distance = std::abs(centre - x);
        // The strict comparison lets the earlier episode keep a tie.
        if (!nearest || distance < nearestDistance) {
            nearest = &episode;
            nearestDistance = distance;
        }
    }
    const Reach r = reach(axis, *nearest);
    // An instant at x 100 reaches to 103, so clicks from 96 to 107 count.
    if (x < r.start - clickMargin || x > r.end + clickMargin) return std::nullopt;
    if (selected == nearest->id) return std::nullopt;
    return nearest->id;
}

}  // namespace rigmere::TimelineStripModel
