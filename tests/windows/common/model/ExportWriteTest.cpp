#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

#include "util/FileIdentity.h"
#include "util/FileRead.h"
#include "util/UserError.h"
#include "windows/common/model/ExportWrite.h"
#include "windows/common/model/ReadFiles.h"

using namespace rigmere;
namespace fs = std::filesystem;

namespace {

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What an export does with a place the user confirmed: the refusal first,
// then the write.
std::optional<std::string> exportTo(const std::string& path, const std::function<std::string()>& make,
                                    ExportWrite::EmptyResult empty = ExportWrite::EmptyResult::allowed) {
    if (auto refused = ExportWrite::refusal(path)) return refused;
    return ExportWrite::write(path, make, empty);
}

class ExportWriteTest : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("rigmere-export-" + std::to_string(::getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    // Only the target: no temporary file may be left beside it.
    size_t filesInFolder() const { return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator())); }
    fs::path folder;
};

}  // namespace

TEST_F(ExportWriteTest, FailuresLeaveTheTargetAsItWas) {
    using ExportWrite::EmptyResult;
    const struct {
        const char* what;
        std::function<std::string()> make;
        EmptyResult empty;
        std::optional<std::string> message;
        std::string after;
    } cases[] = {
        {"written", [] { return std::string("%PDF-1.7 new"); }, EmptyResult::failure, std::nullopt, "%PDF-1.7 new"},
        {"empty report", [] { return std::string(); }, EmptyResult::failure,
         "Could not write Show - Patch Report.pdf: the export came out empty, so nothing was written.", "old report"},
        {"empty list", [] { return std::string(); }, EmptyResult::allowed, std::nullopt, ""},
        {"maker throws", []() -> std::string { throw UserError("The drawing ran out of pages."); }, EmptyResult::failure,
         "Could not write Show - Patch Report.pdf: The drawing ran out of pages.", "old report"},
    };
    for (const auto& c : cases) {
        const fs::path target = folder / "Show - Patch Report.pdf";
        std::ofstream(target) << "old report";
        EXPECT_EQ(exportTo(target.string(), c.make, c.empty), c.message) << c.what;
        EXPECT_EQ(contents(target), c.after) << c.what;
        EXPECT_EQ(filesInFolder(), 1u) << c.what;
    }
}

TEST_F(ExportWriteTest, AFolderInTheWayGivesTheSystemsReason) {
    fs::create_directories(folder / "list.csv" / "inside");
    const auto message = exportTo((folder / "list.csv").string(), [] { return std::string("a,b\n"); });
    // One sentence: the name once, then the system's reason once.
    EXPECT_EQ(message, "Could not write list.csv: " + std::string(std::strerror(EISDIR)) + ".");
    EXPECT_TRUE(fs::is_directory(folder / "list.csv" / "inside"));
    EXPECT_EQ(filesInFolder(), 1u);
}

TEST_F(ExportWriteTest, AMissingFolderIsAFailureNotACrash) {
    const auto message = exportTo((folder / "gone" / "list.csv").string(), [] { return std::string("a\n"); });
    EXPECT_EQ(message, "Could not write list.csv: the folder \u201C" + (folder / "gone").string() + "\u201D does not exist.");
}

// A name of the file or folder cannot reorder or break the sentence: each
// goes through the file-name step.
TEST_F(ExportWriteTest, TheSentenceShowsHostileNamesThroughTheFileNameStep) {
    const struct {
        const char* what;
        std::string folder, file, shownFolder, shownFile;
    } cases[] = {
        {"override in the file name", "gone", "old-\u202Etxet.pdf", "gone", "old-txet.pdf"},
        {"controls in the folder and file names", "g\a\x1B[31mone", "x\u2028y.csv", "g\uFFFD\uFFFD[31mone", "x\uFFFDy.csv"},
    };
    for (const auto& c : cases) {
        const auto message = exportTo((folder / c.folder / c.file).string(), [] { return std::string("a\n"); });
        EXPECT_EQ(message, "Could not write " + c.shownFile + ": the folder \u201C" + (folder / c.shownFolder).string() +
                               "\u201D does not exist.")
            << c.what;
        EXPECT_EQ(ExportWrite::fileNameOf((folder / c.file).string()), c.shownFile) << c.what;
    }
}

