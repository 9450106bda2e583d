// Every line the command line prints about a file, with names that hold
// terminal controls: each shows them escaped, never raw, while the files
// it writes keep their names and bytes.
#include <gtest/gtest.h>

#include <filesystem>

#include "../fixtures/intercom/TwinRoleSave.h"
#include "ChildRun.h"
#include "CliRun.h"
#include "app/CommandLine.h"
#include "app/RenderCommands.h"
#include "util/QuotedText.h"
#include "util/Utf8.h"

namespace fs = std::filesystem;

namespace rigmere::messagestest {
namespace {

using clitest::readFile;
using clitest::runCli;

const std::string examples = std::string(RIGMERE_EXAMPLES) + "/";
const std::string fixtures = std::string(RIGMERE_FIXTURES) + "/cli/";

// A stretch of a name that would retitle the terminal (OSC … BEL), clear it
// (CSI 2J), and carry DEL, a C1 control (CSI), a right-to-left override, an
// isolate, the Arabic letter mark and a byte that is no UTF-8.
const std::string hostile = "h\x1B]0;pwned\x07-\x1B[2J-\x7F-\xC2\x9B-\u202E\u2066\u061C-\xFF" "z";
// The same stretch as the terminal must show it.
const std::string shown = R"(h\x1B]0;pwned\x07-\x1B[2J-\x7F-\u{009B}-\u{202E}\u{2066}\u{061C}-\xFFz)";

// What in a printed text a terminal would act on rather than show.
std::string rawControls(const std::string& text) {
    // Collects findings instead of a yes or no, so a failed check shows what got through and
    // where: an ESC after one letter gives "[27 at 1]", the code point in decimal and its byte
    // offset. An empty result means nothing was found.
    std::string found;
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        const char32_t cp = utf8::next(text, pos);
        // The decoder's U+FFFD can stand for a malformed byte or be a character really in the
        // text. Comparing the bytes just consumed tells them apart: a lone 0xFF differs from the
        // three bytes of U+FFFD and is reported, a genuine one is not.
        const bool illFormed = cp == 0xFFFD && text.compare(start, pos - start, "\uFFFD") != 0;
        // A newline is let through because it ends the printed lines. The parameter named text
        // does not hide the namespace here, since a name before :: is looked up only among
        // namespaces, types and templates.
        if (illFormed || (cp != '\n' && text::isControl(cp)) || text::isBidiControl(cp))
            found += "[" + std::to_string(static_cast<unsigned long>(cp)) + " at " + std::to_string(start) + "]";
    }
    return found;
}

// Hands back file names as a photographer might, for the "shot" lines.
class NamingPhotographer final : public CLI::Photographer {
public:
    void preset(const std::string&, const std::string&, const std::optional<std::string>&) override {}
    void intercom(const std::shared_ptr<const IntercomFile>&, const std::string&,
                  const std::shared_ptr<const IntercomIndex>&) override {}
    void console(const std::shared_ptr<const ConsoleFile>&, const std::string&) override {}
    void switches(const SwitchRig&, const std::string&, const std::optional<SwitchRig>&) override {}
    std::optional<std::vector<std::string>> feedback(const std::optional<std::string>&,
                                                     const std::string& outDir) override {
        // Only a name is handed back and no picture is made, which is enough for the line to be
        // printed; that case therefore leaves `writes` empty.
        return std::vector<std::string>{outDir + "/1-" + hostile + ".png"};
    }
};

// Puts copies of the example and fixture files into an `in` folder of the scratch folder, under
// names that carry the hostile stretch, so the tests can pass them as arguments without touching
// the originals.
class CommandLineMessagesTest : public clitest::CliTest {
protected:
    void SetUp() override {
        // Goes first: the base empties and creates the scratch folder that the lines below fill.
        // It also sets the report fonts to available again, which the test of every line turns
        // off.
        CliTest::SetUp();
        fs::create_directories(dir / "in");
        // The prefixes keep the four .xml copies apart, as they all land in one folder and
        // copy_file refuses a target that exists.
        preset = copy(examples + "festival-stage.xml", hostile + ".xml");
        older = copy(fixtures + "older.xml", "older-" + hostile + ".xml");
        oneChange = copy(fixtures + "older-one-change.xml", "one-" + hostile + ".xml");
        save = copy(examples + "riverside-arena_2024-05-01_14-30.cca", hostile + ".cca");
        events = copy(examples + "riverside-arena-events.csv", hostile + "-events.csv");
        session = copy(examples + "tour-show.ses", hostile + ".ses");
        config = copy(examples + "switch-stage-managed.cfg", hostile + ".cfg");
        techSupport = copy(examples + "riverside-arena-techsupport.zip", hostile + "-ts.zip");
        broken = copy(fixtures + "broken.xml", "broken-" + hostile + ".xml");
        // The command line is given the fixture's own member by address, so TearDown has to take
        // it back before the fixture is destroyed.
        CLI::setPhotographer(&photographer);
    }
    void TearDown() override {
        CLI::setPhotographer(nullptr);
        CliTest::TearDown();
    }
    // Returns the full path of the copy. A missing source or a name used twice makes copy_file
    // throw, which fails the test; the `in` folder must exist already.
    std::string copy(const std::string& from, const std::string& name) {
        fs::copy_file(from, dir / "in" / name);
        return (dir / "in" / name).string();
    }

