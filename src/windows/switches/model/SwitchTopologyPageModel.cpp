/*
 * Words the Topology page's caption and works out how large its sheet is. Rectangles stay in the
 * drawing's own units until sheetSize multiplies them by `magnify`, so a rectangle passed to it
 * must not be magnified already.
 */
#include "windows/switches/model/SwitchTopologyPageModel.h"

#include "windows/common/model/ComposedLine.h"
#include "windows/switches/model/SwitchHeading.h"

namespace rigmere::SwitchTopologyPageModel {

ShownText caption(const EngageTopology& engage) {
    return captionPlace(engage) + captionSeparator + captionCounts(engage);
}

ShownText captionPlace(const EngageTopology& engage) {
    return joinPresentShown(
        {"Engage's drawing" + (engage.site.empty() ? ShownText() : " of " + ShownText::name(engage.site)),
         ShownText::name(engage.drawn)},
        ", ");
}

ShownText captionCounts(const EngageTopology& engage) {
    int64_t greyed = 0;
    for (const auto& sw : engage.switches)
        if (sw.greyed) ++greyed;
    return SwitchHeading::count(int64_t(engage.switches.size()), "switch") + " \u00B7 " +
           SwitchHeading::count(int64_t(engage.links.size()), "link") + " \u00B7 " + ShownText::number(greyed) +
           " greyed out";
}

EngageRect shownRect(const EngageTopology& engage, const std::optional<EngageRect>& textInk) {
    // Without content the ink is ignored, so text alone does not give the sheet a size.
    if (!textInk || engage.content == EngageRect{}) return engage.content;
    // Ink that ends at x = 100 makes the rectangle reach at least 108; a union only grows the
    // content, never trims it.
    return engage.content.united(textInk->outset(contentMargin));
}

// A part of 200 by 100 units gives a sheet of 600 by 300 points.
Size sheetSize(const EngageRect& shown) { return {shown.spanX() * magnify, shown.spanY() * magnify}; }

Size sheetSize(const EngageTopology& engage) { return sheetSize(engage.content); }

bool drawable(const EngageTopology& engage) { return engage.viewBox.width > 0 && engage.viewBox.height > 0; }

}  // namespace rigmere::SwitchTopologyPageModel
