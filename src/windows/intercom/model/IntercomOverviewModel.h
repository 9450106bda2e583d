#pragma once
#include <optional>
#include <string>
#include <vector>

#include "intercom/FileNotes.h"
#include "intercom/IntercomFile.h"
#include "windows/intercom/model/IntercomItem.h"

namespace rigmere {

// The overview of a configuration: the heading (which follows the show name
// as it is typed), the count tiles, the facts and the departments table. The
// tiles, facts and departments never change while the file is open; only
// the heading is worded again from the notes.
struct IntercomOverviewModel {
    struct Heading {
        std::string title;
        std::string subtitle;
        bool operator==(const Heading&) const = default;
    };
    struct Tile {
        std::string value;
        std::string caption;
        bool warn = false;
        std::optional<IntercomItem> opens;  // none: the tile is not a button
        std::string toolTip;
        bool operator==(const Tile&) const = default;
    };
    struct Department {
        std::string code;
        std::string title;
        std::optional<std::string> words;
        std::string roles;  // the count, in decimal
        std::string what;   // the device mix, or the Central Station's own keys
        bool operator==(const Department&) const = default;
    };

    static constexpr double tileWidth = 148, departmentWidth = 190, rolesWidth = 70, whatGap = 24;
    static constexpr const char* factsCaption = "Also in the configuration";
    // The most lines one fact takes in the card before it is cut with "…".
    static constexpr int factLines = 6;

    std::vector<Tile> tiles;
    std::vector<std::string> facts;
    std::vector<Department> departments;

    // `stations`: the live status of a snapshot, none for a save.
    IntercomOverviewModel(const IntercomIndex& index, const IntercomStations* stations);

    static Heading heading(const std::string& fileName, const IntercomSystem& system, const FileNotes& notes);
    // The device tiles' captions: short names of the kinds.
    static std::string shortLabel(const IntercomDevice& device);
};

// The notes card under the overview's tiles, worded from the store's notes
// and problem each time the store changes.
struct IntercomNotesCardModel {
    static constexpr const char* caption = "Notes";
    static constexpr const char* importTitle = "Import\u2026";
    static constexpr const char* exportTitle = "Export\u2026";
    static constexpr const char* importToolTip = "Take notes that Export wrote on another computer. Notes already here are kept.";
    static constexpr const char* showNameLabel = "Show name";
    static constexpr const char* aboutLabel = "About it";
    static constexpr const char* aboutPlaceholder = "A few lines about the system";

    bool links = false;  // Import and Export are offered only for notes kept on this computer
    bool exportEnabled = false;
    std::string exportToolTip;
    std::string showNamePlaceholder;
    std::string keeping;
    std::string problem;  // empty: none shown

    static IntercomNotesCardModel of(const FileNotes& notes, const std::string& problem, const std::string& systemName,
                                     bool kept);
    bool operator==(const IntercomNotesCardModel&) const = default;
};

}  // namespace rigmere
