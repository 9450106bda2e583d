/*
 * Builds the sidebar's sections in a fixed order: views, departments, channels, logs. The
 * constructor does all the work from the file and the query, and each row carries the IntercomItem
 * it selects, which find later compares to get back from a selection to a position. The search
 * narrows departments and channels only; views and logs stay whole. Positions from find hold only
 * for this model, since another query can shift the rows.
 */
#include "windows/intercom/model/IntercomSidebarModel.h"


namespace rigmere {
namespace {

using Case = IntercomItem::Case;

IntercomSidebarModel::Section views(const IntercomFile& file, std::optional<int64_t> compareCount) {
    IntercomSidebarModel::Section section{"Views", {}};
    if (file.index()) {
        struct Entry {
            ShownText text;
            const char* symbol;
            Case which;
        };
        // Built on the first call and then shared by later ones. Compare has to stay last, because
        // the badge below is put on whichever row is at the back.
        static const Entry entries[] = {
            {"Overview", "doc.text", Case::overview},
            {"Roles", "person.2", Case::roles},
            {"Channels", "point.3.connected.trianglepath.dotted", Case::channels},
            {"Hardware", "cable.connector", Case::hardware},
            {"Programs", "music.note.list", Case::programs},
            {"GPIO and logic", "bolt.horizontal", Case::logic},
            {"Compare", "arrow.triangle.branch", Case::compare},
        };
        for (const Entry& entry : entries) section.rows.push_back({entry.text, entry.symbol, IntercomItem::of(entry.which)});
        // Must run before the event log row is added, or the badge would land on that row. No
        // comparison yet counts as 0, which is not drawn.
        section.rows.back().badge = int(compareCount.value_or(0));
    }
    if (file.eventLog())
        section.rows.push_back({"Event log", "list.bullet.rectangle", IntercomItem::of(Case::eventLog)});
    return section;
}

// An empty query keeps a department even if it has no roles, while under any other query such a
// department is hidden. The walk stops at the first match.
bool anyRoleMatches(const IntercomIndex& index, const IntercomDepartment& department, const Query& query) {
    if (query.isEmpty()) return true;
    for (const IntercomRole& role : department.roles)
        if (index.matches(role, query)) return true;
    return false;
}

}  // namespace

IntercomSidebarModel::IntercomSidebarModel(const IntercomFile& file, const Query& query,
                                           std::optional<int64_t> compareCount) {
    // A file with neither a configuration nor an event log gets no views heading at all, so its
    // logs can be the first section.
    if (file.index() || file.eventLog()) sections.push_back(views(file, compareCount));
    if (const IntercomIndex* index = file.index()) {
        Section departments{"Departments", {}};
        for (const IntercomDepartment& department : index->departments()) {
            // A department is judged by its roles alone. A query found only in its title does not
            // keep it here unless a role matches as well.
            if (!anyRoleMatches(*index, department, query)) continue;
            ShownText text = ShownText::name(department.title());
            if (department.words) text += " \u00B7 " + ShownText::name(*department.words);
            departments.rows.push_back({std::move(text), {}, IntercomItem::department(department.code)});
        }
        sections.push_back(std::move(departments));

        Section channels{"Channels", {}};
        for (const IntercomChannel& channel : index->system().channels) {
            // The notes kept for a channel are not searched here.
            if (!index->matches(channel, query, {})) continue;
            ShownText name = ShownText::name(channel.name);
            // Taken from the shown text, not the raw name, so the range fits what is drawn, and
            // before the text is moved into the row.
            auto range = highlightRange(name.text(), query);
            channels.rows.push_back({std::move(name), {}, IntercomItem::channel(channel.id), {}, range});
        }
        sections.push_back(std::move(channels));
    }
    if (file.snapshot() && !file.snapshot()->files().empty()) {
        Section logs{"Logs", {}};
        for (const LogFile& log : file.snapshot()->files())
            logs.rows.push_back({logText(log), logSymbol(log), IntercomItem::log(log.name), ShownText::fileName(log.name, std::string::npos)});
        sections.push_back(std::move(logs));
    }
}

// Compares whole items, section by section, and returns the first equal row. A department or
// channel hidden by the search is not found, so the caller must be ready for no result.
std::optional<std::pair<size_t, size_t>> IntercomSidebarModel::find(const IntercomItem& item) const {
    for (size_t s = 0; s < sections.size(); ++s)
        for (size_t r = 0; r < sections[s].rows.size(); ++r)
            if (sections[s].rows[r].item == item) return std::pair{s, r};
    return std::nullopt;
}

// Compares the full name, folder included, so a log that merely shares the report's file name
// elsewhere keeps its own title.
ShownText IntercomSidebarModel::logText(const LogFile& log) {
    return log.name == firmwareReport ? ShownText("Firmware report") : ShownText::fileName(log.title());
}

std::string IntercomSidebarModel::logSymbol(const LogFile& log) {
    return log.folder() == "DATA/log" ? "archivebox" : "doc.plaintext";
}

}  // namespace rigmere
