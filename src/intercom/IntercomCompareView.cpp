/*
 * Builds the line that identifies a save by its file name and a date.
 */
#include "intercom/IntercomCompareView.h"

#include "preset/Fmt.h"
#include "util/FileNameText.h"
#include "util/QuotedText.h"

namespace rigmere::IntercomCompareView {

std::string line(const IntercomSystem& system) {
    if (system.saved) return text::shownFileName(system.fileName) + " \u00B7 saved " + Fmt::date(system.saved);
    // Reached only without a save date; the different wording keeps the file's date from passing
    // as the time of saving.
    if (system.fileModified)
        return text::shownFileName(system.fileName) + " \u00B7 file dated " + Fmt::date(system.fileModified);
    return text::shownFileName(system.fileName);
}

}  // namespace rigmere::IntercomCompareView
