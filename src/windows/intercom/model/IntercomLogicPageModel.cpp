/*
 * Fills four tables and a line of counts from an index of one save and a search. Each table takes
 * the same path: tableOf sets it up, a loop drops entries that anyMatch rejects, and the rest
 * become rows whose cells follow the column order. Figures for the heading and the first table's
 * note are tallied before any filtering. The later notes count rows, so they are written after
 * their loops.
 */
#include "windows/intercom/model/IntercomLogicPageModel.h"

#include <algorithm>

#include "intercom/IntercomText.h"
#include "util/NaturalOrder.h"
#include "util/QuotedText.h"
#include "windows/intercom/model/IntercomShown.h"

namespace rigmere {
namespace {

ShownText shownFileText(std::string_view text) { return ShownText::name(text); }

ShownText counted(size_t n, const ShownText& noun) { return shownCount(n, noun); }

// Makes one text to search, not one to show: cells go through listed instead. The separator goes
// before each part but the first, so {"a", "b"} with " " gives "a b", and no parts give an empty
// string.
std::string joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? separator : "") + parts[i];
    return out;
}

ShownText listed(const std::vector<std::string>& parts) { return shownNames(parts, "; "); }

// An empty query keeps the row without looking at the texts; otherwise one matching text is
// enough. Callers pass views of temporary strings, which last only until the call's full
// expression ends, so the views must not be kept.
bool anyMatch(const Query& query, std::initializer_list<std::string_view> texts) {
    if (query.isEmpty()) return true;
    for (std::string_view text : texts)
        if (query.matches(text)) return true;
    return false;
}

StripedTable tableOf(ShownText title, std::vector<StripedTable::Column> columns, ShownText empty,
                      const Query& query) {
    StripedTable table;
    table.title = std::move(title);
    table.columns = std::move(columns);
    table.empty = std::move(empty);
    table.query = query;
    return table;
}

}  // namespace

// The pointers lead into the caller's vector, so they hold only while it lives and is not resized.
// Sorting pointers leaves the events themselves uncopied and in place.
std::vector<const IntercomEvent*> IntercomLogicPageModel::sortedEvents(const std::vector<IntercomEvent>& events) {
    std::vector<const IntercomEvent*> out;
    out.reserve(events.size());
    for (const IntercomEvent& event : events) out.push_back(&event);
    std::stable_sort(out.begin(), out.end(),
                     [](const IntercomEvent* a, const IntercomEvent* b) { return naturalLess(a->role, b->role); });
    return out;
}

IntercomLogicPageModel::IntercomLogicPageModel(const IntercomIndex& index, const Query& query) {
    const IntercomSystem& system = index.system();
    size_t inUse = 0, inputs = 0, outputs = 0;
    for (const IntercomGPIO& entry : system.gpio) {
        if (!entry.does.empty()) ++inUse;
        // The conditional picks the counter itself, not its value, so each entry raises exactly
        // one of the two and they add up to the number of entries.
        ++(entry.output ? outputs : inputs);
    }
    // Fetched once, so the heading's count and the station table below come from the same list.
    const auto pairs = index.gpioInUse();
    counts = ShownText::number(static_cast<long long>(inUse)) + " of " +
             ShownText::number(static_cast<long long>(system.gpio.size())) + " in use \u00B7 " +
             counted(system.events.size(), "logic event") + " \u00B7 " + counted(pairs.size(), "station input");

    gpio = tableOf("Base station GPIO",
                   {{"Name", 120}, {"Label", 200}, {"Kind", 110}, {"What is tied to it", std::nullopt}, {"Off delay", 110}},
                   "The save holds no input or output for the base station.", query);
    gpio.note = counted(inputs, "input") + ", " + counted(outputs, "output") + " \u00B7 " + ShownText::number(static_cast<long long>(inUse)) +
                " with something tied to it";
    for (const IntercomGPIO& entry : system.gpio) {
        const std::string name = entry.name();
        // The kind and the off delay are shown but not searched.
        if (!anyMatch(query, {name, entry.label, joined(entry.does, " ")})) continue;
        // The delay is tested for presence, not for its value, so a delay of 0 is still printed
        // while a missing one leaves the cell blank.
        gpio.rows.push_back({shownFileText(name), shownFileText(entry.label), shownFileText(entry.kind()),
                             entry.does.empty() ? ShownText("Nothing") : listed(entry.does),
                             entry.offDelay ? ShownText::number(*entry.offDelay) : ShownText()});
    }

    events = tableOf("Logic events",
                     {{"Role", 220}, {"Action", 140}, {"On port", 240}, {"Channel that port is on", std::nullopt}},
                     "The save holds no logic event.", query);
    for (const IntercomEvent* event : sortedEvents(system.events)) {
        // The search sees the action and port as the save has them, before the capitalizing and
        // naming done for the cells.
        if (!anyMatch(query, {event->role, event->port, event->channel, event->action})) continue;
        events.rows.push_back({shownFileText(event->role), shownFileText(intercomText::capitalized(event->action)),
                               intercomShownName(index, event->port), shownFileText(event->channel)});
    }
    events.note = counted(events.rows.size(), "event") + " \u00B7 a role, an action, and the port it acts on";

    stationGPIO = tableOf("Station GPIO in use",
                          {{"Role", 220}, {"Device", 220}, {"Input or relay", 150}, {"Kind", 110}, {"What it does", std::nullopt}},
                          "No station role has anything assigned to an input or a relay.", query);
    for (const auto& pair : pairs) {
        if (!anyMatch(query, {pair.role->name, pair.gpio.name, joined(pair.gpio.does, " ")})) continue;
        // The shown wordings are used only when there are as many of them as plain ones. With two
        // plain entries and no shown ones, for example, the plain ones are listed, so no
        // assignment goes missing from the cell.
        stationGPIO.rows.push_back({shownFileText(pair.role->name), shownFileText(pair.role->device.title()),
                                    shownFileText(pair.gpio.name), shownFileText(pair.gpio.kindWords()),
                                    listed(pair.gpio.shownDoes.size() == pair.gpio.does.size() ? pair.gpio.shownDoes
                                                                                                : pair.gpio.does)});
    }
    // The first number follows the search; the second comes from the index, without the query.
    stationGPIO.note = ShownText::number(static_cast<long long>(stationGPIO.rows.size())) + " assigned \u00B7 " +
                       ShownText::number(static_cast<long long>(index.rolesWithGPIO())) + " station roles have inputs or relays";

    logicInputs = tableOf("Beltpack logic inputs", {{"Role", 220}, {"Device", 220}, {"Input", 150}, {"What it does", std::nullopt}},
                          "No beltpack role has a logic input set.", query);
    for (const auto& input : index.logicInputs()) {
        if (!anyMatch(query, {input.role->name, input.input, input.does})) continue;
        logicInputs.rows.push_back({shownFileText(input.role->name), shownFileText(input.role->device.title()),
                                    shownFileText(input.input), shownFileText(input.does)});
    }
    logicInputs.note = counted(logicInputs.rows.size(), "input") + " set";
}

}  // namespace rigmere
