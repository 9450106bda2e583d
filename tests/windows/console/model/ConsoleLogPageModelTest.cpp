/*
 * Checks the log page: which lines its filters and search let through, the items of its pickers,
 * how a row is dressed, and its subtitle and tiles. A page starts with default filters; apply
 * replaces the filters and the query, and shown then gives indexes into the log. Rows are read by
 * that same log index, whether or not the filters show the line.
 */
#include <gtest/gtest.h>

#include "ConsoleModelData.h"
#include "console/ConsoleIndex.h"
#include "windows/console/model/ConsoleLogPageModel.h"

using namespace rigmere;
using Lane = ConsoleLogPageModel::Lane;
using Show = ConsoleLogPageModel::Show;

namespace {

// Two days: a start, a switch to master, two lines, a switch away, then a
// load, a routine line and an alert on the second day.
std::shared_ptr<const ConsoleFile> twoDays() {
    // By index: 0 start, 1 to master, 2 sync, 3 restart, 4 to slave, 5 load, 6 routine, 7 alert.
    // The expected lists in the tests are these numbers, so a line added anywhere but at the end
    // shifts them.
    return test::logFileOf(test::logLine("13/03/2024", "08:00:00", "starting software version 1445 on Engine A") +
                           test::logLine("13/03/2024", "08:00:05", "AudioMaster switched to MASTER") +
                           test::logLine("13/03/2024", "08:01:00", "Primary audio sync locked") +
                           test::logLine("13/03/2024", "08:02:00", "restart command") +
                           test::logLine("13/03/2024", "08:03:00", "AudioMaster switched to SLAVE") +
                           test::logLine("14/03/2024", "09:00:00", "loading session D:\\Shows\\Tour.ses") +
                           test::logLine("14/03/2024", "09:15:00", "fan speed 1200") +
                           test::logLine("14/03/2024", "09:16:00", "** System Alert: Switched To backup"));
}

// The page is changed by the call and keeps the filters afterwards, which is why it is not const.
std::vector<size_t> shownFor(ConsoleLogPageModel& page, ConsoleLogPageModel::Filters filters, const char* search = "") {
    page.apply(filters, Query(search));
    return page.shown();
}

}  // namespace

TEST(ConsoleLogPageModel, DefaultFiltersKindsDaysAndSearch) {
    auto file = twoDays();
    ASSERT_TRUE(file && file->log());
    ConsoleLogPageModel page(*file, *file->log());
    // First shown: without routine and sync, newest first.
    EXPECT_EQ(page.shown(), (std::vector<size_t>{7, 5, 4, 3, 1, 0}));
    EXPECT_EQ(page.countText(), "6 of 8");

    using F = ConsoleLogPageModel::Filters;
    // The filters are, in order, the Show picker, the kind, the day, where empty means every day,
    // and whether the newest line comes first. With that last one false the indexes rise.
    const struct {
        F filters;
        const char* search;
        std::vector<size_t> expected;
    } cases[] = {
        {F{Show::everything, {}, "", false}, "", {0, 1, 2, 3, 4, 5, 6, 7}},
        {F{Show::alertsAndErrors, {}, "", true}, "", {7}},
        // A kind overrides the Show picker, whatever it stands at.
        {F{Show::withoutRoutine, ConsoleLogKind::routine, "", false}, "", {6}},
        {F{Show::alertsAndErrors, ConsoleLogKind::master, "", false}, "", {1, 4}},
        {F{Show::everything, {}, "2024-03-13", false}, "", {0, 1, 2, 3, 4}},
        // Any case; the stamp is searched too, the uptime and kind words not.
        {F{Show::everything, {}, "", false}, "switched to", {1, 4, 7}},
        {F{Show::everything, {}, "", false}, "2024-03-14 09:1", {6, 7}},
        {F{Show::everything, {}, "", false}, "Alert", {7}},
        {F{Show::everything, {}, "", false}, "nothing like it", {}},
    };
    // The cases share one page, so each apply must start from the whole log: a case that leaves
    // one line must not narrow the next.
    for (const auto& c : cases) EXPECT_EQ(shownFor(page, c.filters, c.search), c.expected) << c.search;
    // The last case matched nothing, and the total is still the whole log.
    EXPECT_EQ(page.countText(), "0 of 8");

    EXPECT_EQ(page.kindItems().front().title, "Every kind");
    // Every kind and the eight kinds. Their counts come from the whole log, so they stand although
    // the last search left no line.
    ASSERT_EQ(page.kindItems().size(), 9u);
    EXPECT_EQ(page.kindItems()[1].title, "Alerts (1)");
    EXPECT_EQ(page.kindItems()[8].title, "Routine (1)");
    // The newest day comes first after Every day, and the counts 3 and 5 add up to the eight
    // lines.
    EXPECT_EQ(page.dayItems(), (std::vector<ConsoleLogPageModel::DayItem>{
                                   {"Every day", ""}, {"2024-03-14  (3)", "2024-03-14"}, {"2024-03-13  (5)", "2024-03-13"}}));
}

