#include <gtest/gtest.h>

#include "CliRun.h"
#include "app/CommandLine.h"
#include "app/RenderCommands.h"

namespace rigmere {
namespace {

using clitest::runCli;

const std::string examples = std::string(RIGMERE_EXAMPLES) + "/";

// Records what the modes hand over instead of photographing it.
class RecordingPhotographer final : public CLI::Photographer {
public:
    void preset(const std::string& presetPath, const std::string& outDir,
                const std::optional<std::string>& olderPath) override {
        // A missing comparison is written as "-", so the line has the same number of parts either
        // way.
        calls.push_back("preset " + presetPath + " " + outDir + " " + olderPath.value_or("-"));
    }
    void intercom(const std::shared_ptr<const IntercomFile>& file, const std::string& outDir,
                  const std::shared_ptr<const IntercomIndex>& compareWith) override {
        // A comparison arrives here already loaded, unlike the path given to preset, so the line
        // notes its presence and not which file it was.
        calls.push_back("intercom " + file->fileName() + " " + outDir + (compareWith ? " compared" : ""));
    }
    void console(const std::shared_ptr<const ConsoleFile>& file, const std::string& outDir) override {
        calls.push_back("console " + file->fileName() + " " + outDir);
    }
    void switches(const SwitchRig& rig, const std::string& outDir, const std::optional<SwitchRig>& older) override {
        // The number of switches stands in for the rig, which shows that the folder was really
        // read before being handed over.
        calls.push_back("switches " + std::to_string(rig.switches().size()) + " " + outDir +
                        (older ? " compared" : ""));
    }
    std::optional<std::vector<std::string>> feedback(const std::optional<std::string>& screenshot,
                                                     const std::string& outDir) override {
        calls.push_back("feedback " + outDir + (screenshot ? " with screenshot" : ""));
        // The output folder's name selects the answer: no result, an empty list, or two shots.
        // That lets a test reach each outcome through ordinary arguments.
        if (outDir == "nothing") return std::nullopt;
        if (outDir == "empty") return std::vector<std::string>{};
        return std::vector<std::string>{outDir + "/1-form.png", outDir + "/2-sent.png"};
    }

