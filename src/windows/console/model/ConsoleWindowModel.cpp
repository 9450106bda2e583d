/*
 * Decides from the file, the index and the selection what the console window opens on, asks for
 * and shows. A selection is not checked when it is given; route checks it against the data each
 * time and falls back to the empty page.
 */
#include "windows/console/model/ConsoleWindowModel.h"

namespace rigmere::ConsoleWindowModel {

std::optional<ConsoleItem> initialSelection(const ConsoleFile& file, std::optional<ConsoleItem> given) {
    // Taken even if the file lacks its data; route then gives the empty page.
    if (given) return given;
    return ConsoleItem::of(file.session() ? ConsoleItem::Case::overview : ConsoleItem::Case::log);
}

ShownText searchPrompt(const ConsoleFile& file) {
    return file.session() ? ShownText("Search channels, sockets and the log") : ShownText("Search the log");
}

Route route(const std::optional<ConsoleItem>& selection, const ConsoleFile& file, const ConsoleIndex* index) {
    using Case = ConsoleItem::Case;
    using Page = Route::Page;
    if (!selection) return {};
    const bool hasLog = file.log().has_value();
    switch (selection->which) {
    // The one page that needs neither index, log nor engine.
    case Case::overview: return {Page::overview, std::nullopt};
    case Case::channels: return index ? Route{Page::channels, std::nullopt} : Route{};
    case Case::outputs: return index ? Route{Page::outputs, std::nullopt} : Route{};
    case Case::io: return index ? Route{Page::io, std::nullopt} : Route{};
    case Case::cues: return index ? Route{Page::cues, std::nullopt} : Route{};
    case Case::macros: return index ? Route{Page::macros, std::nullopt} : Route{};
    case Case::device: {
        if (!index) return {};
        // The selection holds a device's id, the route its position, so the id is looked up here.
        // An id not in this session gives the empty page.
        const auto& devices = index->session().devices;
        for (size_t i = 0; i < devices.size(); ++i)
            if (devices[i].id() == selection->deviceId) return {Page::io, i};
        return {};
    }
    case Case::log: return hasLog ? Route{Page::log, std::nullopt} : Route{};
    case Case::loads: return hasLog ? Route{Page::loads, std::nullopt} : Route{};
    case Case::engine: return file.engine() ? Route{Page::engine, std::nullopt} : Route{};
    }
    return {};
}

std::optional<std::string> searchFromRender(const std::string& renderSearch) {
    // The empty test must come first: front() on an empty string is undefined.
    if (renderSearch.empty() || renderSearch.front() == '\x01') return std::nullopt;
    return renderSearch;
}

}  // namespace rigmere::ConsoleWindowModel
