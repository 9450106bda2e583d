// The command line decides what an input is through the one file-kind
// dispatch, and comparisons insist that both sides are of one kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <fstream>
#include <unistd.h>

#include "CliRun.h"
#include "app/CommandLine.h"

namespace fs = std::filesystem;

namespace rigmere {
namespace {

using clitest::runCli;

// These inputs are read straight from the examples folder; only the files made here and the
// outputs go to the scratch folder.
const std::string examples = std::string(RIGMERE_EXAMPLES) + "/";

// Adds nothing to the base fixture, but gives these tests a suite name of their own.
class InputKindTest : public clitest::CliTest {};

// Each case checks the exact sentence, so it also fixes which of two inputs gets the blame.
TEST_F(InputKindTest, ErrorsNameTheInputOfTheWrongKind) {
    const std::string save = examples + "riverside-arena_2024-05-01_14-30.cca";
    const std::string events = examples + "riverside-arena-events.csv";
    const std::string preset = examples + "festival-stage.xml";
    const std::string text = "neither a preset nor anything else\n";
    // Both files hold the same text, so only their names can lead to different sentences. The
    // upper-case .CCA shows that the ending counts in either case.
    const std::string bogusSave = write("SHOW.CCA", text);
    const std::string notes = write("notes.txt", text);
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // In the first case the save comes first and sets the kind, so the preset is at fault. In the
    // second the event log is refused for itself, before the two kinds are compared. The sentences
    // about a kind give the bare file name, while those from a reader begin with the full path.
    const Case cases[] = {
        {{"--compare-csv", save, preset, path("o.csv")},
         "error: festival-stage.xml is not an Arcadia save or snapshot, and the file it is compared with is.\n"},
        {{"--compare-csv", events, save, path("o.csv")},
         "error: riverside-arena-events.csv holds logs and no configuration.\n"},
        {{"--csv", "roles", events, path("o.csv")},
         "error: riverside-arena-events.csv holds logs and no configuration.\n"},
        {{"--compare-csv", examples + "switch-stage-managed.cfg", preset, path("o.csv")},
         "error: festival-stage.xml holds no switch configuration, and what it is compared with does.\n"},
        // Refused by name before the preset reader can call them bad XML.
        {{"--dump", bogusSave},
         "error: " + bogusSave + ": This is not a Clear-Com configuration save (a .cca from CCM's Save).\n"},
        {{"--csv", "patch", notes, path("o.csv")},
         "error: " + notes + ": This is not a DiGiCo console log: each line of one begins with a date, a time and the engine's "
         "running count.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        auto result = runCli(c.args);
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
        EXPECT_FALSE(fs::exists(path("o.csv")));
    }
}

TEST_F(InputKindTest, PresetComparisonsReadBothSidesAsPresets) {
    // The older side decides: a preset first means the save is read as a preset too.
    const std::string save = examples + "riverside-arena_2024-05-01_14-30.cca";
    auto result = runCli({"--compare-csv", examples + "festival-stage.xml", save, path("o.csv")});
    EXPECT_EQ(result.code, 1);
    // Only the start is compared, because the rest is the XML parser's detail.
    EXPECT_TRUE(result.err.starts_with("error: " + save + ": This file is not readable XML. ")) << result.err;
}

// The word "channels" is given for a preset, a console session and an intercom save, and has to
// work for all three.
TEST_F(InputKindTest, OneWordNamesTheListOfWhateverTheInputIs) {
    const std::string inputs[] = {examples + "festival-stage.xml", examples + "tour-show.ses",
                                  examples + "riverside-arena_2024-05-01_14-30.cca"};
    std::set<std::string> lists;
    for (const auto& input : inputs) {
        SCOPED_TRACE(input);
        auto result = runCli({"--csv", "channels", input, path("o.csv")});
        // This must stop the test: after a failed run, o.csv could still hold the previous input's
        // list.
        ASSERT_EQ(result.code, 0) << result.err;
        EXPECT_EQ(result.out, "wrote " + path("o.csv") + "\n");
        // The first 200 characters are enough to tell the lists apart. A set drops duplicates, so
        // a size of 3 means no two of them begin alike.
        lists.insert(clitest::readFile(path("o.csv")).substr(0, 200));
    }
    EXPECT_EQ(lists.size(), 3u) << "each kind writes its own channel list";
}

}  // namespace
}  // namespace rigmere
