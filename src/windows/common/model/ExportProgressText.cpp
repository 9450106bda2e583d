/*
 * Turns a snapshot of an export's progress into the texts and bar fill to show. The stage picks
 * the status and fraction first; a cancel then replaces the status alone, so the bar keeps its
 * fill, and the closing line is set only when no cancel is under way.
 */
#include "windows/common/model/ExportProgressText.h"

#include <algorithm>

namespace rigmere {

std::string groupedCount(long long count) {
    const std::string digits = std::to_string(count < 0 ? -count : count);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains: 11443 gets one at i = 2,
        // with three left. The test on i keeps 204 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return count < 0 ? "-" + out : out;
}

ExportProgressShown ExportProgressShown::of(const std::string& fileName, const WorkProgress::Snapshot& progress,
                                            bool cancelling, bool closeAsked) {
    ExportProgressShown shown;
    shown.title = "Exporting \u201C" + ShownText::fileName(fileName) + "\u201D";
    using Stage = WorkProgress::Stage;
    switch (progress.stage) {
        case Stage::making: shown.status = "Making it\u2026"; break;
        case Stage::counting:
            shown.status = progress.done > 0 ? "Laying out the pages: " + ShownText::worded(groupedCount(progress.done)) +
                                                   " so far"
                                             : ShownText("Laying out the pages\u2026");
            break;
        case Stage::drawing:
            shown.status = "Page " + ShownText::worded(groupedCount(progress.done)) + " of " +
                           ShownText::worded(groupedCount(progress.total));
            // With a total of zero the fraction stays unset, which avoids the division; a done
            // count beyond the total is held at a full bar.
            if (progress.total > 0)
                shown.fraction = std::clamp(double(progress.done) / double(progress.total), 0.0, 1.0);
            break;
        case Stage::writing:
            shown.status = "Writing the file\u2026";
            shown.fraction = 1.0;
            break;
    }
    // Until the file is in place a cancel still leaves nothing.
    if (cancelling) shown.status = "Stopping\u2026";
    // The close was heard; the window waits for the file (a cancel closes
    // it at once).
    else if (closeAsked) shown.closing = "The window closes once the file is in place.";
    return shown;
}

}  // namespace rigmere
