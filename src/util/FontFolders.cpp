/*
 * Finds font files by trying folders in a fixed order and taking those of the first that holds
 * any; folders are never merged. filesToRegister runs the whole search, with the application's
 * folder ahead of the environment's and the working directory's. A folder that is missing or can't
 * be listed counts as empty, so the search moves on.
 */
#include "util/FontFolders.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "util/Text.h"

namespace fs = std::filesystem;

namespace rigmere::FontFolders {

std::vector<fs::path> candidateFolders(const std::optional<fs::path>& applicationFonts, const char* fontsDirVariable,
                                       const fs::path& workingDirectory) {
    std::vector<fs::path> folders;
    if (applicationFonts) folders.push_back(*applicationFonts);
    // Null, as getenv gives for an unset variable, adds no candidate.
    if (fontsDirVariable) folders.emplace_back(fontsDirVariable);
    folders.push_back(workingDirectory / "Assets" / "fonts");
    return folders;
}

std::vector<fs::path> fontFilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) return files;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const std::string ext = text::asciiLower(it->path().extension().string());
        if (ext == ".otf" || ext == ".ttf") files.push_back(it->path());
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<fs::path> firstFontFiles(const std::vector<fs::path>& candidates) {
    for (const fs::path& folder : candidates) {
        std::vector<fs::path> files = fontFilesIn(folder);
        if (!files.empty()) return files;
    }
    return {};
}

// Expects no trailing slash, since the prefix is the parent: "/usr/bin" leads to
// "/usr/share/rigmere/fonts". The last resort is returned unchecked, and fontFilesIn finds nothing
// there if it doesn't exist.
fs::path applicationFontsFolder(const fs::path& executableFolder) {
    std::error_code ec;
    fs::path beside = executableFolder / "resources" / "fonts";
    if (fs::is_directory(beside, ec)) return beside;
    // An installed copy keeps its fonts in the shared data folder of its prefix.
    fs::path installed = executableFolder.parent_path() / "share" / "rigmere" / "fonts";
    if (fs::is_directory(installed, ec)) return installed;
#ifdef RIGMERE_SOURCE_FONTS_DIR
    return fs::path(RIGMERE_SOURCE_FONTS_DIR);
#else
    return beside;
#endif
}

fs::path executableFolder() {
    std::error_code ec;
    // The link names the running program's own file, however it was started.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

std::vector<fs::path> filesToRegister(const fs::path& applicationFonts) {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return firstFontFiles(candidateFolders(applicationFonts, std::getenv("RIGMERE_FONTS_DIR"), cwd));
}

// Each face must match a whole file name without its extension, in any case:
// "IBMPlexSans-Bold.otf" counts, "IBMPlexSans-BoldItalic.otf" doesn't. One missing face, or an
// empty list, gives false.
bool holdsReportFaces(const std::vector<fs::path>& files) {
    const char* const faces[] = {"ibmplexsans-regular", "ibmplexsans-medium", "ibmplexsans-semibold", "ibmplexsans-bold"};
    for (const char* face : faces) {
        bool found = std::any_of(files.begin(), files.end(),
                                 [&](const fs::path& file) { return text::asciiLower(file.stem().string()) == face; });
        if (!found) return false;
    }
    return true;
}

}  // namespace rigmere::FontFolders
