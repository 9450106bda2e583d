/*
 * Runs the command line's two PDF modes, --pdf and --compare-pdf, on the shipped example save and
 * checks exit codes, console text and the words in the PDFs. Each test passes arguments to runCli,
 * then has pdftotext turn the PDF back into text, so the checks search wording and page numbers
 * and say nothing about layout. The expected "wrote" line is built from the file's size on disk,
 * read after the run. Exit code 2 stands for a usage error and 1 for input or output that fails.
 * The font setting is state held by CLI, not an argument of the run.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <unistd.h>

#include "../fixtures/intercom/ArcadiaGenerator.h"
#include "CliRun.h"

namespace fs = std::filesystem;

namespace rigmere {
namespace {

using clitest::readFile;
using clitest::Result;
using clitest::runCli;

// The examples folder is reached from the fixtures folder, two levels up. The trailing slash
// matters because file names are appended directly.
const std::string examples = std::string(RIGMERE_FIXTURES) + "/../../examples/";
const std::string save = examples + "riverside-arena_2024-05-01_14-30.cca";

// The text poppler reads from a PDF, in reading order.
std::string pdfText(const std::string& path) {
    // The path goes to a shell inside single quotes, so spaces are fine but it must not hold a
    // single quote itself. The lone "-" sends the text to standard output, and the tool's own
    // messages are dropped.
    const std::string command = "pdftotext -enc UTF-8 '" + path + "' - 2>/dev/null";
    // Stays empty when the pipe cannot be opened or the tool prints nothing. The checks for wanted
    // words and page footers then fail, so a missing tool does not pass unnoticed.
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    // Appends exactly the number of bytes read, since the buffer has no terminating zero. A read
    // of 0 bytes ends the loop, at the end of the output or on an error.
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    ::pclose(pipe);
    // The report face sets "fi" and "fl" as ligatures, which the extraction keeps.
    for (const auto& [ligature, letters] : {std::pair<std::string, std::string>{"\uFB01", "fi"}, {"\uFB02", "fl"}}) {
        for (size_t at = out.find(ligature); at != std::string::npos; at = out.find(ligature, at))
            out.replace(at, ligature.size(), letters);
    }
    return out;
}

bool contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

class IntercomPdfCommandsTest : public clitest::CliTest {};

// "Page k of N" on every page, k counting 1 to N.
void expectPageNumbers(const std::string& text) {
    // The first group is the page's own number and the second the page count, so "Page 2 of 3"
    // gives 2 and 3.
    const std::regex footer("Page (\\d+) of (\\d+)");
    std::vector<int> pages;
    // Each footer overwrites this, so it ends as the count printed in the last one. Three pages
    // should leave pages as 1, 2, 3 and total as 3.
    int total = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), footer); it != std::sregex_iterator(); ++it) {
        pages.push_back(std::stoi((*it)[1]));
        total = std::stoi((*it)[2]);
    }
    // A fatal check leaves this helper but not the test that called it. Without it, text with no
    // footer would pass: 0 pages found would equal a total of 0.
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(int(pages.size()), total);
    for (int k = 1; k <= total; ++k) EXPECT_EQ(pages[size_t(k - 1)], k);
}

}  // namespace

TEST_F(IntercomPdfCommandsTest, RolesReportOfTheShippedSaveWithEachOptionRemovingWhatItNames) {
    // The note keyed "channel:1" is expected in the channel list, while showName and text belong
    // to the report as a whole. The option cases below depend on that difference. The line break
    // inside the raw string is plain JSON white space.
    const std::string notesFile = write("notes.json", R"({"kind":"intercom","rigmereNotes":1,"system":"x",
        "notes":{"showName":"Summer Tour","text":"Headsets charged by five.","items":{"channel:1":"Stage manager calls"}}})");
    const std::string pdf = out("roles.pdf");
    Result r = runCli({"--pdf", save, pdf, "--notes", notesFile});
    ASSERT_EQ(r.code, 0) << r.err;
    // The whole output is compared, so a stray warning, such as the one about fonts, would fail
    // here too.
    EXPECT_EQ(r.out, "wrote " + pdf + " (" + std::to_string(fs::file_size(pdf)) + " bytes)\n");
    EXPECT_EQ(r.err, "");
    const std::string text = pdfText(pdf);
    for (const std::string piece : {"Summer Tour", "Riverside Arena", "FOR APPROVAL", "HOW TO READ A KEY",
                                     "Call key", "No channel on the key.", "tap and talk stays on", "talks only while held",
                                     "In-Use Tally is on", "REPLY KEY \u00B7 PROGRAM", "Channels", "who has each one on a key",
                                     "USED FOR", "Stage manager calls", "Notes", "Headsets charged by five.",
                                     "Also in the configuration", "read from riverside-arena_2024-05-01_14-30.cca"})
        EXPECT_TRUE(contains(text, piece)) << piece;
    expectPageNumbers(text);
    // These strings come from the fixture generator. A failure names the one that reached the
    // report.
    for (const std::string& secret : intercomtest::plantedSecrets()) EXPECT_FALSE(contains(text, secret)) << secret;

    struct Case {
        std::string option;
        std::vector<std::string> gone;
        std::vector<std::string> kept;
    };
    // Each case lists words that must vanish and words that must stay, so an option that removes
    // too much fails as well. "Stage manager calls" is a note shown among the channels, so it goes
    // with either --no-channels or --no-notes, while "Headsets charged by five." survives
    // --no-channels.
    const std::vector<Case> cases{
        {"--no-approval-mark", {"FOR APPROVAL"}, {"who has each one on a key", "Headsets charged by five."}},
        {"--no-channels", {"who has each one on a key", "Stage manager calls"}, {"FOR APPROVAL", "Headsets charged by five."}},
        {"--no-notes", {"USED FOR", "Stage manager calls", "Headsets charged by five."}, {"FOR APPROVAL", "who has each one on a key"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.option);
        const std::string target = out("option.pdf");
        // The option is given twice on purpose: a repeat must be accepted and act as one. The
        // target is the same file in each round, so a later run also has to replace an existing
        // PDF.
        Result o = runCli({"--pdf", save, target, k.option, k.option, "--notes", notesFile});
        ASSERT_EQ(o.code, 0) << o.err;
        const std::string shown = pdfText(target);
        for (const std::string& piece : k.gone) EXPECT_FALSE(contains(shown, piece)) << piece;
        for (const std::string& piece : k.kept) EXPECT_TRUE(contains(shown, piece)) << piece;
        // Leaving a section out can change the number of pages, so the footers are counted again
        // for each variant.
        expectPageNumbers(shown);
    }
}

TEST_F(IntercomPdfCommandsTest, ChangesReportOfTwoSaves) {
    // The newer save is generated with sizes of its own, so that it differs from the shipped one
    // in roles, channels and keys.
    intercomtest::ShowOptions options;
    options.roles = 26;
    options.channels = 9;
    options.keysPerRole = 5;
    const std::string newer = write("newer.cca", intercomtest::showSave(options));
    const std::string csv = out("changes.csv");
    Result listed = runCli({"--compare-csv", save, newer, csv});
    ASSERT_EQ(listed.code, 0) << listed.err;
    // Keeps what follows the last opening bracket. Output ending in "(12 changes)" and a line
    // break leaves "12 changes)" and the break, which is also how the PDF mode's line must end.
    // Both modes are thereby held to the same count without fixing the number here.
    const std::string changes = listed.out.substr(listed.out.rfind('(') + 1);

    const std::string pdf = out("changes.pdf");
    Result r = runCli({"--compare-pdf", save, newer, pdf});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "wrote " + pdf + " (" + std::to_string(fs::file_size(pdf)) + " bytes, " + changes);
    // Guards the comparison above, which would also hold if neither mode had found a difference.
    EXPECT_NE(changes, "0 changes)\n");
    const std::string text = pdfText(pdf);
    for (const std::string piece : {"Riverside Arena \u2014 changes", "What changed between two saves of the",
                                     "ROLES ADDED", "Roles: their keys and settings", "Channels",
                                     "riverside-arena_2024-05-01_14-30.cca \u2192 newer.cca"})
        EXPECT_TRUE(contains(text, piece)) << piece;
    expectPageNumbers(text);
    for (const std::string& secret : intercomtest::plantedSecrets()) EXPECT_FALSE(contains(text, secret)) << secret;

    // The support zip is expected to hold the same configuration as the save, so the two
    // containers must compare as equal. The run writes over the PDF of the first comparison, and
    // its text is read afresh below.
    Result same = runCli({"--compare-pdf", save, examples + "riverside-arena-support.zip", pdf});
    ASSERT_EQ(same.code, 0) << same.err;
    EXPECT_EQ(same.out, "wrote " + pdf + " (" + std::to_string(fs::file_size(pdf)) + " bytes, 0 changes)\n");
    EXPECT_TRUE(contains(pdfText(pdf), "No differences. The two saves describe the same configuration."));
}

TEST_F(IntercomPdfCommandsTest, UsageErrorsFailuresAndTheFontWarning) {
    const std::string pdf = out("roles.pdf");
    const std::string usage = readFile(std::string(RIGMERE_FIXTURES) + "/cli/usage.txt");
    // Usage errors print the message, a blank line and the full usage text. That text is read from
    // a fixture file, so a change in the program's usage has to be made there as well.
    auto usageError = [&](const std::string& message) { return "Rigmere: " + message + "\n\n" + usage + "\n"; };

    Result few = runCli({"--pdf", save});
    EXPECT_EQ(few.code, 2);
    EXPECT_EQ(few.err, usageError("--pdf needs <preset.xml> <out.pdf>"));
    // --no-channels is a known option, so the message must name the second one. The missing file
    // afterwards shows that the refusal comes before writing.
    Result unknown = runCli({"--pdf", save, pdf, "--no-channels", "--all-channels"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_EQ(unknown.err, usageError("unknown option --all-channels"));
    EXPECT_FALSE(fs::exists(pdf));
    // Two paths are one too few here: the comparison needs an older save, a newer save and a
    // target.
    Result compareCount = runCli({"--compare-pdf", save, pdf});
    EXPECT_EQ(compareCount.code, 2);
    EXPECT_EQ(compareCount.err, usageError("--compare-pdf needs <older.xml> <newer.xml> <out.pdf>"));

    // Options are checked before the configuration is looked for.
    const std::string events = examples + "riverside-arena-events.csv";
    // The same input without the bad option fails with 1 below. Getting 2 here is what proves the
    // order of the two checks.
    EXPECT_EQ(runCli({"--pdf", events, pdf, "--bogus"}).code, 2);
    Result logs = runCli({"--pdf", events, pdf});
    EXPECT_EQ(logs.code, 1);
    EXPECT_EQ(logs.err, "error: riverside-arena-events.csv holds logs and no configuration.\n");
    // The log file stands in the older place this time, and the message is the same as for a
    // single report.
    Result logsCompared = runCli({"--compare-pdf", events, save, pdf});
    EXPECT_EQ(logsCompared.code, 1);
    EXPECT_EQ(logsCompared.err, "error: riverside-arena-events.csv holds logs and no configuration.\n");

    // The parent folder does not exist and is not created for the caller. Finding "error: " at
    // position 0 is a starts-with test, which leaves the rest of the wording open.
    Result noFolder = runCli({"--pdf", save, out("missing/roles.pdf")});
    EXPECT_EQ(noFolder.code, 1);
    EXPECT_EQ(noFolder.out, "");
    EXPECT_EQ(noFolder.err.rfind("error: ", 0), 0u);

    // Must be set before the run it is meant to affect. It stands last so that the exact outputs
    // checked above are not touched by it.
    CLI::setReportFontsAvailable(false);
    Result warned = runCli({"--pdf", save, pdf, "--no-channels"});
    ASSERT_EQ(warned.code, 0) << warned.err;
    // A missing font is no failure: the code stays 0, the PDF is written, and the warning follows
    // the "wrote" line on standard output.
    EXPECT_EQ(warned.out, "wrote " + pdf + " (" + std::to_string(fs::file_size(pdf)) +
                              " bytes)\nwarning: IBM Plex Sans is not registered \u2014 the PDF fell back to the system "
                              "font\n");
}

}  // namespace rigmere
