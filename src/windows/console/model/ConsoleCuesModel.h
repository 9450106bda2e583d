#pragma once
#include <string>
#include <vector>

#include "console/ConsoleIndex.h"
#include "preset/Query.h"
#include "util/ShownText.h"

namespace rigmere {

// The cues page: the session's cues in its order, narrowed to one Snapshot
// Group (0: every group) and by the search.
struct ConsoleCuesModel {
    struct Column {
        ShownText title;
        std::optional<double> width;
        bool operator==(const Column&) const = default;
    };
    struct Row {
        ShownText number, name, group, note, midi, stored;
        bool unnamed = false;  // the name reads "(no name)", in the faint ink
        bool operator==(const Row&) const = default;
    };
    struct GroupItem {
        ShownText title;
        int64_t group = 0;
        bool operator==(const GroupItem&) const = default;
    };

    static constexpr char title[] = "Cues";
    static constexpr char noCue[] = "No cue matches.";
    static const std::vector<Column>& columns();

    // The least the MIDI column (the flexible one) is given: a few messages
    // of its face on a line.
    static constexpr double leastFlexible = 140;
    // The share of its width the name, group and note columns keep when the
    // table is narrower than its fixed columns and the MIDI column's least:
    // at the window's least width the page is short of them, and the
    // stored time at the end must stay whole and in sight.
    static constexpr double keptShare = 2.0 / 3.0;
    // The columns' widths across `inner` points (the table less its padding):
    // the given widths, the MIDI column taking the rest; short of room, the
    // name, group and note columns give up width in proportion, down to
    // their kept share, so every column fits.
    static std::vector<double> columnWidths(double inner);
    // The narrowest inner width that holds every column.
    static double leastInner();

    ShownText subtitle;
    std::vector<GroupItem> groupItems;  // empty: the session names no group, so no picker
    std::vector<Row> rows;
    size_t total = 0;

    ConsoleCuesModel(const ConsoleIndex& index, const Query& query, int64_t group);
    ShownText countText() const;
};

}  // namespace rigmere
