#pragma once
#include <optional>

#include "switches/EngageTopology.h"
#include "util/ShownText.h"

// The Topology page's texts and the size of its sheet, apart from the view.
namespace rigmere::SwitchTopologyPageModel {

// Sheet points per unit of the drawing's own coordinates.
inline constexpr double magnify = 3.0;
// The margin the reader leaves around everything it read, in drawing units.
inline constexpr double contentMargin = 8;

inline constexpr char emptyTitle[] = "No Engage drawing";
inline constexpr char emptySymbol[] = "point.3.connected.trianglepath.dotted";
inline constexpr char emptyDescription[] =
    "Engage's tech-support file (Engage_TechSupport_\u2026.zip) holds its topology drawing of the site. Choose it to "
    "see the drawing and check every link it shows against these configurations.";
inline constexpr char chooseButton[] = "Choose Engage's Tech-Support File\u2026";
// Shown over the sheet when the drawing's SVG cannot be drawn.
inline constexpr char notDrawable[] = "Rigmere cannot draw this drawing: its SVG is not a document it can read.";

// "Engage's drawing of Arena, 2024-05-17 14:03:59 · 5 switches · 4 links · 0 greyed out"
ShownText caption(const EngageTopology& engage);
// The caption in two parts joined by the separator: the drawing's site and
// date, which give way when the row is short, and the counts, which stay.
inline constexpr char captionSeparator[] = " \u00B7 ";
ShownText captionPlace(const EngageTopology& engage);
ShownText captionCounts(const EngageTopology& engage);

struct Size {
    double width = 0, height = 0;
    bool operator==(const Size&) const = default;
};
// The part of the drawing the sheet shows, in the drawing's own
// coordinates: the content rectangle, grown to hold the ink of every text
// with the content's own margin once that ink is measured (the reader only
// estimates how far a switch's name reaches); zero without content.
EngageRect shownRect(const EngageTopology& engage, const std::optional<EngageRect>& textInk);
// That part magnified.
Size sheetSize(const EngageRect& shown);
// The content rectangle magnified; zero without content.
Size sheetSize(const EngageTopology& engage);
// Whether anything is drawn: the view box has a width and a height.
bool drawable(const EngageTopology& engage);

}  // namespace rigmere::SwitchTopologyPageModel
