#pragma once
#include <optional>
#include <string>
#include <vector>

#include "preset/Query.h"
#include "switches/SwitchRig.h"
#include "util/ShownText.h"
#include "windows/switches/model/SwitchItem.h"

namespace rigmere {

// The switch window's sidebar: the views the rig allows, never filtered,
// then its switches that pass the search, each with its name's first match
// marked. Filtering never changes the window's selection.
struct SwitchSidebarModel {
    // A row's title as shown, and where the search's first match stands in it.
    struct Title {
        ShownText text;
        std::optional<TextRange> match;  // byte range in `text`; none when nothing to mark
        bool operator==(const Title&) const = default;
    };
    struct Row {
        Title title;         // a view's plain title, or a switch's name with its match
        std::string symbol;  // empty for a switch
        SwitchItem item;
        // The title ends in what tells the switch from another of its host
        // name ("· M4250 · 2 of 2"): a row too narrow for it cuts the middle
        // and keeps that end in view.
        bool tellsAtEnd = false;
        bool operator==(const Row&) const = default;
    };
    struct Section {
        ShownText header;
        std::vector<Row> rows;
        bool operator==(const Section&) const = default;
    };

    std::vector<Section> sections;

    SwitchSidebarModel(const SwitchRig& rig, const Query& query);

    // Whether a switch passes the sidebar's search: its name, model or file name.
    static bool passes(const SwitchConfig& sw, const Query& query);
};

}  // namespace rigmere
