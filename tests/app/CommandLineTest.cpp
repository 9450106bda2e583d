/*
 * Runs the command line inside the test process through runCli and checks the exit code, the text
 * on standard output and standard error, and the bytes of the lists written. No code at all means
 * the arguments are left to the windowed start; 0 is success, 1 an input or output that could not
 * be used, 2 a usage error. Longer expected texts come from golden files among the fixtures.
 * Settings and notes stay readable in CLI after a run, so tests look at them once runCli has
 * returned. The fixture class supplies dir, out and write for the files a test makes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "../fixtures/intercom/TwinRoleSave.h"
#include "app/CommandLine.h"
#include "CliRun.h"

namespace fs = std::filesystem;

namespace rigmere {
namespace {

// Ends in a slash so that file names can be appended directly. It has to stay above usage, which
// is built from it: these constants are initialised from top to bottom.
const std::string fixtures = std::string(RIGMERE_FIXTURES) + "/cli/";

using clitest::readFile;

using clitest::Result;
using clitest::runCli;

// Read once during static initialisation. The first test compares it with CLI::usage, which ties
// the usage errors expected further down to the program's own text.
const std::string usage = readFile(fixtures + "usage.txt");
// Ends in its own line feed because the tests append it straight after a complete wrote line.
const std::string warning = "warning: IBM Plex Sans is not registered \u2014 the PDF fell back to the system font\n";

// Gives the whole of standard error for a usage error: the message line, an empty line, the usage
// text and a closing line feed. For "unknown flag --bogus" the result starts with "Rigmere:
// unknown flag --bogus" and two line feeds.
std::string usageError(const std::string& message) { return "Rigmere: " + message + "\n\n" + usage + "\n"; }

class CommandLineTest : public clitest::CliTest {};

TEST_F(CommandLineTest, HelpPrintsTheUsageTextExactly) {
    // The usage text is pinned byte for byte, with its em dash, triangle and ellipsis.
    ASSERT_NE(usage.find("Rigmere \u2014 a viewer"), std::string::npos);
    ASSERT_NE(usage.find("Help \u25B8 Send Feedback\u2026"), std::string::npos);
    // The fixture and the compiled text must be edited together; a change to only one of them
    // fails here.
    EXPECT_EQ(std::string(CLI::usage), usage);
    // Help wins over what follows it. "-h --dump" would otherwise be a usage error, since --dump
    // has no preset, and "x y" after --help is ignored rather than refused.
    for (auto args : std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"-h", "--dump"}, {"--help", "x", "y"}}) {
        Result r = runCli(args);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out, usage + "\n");
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(CommandLineTest, ArgumentsThatAreNoModeLeaveTheWindowedStart) {
    // Two things lead to the window here: a first argument without two leading dashes, as in "-x"
    // or "-help", and a line that is empty once the options are taken out. In "--network --dump"
    // the option takes "--dump" as its value, so no mode remains.
    for (auto args : std::vector<std::vector<std::string>>{
             {}, {"preset.xml"}, {"-x"}, {"-"}, {"-help"}, {"--network", "sys.json"}, {"--no-network"},
             {"--notes", fixtures + "notes.json", "preset.xml"}, {"--network", "--dump"}, {"--engage", "e.zip", "--no-network"}}) {
        Result r = runCli(args);
        EXPECT_EQ(r.code, std::nullopt) << ::testing::PrintToString(args);
        EXPECT_EQ(r.out + r.err, "");
    }
}

// Help, lists and dumps run without the Qt layers; what else the command
// line or the windows do needs them.
TEST_F(CommandLineTest, OnlyHelpListsAndDumpsNeedNoMoreThanTheCore) {
    // The flag is the expected answer for the arguments beside it. The options are taken out
    // before the mode is judged: "--no-network --dump a.xml" counts as a dump, while "--network
    // --dump" has lost its mode to the option and counts as a windowed start. An unknown flag such
    // as --bogus also answers false.
    const std::pair<std::vector<std::string>, bool> cases[] = {
        {{"--help"}, true},
        {{"-h"}, true},
        {{"--csv", "patch", "a.xml", "a.csv"}, true},
        {{"--network", "sys.json", "--compare-csv", "a.xml", "b.xml", "c.csv"}, true},
        {{"--no-network", "--dump", "a.xml"}, true},
        {{"--dump", "a.cca", "--notes", "n.json"}, true},
        {{"--pdf", "a.xml", "a.pdf"}, false},
        {{"--compare-pdf", "a.xml", "b.xml", "c.pdf"}, false},
        {{"--render", "a.xml", "out"}, false},
        {{"--render-feedback", "out"}, false},
        {{"--bogus"}, false},
        {{}, false},
        {{"a.xml"}, false},
        {{"--network", "--dump"}, false},
    };
    for (const auto& [args, coreOnly] : cases)
        EXPECT_EQ(CLI::needsOnlyCore(args), coreOnly) << ::testing::PrintToString(args);
}

// A usage error ends with code 2, prints nothing on standard output and repeats the usage text in
// full after its message.
TEST_F(CommandLineTest, UsageErrorsPrintTheMessageAndTheUsage) {
    const std::string older = fixtures + "older.xml";
    const std::string csvNeeds = "--csv needs patch|sources|devices|channels|events <preset.xml|support.zip> <out.csv>";
    const std::string compareNeeds = "--compare-csv needs <older.xml> <newer.xml> <out.csv>";
    const std::string dumpNeeds = "--dump needs <preset.xml>";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Kinds are matched exactly, so "Patch" and " patch" fail like an unknown word, and "roles"
    // fails because older.xml is a preset and not an intercom save. Counts are exact too: --dump
    // takes one argument, so "--dump older.xml --network" leaves two behind the mode and is
    // refused.
    const std::vector<Case> cases = {
        {{"--bogus"}, "unknown flag --bogus"},
        {{"--CSV", "patch", older, "x.csv"}, "unknown flag --CSV"},
        {{"--", older}, "unknown flag --"},
        {{"--pdf", older}, "--pdf needs <preset.xml> <out.pdf>"},
        {{"--compare-pdf", older, older}, "--compare-pdf needs <older.xml> <newer.xml> <out.pdf>"},
        {{"--csv"}, csvNeeds},
        {{"--csv", "patch", older}, csvNeeds},
        {{"--csv", "patch", older, "a.csv", "b.csv"}, csvNeeds},
        {{"--csv", "compare", older, "x.csv"}, csvNeeds},
        {{"--csv", "Patch", older, "x.csv"}, csvNeeds},
        {{"--csv", " patch", older, "x.csv"}, csvNeeds},
        {{"--csv", "roles", older, "x.csv"}, csvNeeds},
        {{"--compare-csv"}, compareNeeds},
        {{"--compare-csv", older, older}, compareNeeds},
        {{"--compare-csv", older, older, "a.csv", "b.csv"}, compareNeeds},
        {{"--dump"}, dumpNeeds},
        {{"--dump", older, "extra"}, dumpNeeds},
        // A value option standing last keeps its place and spoils the count.
        {{"--dump", older, "--network"}, dumpNeeds},
        {{"--dump", older, "--notes"}, dumpNeeds},
        // Only the first of each option is taken out.
        {{"--dump", older, "--no-network", "--no-network"}, dumpNeeds},
        {{"--network", "a.json", "--dump", older, "--network", "b.json"}, dumpNeeds},
    };
    for (const Case& c : cases) {
        Result r = runCli(c.args);
        EXPECT_EQ(r.code, 2) << ::testing::PrintToString(c.args);
        EXPECT_EQ(r.err, usageError(c.message)) << ::testing::PrintToString(c.args);
        EXPECT_EQ(r.out, "");
    }
    // The targets above are relative, so a list written in spite of the error would turn up in the
    // working directory.
    EXPECT_FALSE(fs::exists("x.csv"));
}

// These command lines are well formed and fail on their files, so the code is 1 and the usage text
// is not repeated.
TEST_F(CommandLineTest, FailuresToReadOrWritePrintOneErrorLine) {
    const std::string older = fixtures + "older.xml";
    // Never created, so opening it fails with the system's own reason.
    const std::string missing = (dir / "missing.xml").string();
    // A reader's sentence follows the path of the file it is about.
    const std::string broken = fixtures + "broken.xml";
    const std::string wrongRoot = fixtures + "wrong-root.xml";
    // Has no line feed at the end, which marks it as a prefix: the reason that follows it is left
    // open.
    const std::string notXml = "error: " + broken + ": This file is not readable XML. ";
    const std::string notAPreset = "error: " + wrongRoot +
                                   ": This XML is not a Dante Controller preset \u2014 there is no <preset> root holding "
                                   "<device> entries.\n";
    const std::string noSuchFile = "error: The file \u201C" + missing + "\u201D couldn\u2019t be opened: No such file or directory.\n";
    struct Case {
        std::vector<std::string> args;
        std::string errPrefix;  // the whole line when it ends in a line feed
    };
    // Where two things are wrong in one line, the expected message shows which is met first. With
    // "bogus" and a missing file it is the missing file; with a missing older file and a broken
    // newer one it is the older.
    const std::vector<Case> cases = {
        {{"--dump", missing}, noSuchFile},
        {{"--dump", broken}, notXml},
        {{"--dump", wrongRoot}, notAPreset},
        // A folder is a set of switch configurations, whatever else it holds.
        {{"--dump", dir.string()}, "error: " + dir.string() + ": This folder holds no NETGEAR switch configuration.\n"},
        // The input is read before its list kind is looked at.
        {{"--csv", "bogus", missing, out("x.csv")}, noSuchFile},
        {{"--csv", "patch", wrongRoot, out("x.csv")}, notAPreset},
        // The older file is read, and fails, first.
        {{"--compare-csv", missing, broken, out("x.csv")}, noSuchFile},
        {{"--compare-csv", older, wrongRoot, out("x.csv")}, notAPreset},
        {{"--csv", "patch", older, out("no/such/folder/x.csv")},
         "error: The file \u201C" + out("no/such/folder/x.csv") + "\u201D couldn\u2019t be saved: No such file or directory.\n"},
        {{"--compare-csv", older, older, dir.string() + "/"}, "error: The file \u201C" + dir.string() + "/\u201D couldn\u2019t be saved: Is a directory.\n"},
    };
    for (const Case& c : cases) {
        Result r = runCli(c.args);
        EXPECT_EQ(r.code, 1) << ::testing::PrintToString(c.args);
        EXPECT_EQ(r.out, "") << ::testing::PrintToString(c.args);
        // The last character of the expectation chooses the comparison: with a line feed the whole
        // of standard error must match, without one only its beginning.
        if (c.errPrefix.back() == '\n')
            EXPECT_EQ(r.err, c.errPrefix) << ::testing::PrintToString(c.args);
        else
            EXPECT_EQ(r.err.rfind(c.errPrefix, 0), 0u) << r.err;
        // Holds for the prefix cases as well: whatever the reader adds about broken XML must stay
        // on the same line.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    // The failing reads share this target, so one look after the loop covers them all.
    EXPECT_FALSE(fs::exists(out("x.csv")));
    // Nothing half-written is left behind in the target folder.
    EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(CommandLineTest, DumpPrintsTheCanonicalJsonAndOneLineFeed) {
    CLI::setReportFontsAvailable(false);  // the dump never carries the font warning
    Result r = runCli({"--dump", fixtures + "older.xml"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    // The golden file includes the closing line feed, so nothing is added to it here.
    EXPECT_EQ(r.out, readFile(fixtures + "older.dump.json"));
    // Guards the next step: on a text shorter than two characters, size() - 2 would wrap round to
    // a huge position and substr would throw.
    ASSERT_GE(r.out.size(), 2u);
    // Requires exactly one line feed after the last brace; a second one would make the final two
    // characters "\n\n".
    EXPECT_EQ(r.out.substr(r.out.size() - 2), "}\n");
}

TEST_F(CommandLineTest, ListsMatchTheirGoldenFiles) {
    // A preset file has no event log: its events list is the header alone.
    for (const char* kind : {"patch", "sources", "devices", "channels", "events"}) {
        // One target per kind, so a list left by an earlier pass cannot stand in for one that was
        // not written.
        std::string target = out(std::string(kind) + ".csv");
        Result r = runCli({"--csv", kind, fixtures + "older.xml", target});
        EXPECT_EQ(r.code, 0) << kind << r.err;
        EXPECT_EQ(r.out, "wrote " + target + "\n");
        EXPECT_EQ(r.err, "");
        // The golden name is put together from the preset and the kind, for example
        // older.patch.csv. A new kind in the loop needs a file of that name.
        EXPECT_EQ(readFile(target), readFile(fixtures + "older." + kind + ".csv")) << kind;
    }
}

TEST_F(CommandLineTest, CompareCsvMatchesItsGoldenFileAndCountsTheChanges) {
    std::string target = out("changes.csv");
    Result r = runCli({"--compare-csv", fixtures + "older.xml", fixtures + "newer.xml", target});
    EXPECT_EQ(r.code, 0) << r.err;
    // Serves twice, as the expected bytes and as the source of the expected count, so the number
    // need not be kept up by hand.
    std::string golden = readFile(fixtures + "compare.csv");
    EXPECT_EQ(readFile(target), golden);
    // One line per change after the header.
    auto changes = std::count(golden.begin(), golden.end(), '\n') - 1;
    // A golden file with five line feeds means four changes. This holds as long as no field
    // contains a line feed, and the plural written here needs a count other than one.
    EXPECT_EQ(r.out, "wrote " + target + " (" + std::to_string(changes) + " changes)\n");

    // A single change is counted in the singular.
    r = runCli({"--compare-csv", fixtures + "older.xml", fixtures + "older-one-change.xml", target});
    EXPECT_EQ(r.out, "wrote " + target + " (1 change)\n");
    // Zero takes the plural. A preset compared with itself still counts as a successful comparison
    // and gets its wrote line.
    r = runCli({"--compare-csv", fixtures + "older.xml", fixtures + "older.xml", target});
    EXPECT_EQ(r.out, "wrote " + target + " (0 changes)\n");
}

TEST_F(CommandLineTest, ThePrePassTakesItsOptionsOutWhereverTheyStand) {
    const std::string older = fixtures + "older.xml";
    const std::string dump = readFile(fixtures + "older.dump.json");
    // Each of these five lines comes down to "--dump older.xml" once the options are out, whether
    // they stood before the mode, between it and its argument, or after it. That is why one
    // expected dump serves them all.
    for (auto args : std::vector<std::vector<std::string>>{
             {"--network", "sys.json", "--dump", older},
             {"--dump", older, "--no-network"},
             {"--dump", "--engage", "e.zip", older},
             {"--notes", fixtures + "notes.json", "--dump", older},
             {"--no-network", "--dump", "--network", "missing.json", older, "--engage", "e.zip"}}) {
        Result r = runCli(args);
        EXPECT_EQ(r.code, 0) << ::testing::PrintToString(args) << r.err;
        EXPECT_EQ(r.out, dump) << ::testing::PrintToString(args);
    }
    // A value option takes the element after it whatever it looks like.
    Result r = runCli({"--network", "--no-network", "--dump", older});
    EXPECT_EQ(r.code, 0);
    // The text "--no-network" was used up as the value of --network, so it is stored as the
    // override and does not also switch the network off.
    EXPECT_EQ(CLI::settings().networkOverride, "--no-network");
    EXPECT_FALSE(CLI::settings().networkDisabled);

    // Only the state left in CLI matters here, so the result is dropped. The options stand in
    // mixed order behind the mode to show that each is still stored under its own setting.
    runCli({"--dump", older, "--engage", "e.zip", "--no-network", "--notes", fixtures + "notes.json", "--network", "s.json"});
    EXPECT_EQ(CLI::settings().notes, fixtures + "notes.json");
    EXPECT_EQ(CLI::notes().showName, "Summer Tour");
    EXPECT_EQ(CLI::settings().networkOverride, "s.json");
    // The two settings are kept side by side: the --network that comes later on the line does not
    // lift the earlier --no-network.
    EXPECT_TRUE(CLI::settings().networkDisabled);
    EXPECT_EQ(CLI::settings().engageOverride, "e.zip");

    // With --no-network, a pinned system is never looked at.
    std::string target = out("patch.csv");
    r = runCli({"--csv", "patch", older, target, "--network", "missing.json", "--no-network"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readFile(target), readFile(fixtures + "older.patch.csv"));
}

TEST_F(CommandLineTest, EveryWroteLineCarriesTheFontWarningWhenTheFontsAreMissing) {
    CLI::setReportFontsAvailable(false);
    std::string target = out("devices.csv");
    Result r = runCli({"--csv", "devices", fixtures + "older.xml", target});
    // The warning follows the wrote line on the same stream. Comparing the whole text also shows
    // that it is printed once.
    EXPECT_EQ(r.out, "wrote " + target + "\n" + warning);
    r = runCli({"--compare-csv", fixtures + "older.xml", fixtures + "older-one-change.xml", target});
    EXPECT_EQ(r.out, "wrote " + target + " (1 change)\n" + warning);
    EXPECT_EQ(r.err, "");
}

TEST_F(CommandLineTest, AListSentToStandardOutputIsTheListAloneAndItsWroteLineGoesToStandardError) {
    const std::string older = fixtures + "older.xml";
    const std::string list = readFile(fixtures + "older.patch.csv");
    const std::string changes = readFile(fixtures + "compare.csv");
    // Built from the golden file by the same rule as in the comparison test, line feeds less one
    // for the header, with the leading space that separates it from the path.
    const std::string counted = " (" + std::to_string(std::count(changes.begin(), changes.end(), '\n') - 1) + " changes)";

    // `| head -1`: the list through a pipe.
    auto [piped, bytes] = clitest::runCliIntoAPipe({"--csv", "patch", older, "/dev/stdout"});
    EXPECT_EQ(piped.code, 0) << piped.err;
    // The list is what came through the pipe. The wrote line has to be absent from it, or a
    // program reading the pipe would take it for a row.
    EXPECT_EQ(bytes, list);
    EXPECT_EQ(piped.out, "");
    EXPECT_EQ(piped.err, "wrote /dev/stdout\n");

    // `> file`: the changes into the file standard output was sent to, by
    // /dev/stdout and by its own name.
    const std::string sentTo = out("sent.csv");
    // The second target is an ordinary path that happens to be the file standard output goes to.
    // Checking for the name /dev/stdout would not be enough: the wrote line would then be printed
    // into the list just written.
    for (const std::string& target : {std::string("/dev/stdout"), sentTo}) {
        Result r = clitest::runCliWithStandardOutputIn({"--compare-csv", older, fixtures + "newer.xml", target}, sentTo);
        EXPECT_EQ(r.code, 0) << target << r.err;
        EXPECT_EQ(readFile(sentTo), changes) << target;
        EXPECT_EQ(r.out, "") << target;
        // The line repeats the target as it was given, even though both names lead to one file.
        EXPECT_EQ(r.err, "wrote " + target + counted + "\n");
    }

    // The next list written to a file of its own says so on standard output again.
    Result r = runCli({"--csv", "patch", older, out("patch.csv")});
    EXPECT_EQ(r.out, "wrote " + out("patch.csv") + "\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(CommandLineTest, ListsReplaceAnExistingFileWhole) {
    std::string target = out("patch.csv");
    {
        // The inner block closes the stream, so the old content is on disk before the command
        // runs.
        std::ofstream old(target, std::ios::binary);
        // Long filler makes a missing truncation visible: a shorter list written over it in place
        // would be followed by leftover x characters.
        old << std::string(100000, 'x');
    }
    // Mode 0640 is set on purpose, since a newly created file would commonly get 0644 or 0600. A
    // replacement that did not carry the old mode over would show.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    Result r = runCli({"--csv", "patch", fixtures + "older.xml", target});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(readFile(target), readFile(fixtures + "older.patch.csv"));
    // The mask keeps the nine read, write and execute bits, 0777, and leaves any special bits out
    // of the comparison.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Only the list itself is in the folder: no temporary file stays.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(CommandLineTest, TheNotesFileIsReadFirstAndNeverWritten) {
    const std::string notes = fixtures + "notes.json";
    const std::string before = readFile(notes);
    // --notes is an option and not a mode, so alone it still leads to the window, but the file has
    // been read by the time the run returns.
    EXPECT_EQ(runCli({"--notes", notes}).code, std::nullopt);
    EXPECT_EQ(CLI::notes().channel(1), "Stage manager, all calls");
    EXPECT_EQ(readFile(notes), before);

    EXPECT_EQ(runCli({"--notes", fixtures + "notes-bare.json"}).code, std::nullopt);
    // The notes of the run before are replaced: showName was "Summer Tour" in the first file.
    EXPECT_EQ(CLI::notes().showName, "Bare");

    // A notes file that cannot be read stops everything, whatever follows;
    // its line names it once.
    for (const std::string& bad : {fixtures + "no-such-notes.json", fixtures + "notes-truncated.json"}) {
        // The option stands last and the dump before it is valid, yet standard output must stay
        // empty. The notes are therefore read before the mode does any work.
        Result r = runCli({"--dump", fixtures + "older.xml", "--notes", bad});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("error: ", 0), 0u) << r.err;
        const size_t named = r.err.find(bad);
        EXPECT_NE(named, std::string::npos) << r.err;
        // Searches again from one character past the first hit, so a second mention of the path
        // fails. Had the first search found nothing, named + 1 would wrap to 0 and this would
        // simply repeat it.
        EXPECT_EQ(r.err.find(bad, named + 1), std::string::npos) << r.err;
        EXPECT_EQ(r.err.back(), '\n');
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    }
    // A run without --notes must end with empty notes, so nothing carries over from an earlier run
    // in the same process.
    runCli({"--help"});
    EXPECT_TRUE(CLI::notes().isEmpty());
}

// The shipped intercom example through the command line, byte for byte.
// RIGMERE_UPDATE_GOLDEN=1 rewrites the golden files; review the diff.
TEST_F(CommandLineTest, IntercomListsDumpAndChangesMatchTheirGoldenFiles) {
    const std::string examples = std::string(RIGMERE_FIXTURES) + "/../../examples/";
    const std::string save = examples + "riverside-arena_2024-05-01_14-30.cca";
    const std::string golden = std::string(RIGMERE_FIXTURES) + "/intercom/golden/cli/";
    // The variable is tested for null first because building a string from a null pointer is
    // undefined. Only the exact value "1" switches rewriting on; "0" or "true" still compares.
    const bool update = std::getenv("RIGMERE_UPDATE_GOLDEN") && std::string(std::getenv("RIGMERE_UPDATE_GOLDEN")) == "1";
    // Either writes the golden file or compares with it. When writing it returns before the
    // expectation, so an update run proves nothing about the texts it stores.
    auto expectGolden = [&](const std::string& name, const std::string& actual) {
        if (update) {
            fs::create_directories(golden);
            std::ofstream(golden + name, std::ios::binary) << actual;
            return;
        }
        EXPECT_EQ(actual, readFile(golden + name)) << name;
    };
    for (const std::string kind : {"roles", "channels", "hardware", "settings", "logic", "programs"}) {
        // The pass without notes has to come first: in an update run it writes the plain golden
        // file that the pass with notes then reads back.
        for (bool withNotes : {false, true}) {
            std::string target = out(kind + ".csv");
            std::vector<std::string> args{"--csv", kind, save, target};
            if (withNotes) args.insert(args.begin(), {"--notes", fixtures + "notes.json"});
            Result r = runCli(args);
            ASSERT_EQ(r.code, 0) << r.err;
            // Only the beginning is compared, so a font warning after the wrote line does not
            // matter here.
            EXPECT_EQ(r.out.rfind("wrote " + target + "\n", 0), 0u) << r.out;
            // Only the channel list shows notes; the others must not change with them.
            bool notesShow = withNotes && kind == "channels";
            // Channels have two golden files, channels.csv and channels-notes.csv. The other kinds
            // have one, and their second pass must reproduce it.
            if (!withNotes || notesShow) expectGolden(kind + (notesShow ? "-notes" : "") + ".csv", readFile(target));
            else EXPECT_EQ(readFile(target), readFile(golden + kind + ".csv")) << kind;
        }
    }
    Result dump = runCli({"--dump", save, "--notes", fixtures + "notes.json"});
    ASSERT_EQ(dump.code, 0) << dump.err;
    expectGolden("dump.json", dump.out);

    std::string changes = out("changes.csv");
    // The archive is read as a configuration of its own and must hold the same one as the save,
    // hence no changes.
    Result compared = runCli({"--compare-csv", save, examples + "riverside-arena-support.zip", changes});
    ASSERT_EQ(compared.code, 0) << compared.err;
    EXPECT_EQ(compared.out.rfind("wrote " + changes + " (0 changes)\n", 0), 0u) << compared.out;
    expectGolden("changes-same.csv", readFile(changes));

    // Two readable files of different families cannot be compared. The message names the one that
    // is not an intercom file, here the second, by its file name without the folder.
    Result mixed = runCli({"--compare-csv", save, fixtures + "older.xml", changes});
    EXPECT_EQ(mixed.code, 1);
    EXPECT_EQ(mixed.err, "error: older.xml is not an Arcadia save or snapshot, and the file it is compared with is.\n");
    Result logs = runCli({"--dump", examples + "riverside-arena-events.csv"});
    EXPECT_EQ(logs.code, 1);
    EXPECT_EQ(logs.err, "error: riverside-arena-events.csv holds logs and no configuration.\n");
    // "patch" is a good kind for a preset but not for this save. The kinds offered depend on what
    // was read, so this usage error carries its own list.
    Result badKind = runCli({"--csv", "patch", save, changes});
    EXPECT_EQ(badKind.code, 2);
    EXPECT_EQ(badKind.err, usageError("--csv of an intercom save needs roles|channels|hardware|settings|logic|programs "
                                      "<save.cca> <out.csv>"));
}

// A role set with a FreeSpeak II and an Edge record under one id and one
// name, in a save that drops the FreeSpeak II record: the record that went is
// the one named, and the Edge record, unchanged, gives no row.
TEST_F(CommandLineTest, IntercomChangesPairTheRecordsOfOneRoleIdByDeviceKind) {
    const std::string plain = write("plain.cca", intercomtest::twinRoleSave());
    const std::string dropped = write("fs-drop.cca", intercomtest::twinRoleSave({.freeSpeakII = false}));
    // The three bytes of the UTF-8 byte order mark come first. The literal is split after them
    // because the A of "Area" is a hexadecimal digit and would otherwise be read as part of the
    // \xBF escape.
    const std::string header = "\xEF\xBB\xBF" "Area,Change,Department,What,Field,Before,After\r\n";
    // Contains commas, so it is expected in double quotes as one CSV field.
    const std::string freeSpeakII = "\"FreeSpeak II beltpack \u00B7 Production, Stage, Stage\"";
    struct Case {
        const char* what;
        std::string older, newer;
        std::string wrote;
        std::string csv;
    };
    // A removed record fills Before and leaves After empty, so its row ends in a comma; an added
    // one leaves Before empty, which gives two commas in a row. In the last case only the gain
    // differs between the saves, so the row shows -3 and 5 and the two sibling records stay
    // silent.
    const Case cases[] = {
        {"the FreeSpeak II record went", plain, dropped, "(1 change)",
         header + "Role,Removed,PM,FS-PM Producer,Role," + freeSpeakII + ",\r\n"},
        {"the FreeSpeak II record came", dropped, plain, "(1 change)",
         header + "Role,Added,PM,FS-PM Producer,Role,," + freeSpeakII + "\r\n"},
        {"a save compared with itself", plain, plain, "(0 changes)", header},
        // The list keeps the subject as the save gives it; the page and the
        // report add the record's device kind.
        {"the HelixNet record of three changed", write("three.cca", intercomtest::twinRoleSave({.helixNet = true})),
         write("helix.cca", intercomtest::twinRoleSave({.helixNet = true, .helixHeadphoneGain = 5})), "(1 change)",
         header + "Role setting,Changed,PM,FS-PM Producer,Headphone gain,-3,5\r\n"},
    };
    for (const Case& c : cases) {
        // One target serves all the cases, so each run also has to replace the list of the case
        // before.
        const std::string target = out("changes.csv");
        Result r = runCli({"--compare-csv", c.older, c.newer, target});
        ASSERT_EQ(r.code, 0) << c.what << ": " << r.err;
        EXPECT_EQ(r.out, "wrote " + target + " " + c.wrote + "\n") << c.what;
        EXPECT_EQ(readFile(target), c.csv) << c.what;
    }
}

}  // namespace
}  // namespace rigmere
