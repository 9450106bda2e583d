#pragma once
#include <optional>
#include <string>

#include "util/ShownText.h"
#include "util/WorkProgress.h"

namespace rigmere {

// What the progress sheet of an export says and shows: its title, the line
// under the bar and how full the bar is. Cancel stays live at every stage,
// the writing too, until the file is in place.
struct ExportProgressShown {
    ShownText title;                 // "Exporting “Main rig - Patch Report.pdf”"
    ShownText status;                // "Page 1,204 of 11,443"
    std::optional<double> fraction;  // 0…1; none while the total is not known
    // Once the user has closed the window while the export runs: that it
    // closes when the file is in place. Empty otherwise.
    ShownText closing;

    bool operator==(const ExportProgressShown&) const = default;

    // `fileName` is the last path component of the target, shown through
    // the file-name step; `cancelling` once the user has cancelled and the
    // work has not yet stopped; `closeAsked` once the user has closed the
    // export's window.
    static ExportProgressShown of(const std::string& fileName, const WorkProgress::Snapshot& progress,
                                  bool cancelling, bool closeAsked = false);
};

// A count with its thousands grouped by commas: "11,443".
std::string groupedCount(long long count);

}  // namespace rigmere
