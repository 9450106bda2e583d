/*
 * Checks how a file of unknown kind is recognised and opened. OpenedFile::read offers bytes to the
 * readers by content first, and the name decides which refusal is given when no reader claims
 * them. The tests feed it example files under misleading names, damaged and padded bytes, whole
 * folders, and the same content from memory and from disk. Failures are compared as full
 * sentences, through a helper that turns a thrown error into text. Labels are tested separately,
 * since they need nothing but a name.
 */
#include "app/OpenedFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "CliRun.h"
#include "util/UserError.h"
#include "../fixtures/zip/ZipBuilder.h"

namespace rigmere {
namespace {

namespace fs = std::filesystem;

std::string example(const std::string& name) { return clitest::readFile(fs::path(RIGMERE_EXAMPLES) / name); }

enum class Kind { dante, intercom, console, switches };

// Asks for each family in turn; what is none of the first three is taken to be a switch rig
// without asking.
Kind kindOf(const OpenedFile& file) {
    if (file.dante()) return Kind::dante;
    if (file.intercom()) return Kind::intercom;
    if (file.console()) return Kind::console;
    return Kind::switches;
}

// Gives the reader's message, or the marker "(opened)" when nothing was thrown. Success and
// failure can then be compared as plain strings.
std::string errorOf(const std::string& bytes, const std::string& name) {
    try {
        OpenedFile::read(bytes, name, std::nullopt);
    } catch (const std::exception& error) {
        return error.what();
    }
    return "(opened)";
}

TEST(OpenedFile, ClaimsGoToTheFirstFamilyThatWantsTheBytes) {
    struct Case {
        std::string bytes;
        std::string name;
        Kind kind;
    };
    // Several names disagree with their content: the session is called show.bin and still has to
    // open as a console file. The zips share one ending and go to three different families, so
    // what is inside them must decide.
    const Case cases[] = {
        // A switch configuration is tested before the console log, whatever its name.
        {example("switch-stage-managed.cfg"), "Log.txt", Kind::switches},
        {example("Log.txt"), "Log.txt", Kind::console},
        {example("tour-show.ses"), "show.bin", Kind::console},
        {example("engine-a_20240315_091500.ddr"), "report.ddr", Kind::console},
        {example("riverside-arena_2024-05-01_14-30.cca"), "save.cca", Kind::intercom},
        {example("riverside-arena-events.csv"), "export.csv", Kind::intercom},
        {example("riverside-arena-support.zip"), "snapshot_1.zip", Kind::intercom},
        {example("riverside-arena-techsupport.zip"), "support.zip", Kind::switches},
        {example("DanteControllerSupport-20240305-140709.zip"), "export.zip", Kind::dante},
        {example("festival-stage.xml"), "festival-stage.xml", Kind::dante},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kindOf(OpenedFile::read(c.bytes, c.name, std::nullopt)), c.kind);
    }
}

TEST(OpenedFile, TechSupportFileOpensAsItsDrawing) {
    OpenedFile file = OpenedFile::read(example("riverside-arena-techsupport.zip"), "support.zip", std::nullopt);
    ASSERT_TRUE(file.switches());
    // A support file fills the drawing and not the list of switches: switches() is empty while
    // engage() holds five. Code that counts switches has to look at the right one of the two.
    EXPECT_EQ(file.switches()->source(), SwitchRig::Source::engage);
    EXPECT_EQ(file.switches()->name(), "Riverside Arena");
    EXPECT_TRUE(file.switches()->switches().empty());
    ASSERT_TRUE(file.switches()->engage());
    EXPECT_EQ(file.switches()->engage()->switches.size(), 5u);
}

TEST(OpenedFile, UnclaimedFilesAreRefusedByNameOrReadAsPresets) {
    // Plain text that no reader claims. The same bytes produce different sentences below, so the
    // name alone makes the difference.
    const std::string text = "nothing any reader wants\n";
    struct Case {
        std::string bytes;
        std::string name;
        std::string sentence;
    };
    // SHOW.CCA and engine.DDR are in capitals, so endings are matched regardless of case. The last
    // case has other bytes: it is readable JSON, and the complaint is about what it holds.
    const Case cases[] = {
        {text, "SHOW.CCA", "This is not a Clear-Com configuration save (a .cca from CCM's Save)."},
        {text, "export.csv",
         "This is not an Arcadia event log (CCM's Event Log export, a .csv headed \u201cEvent Log Export\u201d)."},
        {text, "show.ses", "This is not a DiGiCo session: a session begins with the word DiGiCo and the console's name."},
        {text, "engine.DDR",
         "This is not a DiGiCo console report (.ddr): it is not a zip with the engine's files in it."},
        {text, "notes.txt",
         "This is not a DiGiCo console log: each line of one begins with a date, a time and the engine's running "
         "count."},
        {"{\"hello\": 1}", "other.json", "This JSON is not the device list from a Dante Controller support-data export."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(c.bytes, c.name), c.sentence);
    }
    // Nothing claims an empty file and its name has none of the refused endings.
    EXPECT_TRUE(errorOf("", "README").starts_with("This file is not readable XML. "));
    // A file with no name cannot be refused by name.
    EXPECT_TRUE(errorOf(text, "").starts_with("This file is not readable XML. "));
}

TEST(OpenedFile, AClaimedReaderErrorIsFinal) {
    // Gzip magic is the intercom reader's claim, so its error stands even for a .txt name.
    std::string gzipHead("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    gzipHead.append(9, '\0');
    std::string sentence = errorOf(gzipHead, "notes.txt");
    // Had the claim been dropped, the .txt name would have brought up the DiGiCo console log
    // sentence. The second check makes sure that there was an error at all.
    EXPECT_EQ(sentence.find("DiGiCo"), std::string::npos) << sentence;
    EXPECT_NE(sentence, "(opened)");

    // A zip nobody claims, named .ddr, gets the console-report sentence.
    ziptest::ZipBuilder zip;
    // A valid zip whose one entry means nothing to any reader. After no reader claims it, the name
    // decides, as it does for plain text.
    zip.stored("readme.md", "hello");
    EXPECT_EQ(errorOf(zip.build(), "odd.ddr"),
              "This is not a DiGiCo console report (.ddr): it is not a zip with the engine's files in it.");
}

// A large preset is read from the disk as it comes; whatever the road, a
// file opens as its bytes do in memory, or fails with the same sentence.
TEST(OpenedFile, ALargeFileOpensFromDiskAsItsBytesDo) {
    const std::string preset = example("festival-stage.xml");
    // Adds 2 for the length of "?>", which gives the position just behind the declaration.
    const size_t afterDeclaration = preset.find("?>") + 2;
    // The padding is an XML comment, so the file grows by more than 100000 bytes while the preset
    // stays the same. It goes behind the declaration because nothing may stand before that in an
    // XML document.
    const std::string padded = preset.substr(0, afterDeclaration) + "\n<!-- " + std::string(100000, 'x') + " -->" + preset.substr(afterDeclaration);
    struct Case {
        std::string bytes;
        std::string name;
    };
    // The last two begin with 70000 blank characters, so the first telling byte comes late in the
    // file. Reading from disk must reach the same verdict there as having all the bytes at hand.
    const Case cases[] = {
        {padded, "big.xml"},
        {padded.substr(0, padded.size() - 200), "cut.xml"},  // cut short: not readable XML
        {padded, "big.csv"},                                 // XML under a refused name
        {std::string(70000, ' ') + "{\"devices\": []}", "devices.json"},
        {std::string(70000, '\n') + "nothing", "notes"},
    };
    fs::path folder = fs::temp_directory_path() / ("rigmere-opened-large-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path path = folder / c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        // The reading from memory sets the standard: either "(opened)" or the exact error.
        std::string expected = errorOf(c.bytes, c.name);
        try {
            // Exactly one of two things may follow. If this opens, memory must have opened too; if
            // it throws, the message must equal the expected one. A file that opens in memory but
            // fails from disk is caught as well, because its error is then compared with
            // "(opened)".
            OpenedFile fromDisk = OpenedFile::read(path.string());
            ASSERT_EQ(expected, "(opened)");
            OpenedFile inMemory = OpenedFile::read(c.bytes, c.name, std::nullopt);
            ASSERT_TRUE(fromDisk.dante() && inMemory.dante());
            EXPECT_EQ(fromDisk.dante()->devices, inMemory.dante()->devices);
            EXPECT_EQ(fromDisk.dante()->name, inMemory.dante()->name);
            // The name is the last part of the path, without the temporary folder.
            EXPECT_EQ(fromDisk.dante()->fileName, c.name);
            // Reading by path records the file's modification time, which the reading from bytes
            // was not given.
            EXPECT_TRUE(fromDisk.dante()->fileModified.has_value());
        } catch (const std::exception& error) {
            EXPECT_EQ(error.what(), expected);
        }
    }
    fs::remove_all(folder);
}

TEST(OpenedFile, AFolderOpensAsASwitchRig) {
    fs::path folder = fs::temp_directory_path() / ("rigmere-opened-folder-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The temporary stream closes the file at the end of this statement, so the folder is complete
    // before it is opened.
    std::ofstream(folder / "stage.cfg", std::ios::binary) << example("switch-stage-managed.cfg");
    auto opened = OpenedFile::read(folder.string());
    ASSERT_TRUE(opened.switches());
    EXPECT_EQ(opened.switches()->switches().size(), 1u);

    fs::path empty = fs::temp_directory_path() / ("rigmere-opened-empty-" + std::to_string(::getpid()));
    fs::remove_all(empty);
    fs::create_directories(empty);
    // A folder without any configuration is refused with a UserError and does not open as a rig of
    // zero switches.
    EXPECT_THROW(OpenedFile::read(empty.string()), UserError);
    fs::remove_all(folder);
    fs::remove_all(empty);
}

TEST(OpenedFile, LabelsComeFromTheNameAlone) {
    // None of these files has to exist. Endings count in either case, and a folder in front is
    // ignored. A zip needs more than its ending: Snapshot_2024.zip is "support info" while
    // export.zip is "support data". Names that fit nothing get the plain word "file".
    const std::pair<const char*, const char*> cases[] = {
        {"a/show.xml", "preset"},          {"SAVE.CCA", "arcadia save"},     {"events.csv", "event log"},
        {"x.ses", "digico session"},       {"x.ddr", "console report"},      {"Log.txt", "console log"},
        {"config.CFG", "switch config"},   {"Snapshot_2024.zip", "support info"}, {"export.zip", "support data"},
        {"README", "file"},                {"photo.png", "file"},
    };
    for (const auto& [path, label] : cases) EXPECT_EQ(OpenedFile::label(path), label) << path;
}

}  // namespace
}  // namespace rigmere
