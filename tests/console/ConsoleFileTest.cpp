/*
 * Opens sessions, logs and zipped reports from bytes in memory and checks what a ConsoleFile makes
 * of them, or the sentence it refuses them with. ConsoleFile::claims is the quick question whether
 * bytes look like a console file; the constructor does the full reading and throws UserError, so
 * bytes can be claimed and still be refused. The kind follows from the content, and the file name
 * supplies the label and a report's time. The last test also measures memory, since a small
 * archive may unpack to a huge one.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "../fixtures/PeakMemory.h"
#include "../fixtures/console/ZipBuilder.h"
#include "../fixtures/zip/ZipBombs.h"
#include "ConsoleTestData.h"
#include "console/ConsoleFile.h"
#include "util/ZipError.h"

using namespace rigmere;
using namespace rigmere::fixtures;

namespace {

ByteView view(const Bytes& b) { return ByteView(b.data(), b.size()); }
// Two lines, of which one has a date and time, so a log read from this text holds one line.
const std::string logText = "SD7Q Log\r\n01/02/2024 10:00:00 0000001234 Engine restarted\r\n";

// Gives the refusal's text, or an empty string when the file opens. Another kind of exception
// passes through and fails the test. The name is x.ddr whatever the bytes are, so the errors below
// show that the ending does not choose the reader.
std::string errorOf(const Bytes& data) {
    try {
        ConsoleFile file(view(data), "x.ddr", std::nullopt);
    } catch (const UserError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(ConsoleFile, SessionFile) {
    ConsoleFile file(view(richSession()), "show.ses", Instant{5});
    EXPECT_EQ(file.kind(), ConsoleFile::Kind::session);
    EXPECT_TRUE(file.session());
    EXPECT_FALSE(file.log());
    EXPECT_FALSE(file.engine());
    EXPECT_EQ(file.sessionLabel(), "show.ses");
    EXPECT_EQ(file.modified(), Instant{5});

    // A time stamp in a session's name is not taken as a report moment; the same pattern in a
    // report's name is, as the backslash test shows.
    ConsoleFile named(view(richSession()), "show 20240315_142530.ses", std::nullopt);
    EXPECT_FALSE(named.reportMoment());

    // The six letters at the front are enough to be claimed, but the zeros after them hold no port
    // table, so opening fails.
    Bytes thirty(30, 0);
    std::memcpy(thirty.data(), "DiGiCo", 6);
    EXPECT_TRUE(ConsoleFile::claims(view(thirty)));
    EXPECT_EQ(errorOf(thirty),
              "This DiGiCo session holds no port table that Rigmere can read, so it cannot say what is patched where.");
}

TEST(ConsoleFile, LogFileAndRefusal) {
    Bytes log(logText.begin(), logText.end());
    EXPECT_TRUE(ConsoleFile::claims(view(log)));
    ConsoleFile file(view(log), "Log.txt", std::nullopt);
    EXPECT_EQ(file.kind(), ConsoleFile::Kind::log);
    EXPECT_EQ(file.log()->lines.size(), 1u);
    EXPECT_EQ(file.sessionLabel(), "");

    // Bytes that are neither a session nor a zip go to the log reader, so its sentence is the one
    // shown.
    Bytes other = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_FALSE(ConsoleFile::claims(view(other)));
    EXPECT_EQ(errorOf(other),
              "This is not a DiGiCo console log: each line of one begins with a date, a time and the engine's running "
              "count.");
}

TEST(ConsoleFile, ReportWithBackslashNamesAndNoSession) {
    // Entry names are matched whatever their case and with either slash. Of two entries that
    // differ in case alone the first one counts, so the serial is "first".
    Bytes zip = ZipBuilder()
                    .add("SD7Q\\LOG.TXT", logText)
                    .add("report.json", R"({"Engine":{"Serial":"first"}})")
                    .add("REPORT.JSON", R"({"Engine":{"Serial":"second"}})")
                    .add("sd7q/SD7Q.INI", "[SD7Q]\r\nNetworkID=1\r\n")
                    .bytes();
    EXPECT_TRUE(ConsoleFile::claims(view(zip)));
    ConsoleFile file(view(zip), "Engine_20240315_142530.ddr", std::nullopt);
    EXPECT_EQ(file.kind(), ConsoleFile::Kind::report);
    EXPECT_FALSE(file.session());
    ASSERT_TRUE(file.log());
    EXPECT_EQ(file.log()->lines.size(), 1u);
    ASSERT_TRUE(file.engine());
    EXPECT_EQ(file.engine()->serial, "first");
    // NetworkID=1 in the settings is what makes this engine B.
    EXPECT_EQ(file.engine()->engineLetter(), "B");
    // The report has no session, but its label still says which one is meant.
    EXPECT_EQ(file.sessionLabel(), "the session the engine was running");
    // Read from the digits in the file name: 20240315_142530 becomes 2024-03-15 14:25:30.
    EXPECT_EQ(file.reportMoment(), "2024-03-15 14:25:30");
}

TEST(ConsoleFile, ReportWithSessionAndItsErrors) {
    Bytes zip = ZipBuilder().add("sd7q/Log.txt", logText).add("sd7q/_session.ses", richSession()).bytes();
    ConsoleFile file(view(zip), "r.ddr", std::nullopt);
    ASSERT_TRUE(file.session());
    EXPECT_EQ(file.session()->sections.size(), 3u);

    // A damaged session inside a good report refuses the whole report, with the session's own
    // sentence; it is not passed over as if there were none.
    Bytes broken(40, 0);
    std::memcpy(broken.data(), "DiGiCo", 6);
    Bytes damaged = ZipBuilder().add("sd7q/Log.txt", logText).add("sd7q/_session.ses", broken).bytes();
    EXPECT_EQ(errorOf(damaged).substr(0, 30), "This DiGiCo session holds no p");

    Bytes unrelated = ZipBuilder().add("readme.txt", "hello").bytes();
    EXPECT_FALSE(ConsoleFile::claims(view(unrelated)));
    EXPECT_EQ(errorOf(unrelated),
              "This is not a DiGiCo console report (.ddr): it holds no sd7q\\Log.txt and no engine report.");

    // A zip keeps its directory at the end, so the first 30 bytes still look like a zip but have
    // lost it. The error is therefore the zip reader's and not the log's.
    Bytes truncated(zip.begin(), zip.begin() + 30);
    EXPECT_FALSE(ConsoleFile::claims(view(truncated)));
    EXPECT_EQ(errorOf(truncated), "The zip archive is damaged: its central directory end record is missing.");
    // An engine report without a log beside it is not claimed.
    Bytes onlyReport = ZipBuilder().add("report.json", "{}").bytes();
    EXPECT_FALSE(ConsoleFile::claims(view(onlyReport)));
}

// A report whose entries are all empty: an empty entry has no storage behind
// it, and every reader must take that as no text rather than touch it.
TEST(ConsoleFile, ReportWithEmptyEntries) {
    Bytes zip = ZipBuilder()
                    .add("sd7q\\Log.txt", Bytes{})
                    .add("report.json", Bytes{})
                    .add("sd7q\\SD7Q.INI", Bytes{})
                    .add("network.txt", Bytes{})
                    .bytes();
    ASSERT_TRUE(ConsoleFile::claims(view(zip)));
    ConsoleFile file(view(zip), "engine-a_20240315_091500.ddr", std::nullopt);
    ASSERT_TRUE(file.log());
    // An empty log is present with no lines, which differs from a missing one, where log() itself
    // tests false.
    EXPECT_TRUE(file.log()->lines.empty());
    ASSERT_TRUE(file.engine());
    EXPECT_EQ(file.engine()->serial, "");
    EXPECT_TRUE(ConsoleLogParser::parse(ByteView()).lines.empty());
}

// Small reports that would unpack to gigabytes: each is refused with the
// reader's own sentence naming the entry, before it costs memory.
TEST(ConsoleFile, RefusesReportsThatUnpackBeyondItsLimits) {
    using memorytest::MiB;
    using ziptest::bomb;
    // 256 times 2 to the 20th, or 268,435,456 bytes.
    const uint32_t big = 256u << 20;
    // A report with a sound log, so that the entry added to it is the sole reason for refusal.
    auto report = [] { return ziptest::ZipBuilder().stored("sd7q/Log.txt", logText); };
    std::vector<std::string> copies;
    for (int i = 0; i < 16; ++i) copies.push_back("copy" + std::to_string(i) + "/sd7q/Log.txt");
    ziptest::ZipBuilder sixteen;
    ziptest::overlapping(sixteen, copies, logText);
    struct Case {
        const char* what;
        std::string zip;
        std::string error;
    };
    // The first three entries state their true size and go over a limit, 64 MiB for log and
    // session but 4 MiB for report.json. The fourth states 1 MiB, within any of these limits, and
    // is caught when it inflates past that. In the last, sixteen names share one stream, and the
    // first overlapping pair is named.
    const Case cases[] = {
        {"log of 256 MiB", ziptest::ZipBuilder().add(bomb("SD7Q\\LOG.TXT", big, big)).build(),
         "This console report is too large to read: SD7Q\\LOG.TXT unpacks to more than 64 MiB."},
        {"session of 256 MiB", report().add(bomb("sd7q/_session.ses", big, big)).build(),
         "This console report is too large to read: sd7q/_session.ses unpacks to more than 64 MiB."},
        {"hardware report of 256 MiB", report().add(bomb("report.json", big, big)).build(),
         "This console report is too large to read: report.json unpacks to more than 4 MiB."},
        {"settings of 256 MiB stating 1 MiB", report().add(bomb("sd7q/SD7Q.INI", big, 1 << 20)).build(),
         "The zip archive is damaged: sd7q/SD7Q.INI inflates to more than its stated size."},
        {"sixteen logs naming one stream", sixteen.stored("sd7q/Log.txt", logText).build(),
         "The zip archive is damaged: data of copy1/sd7q/Log.txt overlap those of copy0/sd7q/Log.txt."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes zip(c.zip.begin(), c.zip.end());
        EXPECT_EQ(errorOf(zip), c.error);
        auto peak = memorytest::peakBytes([&] { ConsoleFile file(view(zip), "x.ddr", std::nullopt); });
        // The measurement may give no value, and the next line reads it.
        ASSERT_TRUE(peak);
        // The allowance grows with the archive, not with what it would unpack to: 1 MiB of zip may
        // use 7 MiB.
        EXPECT_LT(*peak, 3 * static_cast<int64_t>(zip.size()) + 4 * MiB);
    }
}