TEST(ConsoleLogPageModel, LaneMarksChipsAndLoadChips) {
    auto file = twoDays();
    ConsoleLogPageModel page(*file, *file->log());
    std::vector<Lane> lanes;
    for (size_t i = 0; i < 5; ++i) lanes.push_back(page.row(i).lane);
    // Before the first switch the state is not known. A switch line already has the state it
    // brings: 1 is master and 4 is not.
    EXPECT_EQ(lanes, (std::vector<Lane>{Lane::unknown, Lane::master, Lane::master, Lane::master, Lane::notMaster}));

    const auto start = page.row(0);
    EXPECT_EQ(start.stamp, "2024-03-13 08:00:00");
    EXPECT_TRUE(start.shaded);
    EXPECT_TRUE(start.semibold);
    EXPECT_EQ(start.kindChip, (ConsoleChip{"Power", ConsoleTone::inkContext, false, ""}));
    // Another power line: semibold on a clear ground.
    EXPECT_TRUE(page.row(3).semibold);
    EXPECT_FALSE(page.row(3).shaded);
    // A sync line has no chip and is set in a quieter tone, unlike the alert below, whose chip and
    // text both take the alarm tone.
    EXPECT_FALSE(page.row(2).kindChip);
    EXPECT_EQ(page.row(2).textTone, ConsoleTone::inkContext);
    EXPECT_EQ(page.row(7).kindChip, (ConsoleChip{"Alert", ConsoleTone::alarm, true, ""}));
    EXPECT_EQ(page.row(7).textTone, ConsoleTone::alarm);

    // The load's chip stands on the line where it begins, and only there.
    ASSERT_EQ(file->log()->loads.size(), 1u);
    const auto load = page.row(5).loadChip;
    ASSERT_TRUE(load);
    EXPECT_EQ(load->help, ConsoleWords::role(file->log()->loads[0].role));
    EXPECT_FALSE(page.row(6).loadChip);
}

TEST(ConsoleLogPageModel, SubtitleAndTilesOfALogWithoutDatedLines) {
    auto file = test::logFileOf("12/03/2024 07:00:00 0000000001 first\n", "Log.txt");
    ASSERT_TRUE(file && file->log());
    // The page reads its lines from the log it is given, so this empty one yields an empty page
    // although the file has a line.
    ConsoleLog empty;
    ConsoleLogPageModel page(*file, empty);
    EXPECT_EQ(page.subtitle(),
              " to  \u00B7 times are the console's own clock \u00B7 the blue edge marks the lines logged while this "
              "engine was the audio master, by its own last switch");
    for (const auto& tile : page.tiles()) {
        EXPECT_EQ(tile.value, "0") << tile.label;
        EXPECT_FALSE(tile.warn);
    }
    EXPECT_EQ(page.countText(), "0 of 0");
    // With no lines only Every day is left, while the kinds stay listed with a count of 0.
    EXPECT_EQ(page.dayItems().size(), 1u);
    EXPECT_EQ(page.kindItems()[2].title, "Errors (0)");

    auto alerts = twoDays();
    ConsoleLogPageModel withAlert(*alerts, *alerts->log());
    // One alert is enough to make its tile warn; the next tile has nothing to count and stays
    // plain.
    EXPECT_TRUE(withAlert.tiles()[1].warn);
    EXPECT_FALSE(withAlert.tiles()[2].warn);
    // Two stamps of 19 characters, the 4 of the word between them and one space make 43.
    EXPECT_EQ(withAlert.subtitle().text().substr(0, 43), "2024-03-13 08:00:00 to 2024-03-14 09:16:00 ");
}