    std::string preset, older, oneChange, save, events, session, config, techSupport, broken;
    NamingPhotographer photographer;
};

enum class Stream { out, err };

// One command line and what it must do. The escaped name is looked for on the stream in `says`,
// while raw controls are looked for on both.
struct Case {
    const char* what;
    std::vector<std::string> args;
    int code;
    Stream says;
    // The file the mode writes, under the name given: it keeps that name.
    std::string writes;
};

TEST_F(CommandLineMessagesTest, EveryLineShowsAHostileNameEscapedAndTheFilesKeepTheirNames) {
    const std::string csv = out(hostile + ".csv");
    const std::string pdf = out(hostile + ".pdf");
    // The folder is never created, so opening this output has to fail, and the hostile stretch
    // sits in the folder's name rather than the file's.
    const std::string missing = out("no-such-" + hostile + "/o.csv");
    const std::vector<Case> cases = {
        // The "wrote" lines of every list and comparison.
        {"a Dante list", {"--csv", "devices", preset, csv}, 0, Stream::out, csv},
        {"a Dante comparison", {"--compare-csv", older, oneChange, csv}, 0, Stream::out, csv},
        {"an intercom list", {"--csv", "roles", save, csv}, 0, Stream::out, csv},
        {"an intercom comparison", {"--compare-csv", save, save, csv}, 0, Stream::out, csv},
        {"a console list", {"--csv", "channels", session, csv}, 0, Stream::out, csv},
        {"a switch list", {"--csv", "ports", config, csv}, 0, Stream::out, csv},
        {"a switch comparison", {"--compare-csv", config, config, csv}, 0, Stream::out, csv},
        {"Engage's links", {"--csv", "topology", techSupport, csv}, 0, Stream::out, csv},
        {"a switch list with --engage", {"--engage", techSupport, "--csv", "ports", config, csv}, 0, Stream::out, csv},
        {"a Dante list with --network", {"--network", copy(examples + "festival-stage-network.json", hostile + ".json"),
                                         "--csv", "devices", preset, csv}, 0, Stream::out, csv},
        {"an intercom list with --notes", {"--notes", copy(fixtures + "notes.json", hostile + "-notes.json"), "--csv",
                                           "roles", save, csv}, 0, Stream::out, csv},
        // The "shot" lines.
        {"the feedback pictures", {"--render-feedback", out(hostile)}, 0, Stream::out, ""},
        // Usage errors that repeat an argument.
        {"an unknown flag", {"--" + hostile}, 2, Stream::err, ""},
        {"a Dante PDF's unknown option", {"--pdf", preset, pdf, hostile}, 2, Stream::err, ""},
        {"an intercom PDF's unknown option", {"--pdf", save, pdf, hostile}, 2, Stream::err, ""},
        {"a Dante render's unknown option", {"--render", preset, out("shots"), hostile}, 2, Stream::err, ""},
        {"an intercom render's unknown option", {"--render", save, out("shots"), hostile}, 2, Stream::err, ""},
        {"a console render's unknown option", {"--render", session, out("shots"), hostile}, 2, Stream::err, ""},
        {"a switch render's unknown option", {"--render", config, out("shots"), hostile}, 2, Stream::err, ""},
        // Error lines naming a file.
        {"an input that is not there", {"--dump", out("y-" + hostile + ".ses")}, 1, Stream::err, ""},
        {"an input its reader refuses", {"--csv", "devices", broken, csv}, 1, Stream::err, ""},
        {"a notes file that is not there", {"--notes", out(hostile + ".json"), "--dump", preset}, 1, Stream::err, ""},
        {"a network file that is not there", {"--network", out(hostile + ".json"), "--csv", "devices", preset, csv},
         1, Stream::err, ""},
        {"an --engage file that is no tech-support file", {"--engage", preset, "--csv", "ports", config, csv}, 1,
         Stream::err, ""},
        {"an event log with no configuration", {"--csv", "roles", events, csv}, 1, Stream::err, ""},
        {"an intercom save compared with a preset", {"--compare-csv", save, preset, csv}, 1, Stream::err, ""},
        {"a switch compared with a preset", {"--compare-csv", config, preset, csv}, 1, Stream::err, ""},
        {"a session asked for its log", {"--csv", "log", session, csv}, 1, Stream::err, ""},
        {"an output that is an input", {"--csv", "devices", preset, preset}, 1, Stream::err, ""},
        {"an output in a folder that is not there", {"--csv", "devices", preset, missing}, 1, Stream::err, ""},
#ifdef RIGMERE_APP_TESTS_DRAW
        {"a Dante report", {"--pdf", older, pdf, "--no-device-pages"}, 0, Stream::out, pdf},
        {"a Dante changes report", {"--compare-pdf", older, oneChange, pdf}, 0, Stream::out, pdf},
        {"an intercom report", {"--pdf", save, pdf}, 0, Stream::out, pdf},
        {"an intercom changes report", {"--compare-pdf", save, save, pdf}, 0, Stream::out, pdf},
        {"a report in a folder that is not there",
         {"--pdf", older, out("no-such-" + hostile + "/o.pdf"), "--no-device-pages"}, 1, Stream::err, ""},
#endif
    };
    // The fonts missing, so that the warning follows every result line.
    CLI::setReportFontsAvailable(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share these two output paths, so a file left by an earlier case would pass for
        // the output of this one. remove just returns false when there is no file.
        fs::remove(csv);
        fs::remove(pdf);
        const clitest::Result r = runCli(c.args);
        // Ends the whole test at the first wrong code, since the text printed would then be about
        // something else. A run without a code fails too, as an empty optional equals no int.
        ASSERT_EQ(r.code, c.code) << r.out << r.err;
        const std::string& said = c.says == Stream::out ? r.out : r.err;
        EXPECT_NE(said.find(shown), std::string::npos) << said;
        // Both streams are checked whichever one carries the message, so a warning printed beside
        // it is covered as well.
        EXPECT_EQ(rawControls(r.out), "") << r.out;
        EXPECT_EQ(rawControls(r.err), "") << r.err;
        // The path still holds the raw bytes, so this finds the file only if the mode escaped the
        // name for print and not for the file system.
        if (!c.writes.empty()) {
            EXPECT_TRUE(fs::is_regular_file(c.writes));
        }
    }
}

// A comparison of one change counts it in the singular, in every family.
TEST_F(CommandLineMessagesTest, OneChangeIsOneChange) {
    const std::string csv = out("c.csv");
    const std::string pdf = out("c.pdf");
    std::string text = readFile(examples + "switch-stage-managed.cfg");
    const std::string location = "rack SL2";
    // Without this check a missing phrase would give replace npos as its position, which throws
    // out_of_range. Only the first occurrence is replaced, so `moved` differs from the example by
    // one character, SL2 to SL3.
    ASSERT_NE(text.find(location), std::string::npos);
    text.replace(text.find(location), location.size(), "rack SL3");
    const std::string moved = write("moved.cfg", text);
    // The two saves are built alike but for the headphone gain, which `louder` sets to 5 and
    // `gain` leaves at its default.
    const std::string gain = write("gain.cca", intercomtest::twinRoleSave({.helixNet = true}));
    const std::string louder = write("louder.cca", intercomtest::twinRoleSave({.helixNet = true, .helixHeadphoneGain = 5}));
    struct Count {
        const char* what;
        std::vector<std::string> args;
        // The expected end of standard output, newline included, so the count must close the last
        // line printed and "1 changes" cannot match "1 change".
        std::string count;
    };
    // Comparing `older` with itself gives 0 and the plural, which shows that the number chooses
    // the wording. The runs can reuse one csv and one pdf path, as the files' content is not
    // looked at here.
    const std::vector<Count> counts = {
        {"Dante", {"--compare-csv", older, oneChange, csv}, " (1 change)\n"},
        {"Dante, none", {"--compare-csv", older, older, csv}, " (0 changes)\n"},
        {"intercom", {"--compare-csv", gain, louder, csv}, " (1 change)\n"},
        {"switches", {"--compare-csv", config, moved, csv}, " (1 change)\n"},
#ifdef RIGMERE_APP_TESTS_DRAW
        {"Dante report", {"--compare-pdf", older, oneChange, pdf}, " bytes, 1 change)\n"},
        {"intercom report", {"--compare-pdf", gain, louder, pdf}, " bytes, 1 change)\n"},
#endif
    };
    for (const Count& c : counts) {
        const clitest::Result r = runCli(c.args);
        ASSERT_EQ(r.code, 0) << c.what << ": " << r.err;
        EXPECT_TRUE(r.out.starts_with("wrote ")) << c.what << ": " << r.out;
        EXPECT_TRUE(r.out.ends_with(c.count)) << c.what << ": " << r.out;
    }
}

// The two programs: the one of lists and dumps, and the one it hands the
// drawing modes to, each print their lines escaped.
TEST_F(CommandLineMessagesTest, BothProgramsPrintTheirLinesEscaped) {
    struct Run {
        const char* what;
        std::vector<std::string> args;
        Stream says;
    };
    // The render case passes the example under its ordinary name, so the escaped stretch on
    // standard error can only come from repeating the option.
    const std::vector<Run> runs = {
        {"a dump of a file that is not there", {"--dump", out("y-" + hostile + ".ses")}, Stream::err},
        {"a list written", {"--csv", "devices", preset, out("o" + hostile + ".csv")}, Stream::out},
        {"a render's unknown option", {"--render", examples + "festival-stage.xml", out("shots"), hostile}, Stream::err},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        // The photographer set in this process does not reach the child, which is a fresh program
        // with its own arguments and environment. The default limit of 30 seconds ends a run that
        // hangs.
        const childtest::ChildResult r = childtest::runProgram(run.args);
        EXPECT_NE((run.says == Stream::out ? r.out : r.err).find(shown), std::string::npos) << r.out << r.err;
        EXPECT_EQ(rawControls(r.out), "") << r.out;
        EXPECT_EQ(rawControls(r.err), "") << r.err;
    }
    // The second run made this file, and its name on disk is the unescaped one.
    EXPECT_TRUE(fs::is_regular_file(out("o" + hostile + ".csv")));
}

}  // namespace
}  // namespace rigmere::messagestest
