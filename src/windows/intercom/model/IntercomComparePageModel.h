#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "intercom/IntercomDiff.h"
#include "preset/Query.h"
#include "util/ShownText.h"
#include "windows/intercom/model/IntercomChangeTargets.h"
#include "windows/intercom/model/IntercomItem.h"

namespace rigmere {

class IntercomCompareModel;

// The compare page as the window's comparison, the chosen area and the
// search make it: the header count, the controls' states, the invitation or
// the tiles, the lines about the two saves and the rows of the change table.
// Rows point into the comparison, which outlives the page model.
struct IntercomComparePageModel {
    static constexpr char title[] = "Compare";
    static constexpr char subtitle[] =
        "What changed between this configuration and another save of it: roles, keys, settings, channels and hardware.";
    static constexpr char compareWith[] = "Compare with";
    static constexpr char noFile[] = "No file chosen";
    static constexpr char otherOlder[] = "That file is the older save";
    static constexpr char otherNewer[] = "That file is the newer save";
    static constexpr char allChanges[] = "All changes";
    static constexpr char inviteTitle[] = "Compare two saves";
    static constexpr char inviteText[] =
        "Choose an earlier or later save of this Arcadia (.cca), or a Support Info snapshot.\n"
        "Rigmere lists every role, key, setting, channel and port that differs.";
    static constexpr char chooseFile[] = "Choose File\u2026";
    static constexpr char choose[] = "Choose\u2026";
    static constexpr char differentSystems[] =
        "These are saves of two different systems (their configuration ids differ), so roles and channels are "
        "matched by name.";
    static constexpr char noDifferences[] = "No differences. The two saves describe the same configuration.";
    static constexpr char noMatch[] = "No change matches.";
    static constexpr char alertTitle[] = "Could not compare";
    static inline const ShownText columnTitles[7] = {"Change", "Part", "Dept", "What", "Field", "Before", "After"};
    // Widths of the five fixed columns; Before and After share the rest.
    static constexpr double fixedWidths[5] = {84, 104, 64, 170, 180};

    struct Tile {
        ShownText value;
        ShownText caption;
        bool warn = false;
        bool operator==(const Tile&) const = default;
    };
    struct AreaChoice {
        ShownText title;
        std::optional<IntercomChangeArea> area;  // none: every area
        bool operator==(const AreaChoice&) const = default;
    };
    struct Row {
        const IntercomChange* change = nullptr;
        bool striped = false;  // the second, fourth, … row shown
        std::optional<IntercomItem> target;
        // What the row is about as the "What" column names it: a role as
        // this window's save names it (with its device kind where another
        // of the save shares its id and name), whichever way the picker
        // points; a role only the other save holds, as that save names it.
        ShownText what;
    };

    // Header and controls.
    std::optional<ShownText> count;  // "12 changes", only with a comparison
    ShownText fileName;              // the chosen save's file name, or "No file chosen"
    bool fileChosen = false;
    bool otherIsOlder = true;
    bool orderEnabled = false;
    std::vector<AreaChoice> areas;  // "All changes" first
    bool areaEnabled = false;

    // The body: the invitation while there is no comparison.
    bool hasComparison = false;
    std::vector<Tile> tiles;
    ShownText olderLine, newerLine;
    std::optional<ShownText> warning;
    std::optional<ShownText> notListed;
    bool identical = false;  // no change at all: the sentence instead of the table
    std::vector<Row> rows;
    Query query;  // the search the rows were chosen for

    // A comparison of more changes than this has its rows chosen away from
    // the window: a walk of every change that names each row's role.
    static constexpr size_t rowsChosenAtOnceUpTo = 2000;

    // `targets` are the window's own save's; `area` none lists every area.
    IntercomComparePageModel(const IntercomCompareModel& model, const IntercomChangeTargets& targets,
                             std::optional<IntercomChangeArea> area, const Query& query);
    // The page with the rows `rowsOf` chose for `query`.
    IntercomComparePageModel(const IntercomCompareModel& model, const Query& query, std::vector<Row> chosen);

    // The rows of `diff` that `shows` keeps, in the comparison's order; a
    // walk of every change, which gives up (with what it has) once
    // `overtaken` says so.
    static std::vector<Row> rowsOf(const IntercomDiff& diff, const IntercomChangeTargets& targets,
                                   std::optional<IntercomChangeArea> area, const Query& query, bool otherIsOlder,
                                   const std::function<bool()>& overtaken = {});

    // A change is shown when it is of the area (if any) and the query finds
    // its subject, field, before, after or department.
    static bool shows(const IntercomChange& change, std::optional<IntercomChangeArea> area, const Query& query);
    // The areas of allChangeAreas that have at least one change.
    static std::vector<IntercomChangeArea> areasOf(const IntercomDiff& diff);
    static std::vector<Tile> tilesOf(const IntercomDiffSummary& summary);
    // "Not listed: 2 settings that only one of the two saves has (…)."
    static std::optional<ShownText> notListedLine(const std::vector<std::string>& keys);
    // A row's "What": its role by the place it holds in `own` (the window's
    // save) or else in `other`; any other row's subject.
    static ShownText whatOf(const IntercomChange& change, const IntercomIndex& own, const IntercomIndex& other,
                            bool otherIsOlder);
};

}  // namespace rigmere
