#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "intercom/IntercomEventLog.h"
#include "preset/Query.h"
#include "util/ShownText.h"

namespace rigmere {

// The event log page: the tiles and the unit picker are worked out once;
// the level floor, the unit and the search then choose the events shown, as
// positions in the export's rows, in one pass.
class IntercomEventLogModel {
public:
    struct Filters {
        int64_t floor = 0;   // the lowest level shown
        std::string unit;    // empty: every unit
        bool newestFirst = false;
        bool operator==(const Filters&) const = default;
    };
    struct Tile {
        ShownText value;
        ShownText caption;
        bool warn = false;
        bool operator==(const Tile&) const = default;
    };
    struct UnitItem {
        ShownText title;
        std::string unit;
        bool operator==(const UnitItem&) const = default;
    };
    enum class Badge { none, warning, error };

    static constexpr char title[] = "Event log";
    static constexpr char noEvent[] = "No event matches.";
    static inline const ShownText floorTitles[3] = {"Everything", "Warnings and errors", "Errors"};
    static constexpr double floorWidth = 330, unitWidth = 200, countWidth = 110;

    explicit IntercomEventLogModel(const IntercomEventLog& log);

    const ShownText& subtitle() const { return subtitle_; }
    const std::vector<Tile>& tiles() const { return tiles_; }
    const std::vector<UnitItem>& unitItems() const { return unitItems_; }

    // A log of more events than this has the events its filters and search
    // keep chosen away from the window: a walk of every event.
    static constexpr size_t chosenAtOnceUpTo = 5000;

    // Shows the events the filters and `query` keep, chosen here and now.
    void apply(const Filters& filters, const Query& query);
    // The events of `log` that `filters` and `query` keep, as positions in
    // its rows, in the order shown: a walk of every event, which gives up
    // (with what it has) once `overtaken` says so.
    static std::vector<size_t> choose(const IntercomEventLog& log, const Filters& filters, const Query& query,
                                      const std::function<bool()>& overtaken = {});
    // Shows the events `choose` gave for `filters` and `query`.
    void show(Filters filters, Query query, std::vector<size_t> shown);
    const std::vector<size_t>& shown() const { return shown_; }
    // What the events shown were chosen for.
    const Filters& filters() const { return filters_; }
    const Query& query() const { return query_; }
    ShownText countText() const;

    const IntercomEventLog& log() const { return log_; }
    // A stamp as a row shows it: every "T" two blanks, every "Z" gone.
    static std::string clock(const std::string& stamp);
    static Badge badge(int64_t level) { return level >= 2 ? Badge::error : level == 1 ? Badge::warning : Badge::none; }

private:
    const IntercomEventLog& log_;
    ShownText subtitle_;
    std::vector<Tile> tiles_;
    std::vector<UnitItem> unitItems_;
    std::vector<size_t> shown_;
    Filters filters_;
    Query query_;
};

}  // namespace rigmere
