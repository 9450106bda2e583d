#pragma once
#include <string>
#include <vector>

#include "preset/PresetIndex.h"
#include "util/ShownText.h"

namespace rigmere {

// What the Dante overview says above its device table: the title lines, the
// stat tiles and the facts, all worded from the read index. The table's
// rows are DeviceTableModel's.
struct OverviewModel {
    enum class Tone { ink, warn, secondary };

    struct Tile {
        ShownText value;
        ShownText label;
        bool warn = false;
        bool small = false;
        bool operator==(const Tile&) const = default;
    };
    struct Fact {
        ShownText caption;
        ShownText value;
        Tone tone = Tone::ink;
        bool operator==(const Fact&) const = default;
    };

    static constexpr char attentionLabel[] = "Need attention";
    static constexpr char attentionTooltip[] = "List them, and go to the device on either end";
    static constexpr char noticeTitle[] = "No devices in this export";
    static constexpr char noticeAdvice[] =
        "Export again while Dante Controller lists the rig's devices, and the patch, clocks and events open here.";

    ShownText title;     // the preset's name, or "Untitled preset"
    ShownText subtitle;  // file, date, format or live summary
    // An export that lists no devices: no tiles, no facts, the notice in
    // place of the table.
    bool emptyExport = false;
    std::vector<ShownText> noticeLines;
    std::vector<Tile> tiles;
    size_t attentionTile = 2;  // the "Need attention" tile's place in `tiles`
    bool attentionOpens = false;  // at least one problem: the tile opens the list
    std::vector<Fact> facts;
    bool showNetwork = false;  // the table's placement columns

    static OverviewModel build(const PresetIndex& index);
};

}  // namespace rigmere
