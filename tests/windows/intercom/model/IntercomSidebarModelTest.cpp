/*
 * Builds the sidebar from a file, a search query and an optional count, then checks its sections,
 * rows, symbols and badges. The file decides which sections exist; the query thins out rows within
 * the departments and channels but leaves the headings in place. Rows are read by position, so a
 * reordered section or view breaks these checks even when its text is right.
 */
#include <gtest/gtest.h>

#include "IntercomModelData.h"
#include "windows/intercom/model/IntercomSidebarModel.h"

using namespace rigmere;
using Case = IntercomItem::Case;

namespace {

std::vector<std::string> headers(const IntercomSidebarModel& model) {
    std::vector<std::string> out;
    for (const auto& s : model.sections) out.push_back(s.header.text());
    return out;
}

std::vector<std::string> texts(const IntercomSidebarModel::Section& section) {
    std::vector<std::string> out;
    for (const auto& r : section.rows) out.push_back(r.text.text());
    return out;
}

}  // namespace

TEST(IntercomSidebarModel, SectionsPerFileKind) {
    const std::vector<std::string> views{"Overview", "Roles", "Channels", "Hardware", "Programs", "GPIO and logic",
                                         "Compare"};
    IntercomSidebarModel save(*test::saveFile(), Query(), std::nullopt);
    EXPECT_EQ(headers(save), (std::vector<std::string>{"Views", "Departments", "Channels"}));
    EXPECT_EQ(texts(save.sections[0]), views);
    // Row 2 is Channels and row 6 is Compare, by their places in the list above.
    EXPECT_EQ(save.sections[0].rows[2].symbol, "point.3.connected.trianglepath.dotted");
    // With no count passed in, the badge is 0; the snapshot below passes 12 and the same row shows
    // it.
    EXPECT_EQ(save.sections[0].rows[6].badge, 0);

    IntercomSidebarModel log(*test::eventLogFile(), Query(), std::nullopt);
    EXPECT_EQ(headers(log), (std::vector<std::string>{"Views"}));
    EXPECT_EQ(texts(log.sections[0]), (std::vector<std::string>{"Event log"}));
    EXPECT_EQ(log.sections[0].rows[0].item, IntercomItem::of(Case::eventLog));
    EXPECT_EQ(log.sections[0].rows[0].symbol, "list.bullet.rectangle");

    IntercomSidebarModel snapshot(*test::snapshotFile(), Query(), 12);
    EXPECT_EQ(headers(snapshot), (std::vector<std::string>{"Views", "Departments", "Channels", "Logs"}));
    EXPECT_EQ(snapshot.sections[0].rows[6].badge, 12);
    const auto& logs = snapshot.sections[3].rows;
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(logs[0].text, "Firmware report");
    EXPECT_EQ(logs[0].symbol, "doc.plaintext");
    EXPECT_EQ(logs[0].tooltip, "tmp/firmwareReport.txt");
    // The flag proves that the row was met. Without it the loop would pass just as well if the
    // archived log were absent.
    bool sawArchive = false;
    for (const auto& row : logs)
        if (row.tooltip == "DATA/log/keypanel.log") {
            sawArchive = true;
            EXPECT_EQ(row.symbol, "archivebox");
            EXPECT_EQ(row.text, "keypanel.log");
        }
    EXPECT_TRUE(sawArchive);

    // With neither a save nor logs there are no sections, not even empty ones; this differs from a
    // search without hits, which keeps its headings.
    EXPECT_TRUE(IntercomSidebarModel(*test::bareSnapshotFile(false), Query(), std::nullopt).sections.empty());
    EXPECT_EQ(headers(IntercomSidebarModel(*test::bareSnapshotFile(true), Query(), std::nullopt)),
              (std::vector<std::string>{"Logs"}));
}

TEST(IntercomSidebarModel, LogFolderIsComparedExactly) {
    const struct {
        const char* name;
        const char* symbol;
    } cases[] = {{"DATA/log/a.log", "archivebox"}, {"DATA/log/sub/a.log", "doc.plaintext"},
                 {"var/log/messages", "doc.plaintext"}, {"data/log/a.log", "doc.plaintext"}};
    // The folder must be DATA/log itself, in that case: a file one level deeper in DATA/log/sub,
    // or one under data/log, gets the plain document symbol.
    for (const auto& c : cases) EXPECT_EQ(IntercomSidebarModel::logSymbol({c.name, 1}), c.symbol) << c.name;
}

TEST(IntercomSidebarModel, SearchNarrowsDepartmentsAndChannelsOnly) {
    auto file = test::saveFile();
    const IntercomIndex& shown = *file->index();
    IntercomSidebarModel all(*file, Query(), std::nullopt);
    const size_t departments = all.sections[1].rows.size();
    // With a single department, a query that keeps one could not make the list shorter, and the
    // strict comparison below would fail.
    ASSERT_GE(departments, 2u);

    // A query naming one role keeps only its department; the headings stay.
    const IntercomRole& role = shown.departments().back().roles.front();
    IntercomSidebarModel narrowed(*file, Query(role.name), std::nullopt);
    EXPECT_EQ(headers(narrowed), headers(all));
    EXPECT_LT(narrowed.sections[1].rows.size(), departments);
    EXPECT_TRUE(narrowed.find(IntercomItem::department(shown.departments().back().code)));
    EXPECT_EQ(narrowed.sections[0].rows.size(), 7u);  // views are never filtered

    IntercomSidebarModel none(*file, Query("zzzz-nothing"), std::nullopt);
    EXPECT_EQ(headers(none), headers(all));
    EXPECT_TRUE(none.sections[1].rows.empty());
    EXPECT_TRUE(none.sections[2].rows.empty());

    // Channels match by name, highlighted, with "  " trimmed from the query.
    IntercomSidebarModel lighting(*file, Query("  light "), std::nullopt);
    // Must stop the test here on failure, since the next lines read row 0.
    ASSERT_EQ(lighting.sections[2].rows.size(), 1u);
    EXPECT_EQ(lighting.sections[2].rows[0].text, "Lighting");
    // The trimmed query "light" has five letters and matches at the start of "Lighting" despite
    // the capital, so the highlight is measured against the trimmed text, not the eight characters
    // typed.
    EXPECT_EQ(lighting.sections[2].rows[0].highlight, (Utf16Range{0, 5}));
}
