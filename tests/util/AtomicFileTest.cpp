// Replacing a file whole: a writer killed half-way leaves the old file and
// nothing beside it, or a temporary file that the next write clears away.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

#include "ScratchFiles.h"
#include "util/AtomicFile.h"
#include "util/FileError.h"

namespace fs = std::filesystem;
using namespace rigmere;

namespace {

using scratch::contents;
using scratch::namesIn;

class AtomicFileTest : public scratch::ScratchFolderTest {
protected:
    void SetUp() override {
        ScratchFolderTest::SetUp();
        target = dir / "list.csv";
        std::ofstream(target) << "old";
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
    void TearDown() override {
        AtomicFileTesting::allowUnnamedTemporaries(true);
        ScratchFolderTest::TearDown();
    }

    // A child that writes more than it may, and is killed by the kernel in
    // the middle of the write. Returns its process id.
    pid_t killedWhileWriting() {
        const std::string big(4 << 20, 'x');
        pid_t pid = ::fork();
        if (pid == 0) {
            struct rlimit limit {1 << 20, 1 << 20};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            try {
                writeFileAtomically(target.string(), big);
            } catch (...) {
            }
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
        return pid;
    }

    bool unnamedFilesHere() const {
        int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY, 0600);
        if (fd < 0) return false;
        ::close(fd);
        return true;
    }

    fs::path target;
};

TEST_F(AtomicFileTest, BothWaysReplaceTheFileWholeAndKeepItsPermissions) {
    for (bool unnamed : {true, false}) {
        AtomicFileTesting::allowUnnamedTemporaries(unnamed);
        const std::string text = unnamed ? "unnamed" : "named";
        writeFileAtomically(target.string(), text);
        EXPECT_EQ(contents(target), text);
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        EXPECT_EQ(namesIn(dir), std::set<std::string>{"list.csv"});
    }
    // A new file gets the usual permissions, less the umask.
    const mode_t mask = ::umask(022);
    writeFileAtomically((dir / "new.csv").string(), "new");
    ::umask(mask);
    EXPECT_EQ(fs::status(dir / "new.csv").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST_F(AtomicFileTest, AWriterKilledBeforeItFinishedLeavesNothingBehind) {
    if (!unnamedFilesHere()) GTEST_SKIP() << "this file system has no unnamed temporary files";
    killedWhileWriting();
    EXPECT_EQ(contents(target), "old");
    EXPECT_EQ(namesIn(dir), std::set<std::string>{"list.csv"});
}

TEST_F(AtomicFileTest, TheNextWriteRemovesOnlyTheTemporaryFilesOfWritersThatDied) {
    AtomicFileTesting::allowUnnamedTemporaries(false);
    const pid_t dead = killedWhileWriting();
    EXPECT_EQ(contents(target), "old");
    const std::string prefix = ".rigmere-" + std::to_string(dead) + "-";
    std::set<std::string> names = namesIn(dir);
    ASSERT_EQ(names.size(), 2u);
    const std::string leftover = *std::find_if(names.begin(), names.end(), [](const auto& n) { return n != "list.csv"; });
    ASSERT_EQ(leftover.rfind(prefix, 0), 0u) << leftover;

    // Names like ours that are not ours to remove.
    const std::string alive = ".rigmere-" + std::to_string(::getppid()) + "-AAAAAA";
    const std::string decoys[] = {alive, prefix + "LINK00", prefix + "FOLDER", prefix + "SEVEN77", prefix + "FRESH0",
                                  "rigmere-" + std::to_string(dead) + "-NODOT0", prefix + "ab-def"};
    for (const std::string& name : decoys) {
        if (name.ends_with("LINK00")) fs::create_symlink("list.csv", dir / name);
        else if (name.ends_with("FOLDER")) fs::create_directory(dir / name);
        else std::ofstream(dir / name) << "keep";
    }
    // Only a file that has lain untouched for a while is stale; the fresh one stays.
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    for (const auto& entry : fs::directory_iterator(dir))
        if (!entry.is_symlink() && entry.path().filename() != prefix + "FRESH0")
            fs::last_write_time(entry.path(), longAgo);

    writeFileAtomically(target.string(), "new");
    EXPECT_EQ(contents(target), "new");
    std::set<std::string> expected(std::begin(decoys), std::end(decoys));
    expected.insert("list.csv");
    EXPECT_EQ(namesIn(dir), expected);
}

TEST_F(AtomicFileTest, FailuresNameThePathAndLeaveNoTemporaryFile) {
    for (bool unnamed : {true, false}) {
        AtomicFileTesting::allowUnnamedTemporaries(unnamed);
        const std::string missing = (dir / "no" / "x.csv").string();
        try {
            writeFileAtomically(missing, "x");
            FAIL();
        } catch (const std::exception& error) {
            EXPECT_STREQ(error.what(),
                         ("The file \u201C" + missing + "\u201D couldn\u2019t be saved: No such file or directory.").c_str());
        }
        // A full device takes the bytes directly, and its failure is the write's.
        try {
            writeFileAtomically("/dev/full", "x");
            FAIL();
        } catch (const std::exception& error) {
            EXPECT_STREQ(error.what(), "The file \u201C/dev/full\u201D couldn\u2019t be saved: No space left on device.");
        }
        EXPECT_EQ(namesIn(dir), std::set<std::string>{"list.csv"});
    }
}

}  // namespace

// A writer that checks as it goes: a check that throws stops the write
// wherever it is, and the target is as it was with nothing beside it.
TEST_F(AtomicFileTest, ACheckThatStopsTheWriteLeavesTheTargetAsItWas) {
    struct Stop {};
    const std::string bytes(3 << 20, 'n');  // more than one piece
    for (const bool unnamed : {true, false}) {
        AtomicFileTesting::allowUnnamedTemporaries(unnamed);
        for (const int stopAt : {1, 2, -1}) {  // a piece, or the last check before the file replaces the target
            SCOPED_TRACE(testing::Message() << "unnamed " << unnamed << ", stop at " << stopAt);
            int pieces = 0;
            bool wholeBeforeReplacing = false;
            AtomicWriteChecks checks;
            checks.between = [&] {
                if (++pieces == stopAt) throw Stop{};
            };
            checks.beforeReplacing = [&] {
                wholeBeforeReplacing = pieces == 3 && contents(target) == "old";
                throw Stop{};
            };
            EXPECT_THROW(replaceFileAtomically(target.string(), bytes, checks), Stop);
            EXPECT_EQ(wholeBeforeReplacing, stopAt == -1);
            EXPECT_EQ(contents(target), "old");
            EXPECT_EQ(namesIn(dir), std::set<std::string>{"list.csv"});
        }
        // Checks that pass: the file is replaced whole.
        EXPECT_NO_THROW(replaceFileAtomically(target.string(), "new", {[] {}, [] {}}));
        EXPECT_EQ(contents(target), "new");
        std::ofstream(target) << "old";
    }
}

// Only a regular file is replaced: a pipe is never opened (that would wait
// for a reader for ever), and the failure names what it is.
TEST_F(AtomicFileTest, ReplacingRefusesWhatIsNoRegularFileWithoutOpeningIt) {
    const fs::path pipe = dir / "pipe.pdf";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_symlink(pipe, dir / "link.pdf");
    for (const fs::path& path : {pipe, dir / "link.pdf"}) {
        try {
            replaceFileAtomically(path.string(), "%PDF", {});
            ADD_FAILURE() << path << " was written";
        } catch (const FileError& error) {
            EXPECT_EQ(error.reason(), "it is a pipe, not a regular file") << path;
            EXPECT_EQ(std::string(error.what()),
                      "The file \u201C" + path.string() + "\u201D couldn\u2019t be saved: it is a pipe, not a regular file.");
        }
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(namesIn(dir), (std::set<std::string>{"link.pdf", "list.csv", "pipe.pdf"}));
}

// The file goes into the folder its write began in: should another program
// move that folder away or remove it while the bytes go, the write fails
// with a sentence, writes into no folder, and leaves the file there as it
// was. A folder gone is said as a missing folder is; one put in its place
// (another folder, a link to one) says so.
TEST_F(AtomicFileTest, AFolderThatLeavesItsNameWhileTheBytesGoFailsTheWriteAndTakesNothing) {
    const fs::path out = dir / "out";
    const fs::path moved = dir / "out-moved";
    const fs::path elsewhere = dir / "elsewhere";
    const std::string path = (out / "list.csv").string();
    const std::string tookItsPlace = "The file \u201C" + path +
                                     "\u201D couldn\u2019t be saved: something else took the place of its folder "
                                     "while it was being written, so nothing was written.";
    const std::string gone = "The file \u201C" + path + "\u201D couldn\u2019t be saved: No such file or directory.";
    const struct {
        const char* what;
        std::function<void()> meanwhile;
        std::string message;
    } cases[] = {
        {"moved away, a link to another folder put in its place",
         [&] {
             fs::rename(out, moved);
             fs::create_directory_symlink(elsewhere, out);
         },
         tookItsPlace},
        {"moved away, another folder put in its place",
         [&] {
             fs::rename(out, moved);
             fs::create_directory(out);
         },
         tookItsPlace},
        {"removed, another folder made in its place",
         [&] {
             fs::remove_all(out);
             fs::create_directory(out);
         },
         tookItsPlace},
        {"moved away", [&] { fs::rename(out, moved); }, gone},
        {"removed", [&] { fs::remove_all(out); }, gone},
    };
    for (const bool unnamed : {true, false}) {
        AtomicFileTesting::allowUnnamedTemporaries(unnamed);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << (unnamed ? "" : ", named temporary file"));
            for (const fs::path& made : {out, moved, elsewhere}) fs::remove_all(made);
            fs::create_directories(out);
            fs::create_directories(elsewhere);
            std::ofstream(out / "list.csv") << "old";
            bool done = false;
            AtomicFileTesting::beforeEachPiece([&] {
                if (!std::exchange(done, true)) c.meanwhile();
            });
            try {
                writeFileAtomically(path, "new");
                ADD_FAILURE() << "written";
            } catch (const FileError& error) {
                EXPECT_EQ(std::string(error.what()), c.message);
            }
            AtomicFileTesting::beforeEachPiece({});
            if (fs::exists(moved)) {
                EXPECT_EQ(namesIn(moved), std::set<std::string>{"list.csv"});
                EXPECT_EQ(contents(moved / "list.csv"), "old");
            }
            EXPECT_TRUE(fs::is_empty(elsewhere));
            if (fs::is_directory(fs::symlink_status(out))) {
                EXPECT_TRUE(fs::is_empty(out));
            }
        }
    }
    for (const fs::path& made : {out, moved, elsewhere}) fs::remove_all(made);
}
