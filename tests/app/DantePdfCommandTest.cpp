/*
 * Makes PDF reports of presets and of preset comparisons through runCli, then examines the results
 * with the external tools pdftotext and pdfinfo, which have to be installed. The checks cover the
 * wrote line with its byte and change counts, the text and order of the sections, the page sizes
 * and the options that leave sections out. TempDir holds the files of one test, and run collects
 * what a tool prints.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <unistd.h>

#include "CliRun.h"

using namespace rigmere;
using clitest::readFile;
using clitest::runCli;
namespace fs = std::filesystem;

namespace {

const std::string example = std::string(RIGMERE_EXAMPLES) + "/festival-stage.xml";
const std::string before = std::string(RIGMERE_FIXTURES) + "/preset/small-rig-before.xml";
const std::string after = std::string(RIGMERE_FIXTURES) + "/preset/small-rig.xml";

// Owns a folder for the length of one test. The destructor also runs when an ASSERT leaves the
// test early, so nothing stays behind.
struct TempDir {
    fs::path path;
    TempDir() {
        // The process id keeps test programs running at the same time apart. Tests within one
        // process get the same path, which works because each removes it before the next begins.
        path = fs::temp_directory_path() / ("rigmere-dante-pdf-" + std::to_string(::getpid()));
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

// Runs a shell command and returns what it printed. Standard error is folded in, so a tool's
// complaint shows up in the text; if the pipe cannot be opened the result is empty.
std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    // Appends exactly the number of bytes read, so the buffer needs no terminator, and stops at
    // the first read that yields nothing.
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
    ::pclose(pipe);
    return out;
}

// The dash sends the text to standard output, where run picks it up. The path stands in single
// quotes for the shell and so must not contain one itself.
std::string pdfText(const std::string& path) { return run("pdftotext -layout '" + path + "' -"); }

// Where each text first appears in the document, npos when it does not.
std::vector<size_t> positions(const std::string& text, const std::vector<std::string>& needles) {
    std::vector<size_t> out;
    for (const auto& n : needles) out.push_back(text.find(n));
    return out;
}

}  // namespace

// `--pdf … /dev/stdout > out.pdf`: the PDF is written in place through
// /dev/stdout, so a line printed on standard output after it would land on
// its first bytes.
TEST(DantePdfCommand, APdfSentToStandardOutputIsThePdfAloneAndItsWroteLineGoesToStandardError) {
    TempDir dir;
    const std::string sentTo = dir.file("sent.pdf");
    const auto r = clitest::runCliWithStandardOutputIn({"--no-network", "--pdf", after, "/dev/stdout"}, sentTo);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string pdf = readFile(sentTo);
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    // The marker and its line feed are six bytes. Anything printed into the file after the PDF
    // would push them away from the end.
    EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
    EXPECT_EQ(r.out, "");
    // Only the first line is compared, which leaves room for a font warning below it. The byte
    // count must equal the size of the file that arrived.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "wrote /dev/stdout (" + std::to_string(pdf.size()) + " bytes)");
}

TEST(DantePdfCommand, WritesThePatchReportWithItsSectionsInOrder) {
    TempDir dir;
    const std::string pdf = dir.file("out.pdf");
    const auto r = runCli({"--no-network", "--pdf", example, pdf});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto size = fs::file_size(pdf);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "wrote " + pdf + " (" + std::to_string(size) + " bytes)");

    const std::string text = pdfText(pdf);
    const auto at = positions(text, {"Festival Main Stage", "Sample rates:", "Sources", "Patch list", "DEFAULT NAME"});
    // Each heading must be present and must first appear later than the one before it; the first
    // has no predecessor to compare with.
    for (size_t i = 0; i < at.size(); ++i) {
        ASSERT_NE(at[i], std::string::npos) << i;
        if (i) {
            EXPECT_LT(at[i - 1], at[i]) << i;
        }
    }
    std::smatch pages;
    ASSERT_TRUE(std::regex_search(text, pages, std::regex("Page 1 of ([0-9]+)")));
    EXPECT_GT(std::stoi(pages[1]), 1);
    const std::string info = run("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find("Pages:"), std::string::npos);
    // Sizes are in points, 72 to the inch: 612 by 792 is a US Letter page of 8.5 by 11 inches,
    // upright.
    EXPECT_NE(info.find("612 x 792"), std::string::npos);
}

TEST(DantePdfCommand, EachOptionTurnsItsSectionOff) {
    TempDir dir;
    struct Case {
        const char* option;
        const char* gone;
    };
    // Each option is paired with words that belong to its section, so their absence shows that the
    // section is gone.
    for (const Case& c : std::vector<Case>{{"--no-summary", "Sample rates:"},
                                           {"--no-sources", "transmit channels in use, by transmitter"},
                                           {"--no-patch-list", "subscriptions, by receiver"},
                                           {"--no-device-pages", "DEFAULT NAME"}}) {
        // Skips the two dashes, so "--no-summary" writes no-summary.pdf.
        const std::string pdf = dir.file(std::string(c.option + 2) + ".pdf");
        const auto r = runCli({"--no-network", "--pdf", example, pdf, c.option});
        ASSERT_EQ(r.code, 0) << c.option << r.err;
        const std::string text = pdfText(pdf);
        EXPECT_EQ(text.find(c.gone), std::string::npos) << c.option;
        // Guards the check above: a text extraction that gave nothing would also lack the
        // section's words.
        EXPECT_NE(text.find("Festival"), std::string::npos) << c.option;
    }
    // The map switch and every channel are accepted, repeated or not.
    const auto r = runCli({"--no-network", "--pdf", example, dir.file("all.pdf"), "--no-map", "--all-channels",
                           "--all-channels", "--no-device-pages"});
    EXPECT_EQ(r.code, 0) << r.err;
}

TEST(DantePdfCommand, UsageErrorsAndWriteFailures) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string err;
    };
    // The code separates the two kinds of failure: 2 for a wrong count or an unknown option, 1 for
    // files that cannot be read or written.
    const std::vector<Case> cases{
        {{"--pdf", example}, 2, "Rigmere: --pdf needs <preset.xml> <out.pdf>\n\n"},
        {{"--pdf", example, dir.file("x.pdf"), "--no-notes"}, 2, "Rigmere: unknown option --no-notes\n\n"},
        {{"--compare-pdf", before, after}, 2, "Rigmere: --compare-pdf needs <older.xml> <newer.xml> <out.pdf>\n\n"},
        {{"--pdf", dir.file("missing.xml"), dir.file("x.pdf")}, 1, "error: "},
        {{"--no-network", "--pdf", example, dir.file("no/such/folder/x.pdf")}, 1, "error: "},
        {{"--compare-pdf", before, after, dir.file("no/such/folder/x.pdf")}, 1, "error: "},
    };
    for (const Case& c : cases) {
        const auto r = runCli(c.args);
        EXPECT_EQ(r.code, c.code) << c.args[1];
        // Compares only as many characters as the expectation has, so the usage text or the
        // system's reason may follow.
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << r.err;
        EXPECT_EQ(r.out, "") << c.args[1];
    }
    EXPECT_FALSE(fs::exists(dir.file("x.pdf")));
}

TEST(DantePdfCommand, ComparesTwoPresets) {
    TempDir dir;
    const std::string same = dir.file("same.pdf");
    auto r = runCli({"--compare-pdf", after, after, same});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
              "wrote " + same + " (" + std::to_string(fs::file_size(same)) + " bytes, 0 changes)");
    std::string text = pdfText(same);
    // The typeface sets "fi" as one ligature glyph.
    EXPECT_NE(text.find("No differences. The two "), std::string::npos);
    // Searches for the rest of "files" without its first two letters, which reach the extracted
    // text as one glyph.
    EXPECT_NE(text.find("les describe the same patch."), std::string::npos);
    // The optional space allows for the gap the layout may leave, and the word boundary keeps
    // "Page 1 of 12" from passing as a single page.
    EXPECT_TRUE(std::regex_search(text, std::regex("Page 1 of\\s*1\\b")));

    const std::string changed = dir.file("changed.pdf");
    r = runCli({"--compare-pdf", before, after, changed});
    ASSERT_EQ(r.code, 0) << r.err;
    std::smatch m;
    // Kept in a variable of its own because the match results point into this string.
    const std::string line = r.out.substr(0, r.out.find('\n'));
    // The first group is the byte count and the second the number of changes. The pattern wants
    // the plural, so the two fixtures must differ in more than one place.
    ASSERT_TRUE(std::regex_match(line, m, std::regex("wrote .* \\(([0-9]+) bytes, ([0-9]+) changes\\)")));
    EXPECT_GT(std::stoi(m[2]), 0);
    text = pdfText(changed);
    EXPECT_EQ(text.find("No differences."), std::string::npos);
    EXPECT_NE(text.find("Patch changes"), std::string::npos);
}

namespace {

// Counts overlapping hits too, because the search resumes one character after each: "aa" is found
// twice in "aaa".
size_t countOf(const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(DantePdfCommand, MapAndNetworkSheetsAreLandscapeDraftingSheets) {
    TempDir dir;
    const std::string network = std::string(RIGMERE_EXAMPLES) + "/festival-stage-network.json";
    const std::string pdf = dir.file("maps.pdf");
    const auto r = runCli({"--network", network, "--pdf", example, pdf, "--no-device-pages"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Without a page range pdfinfo gives the size of the first page only; with one it prints a
    // line per page, and 999 is simply beyond the last.
    const std::string info = run("pdfinfo -f 1 -l 999 '" + pdf + "'");
    const size_t landscape = countOf(info, "792 x 612");
    // 792 x 612 is Letter turned on its side. At least two such pages are expected, for the signal
    // flow and the network.
    EXPECT_GE(landscape, 2u);
    const std::string text = pdfText(pdf);
    EXPECT_NE(text.find("SIGNAL FLOW"), std::string::npos);
    EXPECT_NE(text.find("DANTE NETWORK"), std::string::npos);
    EXPECT_NE(text.find("SHEET 1 OF"), std::string::npos);

    const std::string noMap = dir.file("nomap.pdf");
    ASSERT_EQ(runCli({"--network", network, "--pdf", example, noMap, "--no-device-pages", "--no-map"}).code, 0);
    EXPECT_EQ(pdfText(noMap).find("SIGNAL FLOW"), std::string::npos);
    // The device pages are off in both reports and the network is the same, so the drop in
    // landscape pages comes from --no-map alone.
    EXPECT_LT(countOf(run("pdfinfo -f 1 -l 999 '" + noMap + "'"), "792 x 612"), landscape);
}
