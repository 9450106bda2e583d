#pragma once
#include <optional>

#include "diagrams/layout/MapLayout.h"

// The arithmetic of the zoomable sheet, free of any window. The view is the
// whole padded document: the sheet drawn at `scale`, with a pad as large as
// the visible area on every side, so that any sheet point can be scrolled to
// the middle. The clip is the visible part of the view; its origin is the
// scroll position. View and sheet coordinates both grow downwards.
namespace rigmere::SheetGeometry {

inline constexpr double minScale = 0.2;
inline constexpr double maxScale = 4;
// Scales closer than this are the same zoom.
inline constexpr double scaleTolerance = 0.0001;

// Where the sheet lies in the view.
struct Frame {
    double scale = 1;
    MapSize pad;
};

MapPoint sheetPoint(const Frame& frame, MapPoint view);
MapPoint viewPoint(const Frame& frame, MapPoint sheet);
MapRect viewRect(const Frame& frame, const MapRect& sheet);
// The sheet scaled, plus the pad on both sides.
MapSize documentSize(const Frame& frame, MapSize sheet);

// The scale held within the limits, the upper limit tested first.
double clampScale(double scale, double lowest, double highest);
bool sameScale(double a, double b);

// The zoom factor of one wheel step with a zoom modifier held: positive
// deltas (away from the user) zoom in. Precise (touchpad) deltas are in
// points and count less than a wheel's lines.
double wheelFactor(double deltaY, bool precise);

// The clip origin that keeps the sheet point `under` at `inClip` (its offset
// from the clip's top-left corner) once the view is at `frame`.
MapPoint originKeeping(MapPoint under, MapPoint inClip, const Frame& frame);
// The clip origin that puts the sheet point at the centre of a clip.
MapPoint originCentring(MapPoint sheet, const Frame& frame, MapSize clip);
// The clip origin of the sheet's home: 8 points below its top, its left
// edge 8 points in when the sheet is wider than the clip, else centred.
MapPoint homeOrigin(const Frame& frame, MapSize sheet, MapSize clip);
// The clip origin held inside the document; a document narrower than the
// clip is centred across it (a negative origin).
MapPoint constrainOrigin(MapPoint origin, MapSize document, MapSize clip);
// The clip origin while the sheet is dragged by the hand: the sheet follows
// the pointer. Window coordinates grow downwards too.
MapPoint panOrigin(MapPoint originAtPress, MapPoint pointerAtPress, MapPoint pointer);

// The scale that shows the whole sheet with 8 points to spare on every side,
// never above actual size nor below the lower limit; none for a sheet of a
// point or less in either direction.
std::optional<double> fitScale(MapSize sheet, MapSize clip, double lowest);
// The scale that shows a sheet rectangle with 20 points to spare, within
// both limits; none for a rectangle of a point or less in either direction.
std::optional<double> fitRectScale(const MapRect& rect, MapSize clip, double lowest, double highest);

}  // namespace rigmere::SheetGeometry
