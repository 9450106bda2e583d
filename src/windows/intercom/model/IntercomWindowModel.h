#pragma once
#include <optional>
#include <string>
#include <vector>

#include "intercom/IntercomCsv.h"
#include "intercom/IntercomFile.h"
#include "windows/intercom/model/IntercomItem.h"

// What the intercom window decides apart from its widgets: where it opens,
// which page a selection shows, and what its Export menu offers.
namespace rigmere::IntercomWindowModel {

inline constexpr const char* searchPrompt = "Search roles, channels and logs";

// The given selection unchanged; otherwise the overview of a configuration,
// the event log of an export, the first unit log of a snapshot, or nothing.
std::optional<IntercomItem> initialSelection(const IntercomFile& file, std::optional<IntercomItem> given);

// The detail column's page with what it shows. `empty` is "Choose a view":
// nothing selected, or an item the file cannot show.
struct Route {
    enum class Page { empty, overview, roles, department, channels, channel, role, hardware, programs, logic, compare,
                      eventLog, log };
    Page page = Page::empty;
    const IntercomDepartment* department = nullptr;
    const IntercomChannel* channel = nullptr;
    const IntercomRole* role = nullptr;
    const LogFile* log = nullptr;
    bool operator==(const Route&) const = default;
};
Route route(const std::optional<IntercomItem>& selection, const IntercomFile& file);

// A search text the render mode hands down fills the field unless it is
// empty or begins with U+0001; none: leave the field as it is.
std::optional<std::string> searchFromRender(const std::string& renderSearch);

// The toolbar's Export menu, item by item (a separator has no title).
struct ExportItem {
    enum class Action { separator, pdf, csv, changesPDF, changesCSV, notes };
    Action action = Action::separator;
    std::string title;
    IntercomCSVKind kind = IntercomCSVKind::roles;  // for `csv`
    bool enabled = true;
    bool operator==(const ExportItem&) const = default;
};
std::vector<ExportItem> exportMenu(bool hasComparison);
// The whole menu is enabled only for a file with a configuration.
ShownText exportTooltip(bool hasConfiguration);

}  // namespace rigmere::IntercomWindowModel