TEST_F(ExportWriteTest, AFileAnOpenWindowReadIsNeverWritten) {
    const fs::path shown = folder / "show.xml";
    std::ofstream(shown) << "<preset/>";
    fs::create_directories(folder / "rig");
    std::ofstream(folder / "rig" / "core.cfg") << "!Current Configuration";
    fs::create_symlink(shown, folder / "link.csv");
    fs::create_hard_link(shown, folder / "hard.csv");
    bool made = false;
    const auto make = [&] {
        made = true;
        return std::string("a,b\n");
    };
    const std::string refusal = ", and Rigmere never writes over a file it reads.";
    {
        const ReadFiles::Claim document = ReadFiles::claim("the document", shown.string());
        const ReadFiles::Claim configurations =
            ReadFiles::claimFolder("the folder", (folder / "rig").string(), {"core.cfg"});
        const auto copy = document;  // a second holder keeps it read
        const struct {
            fs::path target;
            std::string message;
        } cases[] = {
            {shown, "Could not write show.xml: it is the document \u201C" + shown.string() + "\u201D" + refusal},
            {folder / "link.csv", "Could not write link.csv: it is the document \u201C" + shown.string() + "\u201D" + refusal},
            {folder / "hard.csv", "Could not write hard.csv: it is the document \u201C" + shown.string() + "\u201D" + refusal},
            {folder / "rig" / ".." / "show.xml",
             "Could not write show.xml: it is the document \u201C" + shown.string() + "\u201D" + refusal},
            {folder / "rig" / "core.cfg", "Could not write core.cfg: it is the folder\u2019s file \u201C" +
                                              (folder / "rig" / "core.cfg").string() + "\u201D" + refusal},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(exportTo(c.target.string(), make), c.message) << c.target;
            EXPECT_FALSE(made) << c.target << ": nothing is made for a refused target";
        }
        EXPECT_EQ(contents(shown), "<preset/>");
        EXPECT_EQ(contents(folder / "rig" / "core.cfg"), "!Current Configuration");
        // A new file beside them, and the folder's hidden names, are no read files.
        EXPECT_EQ(exportTo((folder / "list.csv").string(), make), std::nullopt);
        EXPECT_EQ(exportTo((folder / "rig" / ".hidden.csv").string(), make), std::nullopt);
        // Nor are the folder's files the window did not read: a README, or
        // an export made into the folder, written over a second time.
        std::ofstream(folder / "rig" / "README") << "notes";
        EXPECT_EQ(exportTo((folder / "rig" / "README").string(), make), std::nullopt);
        for (int time = 0; time < 2; ++time)
            EXPECT_EQ(exportTo((folder / "rig" / "rig-ports.csv").string(), make), std::nullopt) << time;
        EXPECT_EQ(contents(folder / "rig" / "rig-ports.csv"), "a,b\n");
    }
    // Once the last holder has gone, the file is only a file.
    EXPECT_EQ(exportTo(shown.string(), make), std::nullopt);
    EXPECT_EQ(contents(shown), "a,b\n");
}

TEST_F(ExportWriteTest, AFileMovedWhileOpenIsKnownByWhatItIsAndWhereItWasRead) {
    const std::string refusal = ", and Rigmere never writes over a file it reads.";
    const fs::path read = folder / "r2.xml";
    std::ofstream(read) << "<preset/>";
    // The identity is the read file's, even when the file moves before the
    // window claims it and another takes its place.
    const FileContents readContents = readWholeFile(read.string());
    fs::rename(read, folder / "r2-renamed.xml");
    std::ofstream(read) << "<other/>";
    fs::create_directories(folder / "rig");
    std::ofstream(folder / "rig" / "core.cfg") << "!Current Configuration";
    const auto make = [] { return std::string("a,b\n"); };
    {
        const ReadFiles::Claim document = ReadFiles::claim("the document", read.string(), readContents.identity);
        const ReadFiles::Claim configurations =
            ReadFiles::claimFolder("the folder", (folder / "rig").string(), {"core.cfg"});
        fs::rename(folder / "rig", folder / "rig-moved");
        const struct {
            fs::path target;
            std::optional<std::string> message;
        } cases[] = {
            // Each is named where it is now, not at the path it left.
            {folder / "r2-renamed.xml", "Could not write r2-renamed.xml: it is the document \u201C" +
                                            (folder / "r2-renamed.xml").string() + "\u201D" + refusal},
            {read, "Could not write r2.xml: it is the document \u201C" + read.string() + "\u201D" + refusal},
            {folder / "rig-moved" / "core.cfg", "Could not write core.cfg: it is the folder\u2019s file \u201C" +
                                                    (folder / "rig-moved" / "core.cfg").string() + "\u201D" + refusal},
            // New names stay free: inside the moved folder, and beside the files.
            {folder / "rig-moved" / "ports.csv", std::nullopt},
            {folder / "list.csv", std::nullopt},
        };
        for (const auto& c : cases) EXPECT_EQ(exportTo(c.target.string(), make), c.message) << c.target;
        EXPECT_EQ(contents(folder / "r2-renamed.xml"), "<preset/>");
        EXPECT_EQ(contents(read), "<other/>");
        EXPECT_EQ(contents(folder / "rig-moved" / "core.cfg"), "!Current Configuration");
    }
    EXPECT_EQ(exportTo((folder / "r2-renamed.xml").string(), make), std::nullopt);
}

