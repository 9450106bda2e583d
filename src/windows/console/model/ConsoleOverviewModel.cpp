#include "windows/console/model/ConsoleOverviewModel.h"

#include "windows/common/model/ComposedLine.h"
#include "util/FileNameText.h"
#include "util/QuotedText.h"

namespace rigmere {
namespace {

std::string subtitleOf(const ConsoleFile& file, const ConsoleIndex* index) {
    switch (file.kind()) {
    case ConsoleFile::Kind::session: {
        // A session that names no console or version leaves those words out
        // rather than read "DiGiCo DiGiCo session" or "file format v".
        const DigicoSession* session = index ? &index->session() : nullptr;
        const std::string console = session && !session->console.empty() ? text::isolated(session->consoleName()) : "";
        const std::string format = session ? text::isolated(session->format) : "";
        return joinPresent({joinPresent({"DiGiCo", console, "session"}, " "),
                            format.empty() ? "" : "file format v" + format,
                            "what it says is set up on the desk, not what is plugged in"},
                           " \u00B7 ");
    }
    case ConsoleFile::Kind::report: {
        std::string text = "Console report";
        if (auto moment = file.reportMoment()) text += " made " + *moment;
        if (file.engine() && !file.engine()->serial.empty()) {
            text += " by ";
            if (auto letter = file.engine()->engineLetter()) text += "engine " + *letter + ", ";
            text += text::isolated(file.engine()->serial);
        }
        return text + " \u00B7 the patch below is " + text::isolated(file.sessionLabel());
    }
    case ConsoleFile::Kind::log: return "Console log";
    }
    return "";
}

int64_t stripsInUse(const ConsoleIndex& index, int64_t family) {
    const DigicoSection* section = index.section(family);
    if (!section) return 0;
    int64_t count = 0;
    for (const auto& strip : section->strips)
        if (index.inUse(strip)) ++count;
    return count;
}

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? separator : "") + parts[i];
    return out;
}

// The last piece of a Windows path between backslashes; the path itself when
// it has none.
std::string lastPiece(const std::string& path) {
    size_t end = path.size();
    while (end > 0 && path[end - 1] == '\\') --end;
    if (end == 0) return path;
    size_t start = path.rfind('\\', end - 1);
    start = start == std::string::npos ? 0 : start + 1;
    return path.substr(start, end - start);
}

std::string loadedSession(const ConsoleSessionLoad& load) {
    if (!load.fromPartner) return text::shownFileText(load.fileName());
    return text::isolated(load.savedAs ? lastPiece(*load.savedAs) : load.fileName()) + " (from the other engine)";
}

}  // namespace

ConsoleOverviewModel::ConsoleOverviewModel(const ConsoleFile& file, const ConsoleIndex* index)
    : title(text::shownFileName(file.fileName())), subtitle(subtitleOf(file, index)) {
    if (index) {
        const DigicoSession& session = index->session();
        int64_t sockets = 0;
        for (const auto& device : session.devices) {
            auto [in, out] = index->socketsInUse(device);
            sockets += in + out;
        }
        sessionTiles = {
            {std::to_string(stripsInUse(*index, ConsoleWords::channels)), "Channels in use"},
            {std::to_string(stripsInUse(*index, ConsoleWords::aux)), "Aux outputs"},
            {std::to_string(stripsInUse(*index, ConsoleWords::groups)), "Group outputs"},
            {std::to_string(stripsInUse(*index, ConsoleWords::matrixOut)), "Matrix outputs"},
            {std::to_string(session.devices.size()), "I/O devices"},
            {std::to_string(sockets), "Sockets in use"},
        };
        if (!session.unread.empty())
            unreadNote = Note{"Not read from this session: " + joined(session.unread, ", ") +
                                  ". Its records for them do not line up with its channels by name" +
                                  // A session that gives no version has no clause for it.
                                  (session.format.empty() ? std::string()
                                                          : " (file format v" + text::isolated(session.format) + ")") +
                                  ", so Rigmere leaves them out rather than guess.",
                              true};
        StripedTable table;
        table.title = "I/O devices";
        table.note = "as the console names them \u00B7 a socket is in use when something takes it or feeds it";
        table.columns = {{"Device", 220}, {"Inputs", 120}, {"Outputs", 120}, {"In use", std::nullopt}};
        for (const auto& device : session.devices) {
            auto [in, out] = index->socketsInUse(device);
            table.rows.push_back({text::shownFileText(device.name), std::to_string(device.inputs.size()),
                                  std::to_string(device.outputs.size()),
                                  std::to_string(in) + " in \u00B7 " + std::to_string(out) + " out"});
        }
        devices = std::move(table);
    }

    if (!file.log()) return;
    const ConsoleLog& log = *file.log();
    if (auto start = log.lastStart()) {
        spanNote = Note{"The log runs " + log.first().value_or("") + " to " + log.last().value_or("") +
                            ": the engine's whole life, every show it has done, so its counts are not this show's.",
                        false};
        auto count = [&](ConsoleLogKind kind) {
            auto found = log.counts.find(kind);
            return found == log.counts.end() ? int64_t(0) : found->second;
        };
        const int64_t alerts = count(ConsoleLogKind::alert), errors = count(ConsoleLogKind::error);
        logTiles = {
            {text::shownFileText(start->first), "Software", false, true},
            {std::to_string(log.boots), "Starts logged"},
            {std::to_string(log.loads.size()), "Session loads"},
            {std::to_string(alerts), "Alerts", alerts > 0},
            {std::to_string(errors), "Errors", errors > 0},
        };
    }

    StripedTable loads;
    loads.title = "Latest session loads";
    loads.note = "this engine's own log \u00B7 Session loads has them all";
    loads.empty = "No session was loaded in this log.";
    loads.columns = {{"Loaded", 170}, {"Session", std::nullopt}, {"This engine", 190}};
    const size_t shown = std::min(latestLoadsShown, log.loads.size());
    for (size_t i = 0; i < shown; ++i) {
        const auto& load = log.loads[log.loads.size() - 1 - i];
        loads.rows.push_back({load.stamp, loadedSession(load), ConsoleWords::role(load.role)});
    }
    latestLoads = std::move(loads);

    StripedTable alerts;
    alerts.title = "Alerts and errors on the log's last day";
    alerts.columns = {{"Time", 90}, {"Line", std::nullopt}};
    const auto days = log.days();
    if (days.empty()) {
        alerts.empty = "None on the last day.";
    } else {
        const std::string& lastDay = days.front().first;
        alerts.note = lastDay;
        alerts.empty = "None on " + lastDay + ".";
        std::vector<const ConsoleLogLine*> picked;
        for (const auto& line : log.lines)
            if ((line.kind == ConsoleLogKind::alert || line.kind == ConsoleLogKind::error) && line.day == lastDay)
                picked.push_back(&line);
        const size_t from = picked.size() > lastDayAlertsShown ? picked.size() - lastDayAlertsShown : 0;
        // A line reads as the log page shows it.
        for (size_t i = from; i < picked.size(); ++i)
            alerts.rows.push_back({picked[i]->time, text::shownFileLines(picked[i]->text)});
    }
    lastDayAlerts = std::move(alerts);
}

}  // namespace rigmere
