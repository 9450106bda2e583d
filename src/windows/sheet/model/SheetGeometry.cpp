/*
 * Maps between sheet and view coordinates and works out zoom factors, fitting scales and scroll
 * origins, all without state. Mapping to the view multiplies by the scale and adds the pad; the
 * way back divides, so the scale must not be zero. The origins for keeping, centring, home and
 * panning are not bounded; constrainOrigin() does that separately.
 */
#include "windows/sheet/model/SheetGeometry.h"

#include <algorithm>
#include <cmath>

namespace rigmere::SheetGeometry {

MapPoint sheetPoint(const Frame& f, MapPoint v) {
    return {(v.x - f.pad.width) / f.scale, (v.y - f.pad.height) / f.scale};
}

MapPoint viewPoint(const Frame& f, MapPoint s) { return {s.x * f.scale + f.pad.width, s.y * f.scale + f.pad.height}; }

MapRect viewRect(const Frame& f, const MapRect& r) {
    return {r.x * f.scale + f.pad.width, r.y * f.scale + f.pad.height, r.width * f.scale, r.height * f.scale};
}

MapSize documentSize(const Frame& f, MapSize sheet) {
    return {sheet.width * f.scale + 2 * f.pad.width, sheet.height * f.scale + 2 * f.pad.height};
}

double clampScale(double s, double lowest, double highest) {
    // A NaN fails this comparison and becomes the upper limit. If the limits cross, the lower one
    // wins.
    const double capped = s < highest ? s : highest;
    return lowest <= capped ? capped : lowest;
}

bool sameScale(double a, double b) { return std::fabs(a - b) <= scaleTolerance; }

double wheelFactor(double deltaY, bool precise) {
    // A delta of 3 gives 1.24 for a wheel and 1.03 for a touchpad; one event at most doubles or
    // halves the scale.
    const double f = 1 + deltaY * (precise ? 0.01 : 0.08);
    return f >= 2 ? 2 : std::max(f, 0.5);
}

MapPoint originKeeping(MapPoint under, MapPoint inClip, const Frame& f) {
    // With scale 2, pad 100, `under` 50 and `inClip` 30, the point lies at view 200 and the origin
    // becomes 170.
    return {f.scale * under.x + f.pad.width - inClip.x, f.scale * under.y + f.pad.height - inClip.y};
}

MapPoint originCentring(MapPoint s, const Frame& f, MapSize clip) {
    return originKeeping(s, {clip.width * 0.5, clip.height * 0.5}, f);
}

MapPoint homeOrigin(const Frame& f, MapSize sheet, MapSize clip) {
    const double wide = sheet.width * f.scale;
    const double inset = std::max(0.0, (clip.width - wide) * 0.5);
    const double margin = clip.width < wide ? 8 : 0;
    return {f.pad.width - inset - margin, f.pad.height - 8};
}

MapPoint constrainOrigin(MapPoint o, MapSize document, MapSize clip) {
    // The inner max keeps the upper bound from going below zero, which std::clamp does not allow.
    auto clamp = [](double v, double room) { return std::clamp(v, 0.0, std::max(0.0, room)); };
    MapPoint c{clamp(o.x, document.width - clip.width), clamp(o.y, document.height - clip.height)};
    // Replaces the clamped 0: a document 300 wide in a clip of 400 gets -50. A document that is
    // too short stays at 0 vertically.
    if (document.width < clip.width) c.x = (document.width - clip.width) * 0.5;
    return c;
}

MapPoint panOrigin(MapPoint originAtPress, MapPoint pointerAtPress, MapPoint pointer) {
    return {originAtPress.x - (pointer.x - pointerAtPress.x), originAtPress.y - (pointer.y - pointerAtPress.y)};
}

std::optional<double> fitScale(MapSize sheet, MapSize clip, double lowest) {
    if (sheet.width <= 1 || sheet.height <= 1) return std::nullopt;
    // A 1000 by 500 sheet in an 816 by 616 clip gives min(0.8, 1.2) = 0.8. The lower limit is
    // applied last, so a very large sheet can still overflow the clip.
    double s = std::min((clip.width - 16) / sheet.width, (clip.height - 16) / sheet.height);
    if (s > 1) s = 1;
    if (s < lowest) s = lowest;
    return s;
}

std::optional<double> fitRectScale(const MapRect& r, MapSize clip, double lowest, double highest) {
    if (r.width <= 1 || r.height <= 1) return std::nullopt;
    // Unlike fitScale(), this may enlarge: a 100 by 50 rectangle in a 240 by 440 clip gives 2.
    const double byWidth = (clip.width - 40) / r.width, byHeight = (clip.height - 40) / r.height;
    double s = byHeight < byWidth ? byHeight : byWidth;
    if (!(s < highest)) s = highest;
    if (s < lowest) s = lowest;
    return s;
}

}  // namespace rigmere::SheetGeometry
