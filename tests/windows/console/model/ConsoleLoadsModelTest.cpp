/*
 * Checks the list of session loads a ConsoleLoadsModel makes from a log: order, wording, search,
 * counts and the splitting of paths. The rows run newest first while the log keeps its loads
 * oldest first, so the indexes of the two run opposite ways. A page can build its Loads from the
 * log itself or take one already built, which lets several searches share a single walk of the
 * log.
 */
#include <gtest/gtest.h>

#include "ConsoleModelData.h"
#include "windows/console/model/ConsoleLoadsModel.h"

using namespace rigmere;

namespace {

// Ten loads from this engine's own disk, then one received from the other
// engine and saved under the show's name.
std::shared_ptr<const ConsoleFile> tenAndOneReceived() {
    std::string text = test::logLine("14/03/2024", "08:00:00", "starting software version 1445 on Engine A");
    for (int i = 1; i <= 10; ++i) {
        char time[16];
        // The minute is padded to two digits, so load 1 is at 09:01:00 and load 10 at 09:10:00,
        // and a search for 09:0 can tell them apart.
        std::snprintf(time, sizeof time, "09:%02d:00", i);
        text += test::logLine("14/03/2024", time, "loading session D:\\Shows\\Tour\\Show" + std::to_string(i) + ".ses");
    }
    // These three lines make one load: the name _session.ses marks it as received, and the save
    // that follows the start gives it the name Gala.ses.
    text += test::logLine("14/03/2024", "10:00:00", "loading session d:\\sd7q\\_session.ses") +
            test::logLine("14/03/2024", "10:00:01", "starting session") +
            test::logLine("14/03/2024", "10:00:02", "saving session D:\\Shows\\Gala.ses");
    return test::logFileOf(text);
}

std::vector<std::string> sessions(const ConsoleLoadsModel& page) {
    std::vector<std::string> out;
    for (size_t i = 0; i < page.size(); ++i) out.push_back(page.row(i).session.text());
    return out;
}

}  // namespace

TEST(ConsoleLoadsModel, NewestFirstSearchedCountedAndWorded) {
    auto file = tenAndOneReceived();
    ASSERT_TRUE(file && file->log());
    const ConsoleLoadsModel all(*file, *file->log(), Query());
    // Ten loads of its own and one received; the start and the save lines are not loads.
    ASSERT_EQ(all.size(), 11u);
    EXPECT_EQ(all.countText(), "11 of 11");
    const auto received = all.row(0);
    EXPECT_EQ(received.session, "Gala.ses");
    EXPECT_EQ(received.how, "received from the other engine");
    EXPECT_EQ(all.row(1).session, "Show10.ses");
    EXPECT_EQ(all.row(1).how, "from its own disk (D:\\Shows\\Tour)");
    // Row 10 is the last row and so the oldest load, Show1.
    EXPECT_EQ(all.row(10).stamp, "2024-03-14 09:01:00");

    // The first load after the start is the power-up's.
    EXPECT_EQ(all.row(10).role, (ConsoleChip{"Power-up", ConsoleTone::inkFaint, false, ""}));
    EXPECT_EQ(all.row(10).remark, "both engines claim it until the switcher settles");
    EXPECT_EQ(all.row(1).remark, "");

    const struct {
        const char* search;
        std::vector<std::string> expected;
    } cases[] = {
        {"09:0", {"Show9.ses", "Show8.ses", "Show7.ses", "Show6.ses", "Show5.ses", "Show4.ses", "Show3.ses",
                  "Show2.ses", "Show1.ses"}},
        {"gala", {"Gala.ses"}},  // the saved-as path
        {"tour", {"Show10.ses", "Show9.ses", "Show8.ses", "Show7.ses", "Show6.ses", "Show5.ses", "Show4.ses",
                  "Show3.ses", "Show2.ses", "Show1.ses"}},  // a folder keeps the row
        {"show1", {"Show10.ses", "Show1.ses"}},
    };
    // The search ignores case. 09:0 finds minutes 01 to 09 but neither 09:10 nor 10:00, and show1
    // finds Show10 as well as Show1, with the newer one first.
    for (const auto& c : cases) EXPECT_EQ(sessions(ConsoleLoadsModel(*file, *file->log(), Query(c.search))), c.expected) << c.search;
    // The first number follows the search, the total does not.
    EXPECT_EQ(ConsoleLoadsModel(*file, *file->log(), Query("show1")).countText(), "2 of 11");
}

TEST(ConsoleLoadsModel, OtherEngineWordsAndPaths) {
    auto file = tenAndOneReceived();
    const ConsoleLoadsModel page(*file, *file->log(), Query());
    // The log names this engine A, but the partner is still called by its role and not by a
    // letter.
    EXPECT_EQ(page.other, "the other engine");
    EXPECT_EQ(page.subtitle, "every session this engine loaded, newest first, and whether it was the audio master as "
                             "the session started");
    EXPECT_NE(page.note.text().find("made while the other engine was the audio master"), std::string::npos);

    const struct {
        const char* path;
        const char* name;
        const char* folder;
    } paths[] = {
        {"D:\\Shows\\Tour\\show.ses", "show.ses", "D:\\Shows\\Tour"},
        {"show.ses", "show.ses", ""},
        {"\\\\server\\share\\show.ses", "show.ses", "server\\share"},
        {"D:\\Shows\\", "Shows", "D:"},
        {"\\\\", "\\\\", ""},
        {"", "", ""},
    };
    for (const auto& p : paths) {
        EXPECT_EQ(ConsoleLoadsModel::shortName(p.path), p.name) << p.path;
        EXPECT_EQ(ConsoleLoadsModel::folder(p.path), p.folder) << p.path;
    }

    // A log with dated lines but no load still makes a valid page, with no rows.
    const auto empty = test::logFileOf(test::logLine("14/03/2024", "08:00:00", "fan ok"));
    const ConsoleLoadsModel none(*empty, *empty->log(), Query());
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.countText(), "0 of 0");
}

// The page's one walk of the log: stamps of one shape share a pattern (the
// table measures each pattern once), one of another shape has its own, and
// every search reads the texts that walk folded.
TEST(ConsoleLoadsModel, OneWalkGroupsTheStampsByPatternForEverySearch) {
    auto file = tenAndOneReceived();
    // A copy, since the file's own log is const and one stamp has to change.
    ConsoleLog log = *file->log();
    // Index 3 is the fourth load, Show4. Newest first among eleven, it stands at 11 - 1 - 3 = 7,
    // the row the loop below expects to have the second pattern.
    log.loads[3].stamp = "2024-03-14 9:04";
    const auto loads = std::make_shared<const ConsoleLoadsModel::Loads>(log);
    ASSERT_EQ(loads->size(), 11u);
    // Every digit becomes 0 and the other characters stay, so ten different stamps fall into one
    // pattern. Patterns are numbered in the order the rows first show them.
    EXPECT_EQ(loads->stampPatterns(), (std::vector<std::string>{"0000-00-00 00:00:00", "0000-00-00 0:00"}));
    for (size_t i = 0; i < loads->size(); ++i) EXPECT_EQ(loads->stampPattern(i), i == 7 ? 1u : 0u) << i;

    const ConsoleLoadsModel page(*file, loads, Query("9:04"));
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page.row(0).session, "Show4.ses");
    // The page holds the very object it was given, so another search does not walk the log again.
    EXPECT_EQ(page.loads, loads);
    EXPECT_EQ(page.countText(), "1 of 11");
}
