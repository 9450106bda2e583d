#pragma once
#include <QFont>
#include <filesystem>
#include <optional>
#include <vector>

// The report typeface (IBM Plex Sans and Mono), registered once per process
// from the first folder that holds font files, with the system fonts standing
// in when the faces are missing. Needs a QGuiApplication.
namespace rigmere::Fonts {

enum class Weight { regular, medium, semibold, bold, italic };

// Registers the report font files once per process; later calls return at once.
void registerFonts();

// False until registerFonts() has run; then true exactly when the regular,
// medium, semibold and bold Plex Sans faces can all be opened.
bool plexAvailable();

// The report font of a weight and size in points, fractions kept. Each
// weight and size is looked up once and then reused.
QFont font(Weight weight, double size);
QFont mono(Weight weight, double size);

// The steps of the folder search, apart so they can be tried on temporary folders.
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
// else the source tree's, for builds run from the build directory.
std::filesystem::path applicationFontsFolder();
// Replaces that folder for the rest of the process; only for tests, before
// the first registration.
void overrideApplicationFontsFolder(std::filesystem::path folder);

}  // namespace rigmere::Fonts
