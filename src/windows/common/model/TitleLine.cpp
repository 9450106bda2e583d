/*
 * Splits one line between a title and the text beside it, dropping that text when its share would
 * be too small to show.
 */
#include "windows/common/model/TitleLine.h"

#include <algorithm>

namespace rigmere {

TitleLine shareTitleLine(double titleWidth, double asideWidth, double gap, double available, double leastAside) {
    available = std::max(0.0, available);
    if (asideWidth <= 0) return {std::min(titleWidth, available), 0};
    if (titleWidth + gap + asideWidth <= available) return {titleWidth, asideWidth};
    const double line = std::max(0.0, available - gap);
    // For a title of 200, 100 beside it, a gap of 10 and 220 available, the line is 210: the title
    // gets 140, the other text 70.
    const double title = std::min(titleWidth, std::max(line - asideWidth, line * 2 / 3));
    const double aside = std::min(asideWidth, line - title);
    if (aside < leastAside) return {std::min(titleWidth, available), 0};
    return {title, aside};
}

}  // namespace rigmere
