#pragma once
#include <filesystem>
#include <optional>
#include <vector>

// Where the report fonts are looked for, without any drawing library: the
// command line needs to know whether the report typeface is there without
// paying for a GUI start-up.
namespace rigmere::FontFolders {

// Candidates in order: the application's own fonts folder (when known), the
// folder named by RIGMERE_FONTS_DIR (when set), "Assets/fonts" under cwd.
std::vector<std::filesystem::path> candidateFolders(const std::optional<std::filesystem::path>& applicationFonts,
                                                    const char* fontsDirVariable,
                                                    const std::filesystem::path& workingDirectory);

// The .otf and .ttf files (extension in any case) directly inside a folder,
// sorted by name; empty when the folder cannot be listed.
std::vector<std::filesystem::path> fontFilesIn(const std::filesystem::path& folder);

// The font files of the first candidate that has any.
std::vector<std::filesystem::path> firstFontFiles(const std::vector<std::filesystem::path>& candidates);

// The application's own fonts folder: "resources/fonts" beside the executable,
// else "share/rigmere/fonts" of an installed prefix, else the source tree's,
// for builds run from the build directory.
std::filesystem::path applicationFontsFolder(const std::filesystem::path& executableFolder);

// The folder of the running executable; empty when it cannot be told.
std::filesystem::path executableFolder();

// The font files that would be registered at start-up for this process.
std::vector<std::filesystem::path> filesToRegister(const std::filesystem::path& applicationFonts);

// True when the files hold the regular, medium, semibold and bold faces of the
// report typeface, judged by their file names.
bool holdsReportFaces(const std::vector<std::filesystem::path>& files);

}  // namespace rigmere::FontFolders