TEST_F(ExportWriteTest, NothingIsWrittenIntoRigmeresOwnData) {
    const fs::path notes = folder / "data" / "Rigmere" / "Notes";
    const fs::path feedback = folder / "data" / "Kelvane" / "Feedback";
    const fs::path settings = folder / "config" / "Rigmere" / "Rigmere.conf";
    fs::create_directories(notes);
    fs::create_directories(feedback / "outbox");
    fs::create_directories(settings.parent_path());
    std::ofstream(notes / "intercom-sys.json") << "{}";
    std::ofstream(settings) << "[Feedback]";
    fs::create_directory_symlink(notes, folder / "notes-link");
    fs::create_symlink(settings, folder / "settings-link.conf");
    const std::vector<OwnData::Place> own = {{"Rigmere\u2019s notes folder", notes.string(), true},
                                             {"the feedback store", feedback.string(), true},
                                             {"Rigmere\u2019s settings file", settings.string(), false}};
    const std::string tail = ", and no export goes into Rigmere\u2019s own data.";
    const std::string inNotes = ": it is inside Rigmere\u2019s notes folder \u201C" + notes.string() + "\u201D" + tail;
    const struct {
        fs::path target;
        std::optional<std::string> message;
    } cases[] = {
        {notes / "intercom-sys.json", "Could not write intercom-sys.json" + inNotes},
        {notes / "new.csv", "Could not write new.csv" + inNotes},
        {folder / "notes-link" / "intercom-sys.json", "Could not write intercom-sys.json" + inNotes},
        {notes / ".." / "Notes" / "x.csv", "Could not write x.csv" + inNotes},
        {feedback / "outbox" / "report.json",
         "Could not write report.json: it is inside the feedback store \u201C" + feedback.string() + "\u201D" + tail},
        {settings, "Could not write Rigmere.conf: it is Rigmere\u2019s settings file \u201C" + settings.string() + "\u201D" + tail},
        {folder / "settings-link.conf",
         "Could not write settings-link.conf: it is Rigmere\u2019s settings file \u201C" + settings.string() + "\u201D" + tail},
        // Beside them is the user's.
        {folder / "data" / "Rigmere" / "list.csv", std::nullopt},
        {settings.parent_path() / "other.conf", std::nullopt},
        {folder / "data" / "Rigmere" / "Notes.csv", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ExportWrite::refusal(c.target.string(), own), c.message) << c.target;
    EXPECT_EQ(contents(notes / "intercom-sys.json"), "{}");
}

TEST_F(ExportWriteTest, ACancelledExportWritesNothing) {
    std::ofstream(folder / "report.pdf") << "old report";
    WorkProgress progress;
    bool made = false;
    // Cancelled while the bytes are made: neither the file nor a temporary
    // one is touched.
    const auto make = [&] {
        made = true;
        progress.cancel();
        return std::string("%PDF-1.7 new");
    };
    EXPECT_THROW(ExportWrite::write((folder / "report.pdf").string(), make, ExportWrite::EmptyResult::failure, &progress),
                 WorkCancelled);
    EXPECT_TRUE(made);
    EXPECT_EQ(contents(folder / "report.pdf"), "old report");
    EXPECT_EQ(filesInFolder(), 1u);
    EXPECT_THROW(ExportWrite::write((folder / "new.csv").string(), [] { return std::string("a\n"); },
                                    ExportWrite::EmptyResult::allowed, &progress),
                 WorkCancelled);
    EXPECT_EQ(filesInFolder(), 1u);

    // Cancelled while the file is written ("Writing the file…" shows, and
    // Cancel with it): the write stops at its next piece, with nothing put in
    // place and no temporary file left, whether the target was there or not.
    for (const char* name : {"report.pdf", "new.pdf"}) {
        SCOPED_TRACE(name);
        WorkProgress writing;
        int pieces = 0;
        std::optional<WorkProgress::Stage> stage;
        AtomicFileTesting::beforeEachPiece([&] {
            if (++pieces != 2) return;
            stage = writing.snapshot().stage;
            writing.cancel();
        });
        EXPECT_THROW(ExportWrite::write((folder / name).string(), [] { return std::string(3 << 20, 'x'); },
                                        ExportWrite::EmptyResult::failure, &writing),
                     WorkCancelled);
        AtomicFileTesting::beforeEachPiece({});
        EXPECT_EQ(stage, WorkProgress::Stage::writing);
        EXPECT_EQ(pieces, 2) << "the write went on after the cancel";
        EXPECT_EQ(contents(folder / "report.pdf"), "old report");
        EXPECT_EQ(filesInFolder(), 1u);
    }
}

// A hard link to a file a folder's window read is that file, whether the
// folder is where it was read or has been moved since.
TEST_F(ExportWriteTest, AHardLinkToAFoldersReadFileIsRefusedWhereverTheFolderIs) {
    fs::create_directories(folder / "rig");
    std::ofstream(folder / "rig" / "core.cfg") << "!Current Configuration";
    fs::create_hard_link(folder / "rig" / "core.cfg", folder / "core-link.csv");
    const ReadFiles::Claim read = ReadFiles::claimFolder("the folder", (folder / "rig").string(), {"core.cfg"});
    // Named at the path it was read at while it is there; once the folder
    // has moved, by the name the export was given, where it is too.
    const auto message = [&](const fs::path& named) {
        return "Could not write core-link.csv: it is the folder\u2019s file \u201C" + named.string() +
               "\u201D, and Rigmere never writes over a file it reads.";
    };
    for (const bool moved : {false, true}) {
        if (moved) fs::rename(folder / "rig", folder / "rig-moved");
        EXPECT_EQ(ExportWrite::refusal((folder / "core-link.csv").string()),
                  message(moved ? folder / "core-link.csv" : folder / "rig" / "core.cfg"))
            << "moved " << moved;
    }
    EXPECT_EQ(contents(folder / "core-link.csv"), "!Current Configuration");
}

// A document renamed, then deleted, while its window is open: a file made
// afterwards is not taken for it. The window holds the file it read, so the
// system cannot give its inode to the new one.
TEST_F(ExportWriteTest, ADeletedDocumentsIdentityPassesToNoOtherFile) {
    const fs::path read = folder / "show.xml";
    std::ofstream(read) << "<preset/>";
    const std::optional<FileIdentity> identity = readWholeFile(read.string()).identity;
    ASSERT_TRUE(identity && identity->held());
    const ReadFiles::Claim document = ReadFiles::claim("the document", read.string(), identity);
    fs::rename(read, folder / "show-renamed.xml");
    fs::remove(folder / "show-renamed.xml");
    for (int made = 0; made < 8; ++made) {
        const fs::path fresh = folder / ("new-" + std::to_string(made) + ".csv");
        std::ofstream(fresh) << "old";
        EXPECT_NE(FileIdentity::at(fresh.string()), identity) << fresh;
        EXPECT_EQ(exportTo(fresh.string(), [] { return std::string("a,b\n"); }), std::nullopt) << fresh;
        EXPECT_EQ(contents(fresh), "a,b\n");
    }
}

// Where a file's inode did pass on (simulated here by an identity that holds
// nothing, taken from the file that now has it), the claim does not keep
// it; one still naming the file at the path read is held from there on.
TEST_F(ExportWriteTest, AnIdentityThatHoldsNothingIsKeptOnlyWhileItsFileIsAtThePath) {
    const fs::path other = folder / "new.csv";
    std::ofstream(other) << "old";
    const std::optional<FileIdentity> passedOn = FileIdentity::at(other.string());
    ASSERT_TRUE(passedOn && !passedOn->held());
    {
        const ReadFiles::Claim gone = ReadFiles::claim("the document", (folder / "gone.xml").string(), passedOn);
        EXPECT_EQ(ExportWrite::refusal(other.string()), std::nullopt);
    }
    const fs::path read = folder / "show.xml";
    std::ofstream(read) << "<preset/>";
    const ReadFiles::Claim document = ReadFiles::claim("the document", read.string(), FileIdentity::at(read.string()));
    fs::rename(read, folder / "moved.xml");
    EXPECT_EQ(ExportWrite::refusal((folder / "moved.xml").string()),
              "Could not write moved.xml: it is the document \u201C" + (folder / "moved.xml").string() +
                  "\u201D, and Rigmere never writes over a file it reads.");
}

// A pipe, a device or a socket is refused at once, by what it is: nothing
// opens it (a pipe would wait for a reader for ever), before or after the
// bytes are made.
TEST_F(ExportWriteTest, ATargetThatIsNoRegularFileIsRefusedWithoutBeingOpened) {
    ASSERT_EQ(::mkfifo((folder / "pipe.pdf").c_str(), 0600), 0);
    fs::create_symlink(folder / "pipe.pdf", folder / "link.pdf");
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (folder / "socket.csv").string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const struct {
        std::string target;
        std::string message;
    } cases[] = {
        {(folder / "pipe.pdf").string(), "Could not write pipe.pdf: it is a pipe, not a regular file."},
        {(folder / "link.pdf").string(), "Could not write link.pdf: it is a pipe, not a regular file."},
        {socketPath, "Could not write socket.csv: it is a socket, not a regular file."},
        {"/dev/null", "Could not write null: it is a device, not a regular file."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExportWrite::refusal(c.target), c.message) << c.target;
        EXPECT_EQ(ExportWrite::write(c.target, [] { return std::string("%PDF"); }), c.message) << c.target;
    }
    ::close(listening);
    EXPECT_TRUE(fs::is_fifo(folder / "pipe.pdf"));
    EXPECT_EQ(filesInFolder(), 3u);
}

// The folder must be able to take the file when the panel answers, and it
// is asked again once the bytes are made, before anything is written.
TEST_F(ExportWriteTest, AFolderThatCannotTakeTheFileIsFoundBeforeTheWork) {
    std::ofstream(folder / "plain") << "x";
    const struct {
        fs::path target;
        std::string message;
    } cases[] = {
        {folder / "gone" / "list.csv",
         "Could not write list.csv: the folder \u201C" + (folder / "gone").string() + "\u201D does not exist."},
        {folder / "plain" / "list.csv",
         "Could not write list.csv: \u201C" + (folder / "plain").string() + "\u201D is not a folder."},
    };
    for (const auto& c : cases) EXPECT_EQ(ExportWrite::refusal(c.target.string()), c.message) << c.target;
    // Without the rights to write there (the superuser has them everywhere).
    if (::geteuid() != 0) {
        fs::create_directories(folder / "locked");
        fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(ExportWrite::refusal((folder / "locked" / "list.csv").string()),
                  "Could not write list.csv: the folder \u201C" + (folder / "locked").string() +
                      "\u201D can\u2019t take a new file: " + std::strerror(EACCES) + ".");
        fs::permissions(folder / "locked", fs::perms::owner_all);
    }
}

// What changes while the bytes are made (minutes, for a long report) is
// found before the file is put in place: the export fails with the
// refusal's own sentence and writes nothing.
TEST_F(ExportWriteTest, WhatChangesWhileTheFileIsMadeFailsTheExportAndWritesNothing) {
    const fs::path out = folder / "out";
    const fs::path target = out / "target.pdf";
    const fs::path settings = folder / "Rigmere.conf";
    std::ofstream(settings) << "[Feedback]";
    const std::vector<OwnData::Place> own = {{"Rigmere\u2019s settings file", settings.string(), false}};
    const fs::path doc = folder / "doc.xml";
    const std::string tail = ", and Rigmere never writes over a file it reads.";
    const struct {
        const char* what;
        std::function<void()> meanwhile;
        std::string message;
    } cases[] = {
        {"the document moved onto the target", [&] { fs::rename(doc, target); },
         "Could not write target.pdf: it is the document \u201C" + target.string() + "\u201D" + tail},
        {"a pipe made at the target", [&] { ::mkfifo(target.c_str(), 0600); },
         "Could not write target.pdf: it is a pipe, not a regular file."},
        {"the target linked to the settings file", [&] { fs::create_symlink(settings, target); },
         "Could not write target.pdf: it is Rigmere\u2019s settings file \u201C" + settings.string() +
             "\u201D, and no export goes into Rigmere\u2019s own data."},
        {"the folder removed", [&] { fs::remove_all(out); },
         "Could not write target.pdf: the folder \u201C" + out.string() + "\u201D does not exist."},
    };
    for (const auto& c : cases) {
        fs::create_directories(out);
        std::ofstream(doc) << "<preset/>";
        const ReadFiles::Claim document =
            ReadFiles::claim("the document", doc.string(), readWholeFile(doc.string()).identity);
        ASSERT_EQ(ExportWrite::refusal(target.string(), own), std::nullopt) << c.what;
        const auto make = [&] {
            c.meanwhile();
            return std::string("%PDF-1.7 new");
        };
        EXPECT_EQ(ExportWrite::write(target.string(), make, ExportWrite::EmptyResult::failure, nullptr, own), c.message)
            << c.what;
        if (fs::exists(out)) {
            EXPECT_EQ(size_t(std::distance(fs::directory_iterator(out), fs::directory_iterator())), 1u) << c.what;
            if (fs::is_regular_file(target)) {
                EXPECT_NE(contents(target), "%PDF-1.7 new") << c.what;
            }
        }
        fs::remove_all(out);
    }
}

// What stands at the target when the user confirms is all the export may
// replace, and the folder it stands in is the only one it writes in.
// Whatever else another program puts there while the file is made (a link
// to a file elsewhere, a file, a folder, another file or link in place of
// the one confirmed, another folder, or a link to one, in place of the
// folder) fails the export with a sentence and is left as it is, the file a
// new link leads to too, and nothing is written anywhere; what was
// confirmed, unchanged, is replaced as it always was (a link through to its
// file).
TEST_F(ExportWriteTest, OnlyWhatTheUserConfirmedIsReplaced) {
    const fs::path chosen = folder / "chosen";
    const fs::path target = chosen / "sym.csv";
    const fs::path victim = folder / "victim.txt";
    const fs::path linked = folder / "linked";
    const fs::path other = linked / "other.txt";
    const fs::path elsewhere = folder / "elsewhere";
    // Another program moves a folder away and puts a link to another folder
    // at its name.
    const auto swapForLink = [&](const fs::path& swapped) {
        fs::rename(swapped, swapped.string() + "-moved");
        fs::create_directory_symlink(elsewhere, swapped);
    };
    const std::string changed =
        "Could not write sym.csv: something else took its place while the export was being made, so nothing was "
        "written.";
    const struct {
        const char* what;
        std::function<void()> before;     // what stands when the user confirms
        std::function<void()> meanwhile;  // what another program does while the file is made
        std::optional<std::string> message;
        std::string atTarget;             // what reading the target gives afterwards
        bool linkAfter;                   // the target is a link afterwards
    } cases[] = {
        {"nothing, and nothing changes", [] {}, [] {}, std::nullopt, "new", false},
        {"nothing, then a link to another file", [] {},
         [&] { fs::create_symlink(victim, target); }, changed, "victim", true},
        {"nothing, then a file", [] {}, [&] { std::ofstream(target) << "theirs"; }, changed, "theirs", false},
        {"nothing, then a folder", [] {}, [&] { fs::create_directory(target); }, changed, "", false},
        {"nothing, its folder moved and a link to another put in its place", [] {}, [&] { swapForLink(chosen); },
         changed, "", false},
        {"a file, unchanged", [&] { std::ofstream(target) << "old"; }, [] {}, std::nullopt, "new", false},
        {"a file, replaced by another",
         [&] { std::ofstream(target) << "old"; },
         [&] {
             std::ofstream(chosen / "theirs.tmp") << "theirs";
             fs::rename(chosen / "theirs.tmp", target);
         },
         changed, "theirs", false},
        {"a file, then a link in its place", [&] { std::ofstream(target) << "old"; },
         [&] {
             fs::remove(target);
             fs::create_symlink(victim, target);
         },
         changed, "victim", true},
        {"a file, then a folder in its place", [&] { std::ofstream(target) << "old"; },
         [&] {
             fs::remove(target);
             fs::create_directory(target);
         },
         changed, "", false},
        {"a file, its folder moved and another made in its place", [&] { std::ofstream(target) << "old"; },
         [&] {
             fs::rename(chosen, folder / "chosen-moved");
             fs::create_directory(chosen);
         },
         changed, "", false},
        {"a file, removed meanwhile: nothing is lost by writing", [&] { std::ofstream(target) << "old"; },
         [&] { fs::remove(target); }, std::nullopt, "new", false},
        {"a link, unchanged: its file is replaced", [&] { fs::create_symlink(other, target); }, [] {}, std::nullopt,
         "new", true},
        {"a link, retargeted", [&] { fs::create_symlink(other, target); },
         [&] {
             fs::create_symlink(victim, chosen / "retarget.tmp");
             fs::rename(chosen / "retarget.tmp", target);
         },
         changed, "victim", true},
        {"a link, its file replaced by another", [&] { fs::create_symlink(other, target); },
         [&] {
             std::ofstream(linked / "theirs.tmp") << "theirs";
             fs::rename(linked / "theirs.tmp", other);
         },
         changed, "theirs", true},
        {"a link, the folder of its file moved and a link to another put in its place",
         [&] { fs::create_symlink(other, target); }, [&] { swapForLink(linked); }, changed, "", true},
    };
    for (const bool unnamed : {true, false}) {
        AtomicFileTesting::allowUnnamedTemporaries(unnamed);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (unnamed ? "" : ", named temporary file"));
            for (const auto& entry : std::vector<fs::path>(fs::directory_iterator(folder), {})) fs::remove_all(entry);
            for (const fs::path& made : {chosen, linked, elsewhere}) fs::create_directory(made);
            std::ofstream(victim) << "victim";
            std::ofstream(other) << "other";
            c.before();
            const ConfirmedTarget confirmed = ConfirmedTarget::at(target.string());
            const auto make = [&] {
                c.meanwhile();
                return std::string("new");
            };
            EXPECT_EQ(ExportWrite::write(target.string(), make, ExportWrite::EmptyResult::allowed, nullptr, {}, confirmed),
                      c.message);
            EXPECT_EQ(contents(target), c.atTarget);
            EXPECT_EQ(fs::is_symlink(target), c.linkAfter);
            EXPECT_EQ(contents(victim), "victim") << "a link made meanwhile was followed";
            EXPECT_TRUE(fs::is_empty(elsewhere)) << "written into a folder put in place of the one chosen";
            // The new file is where it was asked for, or nowhere; nothing
            // is left beside it, no temporary file.
            int written = 0;
            for (const auto& entry : fs::recursive_directory_iterator(folder)) {
                EXPECT_FALSE(entry.path().filename().string().starts_with(".rigmere-")) << entry.path();
                if (entry.is_regular_file() && !entry.is_symlink() && contents(entry.path()) == "new") ++written;
            }
            EXPECT_EQ(written, c.message ? 0 : 1);
        }
    }
    AtomicFileTesting::allowUnnamedTemporaries(true);
}

