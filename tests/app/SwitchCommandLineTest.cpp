/*
 * Runs the command line on NETGEAR switch configurations, given as one file, a folder or a backup
 * zip, and on Engage's tech-support file, which holds a drawing instead. The example folders and
 * the backup are first held to their generator, since the golden lists, dumps and change list are
 * made from them. Further tests search the output for planted secrets and pin the two ways to
 * fail: code 2 with the usage text for a wrong command line, code 1 with an error line for an
 * input or target that cannot be used. Each run writes below the test's own folder, where several
 * runs often share one target.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "CliRun.h"
#include "app/CommandLine.h"
#include "../fixtures/switches/RigExamples.h"

namespace fs = std::filesystem;

namespace rigmere {
namespace {

using clitest::readFile;
using clitest::Result;
using clitest::runCli;

const std::string examples = std::string(RIGMERE_EXAMPLES) + "/";
const std::string before = examples + "riverside-switches-before";
const std::string after = examples + "riverside-switches";
const std::string backup = examples + "riverside-arena-engage-backup.zip";
const std::string techSupport = examples + "riverside-arena-techsupport.zip";
const std::string golden = std::string(RIGMERE_FIXTURES) + "/switches/golden/";
const std::string usage = readFile(std::string(RIGMERE_FIXTURES) + "/cli/usage.txt");

// The whole error text of a wrong command line: the message, a blank line, then the usage file's
// text with one more newline after it.
std::string usageError(const std::string& message) { return "Rigmere: " + message + "\n\n" + usage + "\n"; }

class SwitchCommandLineTest : public clitest::CliTest {};

// RIGMERE_UPDATE_GOLDEN=1 rewrites the golden files; review the diff.
void expectGolden(const std::string& name, const std::string& actual) {
    // Only the value 1 switches to rewriting. The function then returns without comparing, so such
    // a run says nothing about whether the output was right. Binary mode keeps the line endings as
    // the program wrote them.
    const char* update = std::getenv("RIGMERE_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        fs::create_directories(golden);
        std::ofstream(golden + name, std::ios::binary) << actual;
        return;
    }
    EXPECT_EQ(actual, readFile(golden + name)) << name;
}

TEST_F(SwitchCommandLineTest, ExamplesMatchTheirGenerator) {
    for (bool isAfter : {false, true}) {
        const std::string folder = isAfter ? after : before;
        std::vector<std::string> names;
        for (const auto& file : fixtures::riversideRig(isAfter)) {
            EXPECT_EQ(readFile(folder + "/" + file.name), file.text) << file.name;
            names.push_back(file.name);
        }
        // The entries are counted too, so a stray file that the generator does not make fails the
        // test, not just a changed or lost one.
        auto count = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
        EXPECT_EQ(static_cast<size_t>(count), names.size());
    }
    EXPECT_EQ(readFile(backup), fixtures::riversideBackup());
}

TEST_F(SwitchCommandLineTest, ListsDumpAndChangesMatchTheirGoldenFiles) {
    for (const std::string kind : {"ports", "vlans", "checks", "settings"}) {
        std::string target = out(kind + ".csv");
        Result r = runCli({"--csv", kind, after, target});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, "wrote " + target + " (5 switches)\n");
        EXPECT_EQ(r.err, "");
        expectGolden(kind + ".csv", readFile(target));
    }
    Result r = runCli({"--dump", after});
    ASSERT_EQ(r.code, 0) << r.err;
    expectGolden("folder.dump.json", r.out);
    r = runCli({"--dump", backup});
    ASSERT_EQ(r.code, 0) << r.err;
    expectGolden("backup.dump.json", r.out);
    r = runCli({"--dump", after + "/foh-core.cfg"});
    ASSERT_EQ(r.code, 0) << r.err;
    expectGolden("config.dump.json", r.out);

    std::string target = out("changes.csv");
    // The folders carry a trailing slash here, which must work as well as the bare names used in
    // the other tests.
    r = runCli({"--compare-csv", before + "/", after + "/", target});
    ASSERT_EQ(r.code, 0) << r.err;
    std::string changes = readFile(target);
    expectGolden("changes.csv", changes);
    // Rows are the line breaks less the header's: a file of 8 lines means 7 changes. The printed
    // count is thus held to the file just written, as long as no cell holds a line break.
    auto rows = std::count(changes.begin(), changes.end(), '\n') - 1;
    EXPECT_EQ(r.out, "wrote " + target + " (" + std::to_string(rows) + " changes)\n");

    // Engage's drawing alone, and held against the configurations it shows
    // (the three single-switch examples beside it).
    target = out("topology.csv");
    r = runCli({"--csv", "topology", techSupport, target});
    ASSERT_EQ(r.code, 0) << r.err;
    // The line counts the list's rows: the links Engage drew, not switches.
    EXPECT_EQ(r.out, "wrote " + target + " (3 links)\n");
    expectGolden("topology-drawing.csv", readFile(target));
    // Here the configurations are the input and --engage names the drawing to hold them against,
    // so the result has a golden file of its own. The run writes over the target, which has
    // already been read.
    r = runCli({"--engage", techSupport, "--csv", "topology", examples, target});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "wrote " + target + " (3 links)\n");
    expectGolden("topology.csv", readFile(target));
    r = runCli({"--dump", techSupport});
    ASSERT_EQ(r.code, 0) << r.err;
    expectGolden("techsupport.dump.json", r.out);

    // The backup holds the same switches as the newer folder: its lists are the folder's.
    for (const std::string kind : {"ports", "vlans", "checks"}) {
        std::string fromBackup = out("backup-" + kind + ".csv");
        ASSERT_EQ(runCli({"--csv", kind, backup, fromBackup}).code, 0);
        // Read directly and not through expectGolden, so the backup is still compared with the
        // folder's lists while golden files are being rewritten.
        EXPECT_EQ(readFile(fromBackup), readFile(golden + kind + ".csv")) << kind;
    }
}

TEST_F(SwitchCommandLineTest, NoPlantedSecretReachesAnyOutput) {
    // Output is collected first and searched at the end: 4 inputs with 4 lists and a dump each
    // give 20 texts, and the runs after the loop add 7. Each target is read before the next run
    // writes over it.
    std::vector<std::string> outputs;
    for (const std::string& input : {before, after, backup, after + "/stage-left.cfg"}) {
        for (const std::string kind : {"ports", "vlans", "checks", "settings"}) {
            std::string target = out(kind + ".csv");
            // A failed run could leave an earlier list in the target, and finding no secret there
            // would prove nothing; hence ASSERT.
            ASSERT_EQ(runCli({"--csv", kind, input, target}).code, 0);
            outputs.push_back(readFile(target));
        }
        Result r = runCli({"--dump", input});
        ASSERT_EQ(r.code, 0);
        outputs.push_back(r.out);
    }
    std::string target = out("changes.csv");
    ASSERT_EQ(runCli({"--compare-csv", before, after, target}).code, 0);
    outputs.push_back(readFile(target));
    // Every link the descriptions name is listed against a drawing that lacks it.
    ASSERT_EQ(runCli({"--csv", "topology", after, target, "--engage", techSupport}).code, 0);
    outputs.push_back(readFile(target));
    // Compared with an empty-handed rig, every port and setting is a row.
    ASSERT_EQ(runCli({"--compare-csv", after + "/monitor-world.cfg", after, target}).code, 0);
    outputs.push_back(readFile(target));
    // The reader's own hostile fixture, its secrets in every form it masks.
    const std::string planted = std::string(RIGMERE_FIXTURES) + "/switches/planted-secrets.cfg";
    for (const std::string kind : {"ports", "settings"}) {
        ASSERT_EQ(runCli({"--csv", kind, planted, target}).code, 0);
        outputs.push_back(readFile(target));
    }
    ASSERT_EQ(runCli({"--compare-csv", after + "/foh-core.cfg", planted, target}).code, 0);
    outputs.push_back(readFile(target));
    outputs.push_back(runCli({"--dump", planted}).out);

    // Both sets of strings are looked for in each output, whichever input it came from.
    std::vector<std::string> secrets = fixtures::plantedSecrets();
    for (const char* zq : {"ZqAdminPw1", "ZqEncPw2abc", "ZqAuthKey3", "ZqPrivKey4", "ZqCommunity5", "Zq Quoted",
                           "ZqRadius7", "ZqHash8", "0123456789ABCDEF", "ZqMd5Key9", "ZqLog10", "ZqSntp11", "ZqPort12",
                           "ZqOspf13", "ZqConsole14", "ZqAction15", "ZqClass16", "ZqHash17", "ZqHash18"})
        secrets.push_back(zq);
    for (const auto& output : outputs) {
        // An empty text would pass the search without showing anything.
        ASSERT_FALSE(output.empty());
        for (const auto& secret : secrets) EXPECT_EQ(output.find(secret), std::string::npos) << secret;
    }
    // The masks themselves do show where a secret stood.
    EXPECT_TRUE(std::any_of(outputs.begin(), outputs.end(),
                            [](const std::string& o) { return o.find("\u2022\u2022\u2022\u2022") != std::string::npos; }));
}

TEST_F(SwitchCommandLineTest, UsageErrorsOfSwitchInputs) {
    const std::string config = after + "/foh-core.cfg";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The first two cases show that a list kind is case-sensitive, and that patch, a kind Dante
    // support exports accept, is refused here with the same message. Where a case names a missing
    // file, code 2 instead of the code 1 of a failed open shows that the file was left alone.
    const std::vector<Case> cases = {
        {{"--csv", "Ports", config, out("x.csv")},
         "--csv of switch configurations needs ports|vlans|checks|settings|topology "
         "<config|backup.zip|folder|techsupport.zip> <out.csv>"},
        {{"--csv", "patch", after, out("x.csv")},
         "--csv of switch configurations needs ports|vlans|checks|settings|topology "
         "<config|backup.zip|folder|techsupport.zip> <out.csv>"},
        {{"--csv", "topology", backup, out("x.csv")},
         "--csv topology needs Engage's drawing: open its tech-support file, or name it with --engage "
         "<techsupport.zip>"},
        {{"--csv", "ports", techSupport, out("x.csv")},
         "Engage's tech-support file holds a drawing and no configuration: --csv topology makes its list of links"},
        {{"--pdf", after, out("x.pdf")},
         "Rigmere makes no PDF of switch configurations yet; --csv ports|vlans|checks|settings makes their lists"},
        {{"--pdf", techSupport, out("x.pdf"), "--no-notes"},
         "Rigmere makes no PDF of switch configurations yet; --csv ports|vlans|checks|settings makes their lists"},
        // The newer input is never opened.
        {{"--compare-pdf", backup, out("missing.cca"), out("x.pdf")},
         "Rigmere makes no PDF of switch changes yet; --compare-csv makes their list"},
        // A tech-support file is its own drawing: --engage is not opened for it.
        {{"--csv", "vlans", techSupport, out("x.csv"), "--engage", out("missing.zip")},
         "Engage's tech-support file holds a drawing and no configuration: --csv topology makes its list of links"},
    };
    for (const Case& c : cases) {
        Result r = runCli(c.args);
        // A wrong command line gives code 2 and the usage text, matched in full, so a change to
        // the usage must also reach usage.txt.
        EXPECT_EQ(r.code, 2) << ::testing::PrintToString(c.args);
        EXPECT_EQ(r.err, usageError(c.message));
        EXPECT_EQ(r.out, "");
    }
    EXPECT_FALSE(fs::exists(out("x.csv")));
    EXPECT_FALSE(fs::exists(out("x.pdf")));
}

TEST_F(SwitchCommandLineTest, OneSwitchIsCountedInTheSingular) {
    std::string target = out("ports.csv");
    Result r = runCli({"--csv", "ports", after + "/foh-core.cfg", target});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "wrote " + target + " (1 switch)\n");
    // Set only after the first run, whose output must show no warning. In the run below the
    // warning follows the "wrote" line on standard output, for a CSV list too.
    CLI::setReportFontsAvailable(false);
    r = runCli({"--csv", "settings", before, target});
    EXPECT_EQ(r.out, "wrote " + target + " (4 switches)\nwarning: IBM Plex Sans is not registered \u2014 the PDF fell "
                     "back to the system font\n");
}

TEST_F(SwitchCommandLineTest, FailuresOfSwitchInputs) {
    const std::string older = std::string(RIGMERE_FIXTURES) + "/cli/older.xml";
    fs::create_directories(dir / "empty");
    fs::create_directories(dir / "nested" / "B");
    // A is made after B, yet the expected message names A first: the order must not be that of
    // creation.
    fs::create_directories(dir / "nested" / "A");
    // An ordinary file that is no configuration must not change the answer that the folder holds
    // none.
    write("nested/notes.txt", "not a configuration\n");
    const std::string emptyFolder = "error: " + out("empty") + ": This folder holds no NETGEAR switch configuration.\n";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // Each err is the whole of standard error, with no usage text. The unknown kind bogus
    // therefore gives the folder's error and not a usage error. A preset held against a switch
    // folder is named by its file name alone, without its path. The slash after festival-stage.xml
    // asks the system for a folder, hence "Not a directory". Saving does not create missing
    // folders on the way to the target.
    const std::vector<Case> cases = {
        {{"--dump", out("empty")}, emptyFolder},
        {{"--csv", "ports", out("nested"), out("x.csv")},
         "error: " + out("nested") +
             ": This folder holds no NETGEAR switch configuration. The folders inside it may: open one of \"A\", "
         "\"B\".\n"},
        // The folder is read before the list kind is looked at.
        {{"--csv", "bogus", out("empty"), out("x.csv")}, emptyFolder},
        {{"--compare-csv", after, out("empty"), out("x.csv")}, emptyFolder},
        // A switch input compared with something else.
        {{"--compare-csv", after, older, out("x.csv")},
         "error: older.xml holds no switch configuration, and what it is compared with does.\n"},
        {{"--compare-csv", after + "/foh-core.cfg", examples + "festival-stage.xml/", out("x.csv")},
         "error: The file \u201C" + examples + "festival-stage.xml/\u201D couldn\u2019t be opened: Not a directory.\n"},
        {{"--csv", "ports", after, out("no/such/folder/x.csv")},
         "error: The file \u201C" + out("no/such/folder/x.csv") + "\u201D couldn\u2019t be saved: No such file or "
                                                                    "directory.\n"},
    };
    for (const Case& c : cases) {
        Result r = runCli(c.args);
        EXPECT_EQ(r.code, 1) << ::testing::PrintToString(c.args);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err) << ::testing::PrintToString(c.args);
    }
    // Shared by the cases above, so one check at the end covers them: no failed run may leave a
    // list behind.
    EXPECT_FALSE(fs::exists(out("x.csv")));
    // --engage must name a tech-support file, and is opened for every switch input.
    const std::string support = examples + "DanteControllerSupport-20240305-140709.zip";
    struct EngageCase {
        std::vector<std::string> args;
        std::string named;
    };
    // The option is tried both before and after the command. The message names only the last part
    // of the path, so the folder in after appears as riverside-switches.
    for (const EngageCase& c : std::vector<EngageCase>{
             {{"--csv", "topology", after, out("x.csv"), "--engage", support}, "DanteControllerSupport-20240305-140709.zip"},
             {{"--engage", support, "--compare-csv", before, after, out("x.csv")}, "DanteControllerSupport-20240305-140709.zip"},
             {{"--dump", backup, "--engage", after}, "riverside-switches"}}) {
        Result r = runCli(c.args);
        EXPECT_EQ(r.code, 1) << ::testing::PrintToString(c.args);
        EXPECT_EQ(r.err, "error: " + c.named + " is not Engage's tech-support file.\n");
    }
    // A zip that does not open is no switch input: the preset reader reports it.
    const std::string broken = write("broken.zip", std::string("PK\x03\x04", 4) + std::string(60, '\0'));
    for (auto args : std::vector<std::vector<std::string>>{{"--dump", broken}, {"--csv", "ports", broken, out("x.csv")}}) {
        Result r = runCli(args);
        EXPECT_EQ(r.code, 1);
        // rfind from position 0 can match only at the start, so this tests the prefix. The two
        // checks below want a single line that nowhere mentions a switch.
        EXPECT_EQ(r.err.rfind("error: ", 0), 0u) << r.err;
        EXPECT_EQ(r.err.find("switch"), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    }
    Result missing = runCli({"--dump", after, "--engage", out("missing.zip")});
    EXPECT_EQ(missing.err, "error: The file \u201C" + out("missing.zip") + "\u201D couldn\u2019t be opened: No such file or directory.\n");
    // A preset compared with a switch folder is a preset comparison, and the folder no preset.
    Result r = runCli({"--compare-csv", older, after, out("x.csv")});
    // The first input decides the kind of comparison. With the switch folder first and the same
    // preset second, the error above was that the preset holds no switch configuration; in this
    // order the folder is opened as a preset file and fails.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "error: The file \u201C" + after + "\u201D couldn\u2019t be opened: Is a directory.\n");
}

}  // namespace
}  // namespace rigmere
