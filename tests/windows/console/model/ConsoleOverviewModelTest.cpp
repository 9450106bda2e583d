/*
 * Checks the overview page, which puts a session block, a log block or both on one page according
 * to what the file holds. The session's figures come from the ConsoleIndex passed in, and the
 * log's loads, alerts, span and tiles from the file, so a null index goes with a plain log. Each
 * block is optional or empty when its source is absent, and the tests check the absences as
 * closely as the contents.
 */
#include <gtest/gtest.h>

#include "../../../fixtures/console/ConsoleExamples.h"
#include "../../shell/model/HostileFileNames.h"
#include "ConsoleModelData.h"
#include "windows/console/model/ConsoleOverviewModel.h"

using namespace rigmere;

namespace {

// Rows are read with at, so a row too short for the column throws and fails the test instead of
// reading past its end.
std::vector<std::string> column(const StripedTable& table, size_t c) {
    std::vector<std::string> out;
    for (const auto& row : table.rows) out.push_back(row.at(c).text());
    return out;
}

// One start and then a load each minute from 09:01, so count has to stay below 60 for the times to
// be real ones.
std::string loadsLog(int count) {
    std::string text = test::logLine("14/03/2024", "08:00:00", "starting software version 1445 on Engine A");
    for (int i = 1; i <= count; ++i) {
        char time[24];
        std::snprintf(time, sizeof time, "09:%02d:00", i);
        text += test::logLine("14/03/2024", time, "loading session D:\\Sessions\\Show" + std::to_string(i) + ".ses");
    }
    return text;
}

}  // namespace

TEST(ConsoleOverviewModel, SessionBlockCountsAndDevices) {
    auto file = test::richSessionFile();
    const ConsoleIndex index(*file->session());
    // The index is passed by pointer because it may be absent; a null one means there are no
    // session figures to show.
    const ConsoleOverviewModel model(*file, &index);
    EXPECT_EQ(model.title, "rich.ses");
    // A search from the end limited to position 0 finds the text only at the very start, so this
    // checks the prefix.
    EXPECT_EQ(model.subtitle.text().rfind("DiGiCo ", 0), 0u);
    EXPECT_NE(model.subtitle.text().find(" session \u00B7 file format v"), std::string::npos);

    std::vector<std::string> labels, values;
    for (const auto& tile : model.sessionTiles) {
        labels.push_back(tile.label.text());
        values.push_back(tile.value.text());
        EXPECT_FALSE(tile.warn);
        EXPECT_FALSE(tile.small);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Channels in use", "Aux outputs", "Group outputs", "Matrix outputs",
                                                "I/O devices", "Sockets in use"}));
    // Kick and Vox are in use, the unnamed third channel is not; no groups or matrix.
    EXPECT_EQ(values[0], "2");
    EXPECT_EQ(values[2], "0");
    EXPECT_EQ(values[3], "0");
    // Compared with the index and not a fixed number, so the fixture can gain devices without
    // breaking the test.
    EXPECT_EQ(values[4], std::to_string(index.session().devices.size()));
    ASSERT_TRUE(model.devices);
    EXPECT_EQ(model.devices->rows.size(), index.session().devices.size());
    // The table gives each device's sockets by side, and the tile must be the sum over all devices
    // and both sides.
    int64_t sockets = 0;
    for (size_t i = 0; i < index.session().devices.size(); ++i) {
        auto [in, out] = index.socketsInUse(index.session().devices[i]);
        sockets += in + out;
        EXPECT_EQ(model.devices->rows[i][3], std::to_string(in) + " in \u00B7 " + std::to_string(out) + " out");
    }
    EXPECT_EQ(values[5], std::to_string(sockets));
    // Every kind of record was read and the file has no log, so neither the note nor the log's
    // tables exist.
    EXPECT_FALSE(model.unreadNote);
    EXPECT_FALSE(model.latestLoads);
    EXPECT_FALSE(model.lastDayAlerts);
}

// The page's title names the file as every other place does.
TEST(ConsoleOverviewModel, TitleShowsHostileNamesAsFileNames) {
    for (const auto& c : shell::hostile::fileNames()) {
        auto file = test::richSessionFile(c.name);
        const ConsoleIndex index(*file->session());
        // The same session is opened under each name, so only the way the name is shown can
        // differ.
        EXPECT_EQ(ConsoleOverviewModel(*file, &index).title, c.shown) << c.what;
    }
}

