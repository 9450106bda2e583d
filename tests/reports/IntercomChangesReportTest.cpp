/*
 * Checks the report on what changed between two intercom saves by drawing it and searching the
 * texts it recorded. The changes are written by hand and put into a diff, so the tests cover how
 * the report orders, counts, colours and words them, not how two saves are compared. Most tests
 * draw only the body and look up texts by their place in the drawing order. One renders the whole
 * PDF instead, to compare the page counts of its two passes, and another mainly checks how the
 * report gets its name.
 */
#include <gtest/gtest.h>

#include "IntercomReportFixtures.h"
#include "drawing/Ink.h"
#include "reports/IntercomChangesReport.h"

using namespace rigmere;
using namespace rigmere::reporttest;

namespace {

// The department is LX for every change, so rows differ only by the arguments. The empty defaults
// suit additions and removals, which have no field or lack one of the two values.
IntercomChange change(IntercomChangeArea area, ChangeKind kind, std::string subject, std::string field = "",
                      std::string before = "", std::string after = "") {
    IntercomChange c;
    c.area = area;
    c.kind = kind;
    c.subject = std::move(subject);
    c.department = "LX";
    c.field = std::move(field);
    c.before = std::move(before);
    c.after = std::move(after);
    return c;
}

// Both saves hold the same single role, and the changes are taken as given, so a subject need not
// exist in either system.
IntercomDiff diffOf(std::vector<IntercomChange> changes, bool sameSystem = true) {
    IntercomSystem older = makeSystem({role(1, "LX desk")});
    older.fileName = "show-a.cca";
    IntercomSystem newer = makeSystem({role(1, "LX desk")});
    newer.fileName = "show-b.cca";
    newer.name = "Riverside Arena West";
    IntercomDiff diff;
    // The indexes are const once made, so names and file names have to be set before this point.
    diff.older = std::make_shared<const IntercomIndex>(older);
    diff.newer = std::make_shared<const IntercomIndex>(newer);
    diff.sameSystem = sameSystem;
    diff.changes = std::move(changes);
    return diff;
}

// Draws the body on construction, so a test can query the texts straight away. The title's name is
// worked out from the same diff and notes.
struct Report : Page {
    explicit Report(const IntercomDiff& diff, const FileNotes& notes = {}) {
        Reports::intercomChangesBody(c, diff, Reports::intercomChangesName(diff, notes));
    }
    std::vector<std::string> all() const {
        std::vector<std::string> out;
        for (const QString& t : rec.texts()) out.push_back(t.toStdString());
        return out;
    }
    // Gives the place of the first text equal to the whole string, or the number of texts when
    // there is none. With two texts, the second is at 1 and a missing one gives 2. Comparing with
    // all().size() therefore tests presence or absence.
    size_t indexOf(const std::string& text) const {
        const auto texts = all();
        return size_t(std::find(texts.begin(), texts.end(), text) - texts.begin());
    }
};

// Lookups compare whole texts, so these sentences must match the report's wording to the letter.
const std::string noDifferences = "No differences. The two saves describe the same configuration.";
const std::string differentSystems =
    "These are saves of two different systems (their configuration ids differ), so roles and channels are matched by "
    "name.";

}  // namespace

TEST(IntercomChangesReport, AnEmptyComparisonEndsAfterTheSentence) {
    IntercomDiff diff = diffOf({});
    // Gives the report something it could still print after the sentence, so that the last check
    // means more.
    diff.settingsOnlyInOne = {"headphoneGain"};
    Report r(diff);
    EXPECT_TRUE(r.has(1, "Riverside Arena West \u2014 changes"));
    EXPECT_TRUE(r.has(1, "What changed between two saves of the Clear-Com Arcadia configuration"));
    EXPECT_TRUE(r.has(1, "show-a.cca"));
    EXPECT_TRUE(r.has(1, "show-b.cca"));
    const std::vector<std::string> texts = r.all();
    // Counts texts that are exactly "0", so a zero inside a longer text does not add to the seven.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "0"), 7);
    ASSERT_FALSE(texts.empty());
    // Nothing after it, not even the settings only one save has.
    EXPECT_EQ(texts.back(), noDifferences);
}

TEST(IntercomChangesReport, DifferentSystemsSayItFirst) {
    Report r(diffOf({}, false));
    EXPECT_LT(r.indexOf(differentSystems), r.indexOf(noDifferences));
    // A missing sentence would have the index all().size(), so this proves the second one is
    // there, and with the line above the first one too.
    EXPECT_LT(r.indexOf(noDifferences), r.all().size());
}

