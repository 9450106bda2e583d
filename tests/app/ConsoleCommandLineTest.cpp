/*
 * Checks the same command line on console files: a session, an engine log and a report that
 * carries both. Lists and dumps of the shipped examples are compared with golden files, and the
 * remaining tests cover refusals. An unknown kind or a PDF request is a usage error with code 2,
 * while a list the file does not hold or bytes that cannot be read give code 1 and a single error
 * line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "CliRun.h"
#include "app/CommandLine.h"

namespace fs = std::filesystem;

namespace rigmere {
namespace {

using clitest::readFile;
using clitest::Result;
using clitest::runCli;

const std::string examples = std::string(RIGMERE_EXAMPLES) + "/";
// Golden names are the example's full name plus a suffix, such as tour-show.ses.channels.csv for a
// list and tour-show.ses.json for a dump.
const std::string golden = std::string(RIGMERE_FIXTURES) + "/console/golden/";
const std::string session = "tour-show.ses";
const std::string report = "engine-a_20240315_091500.ddr";
const std::string engineLog = "Log.txt";

// Takes the usage text from the program itself, so these tests check where it is printed and not
// how it is worded.
std::string usageError(const std::string& message) {
    return "Rigmere: " + message + "\n\n" + std::string(CLI::usage) + "\n";
}

class ConsoleCommandLineTest : public clitest::CliTest {};

// Every list each shipped example can give, byte for byte; the session
// lists of the report come from the session it carries.
TEST_F(ConsoleCommandLineTest, EveryListOfTheShippedExamplesMatchesItsGoldenFile) {
    const std::vector<std::string> sessionKinds = {"channels", "outputs", "io", "eq", "cues", "macros"};
    const std::vector<std::string> logKinds = {"log", "loads"};
    // Comes to sixteen pairs: six for the session, two for the log and eight for the report, which
    // gives both groups.
    std::vector<std::pair<std::string, std::string>> cases;
    for (const auto& kind : sessionKinds) cases.emplace_back(session, kind);
    for (const auto& kind : logKinds) cases.emplace_back(engineLog, kind);
    for (const auto& kind : sessionKinds) cases.emplace_back(report, kind);
    for (const auto& kind : logKinds) cases.emplace_back(report, kind);
    for (const auto& [example, kind] : cases) {
        // Example and kind both go into the name, because the report yields the same kinds as the
        // other two files and would otherwise overwrite their lists.
        std::string target = out(example + "." + kind + ".csv");
        Result r = runCli({"--csv", kind, examples + example, target});
        ASSERT_EQ(r.code, 0) << example << " " << kind << ": " << r.err;
        EXPECT_EQ(r.out, "wrote " + target + "\n");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(readFile(target), readFile(golden + example + "." + kind + ".csv")) << example << " " << kind;
    }
}

TEST_F(ConsoleCommandLineTest, DumpPrintsTheGoldenJsonAndOneLineFeed) {
    CLI::setReportFontsAvailable(false);  // the dump never carries the font warning
    for (const std::string& example : {session, engineLog, report}) {
        Result r = runCli({"--dump", examples + example});
        ASSERT_EQ(r.code, 0) << example << ": " << r.err;
        EXPECT_EQ(r.err, "");
        // These golden files are stored without a final line feed, so the one the dump adds is
        // appended here. The preset's golden dump includes it.
        EXPECT_EQ(r.out, readFile(golden + example + ".json") + "\n") << example;
    }
}

TEST_F(ConsoleCommandLineTest, AListTheFileCannotGiveFailsWithTheFilesName) {
    struct Case {
        std::string example, kind, sentence;
    };
    // The kinds are all valid for console files; what is missing is the content. That makes it an
    // error with code 1 rather than a usage error.
    const std::vector<Case> cases = {
        {session, "log", "tour-show.ses holds a session and no log."},
        {session, "loads", "tour-show.ses holds a session and no log."},
        {engineLog, "channels", "Log.txt holds a log and no session."},
        {engineLog, "eq", "Log.txt holds a log and no session."},
        {engineLog, "macros", "Log.txt holds a log and no session."},
    };
    for (const Case& c : cases) {
        Result r = runCli({"--csv", c.kind, examples + c.example, out("x.csv")});
        EXPECT_EQ(r.code, 1) << c.kind;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "error: " + c.sentence + "\n");
    }
    // The name is the file's own, whatever path led to it.
    fs::copy_file(examples + engineLog, dir / "Engine Log.TXT");
    // The copy has a space and an upper-case extension. It is still read as a log, and the message
    // repeats the name exactly, without the folder.
    Result renamed = runCli({"--csv", "io", out("Engine Log.TXT"), out("x.csv")});
    EXPECT_EQ(renamed.err, "error: Engine Log.TXT holds a log and no session.\n");
    EXPECT_FALSE(fs::exists(out("x.csv")));
}

TEST_F(ConsoleCommandLineTest, AKindConsoleFilesDoNotKnowIsAUsageError) {
    // One sentence for all three files: it offers the eight kinds of the whole family, even log
    // and loads for a session that has neither.
    const std::string needs = "--csv of a DiGiCo file needs channels|outputs|io|eq|cues|macros|log|loads <file> <out.csv>";
    // Other families' kinds, case and padding variants, and the Dante-only kinds.
    for (const std::string kind : {"patch", "roles", "ports", "Channels", "LOG", " eq", "compare", ""}) {
        for (const std::string& example : {session, engineLog, report}) {
            Result r = runCli({"--csv", kind, examples + example, out("x.csv")});
            EXPECT_EQ(r.code, 2) << kind << " " << example;
            EXPECT_EQ(r.err, usageError(needs)) << kind << " " << example;
            EXPECT_EQ(r.out, "");
        }
    }
    EXPECT_FALSE(fs::exists(out("x.csv")));
}

TEST_F(ConsoleCommandLineTest, PdfOfAConsoleFilePointsToItsLists) {
    const std::string message =
        "Rigmere makes no PDF of a DiGiCo file yet; --csv channels|outputs|io|eq|cues|macros|log|loads makes its lists";
    for (const std::string& example : {session, engineLog, report}) {
        // Options are not looked at: the input's kind already refuses.
        for (auto extra : std::vector<std::vector<std::string>>{{}, {"--no-notes"}, {"--all-channels", "--bogus"}}) {
            // The options go behind the output path, where a preset's PDF options stand. "--bogus"
            // must not change the message.
            std::vector<std::string> args{"--pdf", examples + example, out("x.pdf")};
            args.insert(args.end(), extra.begin(), extra.end());
            Result r = runCli(args);
            EXPECT_EQ(r.code, 2) << example;
            EXPECT_EQ(r.err, usageError(message)) << example;
            EXPECT_EQ(r.out, "");
        }
    }
    EXPECT_FALSE(fs::exists(out("x.pdf")));
    // A session the reader cannot read is an error, not a usage error.
    std::string broken = write("broken.ses", "DiGiCo SD7 .SES v6" + std::string(64, '\0'));
    // Refusing the PDF depends on the input's kind, so the file is read first and its reading
    // error wins, with code 1.
    Result r = runCli({"--pdf", broken, out("x.pdf")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.rfind("error: " + broken + ": This DiGiCo session holds no port table", 0), 0u) << r.err;
}

// Bytes a console reader claims but cannot read, and names that promise a
// console file nobody claimed, fail with the console reader's sentence
// rather than the preset reader's.
TEST_F(ConsoleCommandLineTest, UnreadableConsoleInputsGiveTheConsoleSentences) {
    const std::string notASession =
        "This is not a DiGiCo session: a session begins with the word DiGiCo and the console's name.";
    const std::string notAReport =
        "This is not a DiGiCo console report (.ddr): it is not a zip with the engine's files in it.";
    const std::string notALog =
        "This is not a DiGiCo console log: each line of one begins with a date, a time and the engine's running count.";
    const std::string noPortTable =
        "This DiGiCo session holds no port table that Rigmere can read, so it cannot say what is patched where.";
    struct Case {
        std::string name, bytes, sentence;
    };
    // The name alone can bring in a console reader, and case does not matter: "SHOW.SES" is empty
    // and still gets the session sentence. The last entry gets past the opening words and fails at
    // the port table. Its zero bytes come from a string of 64, since a literal would end at the
    // first of them.
    const std::vector<Case> cases = {
        {"show.ses", "<preset/>", notASession},
        {"SHOW.SES", "", notASession},
        {"engine.ddr", "PK not really a zip", notAReport},
        {"Engine.DDR", "plain text", notAReport},
        {"notes.txt", "meeting at ten\n", notALog},
        {"headed.ses", "DiGiCo SD7 .SES v6" + std::string(64, '\0'), noPortTable},
    };
    for (const Case& c : cases) {
        std::string input = write(c.name, c.bytes);
        // Both modes must give the same sentence, so the failure does not depend on what was
        // wanted from the file.
        for (auto args : std::vector<std::vector<std::string>>{{"--dump", input}, {"--csv", "channels", input, out("x.csv")}}) {
            Result r = runCli(args);
            EXPECT_EQ(r.code, 1) << c.name;
            EXPECT_EQ(r.out, "") << c.name;
            // Here the full path as given leads the sentence, unlike the bare file name used when
            // a readable file lacks the wanted list.
            EXPECT_EQ(r.err, "error: " + input + ": " + c.sentence + "\n") << c.name;
        }
    }
    EXPECT_FALSE(fs::exists(out("x.csv")));
}

}  // namespace
}  // namespace rigmere
