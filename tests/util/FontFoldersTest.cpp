/*
 * Builds small font folders under the temporary directory and checks which one the search settles
 * on, then checks the order of the folders to search. The font files hold just an x, so the
 * outcomes rest on file names, not on font data.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "util/FontFolders.h"

namespace fs = std::filesystem;
using namespace rigmere;

namespace {
// The process id keeps parallel runs apart, and clearing first removes what an earlier run with
// the same id left.
fs::path makeFolder(const std::string& name, std::initializer_list<const char*> files) {
    fs::path folder = fs::temp_directory_path() / ("rigmere-fonts-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* file : files) std::ofstream(folder / file) << "x";
    return folder;
}
}  // namespace

TEST(FontFolders, FirstFolderWithFontFilesWinsAndDecidesTheFaces) {
    fs::path empty = makeFolder("empty", {"readme.txt"});
    fs::path partial = makeFolder("partial", {"IBMPlexSans-Regular.ttf", "IBMPlexSans-Bold.TTF"});
    fs::path whole = makeFolder("whole", {"IBMPlexSans-Regular.ttf", "IBMPlexSans-Medium.otf", "IBMPlexSans-SemiBold.ttf",
                                          "IBMPlexSans-Bold.ttf"});
    // The folder without fonts is passed over and whole ends the search: 4 files, not the 6 both
    // font folders hold.
    auto files = FontFolders::firstFontFiles({empty, whole, partial});
    ASSERT_EQ(files.size(), 4u);
    EXPECT_TRUE(FontFolders::holdsReportFaces(files));
    // A folder with some font files hides the later ones, even when it lacks faces.
    EXPECT_FALSE(FontFolders::holdsReportFaces(FontFolders::firstFontFiles({partial, whole})));
    EXPECT_FALSE(FontFolders::holdsReportFaces({}));
    for (const auto& f : {empty, partial, whole}) fs::remove_all(f);
}

TEST(FontFolders, CandidatesInOrder) {
    auto folders = FontFolders::candidateFolders(fs::path("/app/fonts"), "/env/fonts", "/cwd");
    ASSERT_EQ(folders.size(), 3u);
    EXPECT_EQ(folders[0], "/app/fonts");
    EXPECT_EQ(folders[1], "/env/fonts");
    EXPECT_EQ(folders[2], "/cwd/Assets/fonts");
    EXPECT_EQ(FontFolders::candidateFolders(std::nullopt, nullptr, "/cwd").size(), 1u);
}