// The folder chosen is held from the confirmation on. Should it leave its
// name while the file is made or while it is written (moved away or
// removed, and perhaps something else put there), the export fails with
// one sentence for each kind of change, whatever the moment and however the
// file is written: a folder gone is said as a missing folder is before the
// work, a folder or link put in its place as any other change at the
// target, a file there as a path that is no folder; nothing is written
// anywhere, and the old file goes with its folder.
TEST_F(ExportWriteTest, AChosenFolderThatLeavesItsNameFailsTheExportWithTheSentenceOfTheChange) {
    const fs::path out = folder / "out";
    const fs::path moved = folder / "out-moved";
    const fs::path elsewhere = folder / "elsewhere";
    const fs::path target = out / "target.pdf";
    const std::string gone = "Could not write target.pdf: the folder \u201C" + out.string() + "\u201D does not exist.";
    const std::string changed =
        "Could not write target.pdf: something else took its place while the export was being made, so nothing was "
        "written.";
    const struct {
        const char* what;
        std::function<void()> meanwhile;
        std::string message;
    } cases[] = {
        {"removed", [&] { fs::remove_all(out); }, gone},
        {"moved away", [&] { fs::rename(out, moved); }, gone},
        {"removed and made again",
         [&] {
             fs::remove_all(out);
             fs::create_directory(out);
         },
         changed},
        {"moved away and another made in its place",
         [&] {
             fs::rename(out, moved);
             fs::create_directory(out);
         },
         changed},
        {"moved away and a link to another put in its place",
         [&] {
             fs::rename(out, moved);
             fs::create_directory_symlink(elsewhere, out);
         },
         changed},
        {"removed and a file put in its place",
         [&] {
             fs::remove_all(out);
             std::ofstream(out) << "theirs";
         },
         "Could not write target.pdf: \u201C" + out.string() + "\u201D is not a folder."},
    };
    for (const bool unnamed : {true, false}) {
        AtomicFileTesting::allowUnnamedTemporaries(unnamed);
        for (const bool whileWritten : {false, true}) {
            for (const auto& c : cases) {
                SCOPED_TRACE(testing::Message() << c.what << (whileWritten ? ", while written" : ", while made")
                                                << (unnamed ? "" : ", named temporary file"));
                for (const auto& entry : std::vector<fs::path>(fs::directory_iterator(folder), {})) fs::remove_all(entry);
                fs::create_directory(out);
                fs::create_directory(elsewhere);
                std::ofstream(target) << "old";
                const ConfirmedTarget confirmed = ConfirmedTarget::at(target.string());
                bool done = false;
                const auto once = [&] {
                    if (!std::exchange(done, true)) c.meanwhile();
                };
                if (whileWritten) AtomicFileTesting::beforeEachPiece(once);
                const auto make = [&] {
                    if (!whileWritten) once();
                    return std::string("%PDF-1.7 new");
                };
                EXPECT_EQ(ExportWrite::write(target.string(), make, ExportWrite::EmptyResult::failure, nullptr, {},
                                             confirmed),
                          c.message);
                AtomicFileTesting::beforeEachPiece({});
                EXPECT_TRUE(done);
                for (const auto& entry : fs::recursive_directory_iterator(folder)) {
                    EXPECT_FALSE(entry.path().filename().string().starts_with(".rigmere-")) << entry.path();
                    if (entry.is_regular_file()) {
                        EXPECT_NE(contents(entry.path()), "%PDF-1.7 new") << entry.path();
                    }
                }
                if (fs::exists(moved)) {
                    EXPECT_EQ(contents(moved / "target.pdf"), "old");
                }
                EXPECT_TRUE(fs::is_empty(elsewhere));
                if (fs::is_directory(fs::symlink_status(out))) {
                    EXPECT_TRUE(fs::is_empty(out));
                }
            }
        }
    }
    AtomicFileTesting::allowUnnamedTemporaries(true);
}

