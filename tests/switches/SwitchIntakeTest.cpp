/*
 * Exercises the intake of switch configurations from zip backups and from folders: which files
 * become switches of a rig, which are listed as skipped, and the sentence given for each one left
 * out. Archives are built in memory, while the folder tests either pass a list of files directly
 * or write a temporary directory. A rig is built first and then asked, by file name, why a skipped
 * file was not read. When nothing at all can be read the intake throws, and errorOf() turns that
 * into text to compare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "../fixtures/zip/ZipBombs.h"
#include "../fixtures/zip/ZipBuilder.h"
#include "switches/SwitchFile.h"

using namespace rigmere;
using namespace rigmere::ziptest;

namespace {

// The smallest text these tests take for a configuration: it opens with the line the intake looks
// for, and its hostname makes the parsed switch answer to the name core.
const std::string kCore = "!Current Configuration:\n!\nhostname \"core\"\nvlan database\nvlan 10\nexit\n";

std::span<const std::byte> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::byte*>(s.data()), s.size()};
}

ZipReader zipOf(const ZipBuilder& builder) {
    std::string data = builder.build();
    return ZipReader(bytesOf(data));
}

// A directory on disk that starts out empty. The process id in the path keeps test processes
// running side by side apart, and the last component is the given name because a rig read from a
// folder is named after it.
struct TempFolder {
    std::filesystem::path path;
    explicit TempFolder(const std::string& name) {
        path = std::filesystem::temp_directory_path() / ("rigmere-intake-" + std::to_string(::getpid())) / name;
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    // Removes the parent that is shared by the whole process, not just this folder, so two of
    // these must not be alive at once in one process.
    ~TempFolder() { std::filesystem::remove_all(path.parent_path()); }
    void write(const std::string& name, const std::string& data) const {
        std::ofstream(path / name, std::ios::binary) << data;
    }
};

// Returns the message of a SwitchConfigError, or a fixed text when the call succeeds, so a missing
// error shows up as a plain mismatch. Exceptions of other types pass through and fail the test.
std::string errorOf(auto&& call) {
    try {
        call();
    } catch (const SwitchConfigError& e) {
        return e.what();
    }
    return "no error";
}

}  // namespace

TEST(SwitchIntake, Reasons) {
    EXPECT_EQ(SwitchFile::reason("<!DOCTYPE html><p>"), "A web page, not a configuration.");
    EXPECT_EQ(SwitchFile::reason("<html>"), "A web page, not a configuration.");
    EXPECT_EQ(SwitchFile::reason("[1]"), "JSON, not a configuration.");
    // The letter after the four signature bytes is no hex digit, so the last escape ends at 04 as
    // intended.
    EXPECT_EQ(SwitchFile::reason("PK\x03\x04x"), "A zip: open it on its own if it is an Engage backup.");
    const std::string other = "It does not begin with a NETGEAR switch's \"!Current Configuration\" line.";
    // The marks are matched in exact case and from the very first byte: a lower-case doctype and a
    // brace behind two spaces both fall through to the general sentence.
    EXPECT_EQ(SwitchFile::reason("<!doctype html>"), other);
    EXPECT_EQ(SwitchFile::reason("  {"), other);
    EXPECT_EQ(SwitchFile::reason(""), other);
}

TEST(SwitchIntake, ZipKinds) {
    EXPECT_TRUE(SwitchFile::isEngageTechSupport(
        zipOf(ZipBuilder().stored("site/Main_topology.svg", "<svg/>").stored("site/Main.bin", "x"))));
    // One file beyond the drawing and the .bin is enough to turn the answer to no.
    EXPECT_FALSE(SwitchFile::isEngageTechSupport(zipOf(
        ZipBuilder().stored("site/Main_topology.svg", "<svg/>").stored("site/Main.bin", "x").stored("readme.txt", "x"))));
    // Names ending in a slash are folder entries. An archive of nothing else has no file that
    // fails a test, yet it must not count as either kind.
    ZipReader folders = zipOf(ZipBuilder().stored("site/", "").stored("cfg/", ""));
    EXPECT_FALSE(SwitchFile::isEngageTechSupport(folders));
    EXPECT_FALSE(SwitchFile::claimsZip(folders));
    // One configuration among the entries is enough for a claim, even when the first entry is
    // something else.
    EXPECT_TRUE(SwitchFile::claimsZip(zipOf(ZipBuilder().stored("a.txt", "hello").deflated("cfg/core.txt", kCore))));
}

TEST(SwitchIntake, BackupReadsConfigsAndListsTheRest) {
    // The three entries take three ways: core.txt becomes a switch, notes.txt is listed as
    // skipped, and the empty file is dropped without being listed.
    SwitchRig rig = SwitchFile::rigFromBackup(
        zipOf(ZipBuilder().deflated("cfg/core.txt", kCore).stored("cfg/notes.txt", "notes").stored("cfg/empty.txt", "")),
        "site-backup.zip");
    EXPECT_EQ(rig.source(), SwitchRig::Source::backup);
    EXPECT_EQ(rig.name(), "site-backup");
    ASSERT_EQ(rig.switches().size(), 1u);
    EXPECT_EQ(rig.switches()[0].fileName, "core.txt");
    // An entry of a backup carries no modification time into the rig, unlike a file read from a
    // folder.
    EXPECT_FALSE(rig.switches()[0].fileModified);
    EXPECT_EQ(rig.skipped(), std::vector<std::string>{"notes.txt"});
    EXPECT_EQ(SwitchFile::whyNotRead("notes.txt", rig),
              "It does not begin with a NETGEAR switch's \"!Current Configuration\" line.");
    // A name the rig did not list as skipped gets this general sentence.
    EXPECT_EQ(SwitchFile::whyNotRead("other", rig), "Not a NETGEAR switch configuration.");

    // A backup without a single configuration is an error, not an empty rig. Only part of the
    // message is compared.
    EXPECT_NE(errorOf([] { SwitchFile::rigFromBackup(zipOf(ZipBuilder().stored("a.txt", "x")), "b.zip"); })
                  .find("is not a NETGEAR switch configuration"),
              std::string::npos);
}

TEST(SwitchIntake, ZipBombIsRefusedUnread) {
    // States 1 GiB behind a few bytes: never inflated, neither to claim nor to read.
    std::string bomb = "!Current Configuration:\n" + std::string(1 << 20, ' ');
    // The text is 1,048,600 bytes long and opens like a configuration, so its first line gives no
    // ground to turn it away. The stated size of 1,073,741,824 bytes is what does.
    ZipReader zip = zipOf(ZipBuilder()
                              .add(Entry("bomb.txt", bomb, 8).statingUncompressed(uint32_t{1} << 30))
                              .stored("notes.txt", "x"));
    EXPECT_FALSE(SwitchFile::claimsZip(zip));
    EXPECT_NE(errorOf([&] { SwitchFile::rigFromBackup(zip, "b.zip"); }).find("not a NETGEAR"), std::string::npos);
}

// A switch passed over is never passed over in silence: an entry that cannot
// be unpacked, or that would unpack to more than a configuration holds, is
// listed among the skipped files with its reason.
TEST(SwitchIntake, BackupListsEntriesItCannotReadAmongTheSkipped) {
    // This is 268,435,456 bytes, sixteen times the 16 MiB allowed to one file.
    const uint32_t big = 256u << 20;
    ZipBuilder builder;
    // Four good entries stand beside the bad ones to show that an unreadable entry does not cost
    // the backup its other switches.
    for (const char* name : {"a", "b", "c", "d"})
        builder.deflated(std::string("cfg/") + name + ".cfg", std::string("!Current Configuration:\nhostname \"") + name + "\"\n");
    // Each bad entry fails at a different point. The damaged one states five bytes more than it
    // holds, so it inflates short; the huge one is honest about its size and goes over the limit;
    // the liar states 1000 bytes, which passes the limit, and is caught once it inflates beyond
    // that.
    builder.add(Entry("cfg/damaged.cfg", kCore, 8).statingUncompressed(static_cast<uint32_t>(kCore.size()) + 5))
        .add(ziptest::bomb("cfg/huge.cfg", big, big))
        .add(ziptest::bomb("cfg/liar.cfg", big, 1000))
        .stored("cfg/notes.txt", "notes");
    SwitchRig rig = SwitchFile::rigFromBackup(zipOf(builder), "site.zip");
    EXPECT_EQ(rig.switches().size(), 4u);
    EXPECT_EQ(rig.skipped(), (std::vector<std::string>{"damaged.cfg", "huge.cfg", "liar.cfg", "notes.txt"}));
    // The lookup goes by the last part of the path, while the sentence quotes the whole path
    // inside the archive.
    EXPECT_EQ(SwitchFile::whyNotRead("damaged.cfg", rig),
              "The zip archive is damaged: cfg/damaged.cfg did not inflate to its stated size.");
    EXPECT_EQ(SwitchFile::whyNotRead("huge.cfg", rig),
              "It unpacks to more than 16 MiB, far more than a switch configuration holds.");
    EXPECT_EQ(SwitchFile::whyNotRead("liar.cfg", rig),
              "The zip archive is damaged: cfg/liar.cfg inflates to more than its stated size.");
    // The sentence is compared on its own here, not through an archive that brings it about.
    EXPECT_EQ(SwitchFile::overBudgetReason(), "Not read: with it the backup's files unpack to more than 256 MiB.");
}

TEST(SwitchIntake, ZipPrefixInflatesOnlyTheHead) {
    std::string big = kCore + std::string(200000, 'x');
    ZipReader zip = zipOf(ZipBuilder().deflated("big.txt", big).stored("s.txt", "short"));
    auto head = zip.extractPrefix(zip.entries()[0], 1024);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(head.data()), head.size()), big.substr(0, 1024));
    // An entry shorter than the limit gives just what it holds, with no padding and no error.
    auto small = zip.extractPrefix(zip.entries()[1], 1024);
    EXPECT_EQ(small.size(), 5u);
    // Damaged deflate data throws rather than returning garbage.
    std::string data = ZipBuilder().deflated("d.txt", big).build();
    // A local header takes 30 bytes and this name five, so the entry's data starts at offset 35 or
    // later. Overwriting offsets 40 to 59 leaves the header and name whole and breaks what follows
    // them.
    for (size_t i = 40; i < 60; ++i) data[i] = '\xFF';
    ZipReader damaged(bytesOf(data));
    EXPECT_THROW(damaged.extractPrefix(damaged.entries()[0], 1024), ZipError);
}

TEST(SwitchIntake, Folder) {
    // The folder's name, space included, is expected back as the name of the rig.
    TempFolder folder("Show files");
    folder.write(".DS_Store", "junk");
    folder.write("core.txt", kCore);
    folder.write("index.html", "<!DOCTYPE html>");
    // Neither this subfolder nor the hidden .DS_Store file appears among the skipped names below;
    // only visible files that were turned down do.
    std::filesystem::create_directory(folder.path / "old");
    SwitchRig rig = SwitchFile::rigFromFolder(folder.path.string());
    EXPECT_EQ(rig.source(), SwitchRig::Source::folder);
    EXPECT_EQ(rig.name(), "Show files");
    ASSERT_EQ(rig.switches().size(), 1u);
    EXPECT_EQ(rig.switches()[0].name(), "core");
    EXPECT_TRUE(rig.switches()[0].fileModified);
    EXPECT_EQ(rig.skipped(), std::vector<std::string>{"index.html"});
    EXPECT_EQ(SwitchFile::whyNotRead("index.html", rig), "A web page, not a configuration.");
}

TEST(SwitchIntake, EmptyFolders) {
    const std::string sentence = "This folder holds no NETGEAR switch configuration.";
    // The folder names go in as B, A and come out sorted. They are offered only because the folder
    // itself holds no configuration.
    EXPECT_EQ(errorOf([] { SwitchFile::rigFromFolder({{"a.txt", "x", {}}}, "f", {"B", "A"}); }),
              sentence + " The folders inside it may: open one of \"A\", \"B\".");
    EXPECT_EQ(errorOf([] { SwitchFile::rigFromFolder({}, "f", {}); }), sentence);
    // A path that does not exist is worded like a folder without configurations, unlike the case
    // of running out of descriptors further down.
    EXPECT_EQ(errorOf([] { SwitchFile::rigFromFolder("/nonexistent/rigmere/folder"); }), sentence);
    TempFolder folder("hidden");
    folder.write(".DS_Store", "junk");
    std::filesystem::create_directory(folder.path / ".git");
    // A hidden directory is still offered as a place to look, although hidden files are passed
    // over.
    EXPECT_EQ(errorOf([&] { SwitchFile::rigFromFolder(folder.path.string()); }),
              sentence + " The folders inside it may: open one of \".git\".");
}

TEST(SwitchIntake, SkippedNamesSortInTextOrder) {
    // The configuration has to be in the list, or the call would throw instead of returning a rig.
    SwitchRig rig = SwitchFile::rigFromFolder(
        {{"b.txt", "x", {}}, {"core.txt", kCore, {}}, {"B.txt", "{", {}}, {"a.txt", "x", {}}}, "f", {});
    // Skipped names sort by their bytes, so the capital B (0x42) comes before the small a (0x61).
    // Configurations are read in a different, natural order.
    EXPECT_EQ(rig.skipped(), (std::vector<std::string>{"B.txt", "a.txt", "b.txt"}));
    EXPECT_EQ(SwitchFile::whyNotRead("B.txt", rig), "JSON, not a configuration.");
}

TEST(SwitchIntake, AFoldersFilesAreReadInTheNaturalOrderOfTheirNames) {
    // Switches of one name keep the order their files are read in, so it
    // must not be the order the file system lists them in.
    const std::string foh = "!Current Configuration:\n!\nhostname \"FOH\"\n";
    const std::vector<std::string> names{"sw10.cfg", "SW2.cfg", "sw1.cfg", "Sw1.cfg"};
    // The second pass hands over the same files the other way round; equal results show that the
    // incoming order plays no part.
    for (bool reversed : {false, true}) {
        std::vector<SwitchFile::FolderFile> files;
        for (const std::string& name : names) files.push_back({name, foh, std::nullopt});
        if (reversed) std::reverse(files.begin(), files.end());
        const SwitchRig rig = SwitchFile::rigFromFolder(files, "f", {});
        std::vector<std::string> read;
        for (const SwitchConfig& s : rig.switches()) read.push_back(s.fileName);
        // Digits compare as numbers, which puts 2 before 10, and case is ignored until two names
        // are otherwise equal. Then the bytes decide, so Sw1.cfg precedes sw1.cfg.
        EXPECT_EQ(read, (std::vector<std::string>{"Sw1.cfg", "sw1.cfg", "SW2.cfg", "sw10.cfg"})) << reversed;
    }
}

TEST(SwitchIntake, EverySwitchOfABackupHasItsOwnKey) {
    // Engage keeps each device's startup-config.cfg in a folder of its own;
    // a damaged archive may even list one path twice.
    const std::string stage = "!Current Configuration:\n!\nhostname \"stage\"\n";
    // The key is the whole path in the archive, since the file name alone is the same for all
    // three. The path listed twice gets a counter on its second appearance.
    SwitchRig rig = SwitchFile::rigFromBackup(zipOf(ZipBuilder()
                                                        .deflated("site/Core/startup-config.cfg", kCore)
                                                        .deflated("site/Stage/startup-config.cfg", stage)
                                                        .deflated("site/Stage/startup-config.cfg", stage)),
                                              "b.zip");
    std::vector<std::string> keys, fileNames;
    for (const auto& s : rig.switches()) {
        keys.push_back(s.key);
        fileNames.push_back(s.fileName);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"site/Core/startup-config.cfg", "site/Stage/startup-config.cfg",
                                              "site/Stage/startup-config.cfg (2)"}));
    EXPECT_EQ(fileNames, std::vector<std::string>(3, "startup-config.cfg"));
    // A configuration opened on its own has no path, so its file name serves as the key.
    EXPECT_EQ(SwitchFile::rig(kCore, "core.txt", std::nullopt).switches()[0].key, "core.txt");
}

// Out of descriptors (in a child process, its limit of open files used up
// to none or one left): the folder is not taken for one without
// configurations; the sentence says why nothing could be read. The exit
// code names the case that failed.
TEST(SwitchIntakeDeathTest, AFolderReadWithNoDescriptorLeftSaysWhy) {
    TempFolder folder("rig");
    folder.write("core.cfg", kCore);
    folder.write("stage.cfg", kCore);
    // In this style the child starts the test program afresh and runs this test from its top, so
    // it writes a folder of its own, under its own process id.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The work has to happen in a child: a lowered hard limit cannot be raised again by an
    // ordinary process, and every later test would run short of descriptors.
    EXPECT_EXIT(
        {
            const std::string sentence = "The switch configurations could not be read: Too many open files.";
            // The sanitizer build checks each object's type the first time
            // it meets it, through a pipe of its own, which takes two
            // descriptors: everything the failing read meets is met here first.
            SwitchFile::rigFromFolder(folder.path.string());
            (void)errorOf([] { SwitchFile::rigFromFolder("/nonexistent/rigmere/folder"); });
            (void)errorOf([] { throw SwitchConfigError::unreadable(std::make_error_code(std::errc::too_many_files_open).message()); });
            // Every descriptor taken, then one or none given back: the
            // folder cannot be listed, or its files cannot be opened.
            struct rlimit limit {};
            limit.rlim_cur = limit.rlim_max = 64;
            if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(9);
            std::vector<int> taken;
            for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken.push_back(fd);
            for (const int free : {0, 1}) {
                // The pass with none left must come first, because this one gives back a
                // descriptor and does not take it again.
                if (free == 1) ::close(taken.back());
                // Exit code 10 means the pass with no free descriptor gave another sentence, 11
                // the pass with one; 9 is kept for a limit that could not be set.
                if (errorOf([&] { SwitchFile::rigFromFolder(folder.path.string()); }) != sentence) ::_exit(10 + free);
            }
            ::_exit(0);
        },
        testing::ExitedWithCode(0), "");
}
