/*
 * Checks which CSV exports are offered for a console file and what name is proposed for each.
 * Availability is asked of a session, a log and a report, then of a session without cues or
 * macros, and the names are tried on file names with odd dots and characters.
 */
#include <gtest/gtest.h>

#include "../../../fixtures/console/ConsoleExamples.h"
#include "ConsoleModelData.h"
#include "windows/console/model/ConsoleExportModel.h"

using namespace rigmere;
using Kind = ConsoleCSVKind;

TEST(ConsoleExportModel, AvailableFollowsWhatTheFileHolds) {
    auto session = test::richSessionFile();
    auto log = test::logFileOf(test::logLine("14/03/2024", "09:00:00", "loading session D:\\S.ses"));
    static const Bytes reportBytes = fixtures::exampleReport();
    auto report = test::consoleFileOf(reportBytes, "engine-a_20240315_091500.ddr");

    // A report holds both a session and a log, so it offers the kinds of both. Its cues and macros
    // are read from the fixture's own lists, so the expectation follows the fixture.
    struct Row {
        Kind kind;
        bool session, log, report;
    } rows[] = {
        {Kind::channels, true, false, true}, {Kind::outputs, true, false, true}, {Kind::io, true, false, true},
        {Kind::eq, true, false, true},       {Kind::cues, true, false, !report->session()->cues.empty()},
        {Kind::macros, true, false, !report->session()->macros.empty()},
        {Kind::log, false, true, true},      {Kind::loads, false, true, true},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ConsoleExportModel::available(row.kind, *session), row.session) << ConsoleCSVKinds::title(row.kind);
        EXPECT_EQ(ConsoleExportModel::available(row.kind, *log), row.log) << ConsoleCSVKinds::title(row.kind);
        EXPECT_EQ(ConsoleExportModel::available(row.kind, *report), row.report) << ConsoleCSVKinds::title(row.kind);
    }
}

TEST(ConsoleExportModel, SessionWithoutCuesOrMacros) {
    fixtures::SessionBuilder b;
    b.header();
    b.table(1, "Input Channels", {{0x0101, 1, "Kick"}});
    b.zeros(40);
    const Bytes bytes = b.bytes;
    auto file = test::consoleFileOf(bytes, "plain.ses");
    // The file must open as a session first, or the two refusals below would pass for the wrong
    // reason.
    ASSERT_TRUE(file->session());
    EXPECT_FALSE(ConsoleExportModel::available(Kind::cues, *file));
    EXPECT_FALSE(ConsoleExportModel::available(Kind::macros, *file));
    EXPECT_TRUE(ConsoleExportModel::available(Kind::channels, *file));
}

TEST(ConsoleExportModel, ProposedNamesDropOnlyTheLastExtension) {
    // Only the last extension goes, so a.b.ses keeps a.b. A name that is all extension, .ses,
    // loses its dot instead of becoming empty. In the last case the backslash turns into a hyphen
    // and the control character vanishes.
    struct Case {
        const char* fileName;
        Kind kind;
        const char* proposed;
    } cases[] = {
        {"Show 1.ses", Kind::loads, "Show 1 - Session Loads.csv"},
        {"Log.txt", Kind::log, "Log - Log.csv"},
        {"a.b.ses", Kind::io, "a.b - IO.csv"},
        {"noextension", Kind::eq, "noextension - EQ.csv"},
        {".ses", Kind::log, "ses - Log.csv"},
        {"bad\\name\x01.txt", Kind::log, "bad-name - Log.csv"},
    };
    // One text serves every case, as only the file's name and the kind decide the result.
    const std::string text = test::logLine("14/03/2024", "09:00:00", "loading session D:\\S.ses");
    for (const auto& c : cases) {
        auto file = test::logFileOf(text, c.fileName);
        EXPECT_EQ(ConsoleExportModel::proposedName(*file, c.kind), c.proposed) << c.fileName;
    }
    EXPECT_EQ(ConsoleExportModel::menuTitle(Kind::loads), "Session Loads CSV\u2026");
}
