/*
 * Runs OutputFolder::make against a scratch directory and checks both the folders it leaves on
 * disk and the exact wording of the UserError it throws when a file blocks the path.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "util/UserError.h"
#include "windows/common/model/OutputFolder.h"

using namespace rigmere;
namespace fs = std::filesystem;

TEST(OutputFolder, MakesTheFolderOrSaysWhatIsInTheWay) {
    const fs::path root = fs::temp_directory_path() / ("rigmere-output-folder-" + std::to_string(::getpid()));
    // A process id can be reused, so leftovers from an aborted run are cleared first; a missing
    // path is no error here.
    fs::remove_all(root);
    fs::create_directories(root);
    std::ofstream(root / "afile") << "x";
    // Turns both outcomes into one comparable string; exceptions other than UserError escape and
    // fail the test.
    const auto sentence = [](const fs::path& path) -> std::string {
        try {
            OutputFolder::make(path.string());
        } catch (const UserError& error) {
            return error.what();
        }
        return "made";
    };
    EXPECT_EQ(sentence(root / "a" / "b"), "made");
    EXPECT_TRUE(fs::is_directory(root / "a" / "b"));
    EXPECT_EQ(sentence(root / "a"), "made") << "a folder already there is kept";
    EXPECT_EQ(sentence(root / "afile"), "\u201C" + (root / "afile").string() + "\u201D is a file, not a folder.");
    // Here the file is a parent of the requested path, so the expected reason is the system's own
    // ENOTDIR text.
    EXPECT_EQ(sentence(root / "afile" / "pictures"), "The folder \u201C" + (root / "afile" / "pictures").string() +
                                                         "\u201D couldn\u2019t be created: " + std::strerror(ENOTDIR) + ".");
    fs::remove_all(root);
}
