// Both programs under a file-size limit (`ulimit -f`): a write past it is a
// write error like a full disk, said in the error line with code 1, and no
// part of the file being written is left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../util/ScratchFiles.h"
#include "ChildRun.h"
#include "CliRun.h"

namespace fs = std::filesystem;

namespace rigmere {
namespace {

using childtest::ChildFiles;
using childtest::runProgram;
using childtest::Stdout;
using clitest::readFile;

class FileSizeLimitTest : public clitest::CliTest {
protected:
    const std::string examples = std::string(RIGMERE_EXAMPLES) + "/";
    const std::string preset = std::string(RIGMERE_FIXTURES) + "/cli/older.xml";
    // Below what any of these outputs takes.
    static constexpr rlim_t limit = 512;

    static std::string cannotSave(const std::string& path) {
        return "error: The file \u201C" + path + "\u201D couldn\u2019t be saved: File too large.\n";
    }
#ifdef RIGMERE_APP_TESTS_DRAW
    // The drawing program's first run on a machine writes the font cache,
    // which a run under the limit could not do (and would say so): a run
    // without it writes the cache first.
    void writeFontCache() {
        const auto r = runProgram({"--pdf", preset, path("fonts.pdf")}, Stdout::pipe, std::chrono::seconds(120));
        ASSERT_EQ(r.code, 0) << r.err;
        fs::remove(path("fonts.pdf"));
    }
#endif
    // Whether the bytes are a whole PNG: its signature first, its end chunk last.
    static bool wholePng(const std::string& bytes) {
        static const std::string signature("\x89PNG\r\n\x1A\n", 8);
        static const std::string end("IEND\xAE\x42\x60\x82", 8);
        return bytes.starts_with(signature) && bytes.ends_with(end);
    }
};

TEST_F(FileSizeLimitTest, AListOrAReportPastTheLimitIsAnErrorAndLeavesNoPartOfIt) {
    const std::string old = "%PDF-1.7 the report before";
    const bool reserves = scratch::roomCanBeSetAside(dir);
#ifdef RIGMERE_APP_TESTS_DRAW
    ASSERT_NO_FATAL_FAILURE(writeFontCache());
#endif
    const struct {
        const char* what;
        std::vector<std::string> args;
        std::string output;
        bool replacing;  // an older file stands at the output
        bool oldStays;   // and outlives the failed write
    } cases[] = {
        {"a list", {"--csv", "patch", preset, path("patch.csv")}, path("patch.csv"), false, false},
        {"a list over an older one", {"--csv", "patch", preset, path("patch.csv")}, path("patch.csv"), true, true},
#ifdef RIGMERE_APP_TESTS_DRAW
        {"a report", {"--pdf", preset, path("report.pdf")}, path("report.pdf"), false, false},
        {"a report over an older one", {"--pdf", preset, path("report.pdf")}, path("report.pdf"), true, reserves},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : std::vector<fs::path>(fs::directory_iterator(dir), {})) fs::remove_all(entry);
        if (c.replacing) std::ofstream(c.output, std::ios::binary) << old;
        const auto r = runProgram(c.args, Stdout::pipe, std::chrono::seconds(120), {}, ChildFiles{{}, limit});
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_EQ(r.err, cannotSave(c.output));
        EXPECT_EQ(r.out, "");
        if (c.oldStays) {
            EXPECT_EQ(readFile(c.output), old);
        } else {
            EXPECT_FALSE(fs::exists(c.output));
        }
        // Nothing beside it either: no temporary file.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), fs::exists(c.output) ? 1 : 0);
    }
}

// A dump goes to the standard output, a file the shell made: the write
// past the limit is the standard output's error.
TEST_F(FileSizeLimitTest, ADumpIntoAFilePastTheLimitIsAnError) {
    const auto r = runProgram({"--dump", preset}, Stdout::file, std::chrono::seconds(120), {},
                              ChildFiles{path("dump.json"), limit});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "error: The standard output couldn\u2019t be written: File too large.\n");
}

#if defined(RIGMERE_WINDOWS) && defined(RIGMERE_APP_TESTS_DRAW)
// The pictures: the one that could not be written is not left half
// written; those written before it stay whole.
TEST_F(FileSizeLimitTest, APicturePastTheLimitIsAnErrorAndLeavesNoPartOfIt) {
    ASSERT_NO_FATAL_FAILURE(writeFontCache());
    const std::string shots = path("shots");
    const struct {
        const char* what;
        std::vector<std::string> args;
    } cases[] = {
        {"the render mode", {"--render", examples + "riverside-switches", shots}},
        {"the feedback form's pictures", {"--render-feedback", shots}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(shots);
        const auto r = runProgram(c.args, Stdout::pipe, std::chrono::minutes(5), {}, ChildFiles{{}, limit});
        EXPECT_EQ(r.code, 1) << r.err;
        const std::string head = "error: The file \u201C" + shots + "/";
        ASSERT_TRUE(r.err.starts_with(head)) << r.err;
        const std::string failed = shots + "/" + r.err.substr(head.size(), r.err.find("\u201D") - head.size());
        EXPECT_EQ(r.err, cannotSave(failed));
        EXPECT_FALSE(fs::exists(failed));
        for (const auto& entry : fs::directory_iterator(shots)) EXPECT_TRUE(wholePng(readFile(entry.path()))) << entry.path();
    }
}
#endif

}  // namespace
}  // namespace rigmere