// The folder chosen is held from the confirmation on; when it could not be
// (the process had no descriptor left), the export says so before any work
// and writes nothing.
TEST_F(ExportWriteTest, AFolderThatCouldNotBeHeldFailsTheExportBeforeTheWork) {
    const fs::path target = folder / "report.pdf";
    ConfirmedTarget confirmed = ConfirmedTarget::at(target.string());
    ASSERT_TRUE(confirmed.folder.descriptor);
    confirmed.folder = HeldFolder{nullptr, EMFILE};
    bool made = false;
    const auto make = [&] {
        made = true;
        return std::string("%PDF-1.7 new");
    };
    EXPECT_EQ(ExportWrite::write(target.string(), make, ExportWrite::EmptyResult::failure, nullptr, {}, confirmed),
              "Could not write report.pdf: " + std::string(std::strerror(EMFILE)) + ".");
    EXPECT_FALSE(made);
    EXPECT_EQ(filesInFolder(), 0u);
}

using ExportWriteDeathTest = ExportWriteTest;

// A window that read a folder of more files than the process may have
// descriptors (here 600 under a limit of 512, in a child process so the
// test's own limit is untouched) leaves the rest of the program enough to
// go on: a window, a font, a thread each need one. Every file stays
// protected, those whose identity holds a descriptor and those past the
// budget, moved or not. The exit code names the check that failed.
TEST_F(ExportWriteDeathTest, AFolderOfMoreFilesThanDescriptorsLeavesTheProgramItsDescriptors) {
    constexpr int files = 600;
    std::vector<std::string> names;
    fs::create_directories(folder / "rig");
    for (int i = 0; i < files; ++i) {
        names.push_back("switch-" + std::to_string(i) + ".cfg");
        std::ofstream(folder / "rig" / names.back()) << "!Current Configuration " << i;
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            struct rlimit limit {};
            limit.rlim_cur = limit.rlim_max = 512;
            if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(10);
            const ReadFiles::Claim read = ReadFiles::claimFolder("the folder", (folder / "rig").string(), names);
            if (FileIdentity::heldInProcess() > FileIdentity::holdingBudget()) ::_exit(11);
            // What a program needs besides: a hundred more descriptors.
            for (int i = 0; i < 100; ++i)
                if (::open("/dev/null", O_RDONLY | O_CLOEXEC) < 0) ::_exit(12);
            // The first file read and the last, each moved away from its
            // folder, are still the folder's files.
            for (const std::string& name : {names.front(), names.back()}) {
                const fs::path moved = folder / ("moved-" + name);
                fs::rename(folder / "rig" / name, moved);
                if (!ExportWrite::refusal(moved.string())) ::_exit(13);
            }
            ::_exit(0);
        },
        testing::ExitedWithCode(0), "");
}
