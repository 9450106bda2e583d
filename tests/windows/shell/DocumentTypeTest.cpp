/*
 * Opens files through ViewedDocument with the command line's own dispatch and checks which kind of
 * window each belongs to, what a refused file's error says, and when a preset gets network data.
 * The network choice is not an argument of open(): it comes from process-wide command line
 * settings, which a test sets for the length of a block.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"
#include "app/WindowDispatch.h"
#include "windows/shell/model/ViewedDocument.h"

using namespace rigmere;
using namespace rigmere::shell;

namespace {

namespace fs = std::filesystem;

std::string example(const char* name) { return (fs::path(RIGMERE_EXAMPLES) / name).string(); }

// An unexpected success returns a marker text, so it shows up as a mismatch in the caller's
// comparison.
std::string failureOf(const std::string& path) {
    try {
        ViewedDocument::open(path, CLI::windowDispatch());
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(opened)";
}

// Sets the command line's process-wide settings as a windowed start with
// these arguments would, and puts them back afterwards.
class CommandLineSettings {
public:
    explicit CommandLineSettings(std::vector<std::string> args) { run(std::move(args)); }
    // Running with no arguments is what resets the settings, so the object must outlive every
    // open() that should see them.
    ~CommandLineSettings() { run({}); }

private:
    static void run(std::vector<std::string> args) {
        std::ostringstream out, err;
        // A returned value would mean that the command line had finished the run itself instead of
        // leaving it to a window; the error text then says why.
        EXPECT_FALSE(CLI::run(args, out, err).has_value()) << err.str();
    }
};

}  // namespace

TEST(DocumentType, EveryShippedKindOpensInTheCaseOfItsWindow) {
    using Kind = ViewedDocument::Kind;
    struct Case {
        const char* file;
        Kind kind;
    };
    // The ending alone cannot decide: the four .zip files here belong to three different kinds.
    const Case cases[] = {
        {"festival-stage.xml", Kind::dante},
        {"DanteControllerSupport-20240305-140709.zip", Kind::dante},
        {"riverside-arena_2024-05-01_14-30.cca", Kind::intercom},
        {"riverside-arena-events.csv", Kind::intercom},
        {"riverside-arena-support.zip", Kind::intercom},
        {"tour-show.ses", Kind::console},
        {"engine-a_20240315_091500.ddr", Kind::console},
        {"Log.txt", Kind::console},
        {"switch-stage-managed.cfg", Kind::switches},
        {"riverside-arena-engage-backup.zip", Kind::switches},
        {"riverside-arena-techsupport.zip", Kind::switches},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ViewedDocument document = ViewedDocument::open(example(c.file), CLI::windowDispatch());
        EXPECT_EQ(document.kind(), c.kind);
        EXPECT_EQ(document.fileName(), c.file);
    }
    // A preset and a support archive share the kind dante, so only isSnapshot() tells them apart.
    ViewedDocument snapshot = ViewedDocument::open(example("DanteControllerSupport-20240305-140709.zip"),
                                                   CLI::windowDispatch());
    EXPECT_TRUE(snapshot.dante()->isSnapshot());
}

TEST(DocumentType, RefusalsCarryTheReadersSentences) {
    QTemporaryDir dir;
    auto write = [&](const char* name, const std::string& bytes) {
        const std::string path = dir.filePath(QString::fromUtf8(name)).toStdString();
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    };
    EXPECT_EQ(failureOf(write("notes.txt", "a note to self\n")),
              "This is not a DiGiCo console log: each line of one begins with a date, a time and the engine's "
              "running count.");
    // The capital ending still leads to the .cca reader, whose sentence comes back because the
    // content is wrong.
    EXPECT_EQ(failureOf(write("SHOW.CCA", "not gzip")),
              "This is not a Clear-Com configuration save (a .cca from CCM's Save).");
    EXPECT_EQ(failureOf(example("festival-stage-network.json")),
              "This JSON is not the device list from a Dante Controller support-data export.");
    EXPECT_EQ(failureOf(example("riverside-switches")),
              "\u201Criverside-switches\u201D is a folder, not a file.");
    // Only the name is looked for, since the system's part of the sentence can vary.
    EXPECT_NE(failureOf(dir.filePath(QStringLiteral("gone.xml")).toStdString()).find("gone.xml"), std::string::npos);
}

TEST(DocumentType, PresetGetsTheNamedNetworkOrNoneWhenItCannotBeRead) {
    {
        CommandLineSettings settings({"--network", example("festival-stage-network.json")});
        ViewedDocument document = ViewedDocument::open(example("festival-stage.xml"), CLI::windowDispatch());
        EXPECT_TRUE(document.dante()->network().has_value());
    }
    {
        // The missing file is no command line error: the constructor's own check still passes, and
        // the preset opens with its network left empty.
        CommandLineSettings settings({"--network", example("no-such-system.json")});
        ViewedDocument document = ViewedDocument::open(example("festival-stage.xml"), CLI::windowDispatch());
        EXPECT_FALSE(document.dante()->network().has_value()) << "opens without network data, silently";
    }
    {
        CommandLineSettings settings({"--no-network", example("festival-stage.xml")});
        // The flag takes no value, so the path after it stays an operand.
        EXPECT_EQ(CLI::operands(), std::vector<std::string>{example("festival-stage.xml")});
        ViewedDocument document = ViewedDocument::open(example("festival-stage.xml"), CLI::windowDispatch());
        EXPECT_FALSE(document.dante()->network().has_value());
    }
}
