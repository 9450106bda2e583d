#pragma once
#include <optional>
#include <string>
#include <vector>

#include "windows/dante/model/Episodes.h"

namespace rigmere {

// The geometry of the strip that shows a whole event log on one time axis:
// a tick per event, a band behind each episode as high as the episode is
// busy, and the two ends' time stamps. Points, y growing downwards, in the
// strip's own frame. The clock is handed in: an empty log's axis starts now.
namespace TimelineStripModel {

inline constexpr double pad = 8;          // left and right of the axis
inline constexpr double baseInset = 14;   // the base line above the bottom edge
inline constexpr double clickMargin = 4;  // beyond a band's reference ends
inline constexpr double minBand = 3;      // an instant's band still has a width

struct Span {
    Instant lower;
    Instant upper;
};

// From the first event to the last (by position), or one second from the
// first when the last is not later; one second from `now` without events.
Span span(const std::vector<const LogEvent*>& events, Instant now);

// Where a time stands across the width.
class Axis {
public:
    Axis(const Span& span, double width);
    double x(Instant time) const;

private:
    Instant lower_;
    double seconds_;  // at least 1
    double width_;
};

struct Band {
    int64_t id = 0;
    double left = 0, top = 0, width = 0, height = 0;
    EventTone tone = EventTone::ok;
    double opacity = 0;
    bool outlined = false;
    bool operator==(const Band&) const = default;
};

struct Tick {
    double x = 0, top = 0, bottom = 0;
    EventTone tone = EventTone::ok;
    bool operator==(const Tick&) const = default;
};

struct Picture {
    double baseY = 0;
    double baseLeft = 0, baseRight = 0;
    std::vector<Band> bands;  // in episode order, behind the ticks
    std::vector<Tick> ticks;  // in event order
    std::string leadingStamp, trailingStamp;
};

Picture draw(const std::vector<const LogEvent*>& events, const std::vector<Episode>& episodes,
             std::optional<int64_t> selected, double width, double height, Instant now);

// The selection after a click at `x`: the nearest episode by its centre (the
// earlier on a tie) toggles when the click falls on its band or within the
// margin; anything else clears the selection.
std::optional<int64_t> click(const std::vector<const LogEvent*>& events, const std::vector<Episode>& episodes,
                             std::optional<int64_t> selected, double width, double x, Instant now);

}  // namespace TimelineStripModel
}  // namespace rigmere