TEST(ConsoleOverviewModel, UnreadKindsWarnAndNoDevicesShowsNone) {
    DigicoSession session;
    session.format = "9";
    session.unread = {"EQ", "Dynamics"};
    // The index comes from a session made by hand and not from the file, whose own session has
    // devices. The zeros below thus show that the figures follow the index.
    const ConsoleIndex index(session);
    auto file = test::richSessionFile();
    const ConsoleOverviewModel model(*file, &index);
    ASSERT_TRUE(model.unreadNote);
    EXPECT_TRUE(model.unreadNote->warn);
    EXPECT_EQ(model.unreadNote->text,
              "Not read from this session: EQ, Dynamics. Its records for them do not line up with its channels by name "
              "(file format v9), so Rigmere leaves them out rather than guess.");
    EXPECT_EQ(model.sessionTiles[4].value, "0");
    EXPECT_EQ(model.sessionTiles[5].value, "0");
    // The table itself is still there, with no rows and a word in their place, since a session was
    // read.
    EXPECT_TRUE(model.devices->rows.empty());
    EXPECT_EQ(model.devices->empty, "None.");
}

TEST(ConsoleOverviewModel, UnreadNoteLeavesOutAVersionTheSessionDoesNotGive) {
    DigicoSession session;
    session.unread = {"EQ"};
    const ConsoleIndex index(session);
    auto file = test::richSessionFile();
    const ConsoleOverviewModel model(*file, &index);
    ASSERT_TRUE(model.unreadNote);
    // With no format given the whole bracket goes, not only the number, so no bare v is left in
    // the sentence.
    EXPECT_EQ(model.unreadNote->text,
              "Not read from this session: EQ. Its records for them do not line up with its channels by name, so "
              "Rigmere leaves them out rather than guess.");
}

TEST(ConsoleOverviewModel, SessionSubtitleLeavesOutWhatTheSessionDoesNotSay) {
    // The part that ends every subtitle, whatever comes before it.
    const std::string tail = " \u00B7 what it says is set up on the desk, not what is plugged in";
    const struct {
        const char* console;
        const char* format;
        std::string subtitle;
    } cases[] = {
        {"SD7", "9", "DiGiCo SD7 session \u00B7 file format v9" + tail},
        {"SDQ", "9", "DiGiCo Quantum session \u00B7 file format v9" + tail},
        {"", "9", "DiGiCo session \u00B7 file format v9" + tail},
        {"SD7", "", "DiGiCo SD7 session" + tail},
        {"", "", "DiGiCo session" + tail},
    };
    auto file = test::richSessionFile();
    // Console and version drop out independently. With SD7 and no format the text goes from the
    // word session straight to the tail, without a second dot. SDQ is shown as Quantum, while SD7
    // is shown as it stands.
    for (const auto& c : cases) {
        DigicoSession session;
        session.console = c.console;
        session.format = c.format;
        const ConsoleIndex index(session);
        EXPECT_EQ(ConsoleOverviewModel(*file, &index).subtitle, c.subtitle) << c.console << "|" << c.format;
    }
    // Without an index the session says nothing of its console or version.
    EXPECT_EQ(ConsoleOverviewModel(*file, nullptr).subtitle, "DiGiCo session" + tail);
}

TEST(ConsoleOverviewModel, LatestLoadsAreTheLastFiveNewestFirst) {
    // Fewer loads than five are all shown; of eight, 8 down to 4 are, and the three oldest are
    // left out.
    struct Case {
        int loads;
        std::vector<std::string> shown;
    } cases[] = {
        {3, {"Show3.ses", "Show2.ses", "Show1.ses"}},
        {8, {"Show8.ses", "Show7.ses", "Show6.ses", "Show5.ses", "Show4.ses"}},
    };
    for (const auto& c : cases) {
        auto file = test::logFileOf(loadsLog(c.loads));
        // A lone log has no session, hence the null index and the checks that the session tiles
        // and devices are absent.
        const ConsoleOverviewModel model(*file, nullptr);
        EXPECT_EQ(model.subtitle, "Console log");
        EXPECT_TRUE(model.sessionTiles.empty());
        EXPECT_FALSE(model.devices);
        ASSERT_TRUE(model.latestLoads);
        EXPECT_EQ(column(*model.latestLoads, 1), c.shown);
        // The tile counts every load of the log, so it says 8 where the table shows five.
        EXPECT_EQ(model.logTiles.at(2).value, std::to_string(c.loads));
    }
}

TEST(ConsoleOverviewModel, PartnerLoadsNameTheSavedFile) {
    // The first load is followed by a start and a save, and takes the saved file's name even with
    // a separator at the path's end. The second has no save after it and keeps its own name. Its
    // capitals do not stop it from counting as received.
    const std::string text =
        test::logLine("14/03/2024", "09:00:00", "loading session D:\\Sessions\\_session.ses") +
        test::logLine("14/03/2024", "09:00:01", "starting session") +
        test::logLine("14/03/2024", "09:00:02", "saving session D:\\Sessions\\Received\\Tour B.ses\\") +
        test::logLine("14/03/2024", "09:10:00", "loading session D:\\Sessions\\_SESSION.SES");
    auto file = test::logFileOf(text);
    const ConsoleOverviewModel model(*file, nullptr);
    EXPECT_EQ(column(*model.latestLoads, 1),
              (std::vector<std::string>{"_SESSION.SES (from the other engine)", "Tour B.ses (from the other engine)"}));
}

