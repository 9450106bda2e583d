/*
 * Lays out the intercom roles report and renders it to PDF. intercomReport gathers the title data
 * and gives the renderer a callback that runs intercomReportBody, so the body has to lay out the
 * same way each time it is run with the same input. The body writes downwards through the
 * composer's cursor, which makes the order of its calls the order on paper. Options drop whole
 * parts, or in the channels table a single column.
 */
#include "reports/IntercomRolesReport.h"

#include <string>
#include <vector>

#include "preset/Fmt.h"
#include "reports/IntercomDepartmentBlock.h"
#include "reports/IntercomLegend.h"
#include "reports/IntercomMarks.h"
#include "reports/ReportStamps.h"
#include "util/Text.h"
#include "util/FileNameText.h"
#include "util/QuotedText.h"

namespace rigmere::Reports {
namespace {

// The plural is a plain added s, so the noun has to be one that takes it: 1 gives "1 role", while
// 0 and 2 give "0 roles" and "2 roles".
std::string counted(size_t n, std::string_view noun) {
    return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
}

// The system's name is listed only when the title is the show name. Otherwise the title already
// falls back to the system's name, and it would be printed twice.
std::string subtitle(const IntercomSystem& system, bool titleIsShowName) {
    std::vector<std::string> parts;
    if (titleIsShowName && !system.name.empty()) parts.push_back(text::isolated(system.name));
    parts.push_back(text::shownFileText(system.productTitle()));
    parts.push_back(counted(system.roles.size(), "role"));
    parts.push_back(counted(system.channels.size(), "channel"));
    // The saved time wins, and the file's own date stands in only when there is none. The wording
    // differs so that a reader can tell which of the two dates it is; with neither, the line ends
    // at the channel count.
    if (system.saved)
        parts.push_back("configuration saved " + Fmt::date(system.saved));
    else if (system.fileModified)
        parts.push_back("file dated " + Fmt::date(system.fileModified));
    return text::join(parts, " \u00B7 ");
}

void channelsPage(Composer& c, const IntercomIndex& index, const FileNotes& notes, bool withNotes) {
    const IntercomSystem& system = index.system();
    c.beginPage();
    IntercomMarks::band(c, "Channels",
                        counted(system.channels.size(), "channel") +
                            " \u00B7 who has each one on a key, and the Arcadia ports on it",
                        44);
    // The "Used for" column needs both the notes option and at least one channel with a note, so
    // the table gives no width to a column of blanks. The rows below test the same flag, which
    // keeps their cells in step with the columns.
    bool usedFor = false;
    if (withNotes)
        for (const IntercomChannel& channel : system.channels)
            if (!notes.channel(channel.id).empty()) {
                usedFor = true;
                break;
            }

    // The cells of each row are pushed in exactly this order, so a column added, moved or made
    // optional here needs the same change in the loop below.
    std::vector<Column> columns{Column("No.", 26, 1, TextAlign::right), Column("Channel", 84)};
    if (usedFor) columns.emplace_back("Used for", std::nullopt, 0.7);
    columns.emplace_back("Arcadia ports on the channel", 132);
    columns.emplace_back("Roles with the channel on a key", std::nullopt, 2.1);
    columns.emplace_back("Roles", 34, 1, TextAlign::right);

    std::vector<std::vector<Cell>> rows;
    rows.reserve(system.channels.size());
    for (const IntercomChannel& channel : system.channels) {
        const int64_t n = index.roleCount(channel.id);
        std::vector<Cell> row{Cell(std::to_string(channel.id), Cell::Kind::muted),
                              Cell(text::shownFileText(channel.name), Cell::Kind::strong)};
        // A note keeps the lines its user typed.
        if (usedFor) row.emplace_back(text::shownFileLines(notes.channel(channel.id)));
        // A dash shows that the channel was looked at and has no ports, which a blank cell would
        // leave open.
        if (channel.ports.empty()) {
            row.emplace_back("\u2014", Cell::Kind::muted);
        } else {
            std::vector<std::string> ports;
            ports.reserve(channel.ports.size());
            for (const IntercomPortUse& port : channel.ports) {
                std::string shown = index.shownName(port.port);
                // Talk-Listen and an unset mode go without a remark. Any other mode is named after
                // the port, so a mode of "Listen" adds " (Listen only)".
                if (port.mode != "Talk-Listen" && !port.mode.empty()) shown += " (" + text::shownFileText(port.mode) + " only)";
                ports.push_back(std::move(shown));
            }
            // One port a line.
            row.emplace_back(text::join(ports, "\n"));
        }
        // A channel nobody holds keeps its row, with the sentence and the 0 both muted, so that
        // unused channels can be found in the table too.
        if (n == 0)
            row.emplace_back("No role has this channel on a key", Cell::Kind::muted);
        else
            row.emplace_back(index.holdersLine(channel.id, true));
        row.emplace_back(std::to_string(n), n == 0 ? Cell::Kind::muted : Cell::Kind::normal);
        rows.push_back(std::move(row));
    }
    c.table(columns, rows, true, {});
}

}  // namespace

// A show name of nothing but blanks counts as none, while the system's name is only tested for
// being empty. The result is the raw text: both callers here pass it through shownFileText before
// it is printed.
std::string intercomReportName(const IntercomIndex& index, const FileNotes& notes) {
    const std::string show(text::trimWhitespace(notes.showName));
    if (!show.empty()) return show;
    if (!index.system().name.empty()) return index.system().name;
    return "Intercom";
}

void intercomReportBody(Composer& c, const IntercomIndex& index, const FileNotes& notes,
                        const IntercomReportOptions& options, const IntercomStations* stations) {
    const IntercomSystem& system = index.system();
    // This has to be the same trimmed test that intercomReportName makes. If the two differed, the
    // subtitle could repeat the system's name or leave it out.
    const bool titleIsShowName = !text::trimWhitespace(notes.showName).empty();
    const std::string name = intercomReportName(index, notes);

    c.beginPage();
    // Stamping before the title block works because the stamp does not move the cursor, so the
    // title starts at the same height with or without it.
    if (options.approvalMark) IntercomMarks::stamp(c, "FOR APPROVAL");
    c.titleBlock(text::shownFileText(name), subtitle(system, titleIsShowName));
    IntercomLegend::draw(c, index);
    for (const IntercomDepartment& department : index.departments())
        IntercomDepartmentBlock::draw(c, department, index, stations);

    if (options.channels) channelsPage(c, index, notes, options.notes);

    // Notes made up only of blanks and line breaks count as none, so no band is drawn above an
    // empty section.
    const std::string_view freeText = text::trimWhitespaceAndNewlines(notes.text);
    if (options.notes && !freeText.empty()) {
        c.spacer(4);
        IntercomMarks::band(c, "Notes", "", 44);
        c.spacer(6);
        // The notes keep the lines their user typed.
        c.paragraph(text::shownFileLines(freeText), TextStyle::body());
    }

    // This part depends on no option, and it opens no page of its own: it follows on below
    // whatever was drawn last.
    c.spacer(4);
    IntercomMarks::band(c, "Also in the configuration", "read from " + text::shownFileName(system.fileName), 44);
    c.spacer(6);
    for (const std::string& fact : index.facts(stations)) IntercomMarks::bullet(c, fact);
}

QByteArray intercomReport(const IntercomIndex& index, const FileNotes& notes, const IntercomReportOptions& options,
                          const IntercomStations* stations, PDFRender::Passes* passes) {
    const std::optional<Instant> moment = index.system().moment();
    const std::string name = text::shownFileText(intercomReportName(index, notes));
    const ReportMeta meta{"Intercom roles by department", name, text::shownFileName(index.system().fileName),
                          generatedNow(), appVersion(), moment ? Fmt::dateOnly(*moment) : ""};
    // The callback borrows the index, notes and options by reference, so it may only be run before
    // this function returns.
    return PDFRender::render(
        meta, name + " \u2014 Intercom roles by department", true,
        [&](Composer& c) { intercomReportBody(c, index, notes, options, stations); }, passes);
}

}  // namespace rigmere::Reports
