/*
 * Holds the window's decisions as plain functions over the file and the selection, keeping no
 * state of their own. initialSelection proposes an item when the window opens, and route resolves
 * an item into a page together with the record it shows. The two are separate on purpose of use: a
 * given selection is passed on unchecked, and route is where one that the file cannot show falls
 * back to the empty page. The export functions describe the menu as data for the toolbar.
 */
#include "windows/intercom/model/IntercomWindowModel.h"

namespace rigmere::IntercomWindowModel {

// The order decides for files that hold several things: one with both a configuration and an event
// log opens on the overview. The files are checked for emptiness before front() is called.
std::optional<IntercomItem> initialSelection(const IntercomFile& file, std::optional<IntercomItem> given) {
    if (given) return given;
    if (file.index()) return IntercomItem::of(IntercomItem::Case::overview);
    if (file.eventLog()) return IntercomItem::of(IntercomItem::Case::eventLog);
    if (file.snapshot() && !file.snapshot()->files().empty())
        return IntercomItem::log(file.snapshot()->files().front().name);
    return std::nullopt;
}

// Sets at most one of the record pointers, the one its page needs. They are borrowed from the
// file's index or snapshot, so a Route must not be used after those are gone.
Route route(const std::optional<IntercomItem>& selection, const IntercomFile& file) {
    using Case = IntercomItem::Case;
    using Page = Route::Page;
    if (!selection) return {};
    const IntercomIndex* index = file.index();
    // These pages need a configuration but no particular record, so the presence of an index alone
    // decides between the page and the empty one.
    const auto configured = [&](Page page) { return index ? Route{page} : Route{}; };
    switch (selection->which) {
    case Case::overview: return configured(Page::overview);
    case Case::roles: return configured(Page::roles);
    case Case::channels: return configured(Page::channels);
    case Case::hardware: return configured(Page::hardware);
    case Case::programs: return configured(Page::programs);
    case Case::logic: return configured(Page::logic);
    case Case::compare: return configured(Page::compare);
    case Case::department: {
        const IntercomDepartment* found = index ? index->department(selection->text) : nullptr;
        if (!found) return {};
        Route r{Page::department};
        r.department = found;
        return r;
    }
    case Case::channel: {
        const IntercomChannel* found = index ? index->channel(selection->number) : nullptr;
        if (!found) return {};
        Route r{Page::channel};
        r.channel = found;
        return r;
    }
    case Case::role: {
        // The id alone may not single out a role, so the ordinal says which of those sharing it is
        // meant.
        const IntercomRole* found = index ? index->role(selection->number, selection->ordinal) : nullptr;
        if (!found) return {};
        Route r{Page::role};
        r.role = found;
        return r;
    }
    case Case::eventLog: return file.eventLog() ? Route{Page::eventLog} : Route{};
    case Case::log: {
        if (!file.snapshot()) return {};
        for (const LogFile& log : file.snapshot()->files())
            if (log.name == selection->text) {
                Route r{Page::log};
                r.log = &log;
                return r;
            }
        return {};
    }
    }
    // Every case above returns, so only a value that no case names gets here.
    return {};
}

std::optional<std::string> searchFromRender(const std::string& renderSearch) {
    // The emptiness test has to come first, since front() on an empty string is undefined.
    if (renderSearch.empty() || renderSearch.front() == '\x01') return std::nullopt;
    return renderSearch;
}

// The list has the same 13 entries with or without a comparison. Only the enabled flag of the two
// changes items differs, so the menu keeps its layout.
std::vector<ExportItem> exportMenu(bool hasComparison) {
    using Action = ExportItem::Action;
    std::vector<ExportItem> items;
    items.push_back({Action::pdf, "PDF Report\u2026"});
    // A default item is a separator: its action already says so and its title is empty.
    items.push_back({});
    // Programs before GPIO and Logic here, unlike the order of the lists.
    for (IntercomCSVKind kind : {IntercomCSVKind::roles, IntercomCSVKind::channels, IntercomCSVKind::hardware,
                                 IntercomCSVKind::settings, IntercomCSVKind::programs, IntercomCSVKind::logic})
        items.push_back({Action::csv, std::string(title(kind)) + " CSV\u2026", kind});
    items.push_back({});
    // The kind means nothing for the changes items. It is spelled out only because the fields are
    // filled in order and enabled comes after it.
    items.push_back({Action::changesPDF, "Changes PDF\u2026", IntercomCSVKind::roles, hasComparison});
    items.push_back({Action::changesCSV, "Changes CSV\u2026", IntercomCSVKind::roles, hasComparison});
    items.push_back({});
    items.push_back({Action::notes, "Notes\u2026"});
    return items;
}

ShownText exportTooltip(bool hasConfiguration) {
    return hasConfiguration ? ShownText("The roles by department as a PDF, or as CSV")
                            : ShownText("This file holds logs and no configuration, so there is nothing to export");
}

}  // namespace rigmere::IntercomWindowModel
