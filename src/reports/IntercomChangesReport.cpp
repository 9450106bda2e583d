/*
 * Turns the comparison of two configuration saves into a PDF. The entry point works out the name
 * and the metadata, then gives the renderer a callback that lays out the body on a Composer. The
 * body prints the summary, sorts the changes into one table for roles and one for each other area,
 * and ends with the settings that could not be compared. The tables work on pointers into the
 * diff, which must outlive the rendering. Both saves must be set, because the report and the body
 * dereference them unchecked.
 */
#include "reports/IntercomChangesReport.h"

#include <vector>

#include "intercom/IntercomCompareView.h"
#include "intercom/IntercomWords.h"
#include "preset/Fmt.h"
#include "reports/ReportStamps.h"
#include "util/Text.h"
#include "util/FileNameText.h"
#include "util/QuotedText.h"

namespace rigmere::Reports {
namespace {

// Adds a plain "s" for every count but one: 0 gives "0 changes", 1 gives "1 change". A noun with
// an irregular plural would come out wrong, so pass only regular ones.
std::string counted(size_t n, std::string_view noun) {
    return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
}

// The three areas that share the roles table. The body uses this test twice, to sort the changes
// and to skip these areas when it prints the others, so an area added here moves to the roles
// table in both places.
bool isRoleArea(IntercomChangeArea area) {
    return area == IntercomChangeArea::role || area == IntercomChangeArea::key ||
           area == IntercomChangeArea::setting;
}

// Any kind other than added or removed gets the strong style, so a new kind of change would look
// like an ordinary edit until it is given a case here.
Cell changeCell(const IntercomChange& change) {
    const Cell::Kind kind = change.kind == ChangeKind::added     ? Cell::Kind::added
                            : change.kind == ChangeKind::removed ? Cell::Kind::removed
                                                                 : Cell::Kind::strong;
    return Cell(std::string(rawValue(change.kind)), kind);
}

// `shown`: the value as shown, where the comparison worded it so.
Cell valueCell(const std::string& value, const std::string& shown) {
    // An empty value means there was nothing on that side, as with the "before" of an added item.
    // It becomes a muted dash even if `shown` has text, because this test comes first.
    if (value.empty()) return Cell("\u2014", Cell::Kind::muted);
    return Cell(shown.empty() ? text::shownFileText(value) : shown);
}

// Unlike the other tables this one has a department column, and it names its subject through
// shownSubject() instead of the raw subject text. An empty list prints nothing, not even the band.
void rolesSection(Composer& c, const std::vector<const IntercomChange*>& changes) {
    if (changes.empty()) return;
    c.sectionBand("Roles: their keys and settings", counted(changes.size(), "change"));
    const std::vector<Column> columns{Column("Change", 52), Column("Dept", 46), Column("Role", std::nullopt, 1.1),
                                      Column("What", std::nullopt, 1.1), Column("Before", std::nullopt, 2),
                                      Column("After", std::nullopt, 2)};
    std::vector<std::vector<Cell>> rows;
    rows.reserve(changes.size());
    for (const IntercomChange* change : changes)
        rows.push_back({changeCell(*change), Cell(text::shownFileText(change->department), Cell::Kind::muted),
                        Cell(change->shownSubject(), Cell::Kind::strong),
                        Cell(text::shownFileText(change->field)), valueCell(change->before, change->shownBefore),
                        valueCell(change->after, change->shownAfter)});
    c.table(columns, rows, true, {});
}

void areaSection(Composer& c, IntercomChangeArea area, const std::vector<const IntercomChange*>& changes) {
    if (changes.empty()) return;
    // The network area has its own title here; the others use their plural. The second column's
    // heading is the area's raw value in either case.
    const std::string title = area == IntercomChangeArea::network ? "Base station network" : plural(area);
    c.sectionBand(title, counted(changes.size(), "change"));
    const std::vector<Column> columns{Column("Change", 52), Column(std::string(rawValue(area)), std::nullopt, 1.2),
                                      Column("What", std::nullopt, 1.0), Column("Before", std::nullopt, 2),
                                      Column("After", std::nullopt, 2)};
    std::vector<std::vector<Cell>> rows;
    rows.reserve(changes.size());
    for (const IntercomChange* change : changes)
        rows.push_back({changeCell(*change), Cell(text::shownFileText(change->subject), Cell::Kind::strong),
                        Cell(text::shownFileText(change->field)), valueCell(change->before, change->shownBefore),
                        valueCell(change->after, change->shownAfter)});
    c.table(columns, rows, true, {});
}

}  // namespace

// Falls through three choices. The show name is trimmed first, so one made only of spaces counts
// as missing. This is the one function here that accepts a diff without a newer save.
std::string intercomChangesName(const IntercomDiff& diff, const FileNotes& notes) {
    const std::string show(text::trimWhitespace(notes.showName));
    if (!show.empty()) return show;
    if (diff.newer && !diff.newer->system().name.empty()) return diff.newer->system().name;
    return "Intercom";
}

// Takes the name unprepared and isolates it itself for the title, so callers should pass it as
// intercomChangesName returns it.
void intercomChangesBody(Composer& c, const IntercomDiff& diff, const std::string& name) {
    const IntercomSystem& older = diff.older->system();
    const IntercomSystem& newer = diff.newer->system();
    c.beginPage();
    c.titleBlock(text::isolated(name) + " \u2014 changes",
                 "What changed between two saves of the " + text::isolated(newer.productTitle()) + " configuration");
    c.keyValues({{"Older", IntercomCompareView::line(older)}, {"Newer", IntercomCompareView::line(newer)}}, 2);
    const IntercomDiffSummary& s = diff.summary;
    c.facts({{std::to_string(s.rolesAdded), "Roles added"},
             {std::to_string(s.rolesRemoved), "Roles removed"},
             {std::to_string(s.rolesChanged), "Roles changed"},
             {std::to_string(s.keysChanged), "Keys changed"},
             {std::to_string(s.settingsChanged), "Role settings"},
             {std::to_string(s.channelsChanged), "Channel changes"},
             {std::to_string(s.hardwareChanged), "Hardware and network"}});
    if (!diff.sameSystem)
        c.paragraph("These are saves of two different systems (their configuration ids differ), so roles and "
                    "channels are matched by name.");
    // With no changes the body ends here, after the summary counts, and no section is started.
    if (diff.changes.empty()) {
        c.paragraph("No differences. The two saves describe the same configuration.");
        return;
    }

    // One pass sorts every change into its section, keeping their order.
    std::vector<const IntercomChange*> roles;
    // Indexed by the numeric value of the area, so allChangeAreas must list every area and the
    // values must run from 0 without gaps. The slots of the role areas stay empty, since their
    // changes go to `roles`.
    std::vector<std::vector<const IntercomChange*>> byArea(allChangeAreas.size());
    for (const IntercomChange& change : diff.changes) {
        if (isRoleArea(change.area))
            roles.push_back(&change);
        else
            byArea[size_t(change.area)].push_back(&change);
    }
    rolesSection(c, roles);
    // The order of allChangeAreas sets the order of the tables; areaSection drops the areas that
    // have no changes.
    for (IntercomChangeArea area : allChangeAreas)
        if (!isRoleArea(area)) areaSection(c, area, byArea[size_t(area)]);

    if (!diff.settingsOnlyInOne.empty()) {
        std::vector<std::string> words;
        words.reserve(diff.settingsOnlyInOne.size());
        // The keys are turned into their labels, and each is isolated separately so that its text
        // direction cannot disturb the commas and words around it.
        for (const std::string& key : diff.settingsOnlyInOne)
            words.push_back(text::isolated(IntercomSettingWords::label(key)));
        c.paragraph("Not listed: " + counted(diff.settingsOnlyInOne.size(), "setting") +
                    " that only one of the two saves has (" + text::join(words, ", ") +
                    "). The units' software differs between the saves.");
    }
}

QByteArray intercomChangesReport(const IntercomDiff& diff, const FileNotes& notes, PDFRender::Passes* passes) {
    const std::string name = intercomChangesName(diff, notes);
    const IntercomSystem& older = diff.older->system();
    const IntercomSystem& newer = diff.newer->system();
    const std::optional<Instant> moment = newer.moment();
    // Only the metadata and the document title use this prepared form. The body gets the plain
    // name, which it isolates on its own.
    const std::string shownName = text::shownFileText(name);
    const ReportMeta meta{"Intercom changes",
                          shownName,
                          text::shownFileName(older.fileName) + " \u2192 " + text::shownFileName(newer.fileName),
                          generatedNow(),
                          appVersion(),
                          moment ? Fmt::dateOnly(*moment) : ""};
    // The callback captures the diff and the name by reference, which holds as long as render()
    // calls it before returning.
    return PDFRender::render(
        meta, shownName + " \u2014 Intercom changes", true, [&](Composer& c) { intercomChangesBody(c, diff, name); },
        passes);
}

}  // namespace rigmere::Reports
