#pragma once
#include <optional>
#include <string>
#include <vector>

#include "console/ConsoleFile.h"
#include "console/ConsoleIndex.h"
#include "util/ShownText.h"
#include "windows/common/model/StripedTable.h"

namespace rigmere {

// The overview page's texts, tiles and tables, worked out from the file and
// the index: the session block when there is an index, the log block when
// the file holds a log.
struct ConsoleOverviewModel {
    struct Tile {
        ShownText value;
        ShownText label;
        bool warn = false;
        bool small = false;
        bool operator==(const Tile&) const = default;
    };
    struct Note {
        ShownText text;
        bool warn = false;
        bool operator==(const Note&) const = default;
    };

    ShownText title;
    ShownText subtitle;

    // Session block.
    std::vector<Tile> sessionTiles;
    std::optional<Note> unreadNote;
    std::optional<StripedTable> devices;

    // Log block.
    std::optional<Note> spanNote;
    std::vector<Tile> logTiles;
    std::optional<StripedTable> latestLoads;
    std::optional<StripedTable> lastDayAlerts;

    ConsoleOverviewModel(const ConsoleFile& file, const ConsoleIndex* index);

    static constexpr size_t latestLoadsShown = 5;
    static constexpr size_t lastDayAlertsShown = 12;
};

}  // namespace rigmere