TEST(IntercomChangesReport, SectionsInAreaOrderWithTheirCounts) {
    // The network change is given first but expected last, which shows that sections follow the
    // area and not the input. The role and key changes share one section, hence "2 changes" below.
    IntercomDiff diff = diffOf({
        change(IntercomChangeArea::network, ChangeKind::changed, "Admin", "Address", "10.0.0.2", "10.0.0.3"),
        change(IntercomChangeArea::role, ChangeKind::removed, "LX follow", "", "FreeSpeak II beltpack", ""),
        change(IntercomChangeArea::key, ChangeKind::changed, "LX desk", "Key A", "Production", "Lighting"),
        change(IntercomChangeArea::channel, ChangeKind::added, "Video"),
    });
    diff.settingsOnlyInOne = {"headphoneGain"};
    Report r(diff);
    const size_t roles = r.indexOf("Roles: their keys and settings");
    const size_t channels = r.indexOf("Channels");
    const size_t network = r.indexOf("Base station network");
    // Closes the chain: with roles before channels before network, and network found, all three
    // headings are present.
    ASSERT_LT(network, r.all().size());
    EXPECT_LT(roles, channels);
    EXPECT_LT(channels, network);
    // Relies on the count being drawn directly after its heading. One change takes the singular.
    EXPECT_EQ(r.all()[roles + 1], "2 changes");
    EXPECT_EQ(r.all()[channels + 1], "1 change");
    // The role table's rows keep the comparison's order.
    EXPECT_LT(r.indexOf("LX follow"), r.indexOf("LX desk"));
    const RecordedItem* removed = r.find("Removed");
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->color, Ink::removed());
    EXPECT_EQ(r.find("Added")->color, Ink::added());
    EXPECT_EQ(r.find("Changed")->color, Ink::ink());
    // The removed role has nothing after: a muted dash.
    const RecordedItem* dash = r.find("\u2014");
    ASSERT_NE(dash, nullptr);
    EXPECT_EQ(dash->color, Ink::muted());
    // No change belongs to this area, so its heading must be left out altogether.
    EXPECT_EQ(r.indexOf("Transceivers"), r.all().size());
    EXPECT_EQ(r.all().back(),
              "Not listed: 1 setting that only one of the two saves has (Headphone gain). The units' software "
              "differs between the saves.");
}

TEST(IntercomChangesReport, OnlyChannelChangesHaveNoRolesSection) {
    Report r(diffOf({change(IntercomChangeArea::channel, ChangeKind::renamed, "Video", "Name", "Vid", "Video")}));
    EXPECT_EQ(r.indexOf("Roles: their keys and settings"), r.all().size());
    EXPECT_LT(r.indexOf("Channels"), r.all().size());
    // A rename has the same plain ink as "Changed", unlike additions and removals, which have
    // colours of their own.
    EXPECT_EQ(r.find("Renamed")->color, Ink::ink());
}

// The show name is trimmed first: " Gala\t" gives "Gala", while two spaces count as no name and
// fall through to the newer save's name.
TEST(IntercomChangesReport, ReportNameFallsBackToTheNewerSaveThenIntercom) {
    FileNotes spaces;
    spaces.showName = "  ";
    IntercomDiff diff = diffOf({});
    EXPECT_EQ(Reports::intercomChangesName(diff, spaces), "Riverside Arena West");
    FileNotes named;
    named.showName = " Gala\t";
    EXPECT_EQ(Reports::intercomChangesName(diff, named), "Gala");
    // The diff's index is const, so the test takes the system, clears its name and builds a new
    // index. This has to follow the checks above, which need the name.
    IntercomSystem nameless = diff.newer->system();
    nameless.name.clear();
    diff.newer = std::make_shared<const IntercomIndex>(nameless);
    EXPECT_EQ(Reports::intercomChangesName(diff, spaces), "Intercom");
    Report r(diff, spaces);
    EXPECT_TRUE(r.has(1, "Intercom \u2014 changes"));
}

TEST(IntercomChangesReport, RendersWithoutDatesAndBothPassesAgree) {
    IntercomDiff diff = diffOf({});
    std::vector<IntercomChange> many;
    // Enough rows to run over several pages; on a single page, equal counts from both passes would
    // prove little.
    for (int i = 0; i < 120; ++i)
        many.push_back(change(IntercomChangeArea::key, ChangeKind::changed, "LX " + std::to_string(i), "Key A",
                              "Production", "Lighting"));
    diff.changes = many;
    fakes::FakeTextEngine engine;
    PDFRender::Passes passes;
    // Passes holds only a pointer, so the engine must outlive the render. The page counts are read
    // from the same object afterwards.
    passes.engine = &engine;
    const QByteArray pdf = Reports::intercomChangesReport(diff, {}, &passes);
    EXPECT_FALSE(pdf.isEmpty());
    EXPECT_GE(passes.measuredPages, 3);
    EXPECT_EQ(passes.measuredPages, passes.drawnPages);
}

// A role that shares its id and name with another record of its save is
// named with its device kind; a role of its own id and name by its name.
TEST(IntercomChangesReport, RoleRowsNameTheDeviceKindWhereRecordsShareIdAndName) {
    IntercomChange helix = change(IntercomChangeArea::setting, ChangeKind::changed, "FS-PM Producer", "Headphone gain",
                                  "-3", "5");
    // Only this change gets a device kind; the second leaves it at its default and is expected
    // under its bare name.
    helix.deviceKind = "HelixNet beltpack";
    const Report report(diffOf({helix, change(IntercomChangeArea::setting, ChangeKind::changed, "LX desk",
                                              "Headphone gain", "-3", "5")}));
    const auto texts = report.all();
    EXPECT_NE(report.indexOf("FS-PM Producer \u00B7 HelixNet beltpack"), texts.size());
    EXPECT_NE(report.indexOf("LX desk"), texts.size());
    // The bare name must not appear as a text of its own. The longer text containing it does not
    // count, as indexOf compares whole texts.
    EXPECT_EQ(report.indexOf("FS-PM Producer"), texts.size());
}
