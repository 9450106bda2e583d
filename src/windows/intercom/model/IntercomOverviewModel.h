#pragma once
#include <optional>
#include <string>
#include <vector>

#include "intercom/FileNotes.h"
#include "intercom/IntercomFile.h"
#include "util/ShownText.h"
#include "windows/intercom/model/IntercomItem.h"

namespace rigmere {

// The overview of a configuration: the heading (which follows the show name
// as it is typed), the count tiles, the facts and the departments table. The
// tiles, facts and departments never change while the file is open; only
// the heading is worded again from the notes.
struct IntercomOverviewModel {
    struct Heading {
        ShownText title;
        ShownText subtitle;
        bool operator==(const Heading&) const = default;
    };
    struct Tile {
        ShownText value;
        ShownText caption;
        bool warn = false;
        std::optional<IntercomItem> opens;  // none: the tile is not a button
        ShownText toolTip;
        bool operator==(const Tile&) const = default;
    };
    struct Department {
        std::string code;
        ShownText title;
        std::optional<ShownText> words;
        ShownText roles;  // the count, in decimal
        ShownText what;   // the device mix, or the Central Station's own keys
        bool operator==(const Department&) const = default;
    };

    static constexpr double tileWidth = 148, departmentWidth = 190, rolesWidth = 70, whatGap = 24;
    static constexpr char factsCaption[] = "Also in the configuration";
    // The most lines one fact takes in the card before it is cut with "…".
    static constexpr int factLines = 6;

    std::vector<Tile> tiles;
    std::vector<ShownText> facts;
    std::vector<Department> departments;

    // `stations`: the live status of a snapshot, none for a save.
    IntercomOverviewModel(const IntercomIndex& index, const IntercomStations* stations);

    static Heading heading(const std::string& fileName, const IntercomSystem& system, const FileNotes& notes);
    // The device tiles' captions: short names of the kinds.
    static ShownText shortLabel(const IntercomDevice& device);
};

// The notes card under the overview's tiles, worded from the store's notes
// and problem each time the store changes.
struct IntercomNotesCardModel {
    static constexpr char caption[] = "Notes";
    static constexpr char importTitle[] = "Import\u2026";
    static constexpr char exportTitle[] = "Export\u2026";
    static constexpr char importToolTip[] = "Take notes that Export wrote on another computer. Notes already here are kept.";
    static constexpr char showNameLabel[] = "Show name";
    static constexpr char aboutLabel[] = "About it";
    static constexpr char aboutPlaceholder[] = "A few lines about the system";

    bool links = false;  // Import and Export are offered only for notes kept on this computer
    bool exportEnabled = false;
    ShownText exportToolTip;
    ShownText showNamePlaceholder;
    ShownText keeping;
    ShownText problem;  // empty: none shown

    static IntercomNotesCardModel of(const FileNotes& notes, const std::string& problem, const std::string& systemName,
                                     bool kept);
    bool operator==(const IntercomNotesCardModel&) const = default;
};

}  // namespace rigmere
