#pragma once
#include <optional>
#include <string>
#include <vector>

#include "console/ConsoleFile.h"
#include "console/ConsoleIndex.h"
#include "windows/console/model/ConsoleItem.h"

// What the render mode photographs of a console file, apart from any window.
namespace rigmere::ConsoleShotsModel {

struct Shot {
    std::string name;
    ConsoleItem selection;
    std::string search;
    bool operator==(const Shot&) const = default;
};

// The device with the most sockets in use; of equals, the smallest id.
std::optional<int64_t> sampleDevice(const ConsoleIndex& index);

// The strip named `wanted` when there is one, else the one whose combined
// EQ departs most from flat; of equals, the smallest id.
const DigicoStrip* sampleStrip(const DigicoSession& session, const std::optional<std::string>& wanted);

// The list shots in order. `search` is RIGMERE_SHOT_SEARCH (none: "Dnt").
std::vector<Shot> shots(const ConsoleFile& file, const ConsoleIndex* index, const std::optional<std::string>& search);

}  // namespace rigmere::ConsoleShotsModel