TEST(ConsoleOverviewModel, LastDayAlertsAreTheLastTwelveInLogOrder) {
    // An alert of the day before, which must not turn up among those of the last day.
    std::string text = test::logLine("13/03/2024", "23:00:00", "** System Alert: yesterday");
    for (int i = 0; i < 20; ++i) {
        char time[16];
        std::snprintf(time, sizeof time, "10:%02d:00", i);
        // Even numbers are alerts and odd ones failures, and both belong in the table. Each is
        // followed by a routine line of the same time, which does not.
        text += test::logLine("14/03/2024", time, (i % 2 ? "*** failure " : "** System Alert: ") + std::to_string(i));
        text += test::logLine("14/03/2024", time, "routine line");
    }
    auto file = test::logFileOf(text);
    const ConsoleOverviewModel model(*file, nullptr);
    ASSERT_TRUE(model.lastDayAlerts);
    EXPECT_EQ(model.lastDayAlerts->note, "2024-03-14");
    // Of the twenty, numbered 0 to 19, the last twelve are 8 to 19. In log order the first row is
    // thus 10:08:00 and the last is failure 19.
    ASSERT_EQ(model.lastDayAlerts->rows.size(), 12u);
    EXPECT_EQ(model.lastDayAlerts->rows.front()[0], "10:08:00");
    EXPECT_EQ(model.lastDayAlerts->rows.back()[1], "*** failure 19");
    // No software start: neither the span note nor the tiles.
    EXPECT_FALSE(model.spanNote);
    EXPECT_TRUE(model.logTiles.empty());
    // The table of loads exists for any log, and says in words that there were none.
    EXPECT_EQ(model.latestLoads->empty, "No session was loaded in this log.");
}

TEST(ConsoleOverviewModel, LogWithoutDatedLines) {
    // Neither line has a date, so there is no last day to name, but the file still counts as a log
    // and gets its alerts table.
    auto file = test::logFileOf("SD7Q Log\nloading nothing\n");
    const ConsoleOverviewModel model(*file, nullptr);
    ASSERT_TRUE(model.lastDayAlerts);
    EXPECT_EQ(model.lastDayAlerts->note, "");
    EXPECT_EQ(model.lastDayAlerts->empty, "None on the last day.");
    EXPECT_TRUE(model.lastDayAlerts->rows.empty());
}

TEST(ConsoleOverviewModel, SpanNoteAndLogTiles) {
    // The first day has the start and one load, the second only the alert, so the span has to
    // reach across both days.
    const std::string text = loadsLog(1) + test::logLine("15/03/2024", "11:00:00", "** System Alert: fan");
    auto file = test::logFileOf(text);
    const ConsoleOverviewModel model(*file, nullptr);
    ASSERT_TRUE(model.spanNote);
    // The span runs from the first dated line to the last, whatever their kinds.
    EXPECT_EQ(model.spanNote->text,
              "The log runs 2024-03-14 08:00:00 to 2024-03-15 11:00:00: the engine's whole life, every show it has "
              "done, so its counts are not this show's.");
    // The two flags are warn and small: the version is set small, and of the counts only the
    // alerts warn, as there is one; the errors stand at 0.
    EXPECT_EQ(model.logTiles, (std::vector<ConsoleOverviewModel::Tile>{{"1445", "Software", false, true},
                                                                      {"1", "Starts logged"},
                                                                      {"1", "Session loads"},
                                                                      {"1", "Alerts", true},
                                                                      {"0", "Errors", false}}));
}

TEST(ConsoleOverviewModel, ReportSubtitleNamesMomentEngineAndPatch) {
    static const Bytes bytes = fixtures::exampleReport();
    auto file = test::consoleFileOf(bytes, "engine-a_20240315_091500.ddr");
    ASSERT_EQ(file->kind(), ConsoleFile::Kind::report);
    // The index is made only if the report holds a session, and the pointer owns it until the test
    // ends, after the model's last use.
    const std::unique_ptr<ConsoleIndex> index = file->session() ? std::make_unique<ConsoleIndex>(*file->session()) : nullptr;
    const ConsoleOverviewModel model(*file, index.get());
    EXPECT_EQ(model.subtitle,
              "Console report made 2024-03-15 09:15:00 by engine A, SD7Q-00417 \u00B7 the patch below is the session the "
              "engine was running");
    // A report carries both sources, so the session's tiles and the log's loads stand on the same
    // page.
    EXPECT_FALSE(model.sessionTiles.empty());
    EXPECT_TRUE(model.latestLoads);
}
