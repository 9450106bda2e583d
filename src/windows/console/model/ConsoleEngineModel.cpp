/*
 * Turns an engine's report into five striped tables, each made by its own function from the shared
 * `table` helper, which sets the heading and columns and leaves the rows to the caller. The
 * constructor words the title and subtitle, then gathers the tables in the order the page shows
 * them. Apart from the Identity table, which may read the log, the tables draw on the engine
 * alone. Missing values become empty cells, except in Settings, where a missing setting has no
 * row.
 */
#include "windows/console/model/ConsoleEngineModel.h"


namespace rigmere {
namespace {

// Every text the report writes is shown as a name is.
ShownText shown(const std::string& text) { return ShownText::name(text); }

// Looks a setting up with `find`, so a name the file lacks gives an empty text and adds nothing to
// the map.
ShownText setting(const ConsoleEngine& engine, const std::string& name) {
    const auto it = engine.settings.find(name);
    return it == engine.settings.end() ? ShownText() : shown(it->second);
}

ShownText yesNo(bool on) { return on ? ShownText("yes") : ShownText("no"); }

// An absent number stays an empty cell, so it can't be mistaken for a measured 0.
ShownText optionalNumber(const std::optional<int64_t>& value) { return value ? ShownText::number(*value) : ShownText(); }

// Without an `empty` argument the table keeps the default words for having no rows; only Network
// gives its own.
StripedTable table(ShownText title, ShownText note, std::vector<StripedTable::Column> columns,
                    ShownText empty = StripedTable::defaultEmpty) {
    StripedTable t;
    t.title = std::move(title);
    t.note = std::move(note);
    t.columns = std::move(columns);
    t.empty = std::move(empty);
    t.wraps = false;
    return t;
}

// The Identity rows are fixed: a setting the file lacks still has its row, with an empty value.
StripedTable identity(const ConsoleFile& file, const ConsoleEngine& engine) {
    StripedTable t = table("Identity", "report.json and SD7Q.INI", {{"Field", 220}, {"Value", std::nullopt}});
    ShownText software = setting(engine, "SoftwareVersion");
    // The software named by the log's last start takes the place of the SoftwareVersion setting.
    // The setting stands when the file has no log or the log holds no start.
    if (file.log())
        if (const auto start = file.log()->lastStart()) software = shown(start->first);
    ShownText networkID = setting(engine, "NetworkID");
    // The engine letter is added only to a NetworkID that exists, so an absent one stays an empty
    // cell and not a lone "(engine A)".
    if (!networkID.empty())
        if (const auto letter = engine.engineLetter()) networkID += " (engine " + shown(*letter) + ")";
    t.rows = {{"Serial", shown(engine.serial)},
              {"Host name", shown(engine.hostName)},
              {"Software", software},
              {"NetworkID", networkID},
              {"OptocoreID", setting(engine, "OptocoreID")},
              {"OptocoreVersion", setting(engine, "OptocoreVersion")},
              {"EngineIPAddress", setting(engine, "EngineIPAddress")},
              {"EnginePC", shown(engine.manufacturer)}};
    return t;
}

StripedTable network(const ConsoleEngine& engine) {
    StripedTable t = table("Network", "network.txt",
                            {{"Adapter", 220}, {"Address", 140}, {"Mask", 130}, {"MAC", 150}, {"DHCP", std::nullopt}},
                            "No adapter in the report.");
    // An adapter without a description is listed by its name, so the first cell is empty only when
    // both are.
    for (const auto& a : engine.adapters)
        t.rows.push_back({shown(a.description.empty() ? a.name : a.description), shown(a.address), shown(a.mask),
                          shown(a.mac), shown(a.dhcp)});
    return t;
}

StripedTable talkingTo(const ConsoleEngine& engine) {
    StripedTable t = table("Talking to", "the addresses in its ARP table when the report was made",
                            {{"Address", 160}, {"MAC", std::nullopt}});
    for (const auto& n : engine.neighbours) t.rows.push_back({shown(n.address), shown(n.mac)});
    return t;
}

// One table for parts that report different things: a cell stays empty where a kind of part has no
// such value, as with the temperature of a SHARC or the date of a DMI slot.
StripedTable health(const ConsoleEngine& engine) {
    StripedTable t = table("Health", "temperatures in \u00B0C, as the report gives them",
                            {{"Part", 220}, {"Present", 90}, {"Date", 140}, {"Temperature", std::nullopt}});
    ShownText host = "IMX host";
    if (engine.hostVersion) host += " (version " + ShownText::number(*engine.hostVersion) + ")";
    // The host's row is there even when both its version and its temperature are missing. Its
    // Present cell is left empty, as the code reads no presence for it.
    t.rows.push_back({host, {}, {}, optionalNumber(engine.hostTemperature)});
    for (const auto& p : engine.fpgas)
        t.rows.push_back({"FPGA " + ShownText::number(p.id), yesNo(p.present), shown(p.date), optionalNumber(p.temperature)});
    for (const auto& p : engine.sharcs) t.rows.push_back({"SHARC " + ShownText::number(p.id), yesNo(p.present), shown(p.date), {}});
    for (const auto& [slot, present] : engine.dmiSlots)
        t.rows.push_back({"DMI slot " + ShownText::number(slot), yesNo(present), {}, {}});
    for (const auto& loop : engine.loops) {
        // A loop has no date, so the Date column carries its speed and rate. With both, a middle
        // dot joins them; with one, it stands alone without the dot; with neither, the cell is
        // empty.
        ShownText date = shown(loop.speed);
        if (loop.rate) date += (date.empty() ? ShownText() : ShownText(" \u00B7 ")) + ShownText::number(*loop.rate) + " Hz";
        t.rows.push_back({"Optocore loop " + shown(loop.loop), yesNo(loop.present), date, {}});
    }
    return t;
}

StripedTable settings(const ConsoleEngine& engine) {
    StripedTable t = table("Settings", "SD7Q.INI, names and values as the file writes them",
                            {{"Setting", 260}, {"Value", std::nullopt}});
    // The walk goes over the chosen names and not over the engine's map, which fixes the order of
    // the rows and leaves out settings that aren't in the list.
    for (const auto& name : ConsoleEngineModel::shownSettings())
        if (const auto it = engine.settings.find(name); it != engine.settings.end())
            t.rows.push_back({ShownText::worded(name), shown(it->second)});
    return t;
}

}  // namespace

// Adding a name here is enough to give it a row, spelled exactly as the key in the settings, since
// it serves as both the lookup key and the label.
const std::vector<std::string>& ConsoleEngineModel::shownSettings() {
    static const std::vector<std::string> names{
        "SessionFileName", "LoadStartup",   "SaveOnExit", "AutoSave",     "AutoSaveTime",
        "MirroringMode",   "SingleEngineOnly", "Network", "WavesEnabled", "WavesNetworkName",
        "MeyerSoundSpaceMapEnabled", "FourierEnabled", "ExternalControlEnabled", "OperatingLevel", "BussingMode"};
    return names;
}

ConsoleEngineModel::ConsoleEngineModel(const ConsoleFile& file, const ConsoleEngine& engine) {
    title = "Engine";
    // Without an engine letter the title goes straight from "Engine" to the dot and the serial.
    if (const auto letter = engine.engineLetter()) title += " " + ShownText::name(*letter);
    title += " \u00B7 " + ShownText::name(engine.serial);
    subtitle = "the engine's own report (report.json), its settings (SD7Q.INI) and its network (network.txt), as "
               "written when the report was made";
    if (const auto moment = file.reportMoment()) subtitle += ", " + ShownText::worded(*moment);
    tables = {identity(file, engine), network(engine), talkingTo(engine), health(engine), settings(engine)};
}

}  // namespace rigmere
