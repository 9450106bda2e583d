#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "intercom/IntercomIndex.h"
#include "intercom/IntercomStations.h"
#include "preset/Query.h"
#include "util/ShownText.h"
#include "windows/common/model/Utf16Range.h"

namespace rigmere {

// What one key slot of a role line shows, worded; the view only paints it.
struct IntercomKeyCellModel {
    enum class Body {
        blank,      // the slot holds no key record: the caption alone, or nothing
        names,      // a channel key, or one of unknown kind (names in the warning tone)
        program,    // a program key's names over the word "Program"
        quiet,      // "No program", "Call key", "Reply key": a faint italic word
        dash,       // an empty key: a faint "—"
    };
    enum class Latch { none, plain, chip };

    std::optional<ShownText> caption;    // the key's title, for roles that name their keys
    Body body = Body::blank;
    ShownText text;                      // the target names, or the quiet word
    std::optional<Utf16Range> highlight; // the search's first match in the names
    bool warn = false;                   // names in the warning tone
    Latch latch = Latch::none;
    ShownText latchText;
    bool tally = false;
    std::optional<ShownText> activation;  // an outlined chip on its own line

    static IntercomKeyCellModel of(const std::optional<IntercomKey>& key, std::optional<ShownText> caption,
                                   const IntercomIndex& index, const Query& query);
    bool operator==(const IntercomKeyCellModel&) const = default;
};

// The roles page: one framed table per department that keeps a role under
// the search, one line per kept role, each role's keys in lines of five.
struct IntercomRolesModel {
    struct Text {
        ShownText text;
        std::optional<Utf16Range> highlight;
        bool operator==(const Text&) const = default;
    };
    // Five columns; none is an empty filler column.
    using KeyLine = std::array<std::optional<IntercomKeyCellModel>, 5>;
    struct Row {
        int64_t roleId = 0;
        size_t ordinal = 0;  // which role of its id the row shows (IntercomItem::ordinal)
        Text name;
        ShownText device;             // the device's title, never highlighted
        std::optional<Text> units;    // the registered units, joined
        std::optional<Text> held;     // the live stations that held a role without units
        std::vector<KeyLine> keys;
        bool operator==(const Row&) const = default;
    };
    struct Block {
        std::string code;
        ShownText title;
        ShownText summary;  // of the kept roles only
        std::vector<Row> rows;
        bool operator==(const Block&) const = default;
    };

    static constexpr double roleWidth = 150, deviceWidth = 190;
    static inline const ShownText columnTitles[] = {"Role", "Device", "Key A", "Key B", "Key C", "Key D",
                                                   "Reply key \u00B7 Program"};

    ShownText title;
    std::optional<ShownText> words;        // a single department's words
    ShownText count;                       // "12 roles", "3 of 12"
    std::optional<ShownText> stationNote;  // with a snapshot's live status only
    std::optional<ShownText> usualBehaviour;  // the legend's fourth item
    std::vector<Block> blocks;
    ShownText noMatch;                     // shown when no block is left

    // A page of more roles than this has its tables made away from the
    // window: a walk of every role, each worded with its keys.
    static constexpr size_t madeAtOnceUpTo = 2000;

    // The page with the tables of the roles `query` keeps. The walk of the
    // roles gives up (leaving the tables unfinished) once `overtaken` says so.
    IntercomRolesModel(const IntercomIndex& index, const std::vector<const IntercomDepartment*>& departments,
                       const Query& query, const IntercomStations* stations,
                       const std::function<bool()>& overtaken = {});
    // The heading alone, with no count, for a page whose tables are still
    // being made: nothing in it walks the roles.
    static IntercomRolesModel headingOnly(const IntercomIndex& index,
                                          const std::vector<const IntercomDepartment*>& departments,
                                          const IntercomStations* stations);

    // The slots 0 … n−1 (n at least 1) cut into lines of five.
    static std::vector<KeyLine> keyLines(const IntercomRole& role, const IntercomIndex& index, const Query& query);

private:
    IntercomRolesModel() = default;
    // The title, words, station note and legend: what the roles' walk does not change.
    void wordHeading(const IntercomIndex& index, const std::vector<const IntercomDepartment*>& departments,
                     const IntercomStations* stations);
};

}  // namespace rigmere
