/*
 * Fills the tables of program sources, of listeners at a snapshot, and of program keys. The
 * stations pointer decides both the subtitle and whether the snapshot table exists at all. Station
 * inputs are tallied in a first pass over the sources, and a second pass over the same list
 * applies the search and builds rows. Each table's note counts the rows that were left, so it
 * follows its loop, and tables() then gives out pointers to the finished tables.
 */
#include "windows/intercom/model/IntercomProgramsPageModel.h"

#include "util/QuotedText.h"
#include "windows/intercom/model/IntercomShown.h"

namespace rigmere {
namespace {

ShownText shownFileText(std::string_view text) { return ShownText::name(text); }

ShownText counted(size_t n, const ShownText& noun) { return shownCount(n, noun); }

// Builds text for the search only. The name callable turns an item into a string, which lets one
// function serve plain strings, roles and listeners.
template <typename Item, typename Name>
std::string joined(const std::vector<Item>& items, const char* separator, Name name) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) out += (i ? separator : "") + name(items[i]);
    return out;
}

// The name callable for lists that already hold strings. It returns its argument by reference, so
// nothing is copied, and the result is valid only as long as that string.
const std::string& itself(const std::string& s) { return s; }

// The save's names listed in one cell, each kept to itself so that one
// holding a direction override cannot reorder the others.
template <typename Item, typename Name>
ShownText listed(const std::vector<Item>& items, Name name) {
    std::vector<ShownText> shown;
    shown.reserve(items.size());
    for (const Item& item : items) shown.push_back(ShownText::name(name(item)));
    return ShownText::joined(shown, ", ");
}

// Without a query every row stays; with one, the first text that matches settles it.
bool anyMatch(const Query& query, std::initializer_list<std::string_view> texts) {
    if (query.isEmpty()) return true;
    for (std::string_view text : texts)
        if (query.matches(text)) return true;
    return false;
}

}  // namespace

IntercomProgramsPageModel::IntercomProgramsPageModel(const IntercomIndex& index, const Query& query,
                                                     const IntercomStations* stations)
    : subtitle(stations ? ShownText(liveSubtitle) : ShownText(saveSubtitle)) {
    const auto programSources = index.programSources();
    const auto programKeys = index.programKeys();
    size_t inputs = 0, on = 0, sent = 0;
    for (const auto& source : programSources) {
        // Sources of another kind stay out of all three tallies, though they still get rows below.
        if (source.kind != IntercomProgramSource::Kind::stationInput) continue;
        ++inputs;
        if (source.on) ++on;
        // Counted whether or not the input is on. Two inputs that both have a channel, with one
        // switched on, give 2 inputs, 1 on and 2 sent.
        if (!source.channels.empty()) ++sent;
    }
    counts = counted(inputs, "station input") + " \u00B7 " + ShownText::number(static_cast<long long>(on)) + " on \u00B7 " +
             ShownText::number(static_cast<long long>(sent)) +
             " sent to a channel \u00B7 " + counted(programKeys.size(), "program key");

    const auto roleName = [](const IntercomRole* role) { return role->name; };
    sources.title = "Program sources";
    sources.columns = {{"Program", 190}, {"Comes in on", 230}, {"On", 50}, {"Sent to", 190}, {"Heard by", std::nullopt}};
    sources.query = query;
    sources.empty = "The save sets up no program input.";
    sources.wraps = true;
    for (const auto& source : programSources) {
        const std::string comesIn = source.comesIn();
        if (!anyMatch(query, {source.name, comesIn, joined(source.channels, " ", itself),
                              joined(source.heardBy, " ", roleName)}))
            continue;
        const bool station = source.kind == IntercomProgramSource::Kind::stationInput;
        // Two cases are kept apart: a source that is off says so whatever its list of listeners
        // holds, while one that is on with an empty list reads just "Nobody".
        ShownText heard = "Nobody: the input is off";
        if (source.on) heard = source.heardBy.empty() ? ShownText("Nobody") : listed(source.heardBy, roleName);
        // On or Off is given for station inputs only; the cell is blank for other kinds.
        sources.rows.push_back({shownFileText(source.name), shownFileText(comesIn), station ? (source.on ? ShownText("On") : ShownText("Off")) : ShownText(),
                                source.channels.empty() ? ShownText("No channel") : listed(source.channels, itself), heard});
    }
    sources.note = counted(sources.rows.size(), "source") +
                   " \u00B7 a station input that is on is heard on its own station and on every HelixNet station with a "
                   "key on a channel it is sent to";

    if (stations) {
        // The table is made in place inside the optional, so live refers to the member itself and
        // what is set through it needs no copying back.
        StripedTable& live = snapshot.emplace();
        live.title = "At the snapshot";
        live.columns = {{"Program", 220}, {"Listening stations", std::nullopt}};
        live.query = query;
        live.wraps = true;
        // Tells a snapshot without programs from a search that leaves none, since the table has no
        // rows in both cases.
        live.empty = stations->programs.empty() ? ShownText("This snapshot holds no I.V. Router presence table.")
                                                : ShownText("No program matches.");
        // The search goes by the listener's bare name, while the cell shows the wording that
        // stations gives for that listener.
        const auto listenerName = [](const IntercomLiveProgram::Listener& l) { return l.name; };
        for (const IntercomLiveProgram& program : stations->programs) {
            if (!anyMatch(query, {program.name, joined(program.listeners, " ", listenerName)})) continue;
            live.rows.push_back({shownFileText(program.name), program.listeners.empty()
                                                   ? ShownText("Nobody")
                                                   : listed(program.listeners, [&](const auto& listener) {
                                                         return stations->words(listener);
                                                     })});
        }
        live.note = counted(live.rows.size(), "program") +
                    " the I.V. Router was sending, and the stations listening to each, from its presence table";
    }

    keys.title = "Program keys";
    keys.columns = {{"Role", 220}, {"Device", 220}, {"Key", 110}, {"Takes as program", std::nullopt}};
    keys.query = query;
    keys.empty = "No role has a program key.";
    keys.wraps = true;
    for (const auto& key : programKeys) {
        // The device title is shown in the row but is not searched.
        if (!anyMatch(query, {key.role->name, key.key, key.takes})) continue;
        keys.rows.push_back({shownFileText(key.role->name), shownFileText(key.role->device.title()),
                             shownFileText(key.key), shownFileText(key.takes)});
    }
    keys.note = counted(keys.rows.size(), "key") + " \u00B7 what a role's unit listens to as program";
}

// The pointers lead into this model, so they must not outlive it, and those taken from one model
// do not follow a copy of it. None is null: a missing snapshot is left out, giving two entries
// instead of three.
std::vector<const StripedTable*> IntercomProgramsPageModel::tables() const {
    std::vector<const StripedTable*> out{&sources};
    if (snapshot) out.push_back(&*snapshot);
    out.push_back(&keys);
    return out;
}

}  // namespace rigmere
