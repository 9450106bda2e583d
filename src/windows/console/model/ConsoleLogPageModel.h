#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "console/ConsoleFile.h"
#include "console/ConsoleLog.h"
#include "preset/Query.h"
#include "windows/console/model/ConsoleChip.h"

namespace rigmere {

// The log page: what stays the same while it is shown (subtitle, tiles,
// the pickers' items, the loads by line) is worked out once; the filters
// and the search then choose the lines shown, as positions in the log's
// dated lines, in one pass. Both walk every line of the log: a window makes
// them away from its thread (the facts once per file), and the page shows
// what they give.
class ConsoleLogPageModel {
public:
    enum class Show { everything, withoutRoutine, alertsAndErrors };
    struct Filters {
        Show show = Show::withoutRoutine;
        std::optional<ConsoleLogKind> kind;  // none: every kind, and `show` decides
        std::string day;                     // empty: every day
        bool newestFirst = true;
        bool operator==(const Filters&) const = default;
    };
    struct Tile {
        ShownText value;
        ShownText label;
        bool warn = false;
        bool operator==(const Tile&) const = default;
    };
    struct KindItem {
        ShownText title;
        std::optional<ConsoleLogKind> kind;
        bool operator==(const KindItem&) const = default;
    };
    struct DayItem {
        ShownText title;
        std::string day;  // as the log writes it: what the filter compares
        bool operator==(const DayItem&) const = default;
    };
    // The edge at a row's left: this engine the audio master, not, or unknown.
    enum class Lane { master, notMaster, unknown };
    struct Row {
        ShownText stamp;
        std::optional<ConsoleChip> kindChip;
        ConsoleTone textTone = ConsoleTone::ink;
        bool semibold = false;
        bool shaded = false;  // a software start
        Lane lane = Lane::unknown;
        std::optional<ConsoleChip> loadChip;
        bool operator==(const Row&) const = default;
    };

    static constexpr char title[] = "Log";
    static constexpr char noLine[] = "No line matches.";
    // The Show picker's segments, in the order of Show.
    static const std::vector<ShownText>& showTitles();

    // What the page shows of a log whatever the filters: the tiles, the
    // pickers' items and the loads by line. One walk of the whole log, whose
    // result never changes.
    struct Facts {
        std::vector<Tile> tiles;
        std::vector<KindItem> kindItems;
        std::vector<DayItem> dayItems;
        std::unordered_map<int64_t, size_t> loadByLine;
    };
    static Facts factsOf(const ConsoleLog& log);

    // Walks the log itself, and shows the lines of the first filters.
    ConsoleLogPageModel(const ConsoleFile& file, const ConsoleLog& log);
    // With the log's facts walked already; shows no line until `show`.
    ConsoleLogPageModel(const ConsoleFile& file, const ConsoleLog& log, std::shared_ptr<const Facts> facts);

    const ShownText& subtitle() const { return subtitle_; }
    const std::vector<Tile>& tiles() const { return facts_->tiles; }
    const std::vector<KindItem>& kindItems() const { return facts_->kindItems; }
    const std::vector<DayItem>& dayItems() const { return facts_->dayItems; }

    // The lines the filters and the search keep, in the order shown: a walk
    // of every line, on any thread; `stopped`, asked as it goes, ends it
    // early (what it gives then is cut short).
    static std::vector<size_t> choose(const ConsoleLog& log, const Filters& filters, const Query& query,
                                      const std::function<bool()>& stopped = {});
    // Chooses the lines shown; the Show picker is disabled while a kind is chosen.
    void apply(const Filters& filters, const Query& query);
    // Shows the lines `choose` gave for `query`.
    void show(Query query, std::vector<size_t> lines);
    const std::vector<size_t>& shown() const { return shown_; }
    const Query& query() const { return query_; }
    ShownText countText() const;

    const ConsoleLog& log() const { return log_; }
    // A dated line of the log, by its position, in words and tones.
    Row row(size_t line) const;
    // The line's text as its row shows it: its tabs kept, every other
    // control as U+FFFD.
    ShownText text(size_t line) const { return ShownText::logLine(log_.lines[line].text); }
    // The parts of a row its height depends on, without wording the rest.
    std::optional<ConsoleChip> loadChip(size_t line) const;
    bool semibold(size_t line) const { return log_.lines[line].kind == ConsoleLogKind::power; }
    static bool passes(ConsoleLogKind kind, const Filters& filters);

private:
    const ConsoleLog& log_;
    ShownText subtitle_;
    std::shared_ptr<const Facts> facts_;
    std::vector<size_t> shown_;
    Query query_;
};

}  // namespace rigmere
