#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "intercom/FileNotes.h"
#include "intercom/IntercomIndex.h"
#include "preset/Query.h"
#include "util/ShownText.h"
#include "windows/common/model/Utf16Range.h"

namespace rigmere {

// The channels page: every channel the search keeps (by name, use note or
// port name), in the save's order, worded for one painted list. The use
// note is read from the notes each time, so a note typed here or anywhere
// else decides again whether its channel is kept.
struct IntercomChannelsModel {
    // Past this many roles the page is made away from the window: each
    // channel may be held by thousands of roles, and wording who holds it
    // takes longer than a frame.
    static constexpr size_t madeAtOnceUpTo = 2000;

    struct Text {
        ShownText text;
        std::optional<Utf16Range> highlight;
        bool operator==(const Text&) const = default;
    };
    struct Row {
        int64_t id = 0;
        ShownText number;
        Text name;
        ShownText toolTip;
        std::string note;         // as typed, for its field to edit
        std::vector<Text> ports;  // empty: a faint dash
        ShownText holders;        // who has it on a key, or the faint sentence that nobody does
        bool held = false;
        ShownText roles;          // the role count, faint when 0
        bool operator==(const Row&) const = default;
    };
    struct Column {
        ShownText caption;
        double width;  // 0: all the width left
        bool right;
        double before;
    };
    static inline const Column columns[] = {{"No.", 34, true, 0},           {"Channel", 130, false, 12},
                                         {"Used for", 250, false, 0},    {"Arcadia ports", 190, false, 12},
                                         {"Roles with the channel on a key", 0, false, 0}, {"Roles", 48, true, 0}};
    static constexpr char title[] = "Channels";
    static constexpr char subtitle[] = "who has each one on a key, the Arcadia ports on it, and what it is used for";
    static constexpr char notePlaceholder[] = "What it is used for";
    static constexpr char nobody[] = "No role has this channel on a key";

    ShownText count;  // "40 channels", or "3 of 40" under a search
    std::vector<Row> rows;

    // Work for a search or a note that a later one has overtaken gives up
    // (leaving the rows unfinished) once `overtaken` says so.
    IntercomChannelsModel(const IntercomIndex& index, const FileNotes& notes, const Query& query,
                          const std::function<bool()>& overtaken = {});
};

// One channel's page: the heading's counts and the holders table, from one
// call for the channel's uses. The page takes no search.
struct IntercomChannelModel {
    enum class Talk { none, plain, chip };
    struct Row {
        std::string id;  // the use's: "7-2", "9-program"
        std::string departmentCode;  // the department its link opens
        ShownText department;
        int64_t roleId = 0;
        size_t roleOrdinal = 0;  // which role of its id the row shows (IntercomItem::ordinal)
        ShownText role;
        ShownText device;
        std::optional<ShownText> key;  // none: a faint dash
        bool hasKey = false;           // Talk key shows a dash without one
        Talk talk = Talk::none;
        ShownText talkText;
        bool tally = false;
        bool program = false;
        ShownText behaviour;
        bool operator==(const Row&) const = default;
    };
    struct Column {
        ShownText caption;
        double width;  // 0: as wide as its text
    };
    static inline const Column columns[] = {{"Department", 110}, {"Role", 160},  {"Device", 200},  {"Key", 90},
                                         {"Talk key", 150},   {"Tally", 70},  {"Program", 100}, {"Key behaviour", 0}};
    // The share of its width a given column keeps at the least, when the
    // table is narrower than its given columns and the key behaviour's text:
    // the window's least width leaves the page short of them.
    static constexpr double keptShare = 2.0 / 3.0;
    // The columns' widths across `inner` points (the table less its padding),
    // `needed` being what each column's widest text (its caption included)
    // takes with the room kept beside it. Each given column keeps its width,
    // the key behaviour takes the rest; short of room for the key behaviour's
    // text, the given columns give up width in proportion, each down to what
    // its texts need or its kept share, whichever is more.
    static std::vector<double> columnWidths(double inner, const std::vector<double>& needed);
    // The narrowest inner width at which every column keeps its least.
    static double leastInner(const std::vector<double>& needed);

    static constexpr char noteLabel[] = "Used for";
    static constexpr char notePlaceholder[] = "What this channel is used for";
    static constexpr char nobody[] = "No role has this channel on a key or as its program.";

    int64_t id = 0;
    ShownText title;
    ShownText subtitle;
    ShownText counts;
    std::vector<Row> rows;

    IntercomChannelModel(const IntercomIndex& index, const IntercomChannel& channel);
};

}  // namespace rigmere
