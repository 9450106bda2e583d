// Writing a file in place: the file itself takes the bytes, and a write
// that fails leaves no part of them behind.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ScratchFiles.h"
#include "util/FileError.h"
#include "util/FileWrite.h"

namespace fs = std::filesystem;
using namespace rigmere;

namespace {

using scratch::contents;
using scratch::namesIn;

class FileWriteTest : public scratch::ScratchFolderTest {
protected:
    // Writes `bytes` to `path` in a child process under a file-size limit
    // of `limit` bytes, as the programs run there: the signal a write past
    // the limit raises is ignored, so the write fails instead. Returns the
    // error's sentence ("" when the write went through), or how the child
    // ended when it did not come back.
    static std::string writeUnderLimit(const std::string& path, const std::string& bytes, rlim_t limit,
                                       bool reservations = true) {
        int message[2];
        if (::pipe(message) != 0) return "no pipe";
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(message[0]);
            std::signal(SIGXFSZ, SIG_IGN);
            struct rlimit fileSize {limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &fileSize);
            FileWriteTesting::allowReservations(reservations);
            std::string said;
            try {
                writeFileInPlace(path, bytes);
            } catch (const FileError& error) {
                said = error.what();
            }
            (void)!::write(message[1], said.data(), said.size());
            ::_exit(0);
        }
        ::close(message[1]);
        std::string said;
        char buffer[512];
        for (ssize_t n; (n = ::read(message[0], buffer, sizeof buffer)) > 0;) said.append(buffer, size_t(n));
        ::close(message[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child ended with status " + std::to_string(status);
        return said;
    }
};

}  // namespace

// The file itself is replaced, whatever the old one's size: the same file
// (a hard link to it sees the new bytes), no tail of the old bytes left.
TEST_F(FileWriteTest, ReplacesTheFileItselfWhateverTheOldOnesSize) {
    const fs::path target = dir / "report.pdf";
    const std::string newBytes(5000, 'n');
    for (const std::string& old : {std::string(), std::string(40, 'o'), std::string(5000, 'o'), std::string(90000, 'o')}) {
        SCOPED_TRACE(old.size());
        std::ofstream(target, std::ios::binary) << old;
        fs::create_hard_link(target, dir / "also.pdf");
        writeFileInPlace(target.string(), newBytes);
        EXPECT_TRUE(contents(target) == newBytes);
        EXPECT_TRUE(contents(dir / "also.pdf") == newBytes);
        fs::remove(dir / "also.pdf");
    }
    EXPECT_EQ(namesIn(dir), std::set<std::string>{"report.pdf"});
}

// A write past the file-size limit is a write error with its sentence, as a
// full disk is. A file the write made is removed; a file it was replacing
// is left as it was when room for the new bytes could be set aside first,
// and removed when it could not (its old bytes are overwritten by then).
// Through a link, the file the link leads to is the one written, and the
// link stays.
TEST_F(FileWriteTest, AWritePastTheFileSizeLimitLeavesNoPartOfItsBytes) {
    constexpr rlim_t limit = 64 << 10;
    const std::string bytes(256 << 10, 'n');
    const std::string old = "%PDF-1.7 old report";
    fs::create_directories(dir / "real");
    const struct {
        const char* what;
        std::string name;      // the path written
        bool oldFile;          // a file stands there first
        bool reservations;     // the file system can set room aside
        bool oldFileStays;
    } cases[] = {
        {"a new file", "new.pdf", false, true, false},
        {"a new file, no room set aside", "new.pdf", false, false, false},
        {"a file replaced", "real/out.pdf", true, true, true},
        {"a file replaced, no room set aside", "real/out.pdf", true, false, false},
        {"a file replaced through a link", "link.pdf", true, true, true},
        {"a file replaced through a link, no room set aside", "link.pdf", true, false, false},
    };
    fs::create_symlink("real/out.pdf", dir / "link.pdf");
    const bool reserves = scratch::roomCanBeSetAside(dir);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir / "new.pdf");
        fs::remove(dir / "real" / "out.pdf");
        if (c.oldFile) std::ofstream(dir / "real" / "out.pdf", std::ios::binary) << old;
        const fs::path path = dir / c.name;
        EXPECT_EQ(writeUnderLimit(path.string(), bytes, limit, c.reservations),
                  "The file \u201C" + path.string() + "\u201D couldn\u2019t be saved: File too large.");
        if (c.oldFileStays && reserves) {
            const std::string left = contents(dir / "real" / "out.pdf");
            EXPECT_TRUE(left == old) << left.size() << " bytes left there";
        } else {
            EXPECT_FALSE(fs::exists(dir / "real" / "out.pdf"));
        }
        EXPECT_FALSE(fs::exists(dir / "new.pdf"));
        EXPECT_TRUE(fs::is_symlink(dir / "link.pdf"));
    }
    // Under the limit the same writes go through.
    EXPECT_EQ(writeUnderLimit((dir / "link.pdf").string(), bytes, bytes.size(), false), "");
    EXPECT_TRUE(contents(dir / "real" / "out.pdf") == bytes);
}

// Something that is no regular file takes the bytes as they come, and a
// failure there removes nothing.
TEST_F(FileWriteTest, AFullDeviceFailsTheWriteAndStays) {
    fs::create_symlink("/dev/full", dir / "full.pdf");
    for (const fs::path& path : {fs::path("/dev/full"), dir / "full.pdf"}) {
        try {
            writeFileInPlace(path.string(), "%PDF");
            ADD_FAILURE() << path << " was written";
        } catch (const FileError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "The file \u201C" + path.string() + "\u201D couldn\u2019t be saved: No space left on device.");
        }
    }
    EXPECT_TRUE(fs::is_symlink(dir / "full.pdf"));
    EXPECT_TRUE(fs::exists("/dev/full"));
}
