/*
 * Prepares an exported event log for its page. The constructor works out the subtitle, tiles and
 * unit choices once and shows the unfiltered list. After that, choose turns filters and a search
 * into positions in the log's events, and show stores them with the filters and query they answer;
 * apply does both in one go. The log is held by reference and must outlive the model.
 */
#include "windows/intercom/model/IntercomEventLogModel.h"

#include <algorithm>


namespace rigmere {

IntercomEventLogModel::IntercomEventLogModel(const IntercomEventLog& log) : log_(log) {
    subtitle_ = "Exported " + ShownText::name(log.exported()) +
                " \u00B7 times are the unit's own clock, in UTC, and only as right as that clock was set";
    const int64_t warnings = log.warnings(), errors = log.errors();
    const std::vector<std::string> units = log.units();
    const auto count = [](size_t n) { return ShownText::number(static_cast<long long>(n)); };
    tiles_ = {{count(log.events().size()), "Events", false},
              {ShownText::number(warnings), "Warnings", warnings > 0},
              {ShownText::number(errors), "Errors", errors > 0},
              {count(units.size()), "Units named", false}};
    unitItems_.push_back({"Every unit", ""});
    for (const std::string& unit : units) unitItems_.push_back({ShownText::name(unit), unit});
    apply(Filters{}, Query());
}

void IntercomEventLogModel::apply(const Filters& filters, const Query& query) {
    show(filters, query, choose(log_, filters, query));
}

std::vector<size_t> IntercomEventLogModel::choose(const IntercomEventLog& log, const Filters& filters,
                                                  const Query& query, const std::function<bool()>& overtaken) {
    std::vector<size_t> kept;
    const auto& events = log.events();
    kept.reserve(events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        // Checked at every 4096th event, the first included, so an overtaken walk stops soon
        // without asking for each event.
        if (overtaken && i % 4096 == 0 && overtaken()) break;
        const IntercomLogEvent& event = events[i];
        if (event.level < filters.floor) continue;
        if (!filters.unit.empty() && event.unit != filters.unit) continue;
        if (!query.isEmpty() && !query.matches(event.text) && !query.matches(event.stamp)) continue;
        kept.push_back(i);
    }
    // Positions were gathered in the log's order, so 2, 5, 9 becomes 9, 5, 2. This relies on the
    // log listing its oldest events first.
    if (filters.newestFirst) std::reverse(kept.begin(), kept.end());
    return kept;
}

// Takes the positions as they are, so they must have been chosen from this log for these same
// filters and query.
void IntercomEventLogModel::show(Filters filters, Query query, std::vector<size_t> shown) {
    filters_ = std::move(filters);
    query_ = std::move(query);
    shown_ = std::move(shown);
}

ShownText IntercomEventLogModel::countText() const {
    return ShownText::number(static_cast<long long>(shown_.size())) + " of " +
           ShownText::number(static_cast<long long>(log_.events().size()));
}

// For example, "T12:30Z" becomes two blanks followed by "12:30".
std::string IntercomEventLogModel::clock(const std::string& stamp) {
    std::string out;
    out.reserve(stamp.size() + 2);
    for (char c : stamp) {
        if (c == 'T') out += "  ";
        else if (c != 'Z') out += c;
    }
    return out;
}

}  // namespace rigmere
