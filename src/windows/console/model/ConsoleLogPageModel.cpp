/*
 * Turns a parsed console log into what the log page draws. factsOf gathers what no filter changes,
 * choose picks lines for a given filter and search, and row words a single line when asked.
 * Positions in log.lines link these steps: choose returns them, show stores them, row and loadChip
 * take them. The model keeps a reference to the log, so the log must outlive it, and positions and
 * facts hold good only for the log they were made from.
 */
#include "windows/console/model/ConsoleLogPageModel.h"

#include <algorithm>

#include "console/ConsoleIndex.h"

namespace rigmere {
namespace {

int64_t countOf(const ConsoleLog& log, ConsoleLogKind kind) {
    // Uses find because the log is const and a kind may have no entry; that reads as 0.
    const auto it = log.counts.find(kind);
    return it == log.counts.end() ? 0 : it->second;
}

std::optional<ConsoleChip> kindChip(ConsoleLogKind kind) {
    const ShownText word = ShownText::worded(ConsoleLogKinds::chip(kind));
    switch (kind) {
    case ConsoleLogKind::alert:
    case ConsoleLogKind::error: return ConsoleChip{word, ConsoleTone::alarm, true, {}};
    case ConsoleLogKind::master: return ConsoleChip{word, ConsoleTone::selection, false, {}};
    case ConsoleLogKind::session:
    case ConsoleLogKind::power:
    case ConsoleLogKind::update: return ConsoleChip{word, ConsoleTone::inkContext, false, {}};
    case ConsoleLogKind::sync:
    case ConsoleLogKind::routine: return std::nullopt;
    }
    // Reached only by a kind the switch does not list, which then gets no chip.
    return std::nullopt;
}

ConsoleTone textTone(ConsoleLogKind kind) {
    switch (kind) {
    case ConsoleLogKind::alert:
    case ConsoleLogKind::error: return ConsoleTone::alarm;
    case ConsoleLogKind::sync:
    case ConsoleLogKind::routine: return ConsoleTone::inkContext;
    default: return ConsoleTone::ink;
    }
}

ConsoleChip chipOfLoad(const ConsoleSessionLoad& load) {
    const ShownText help = ShownText::worded(ConsoleWords::role(load.role));
    // Tested before the role, so a load that came from the partner never reads "Audio master",
    // even with the master role; the role still shows in the help text.
    if (load.fromPartner) return {"From the other engine", ConsoleTone::selection, false, help};
    switch (load.role) {
    case ConsoleSessionLoad::Role::master: return {"Audio master", ConsoleTone::selection, false, help};
    case ConsoleSessionLoad::Role::standby: return {"Not audio master", ConsoleTone::inkContext, false, help};
    case ConsoleSessionLoad::Role::powerUp: return {"Power-up", ConsoleTone::inkFaint, false, help};
    }
    return {"Not audio master", ConsoleTone::inkContext, false, help};
}

}  // namespace

const std::vector<ShownText>& ConsoleLogPageModel::showTitles() {
    static const std::vector<ShownText> titles{"Everything", "Without routine", "Alerts and errors"};
    return titles;
}

ConsoleLogPageModel::Facts ConsoleLogPageModel::factsOf(const ConsoleLog& log) {
    Facts facts;
    const int64_t alerts = countOf(log, ConsoleLogKind::alert), errors = countOf(log, ConsoleLogKind::error);
    facts.tiles = {{ShownText::number(log.lines.size()), "Lines", false},
                   {ShownText::number(alerts), "Alerts", alerts > 0},
                   {ShownText::number(errors), "Errors", errors > 0},
                   {ShownText::number(log.boots), "Starts", false},
                   {ShownText::number(log.loads.size()), "Session loads", false}};

    // The empty kind is the value that turns the kind filter off in passes.
    facts.kindItems.push_back({"Every kind", std::nullopt});
    for (ConsoleLogKind kind : ConsoleLogKinds::allCases)
        facts.kindItems.push_back(
            {ShownText::worded(ConsoleLogKinds::title(kind)) + " (" + ShownText::number(countOf(log, kind)) + ")", kind});
    // The empty day is likewise what choose takes as no day filter.
    facts.dayItems.push_back({"Every day", ""});
    for (const auto& [day, count] : log.days())
        facts.dayItems.push_back({ShownText::name(day) + "  (" + ShownText::number(count) + ")", day});

    facts.loadByLine.reserve(log.loads.size());
    // The key is the id of the log line and the value a position in log.loads, not in log.lines.
    // emplace keeps the first entry, so of two loads with one id the earlier is used.
    for (size_t i = 0; i < log.loads.size(); ++i) facts.loadByLine.emplace(log.loads[i].id, i);
    return facts;
}

ConsoleLogPageModel::ConsoleLogPageModel(const ConsoleFile& file, const ConsoleLog& log,
                                         std::shared_ptr<const Facts> facts)
    : log_(log), facts_(std::move(facts)) {
    if (file.engine() && !file.engine()->serial.empty())
        subtitle_ = "Engine " + ShownText::name(file.engine()->serial) + " \u00B7 ";
    subtitle_ += ShownText::name(log.first().value_or("")) + " to " + ShownText::name(log.last().value_or("")) +
                 " \u00B7 times are the console's own clock \u00B7 the blue edge marks the lines logged while this "
                 "engine was the audio master, by its own last switch";
}

// Delegating first sets log_ and facts_, which apply and row need. The default filters leave out
// routine and sync lines and put the end of the log first.
ConsoleLogPageModel::ConsoleLogPageModel(const ConsoleFile& file, const ConsoleLog& log)
    : ConsoleLogPageModel(file, log, std::make_shared<const Facts>(factsOf(log))) {
    apply(Filters{}, Query());
}

bool ConsoleLogPageModel::passes(ConsoleLogKind kind, const Filters& filters) {
    // A chosen kind overrides show: with routine chosen, routine lines pass even under
    // withoutRoutine.
    if (filters.kind) return kind == *filters.kind;
    switch (filters.show) {
    case Show::everything: return true;
    case Show::withoutRoutine: return kind != ConsoleLogKind::routine && kind != ConsoleLogKind::sync;
    case Show::alertsAndErrors: return kind == ConsoleLogKind::alert || kind == ConsoleLogKind::error;
    }
    return true;
}

std::vector<size_t> ConsoleLogPageModel::choose(const ConsoleLog& log, const Filters& filters, const Query& query,
                                                const std::function<bool()>& stopped) {
    std::vector<size_t> shown;
    shown.reserve(log.lines.size());
    std::string stamp;
    for (size_t i = 0; i < log.lines.size(); ++i) {
        // Asked at positions 0, 65536, 131072 and so on, which keeps the call cheap and lets a
        // walk stopped beforehand return nothing. The first test is needed because calling an
        // empty std::function throws.
        if (stopped && i % 65536 == 0 && stopped()) break;
        const ConsoleLogLine& line = log.lines[i];
        if (!passes(line.kind, filters)) continue;
        if (!filters.day.empty() && line.day != filters.day) continue;
        // The stamp is built only when the text has missed, in one reused buffer. Text and stamp
        // are matched separately, never as one joined string.
        if (!query.isEmpty() && !query.matches(line.text)) {
            stamp.assign(line.day).append(" ").append(line.time);
            if (!query.matches(stamp)) continue;
        }
        shown.push_back(i);
    }
    // Positions are gathered in log order, so 2, 5, 9 becomes 9, 5, 2. A walk cut short holds
    // lines from the start of the log, even when reversed.
    if (filters.newestFirst) std::reverse(shown.begin(), shown.end());
    return shown;
}

void ConsoleLogPageModel::apply(const Filters& filters, const Query& query) { show(query, choose(log_, filters, query)); }

void ConsoleLogPageModel::show(Query query, std::vector<size_t> lines) {
    // The positions must come from this model's log, as row indexes log_.lines with them
    // unchecked.
    query_ = std::move(query);
    shown_ = std::move(lines);
}

ShownText ConsoleLogPageModel::countText() const {
    return ShownText::number(shown_.size()) + " of " + ShownText::number(log_.lines.size());
}

ConsoleLogPageModel::Row ConsoleLogPageModel::row(size_t index) const {
    const ConsoleLogLine& line = log_.lines[index];
    Row row;
    row.stamp = ShownText::name(line.stamp());
    row.kindChip = kindChip(line.kind);
    row.textTone = textTone(line.kind);
    row.semibold = semibold(index);
    // rfind with position 0 can match only at the start, so this is a case-sensitive prefix test
    // that does not search the rest of the text.
    row.shaded = line.kind == ConsoleLogKind::power && line.text.rfind("starting software", 0) == 0;
    // The line's id, not its position, indexes master. A negative id, one past the end or an entry
    // with no value leaves the lane unknown; an entry holding false gives notMaster.
    if (line.id >= 0 && size_t(line.id) < log_.master.size() && log_.master[size_t(line.id)])
        row.lane = *log_.master[size_t(line.id)] ? Lane::master : Lane::notMaster;
    row.loadChip = loadChip(index);
    return row;
}

std::optional<ConsoleChip> ConsoleLogPageModel::loadChip(size_t index) const {
    // Spares the hash lookup for each row of a log without loads.
    if (facts_->loadByLine.empty()) return std::nullopt;
    const auto it = facts_->loadByLine.find(log_.lines[index].id);
    if (it == facts_->loadByLine.end()) return std::nullopt;
    return chipOfLoad(log_.loads[it->second]);
}

}  // namespace rigmere
