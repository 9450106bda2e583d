#pragma once
#include <optional>
#include <string>

#include "console/ConsoleFile.h"
#include "console/ConsoleIndex.h"
#include "util/ShownText.h"
#include "windows/console/model/ConsoleItem.h"

// What the console window decides apart from its widgets: where it opens,
// what its search field asks, and which page a selection shows.
namespace rigmere::ConsoleWindowModel {

// The given selection unchanged, else the overview for a file with a
// session and the log for one without.
std::optional<ConsoleItem> initialSelection(const ConsoleFile& file, std::optional<ConsoleItem> given);

ShownText searchPrompt(const ConsoleFile& file);

// The detail column's page. `empty` stands for "Choose a view": no
// selection, or a page whose data the file lacks.
struct Route {
    enum class Page { empty, overview, channels, outputs, io, cues, macros, log, loads, engine };
    Page page = Page::empty;
    // The I/O page of one device: its position among the session's devices.
    std::optional<size_t> device;
    bool operator==(const Route&) const = default;
};
Route route(const std::optional<ConsoleItem>& selection, const ConsoleFile& file, const ConsoleIndex* index);

// A search text the render mode hands down fills the field unless it is
// empty or begins with U+0001; none: leave the field as it is.
std::optional<std::string> searchFromRender(const std::string& renderSearch);

}  // namespace rigmere::ConsoleWindowModel
