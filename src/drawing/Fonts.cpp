#include "drawing/Fonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QString>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <system_error>

#include "util/Text.h"

namespace fs = std::filesystem;

namespace rigmere::Fonts {
namespace {

std::atomic<bool> registered{false};
std::atomic<bool> plexFound{false};
std::optional<fs::path>& applicationFolderOverride() {
    static std::optional<fs::path> folder;
    return folder;
}

// Qt opens faces by family and style, not by PostScript name, so each face a
// report asks for is named by the family and the style name in its file.
struct Face {
    const char* family;
    const char* style;
    QFont::Weight weight;
    bool italic;
};

Face sansFace(Weight w) {
    switch (w) {
        case Weight::regular: return {"IBM Plex Sans", "Regular", QFont::Normal, false};
        case Weight::medium: return {"IBM Plex Sans", "Medium", QFont::Medium, false};
        case Weight::semibold: return {"IBM Plex Sans", "SemiBold", QFont::DemiBold, false};
        case Weight::bold: return {"IBM Plex Sans", "Bold", QFont::Bold, false};
        case Weight::italic: return {"IBM Plex Sans", "Italic", QFont::Normal, true};
    }
    return {"IBM Plex Sans", "Regular", QFont::Normal, false};
}

Face monoFace(Weight w) {
    switch (w) {
        case Weight::medium: return {"IBM Plex Mono", "Medium", QFont::Medium, false};
        case Weight::semibold: return {"IBM Plex Mono", "SemiBold", QFont::DemiBold, false};
        case Weight::bold: return {"IBM Plex Mono", "Bold", QFont::Bold, false};
        case Weight::regular:
        case Weight::italic: return {"IBM Plex Mono", "Regular", QFont::Normal, false};
    }
    return {"IBM Plex Mono", "Regular", QFont::Normal, false};
}

// The system stand-in keeps the weight; an italic asks for the upright regular.
QFont::Weight fallbackWeight(Weight w) {
    switch (w) {
        case Weight::medium: return QFont::Medium;
        case Weight::semibold: return QFont::DemiBold;
        case Weight::bold: return QFont::Bold;
        case Weight::regular:
        case Weight::italic: return QFont::Normal;
    }
    return QFont::Normal;
}

bool canOpen(const Face& face) {
    const QString family = QString::fromUtf8(face.family);
    return QFontDatabase::hasFamily(family) && QFontDatabase::styles(family).contains(QString::fromUtf8(face.style));
}

// Outlines without hinting, sized on the 72-dpi report device: the same text
// then measures the same whether or not a painter is drawing it.
QFont prepared(QFont f, double size) {
    f.setPointSizeF(size > 0 ? size : 1);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    f.setKerning(true);
    return f;
}

QFont faceFont(const Face& face, double size) {
    QFont f;
    f.setFamilies({QString::fromUtf8(face.family)});
    f.setWeight(face.weight);
    f.setItalic(face.italic);
    return prepared(f, size);
}

QFont systemFont(QFontDatabase::SystemFont which, Weight w, double size) {
    QFont f = QFontDatabase::systemFont(which);
    f.setWeight(fallbackWeight(w));
    f.setItalic(false);
    return prepared(f, size);
}

fs::path executableFolder() {
    if (QCoreApplication::instance()) return fs::path(QCoreApplication::applicationDirPath().toStdString());
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

}  // namespace

std::vector<fs::path> candidateFolders(const std::optional<fs::path>& applicationFonts, const char* fontsDirVariable,
                                       const fs::path& workingDirectory) {
    std::vector<fs::path> folders;
    if (applicationFonts) folders.push_back(*applicationFonts);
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

fs::path applicationFontsFolder() {
    if (applicationFolderOverride()) return *applicationFolderOverride();
    std::error_code ec;
    fs::path beside = executableFolder() / "resources" / "fonts";
    if (fs::is_directory(beside, ec)) return beside;
#ifdef RIGMERE_SOURCE_FONTS_DIR
    return fs::path(RIGMERE_SOURCE_FONTS_DIR);
#else
    return beside;
#endif
}

void overrideApplicationFontsFolder(fs::path folder) { applicationFolderOverride() = std::move(folder); }

void registerFonts() {
    if (registered.exchange(true)) return;
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    const auto files = firstFontFiles(candidateFolders(applicationFontsFolder(), std::getenv("RIGMERE_FONTS_DIR"), cwd));
    for (const fs::path& file : files) QFontDatabase::addApplicationFont(QString::fromStdString(file.string()));
    plexFound = canOpen(sansFace(Weight::regular)) && canOpen(sansFace(Weight::bold)) &&
                canOpen(sansFace(Weight::semibold)) && canOpen(sansFace(Weight::medium));
}

bool plexAvailable() { return plexFound; }

QFont font(Weight weight, double size) {
    registerFonts();
    const Face face = sansFace(weight);
    if (canOpen(face)) return faceFont(face, size);
    return systemFont(QFontDatabase::GeneralFont, weight, size);
}

QFont mono(Weight weight, double size) {
    registerFonts();
    const Face face = monoFace(weight);
    if (canOpen(face)) return faceFont(face, size);
    return systemFont(QFontDatabase::FixedFont, weight, size);
}

}  // namespace rigmere::Fonts