    std::vector<std::string> calls;
};

class RenderCommandsTest : public clitest::CliTest {
protected:
    void SetUp() override {
        // The base class is set up first and torn down last, so its own state is in place for as
        // long as the recorder is installed.
        CliTest::SetUp();
        CLI::setPhotographer(&recorder);
    }
    void TearDown() override {
        // Withdrawn here because the recorder dies with the fixture, and CLI would keep a pointer
        // to an object that is gone.
        CLI::setPhotographer(nullptr);
        CliTest::TearDown();
    }
    RecordingPhotographer recorder;
};

// Takes the usage text from CLI itself, so these tests follow it when it changes.
std::string usageError(const std::string& message) { return "Rigmere: " + message + "\n\n" + std::string(CLI::usage) + "\n"; }

TEST_F(RenderCommandsTest, EachInputKindIsHandedOverWithItsComparison) {
    const std::string preset = examples + "festival-stage.xml";
    const std::string save = examples + "riverside-arena_2024-05-01_14-30.cca";
    const std::string session = examples + "tour-show.ses";
    const std::string folder = examples + "riverside-switches";
    struct Case {
        std::vector<std::string> args;
        std::string call;
    };
    // With two --compare options the last one wins, giving b.xml. The folder cases read "switches
    // 5" for the rig in the first argument, whether or not an older one is added.
    const Case cases[] = {
        {{"--render", preset, "out"}, "preset " + preset + " out -"},
        {{"--render", preset, "out", "--compare", "a.xml", "--compare", "b.xml"}, "preset " + preset + " out b.xml"},
        {{"--render", save, "out"}, "intercom riverside-arena_2024-05-01_14-30.cca out"},
        {{"--render", save, "out", "--compare", save}, "intercom riverside-arena_2024-05-01_14-30.cca out compared"},
        {{"--render", session, "out"}, "console tour-show.ses out"},
        {{"--render", folder, "out"}, "switches 5 out"},
        {{"--render", folder, "out", "--compare", examples + "riverside-switches-before"}, "switches 5 out compared"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // The recorder lives for the whole test, so the calls of the previous case must go first.
        recorder.calls.clear();
        auto result = runCli(c.args);
        EXPECT_EQ(result.code, 0) << result.err;
        // Compared with a list of one line, so a second call would fail as well as a wrong one.
        EXPECT_EQ(recorder.calls, std::vector<std::string>{c.call});
    }
}

TEST_F(RenderCommandsTest, WrongShapesAreUsageErrors) {
    const std::string preset = examples + "festival-stage.xml";
    const std::string save = examples + "riverside-arena_2024-05-01_14-30.cca";
    const std::string session = examples + "tour-show.ses";
    const std::string folder = examples + "riverside-switches";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // What is allowed depends on the kind of input: --compare works for presets, saves and switch
    // folders, but is unknown for a console session. Given without a value, it is unknown as well.
    // A comparison of the wrong kind, such as a preset beside a save, gets a sentence saying what
    // is needed.
    const Case cases[] = {
        {{"--render", preset}, "--render needs <preset.xml> <outdir>"},
        {{"--render", preset, "out", "--compare"}, "unknown option --compare"},
        {{"--render", preset, "out", "--zoom", "2"}, "unknown option --zoom"},
        {{"--render", session, "out", "--compare", "x"}, "unknown option --compare"},
        {{"--render", save, "out", "--compare", preset}, "--compare needs another Arcadia save or snapshot"},
        {{"--render", save, "out", "extra"}, "unknown option extra"},
        {{"--render", folder, "out", "--compare", preset},
         "--compare needs another switch configuration, backup or folder"},
        {{"--render-feedback"}, "--render-feedback needs <outdir> [<screenshot.png>]"},
        {{"--render-feedback", "out", "shot.png", "extra"}, "--render-feedback needs <outdir> [<screenshot.png>]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        auto result = runCli(c.args);
        EXPECT_EQ(result.code, 2);
        EXPECT_EQ(result.err, usageError(c.message));
        // Never cleared between the cases, so this also shows that no earlier one reached the
        // photographer.
        EXPECT_TRUE(recorder.calls.empty());
    }
}

TEST_F(RenderCommandsTest, FeedbackShotsAreListedWithTheFontWarning) {
    // Set before the run, as the warning is decided while the shots are listed.
    CLI::setReportFontsAvailable(false);
    auto result = runCli({"--render-feedback", "out"});
    EXPECT_EQ(result.code, 0);
    const std::string warning = "warning: IBM Plex Sans is not registered \u2014 the PDF fell back to the system font\n";
    // Each shot is listed by file name without its folder, and the warning is repeated after each
    // one.
    EXPECT_EQ(result.out, "shot 1-form.png\n" + warning + "shot 2-sent.png\n" + warning);

    // No result and an empty list are treated alike: exit code 1 and not a word on either stream.
    for (const char* none : {"nothing", "empty"}) {
        auto nothing = runCli({"--render-feedback", none});
        EXPECT_EQ(nothing.code, 1) << none;
        EXPECT_EQ(nothing.out + nothing.err, "") << none;
    }

    // The screenshot cannot be read, so the run ends with an error before anything is handed over.
    auto unreadable = runCli({"--render-feedback", "out", path("missing.png")});
    EXPECT_EQ(unreadable.code, 1);
    EXPECT_TRUE(unreadable.err.starts_with("error: ")) << unreadable.err;
    // One call from the first run and two from the loop make 3. The run with the unreadable
    // screenshot added none.
    EXPECT_EQ(recorder.calls.size(), 3u);
}

TEST_F(RenderCommandsTest, WithoutWindowsTheRenderFailsWithASentence) {
    // Undoes the fixture's setup for this test. The later withdrawal in TearDown sets the same
    // empty pointer again, which does no harm.
    CLI::setPhotographer(nullptr);
    auto result = runCli({"--render", examples + "tour-show.ses", path("out")});
    EXPECT_EQ(result.code, 1);
    // The input is a good session, so the missing photographer is the sole cause. It is reported
    // as a failure with code 1 and not as a usage error.
    EXPECT_EQ(result.err, "error: This build of Rigmere has no windows, so it has nothing to photograph.\n");
    EXPECT_EQ(result.out, "");
}

}  // namespace
}  // namespace rigmere
