/*
 * Works out the overview page in the constructor, leaving finished texts, tiles and tables in the
 * members. The session block is filled only when an index is given, and the log block only when
 * the file holds a log; either can be there without the other. The constructor returns between the
 * two when there is no log, so session work has to stay above that return. Within the log block,
 * the tiles and the span note also need a recorded start, while the two tables do not.
 */
#include "windows/console/model/ConsoleOverviewModel.h"

#include "windows/common/model/ComposedLine.h"

namespace rigmere {
namespace {

// The index may be null: a session is then described without its console and format.
ShownText subtitleOf(const ConsoleFile& file, const ConsoleIndex* index) {
    switch (file.kind()) {
    case ConsoleFile::Kind::session: {
        // A session that names no console or version leaves those words out
        // rather than read "DiGiCo DiGiCo session" or "file format v".
        const DigicoSession* session = index ? &index->session() : nullptr;
        const ShownText console =
            session && !session->console.empty() ? ShownText::name(session->consoleName()) : ShownText();
        const ShownText format = session ? ShownText::name(session->format) : ShownText();
        // The inner join builds the first clause with spaces and the outer one sets the clauses
        // apart with dots. With neither console nor format, the line opens "DiGiCo session" and
        // goes straight on to the closing clause.
        return joinPresentShown({joinPresentShown({"DiGiCo", console, "session"}, " "),
                                 format.empty() ? ShownText() : "file format v" + format,
                                 "what it says is set up on the desk, not what is plugged in"},
                                " \u00B7 ");
    }
    case ConsoleFile::Kind::report: {
        ShownText text = "Console report";
        if (auto moment = file.reportMoment()) text += " made " + ShownText::worded(*moment);
        // The engine letter is given only along with a serial; without a serial the whole "by"
        // clause is dropped.
        if (file.engine() && !file.engine()->serial.empty()) {
            text += " by ";
            if (auto letter = file.engine()->engineLetter()) text += "engine " + ShownText::name(*letter) + ", ";
            text += ShownText::name(file.engine()->serial);
        }
        return text + " \u00B7 the patch below is " + ShownText::name(file.sessionLabel());
    }
    case ConsoleFile::Kind::log: return "Console log";
    }
    return {};
}

int64_t stripsInUse(const ConsoleIndex& index, int64_t family) {
    const DigicoSection* section = index.section(family);
    // A session without a section of this family counts as 0.
    if (!section) return 0;
    int64_t count = 0;
    for (const auto& strip : section->strips)
        if (index.inUse(strip)) ++count;
    return count;
}

ShownText count(size_t value) { return ShownText::number((long long)value); }

// The last piece of a Windows path between backslashes; the path itself when
// it has none.
std::string lastPiece(const std::string& path) {
    // Trailing backslashes are skipped first, so "D:\Shows\Gig\" has end 12, the backslash found
    // at 8 and start 9, which gives "Gig".
    size_t end = path.size();
    while (end > 0 && path[end - 1] == '\\') --end;
    // A path that is empty or all backslashes comes back unchanged; leaving here also keeps end -
    // 1 from wrapping below zero.
    if (end == 0) return path;
    size_t start = path.rfind('\\', end - 1);
    start = start == std::string::npos ? 0 : start + 1;
    return path.substr(start, end - start);
}

ShownText loadedSession(const ConsoleSessionLoad& load) {
    if (!load.fromPartner) return ShownText::name(load.fileName());
    // A load from the partner shows the last piece of its savedAs path when there is one, and its
    // own file name otherwise.
    return ShownText::name(load.savedAs ? lastPiece(*load.savedAs) : load.fileName()) + " (from the other engine)";
}

}  // namespace

ConsoleOverviewModel::ConsoleOverviewModel(const ConsoleFile& file, const ConsoleIndex* index)
    : title(ShownText::fileName(file.fileName())), subtitle(subtitleOf(file, index)) {
    if (index) {
        const DigicoSession& session = index->session();
        // Inputs and outputs are summed over the devices for one tile; the table further down
        // shows them apart for each device.
        int64_t sockets = 0;
        for (const auto& device : session.devices) {
            auto [in, out] = index->socketsInUse(device);
            sockets += in + out;
        }
        sessionTiles = {
            {ShownText::number(stripsInUse(*index, ConsoleWords::channels)), "Channels in use"},
            {ShownText::number(stripsInUse(*index, ConsoleWords::aux)), "Aux outputs"},
            {ShownText::number(stripsInUse(*index, ConsoleWords::groups)), "Group outputs"},
            {ShownText::number(stripsInUse(*index, ConsoleWords::matrixOut)), "Matrix outputs"},
            {count(session.devices.size()), "I/O devices"},
            {ShownText::number(sockets), "Sockets in use"},
        };
        // The note stays unset when everything was read, and is marked as a warning when it is
        // set.
        if (!session.unread.empty()) {
            std::vector<ShownText> unread;
            unread.reserve(session.unread.size());
            for (const std::string& part : session.unread) unread.push_back(ShownText::name(part));
            unreadNote = Note{"Not read from this session: " + ShownText::joined(unread, ", ") +
                                  ". Its records for them do not line up with its channels by name" +
                                  // A session that gives no version has no clause for it.
                                  (session.format.empty() ? ShownText()
                                                          : " (file format v" + ShownText::name(session.format) + ")") +
                                  ", so Rigmere leaves them out rather than guess.",
                              true};
        }
        StripedTable table;
        table.title = "I/O devices";
        table.note = "as the console names them \u00B7 a socket is in use when something takes it or feeds it";
        table.columns = {{"Device", 220}, {"Inputs", 120}, {"Outputs", 120}, {"In use", std::nullopt}};
        for (const auto& device : session.devices) {
            auto [in, out] = index->socketsInUse(device);
            table.rows.push_back({ShownText::name(device.name), count(device.inputs.size()),
                                  count(device.outputs.size()),
                                  ShownText::number(in) + " in \u00B7 " + ShownText::number(out) + " out"});
        }
        devices = std::move(table);
    }

    // Leaves the log members unset, which differs from a log without loads or alerts: that one
    // still gets its tables, with their empty texts.
    if (!file.log()) return;
    const ConsoleLog& log = *file.log();
    // Without a recorded start there is no software name to show, so the note and all the log
    // tiles are left out together.
    if (auto start = log.lastStart()) {
        spanNote = Note{"The log runs " + ShownText::name(log.first().value_or("")) + " to " +
                            ShownText::name(log.last().value_or("")) +
                            ": the engine's whole life, every show it has done, so its counts are not this show's.",
                        false};
        auto countOf = [&](ConsoleLogKind kind) {
            auto found = log.counts.find(kind);
            return found == log.counts.end() ? int64_t(0) : found->second;
        };
        const int64_t alerts = countOf(ConsoleLogKind::alert), errors = countOf(ConsoleLogKind::error);
        // The software tile spells out warn as false only to reach small, the fourth field. Alerts
        // and errors warn from the first one on.
        logTiles = {
            {ShownText::name(start->first), "Software", false, true},
            {ShownText::number(log.boots), "Starts logged"},
            {count(log.loads.size()), "Session loads"},
            {ShownText::number(alerts), "Alerts", alerts > 0},
            {ShownText::number(errors), "Errors", errors > 0},
        };
    }

    StripedTable loads;
    loads.title = "Latest session loads";
    loads.note = "this engine's own log \u00B7 Session loads has them all";
    loads.empty = "No session was loaded in this log.";
    loads.columns = {{"Loaded", 170}, {"Session", std::nullopt}, {"This engine", 190}};
    // Caps the table at five rows; a log with three loads gives three.
    const size_t shown = std::min(latestLoadsShown, log.loads.size());
    for (size_t i = 0; i < shown; ++i) {
        // Counts back from the end of the list: with 8 loads, i from 0 to 4 reads positions 7 down
        // to 3. As i stays below the size, the unsigned subtraction cannot wrap.
        const auto& load = log.loads[log.loads.size() - 1 - i];
        loads.rows.push_back(
            {ShownText::name(load.stamp), loadedSession(load), ShownText::worded(ConsoleWords::role(load.role))});
    }
    latestLoads = std::move(loads);

    StripedTable alerts;
    alerts.title = "Alerts and errors on the log's last day";
    alerts.columns = {{"Time", 90}, {"Line", std::nullopt}};
    const auto days = log.days();
    if (days.empty()) {
        alerts.empty = "None on the last day.";
    } else {
        // Relies on days() giving the latest day first. The reference points into the local days,
        // which has to stay alive until the rows are picked.
        const std::string& lastDay = days.front().first;
        alerts.note = ShownText::name(lastDay);
        alerts.empty = "None on " + ShownText::name(lastDay) + ".";
        // Holds pointers into log.lines, which is not changed here, so no line is copied before
        // the cap is applied.
        std::vector<const ConsoleLogLine*> picked;
        for (const auto& line : log.lines)
            if ((line.kind == ConsoleLogKind::alert || line.kind == ConsoleLogKind::error) && line.day == lastDay)
                picked.push_back(&line);
        // Keeps the last twelve, still in log order: 20 picked lines start at 8, while 7 start at
        // 0. Comparing before subtracting keeps the unsigned difference from wrapping.
        const size_t from = picked.size() > lastDayAlertsShown ? picked.size() - lastDayAlertsShown : 0;
        // A line keeps the lines it holds, each through the name step.
        for (size_t i = from; i < picked.size(); ++i)
            alerts.rows.push_back({ShownText::name(picked[i]->time), ShownText::lines(picked[i]->text)});
    }
    lastDayAlerts = std::move(alerts);
}

}  // namespace rigmere
