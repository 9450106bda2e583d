/*
 * Turns a weight and size into a QFont. Both public getters go through one locked cache; a miss
 * registers the font files, checks whether the wanted Plex face can be opened, and builds either
 * that face or a system font at the same weight. The folder search itself is forwarded to
 * FontFolders, with the application's folder taken from the override when one is set. Registration
 * happens once per process, so the override has to be in place before the first font is requested.
 */
#include "drawing/Fonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QString>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <tuple>
#include <system_error>

#include "util/FontFolders.h"

namespace fs = std::filesystem;

namespace rigmere::Fonts {
namespace {

std::atomic<bool> registered{false};
std::atomic<bool> plexFound{false};
// An empty optional means no override, so the folder is then worked out from the executable's
// location.
std::optional<fs::path>& applicationFolderOverride() {
    static std::optional<fs::path> folder;
    return folder;
}

// Qt opens faces by family and style, not by PostScript name, so each face a
// report asks for is named by the family and the style name in its file.
struct Face {
    const char* family;
    const char* style;
    // Weight and italic are what faceFont() asks Qt for, while style is only compared in
    // canOpen(); the three must describe the same face.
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
        // Italic shares the upright Regular here, so a monospaced italic request comes out
        // upright.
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
    // The style name must match the database's spelling exactly, capitals included; a family that
    // lacks just this style counts as not openable.
    return QFontDatabase::hasFamily(family) && QFontDatabase::styles(family).contains(QString::fromUtf8(face.style));
}

// Outlines without hinting, sized in (fractional) points: the same text
// then measures the same whether or not a painter is drawing it.
QFont prepared(QFont f, double size) {
    // Qt accepts only point sizes above zero, so zero or a negative size becomes 1 point.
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
    // Qt knows the application's folder only once an application object exists; before that the
    // path comes from FontFolders.
    if (QCoreApplication::instance()) return fs::path(QCoreApplication::applicationDirPath().toStdString());
    return FontFolders::executableFolder();
}

}  // namespace

std::vector<fs::path> candidateFolders(const std::optional<fs::path>& applicationFonts, const char* fontsDirVariable,
                                       const fs::path& workingDirectory) {
    return FontFolders::candidateFolders(applicationFonts, fontsDirVariable, workingDirectory);
}

std::vector<fs::path> fontFilesIn(const fs::path& folder) { return FontFolders::fontFilesIn(folder); }

std::vector<fs::path> firstFontFiles(const std::vector<fs::path>& candidates) {
    return FontFolders::firstFontFiles(candidates);
}

fs::path applicationFontsFolder() {
    if (applicationFolderOverride()) return *applicationFolderOverride();
    return FontFolders::applicationFontsFolder(executableFolder());
}

void overrideApplicationFontsFolder(fs::path folder) { applicationFolderOverride() = std::move(folder); }

void registerFonts() {
    // The exchange sets the flag and reads its old value in one step, so only the first caller
    // goes on to add files.
    if (registered.exchange(true)) return;
    const auto files = FontFolders::filesToRegister(applicationFontsFolder());
    for (const fs::path& file : files) QFontDatabase::addApplicationFont(QString::fromStdString(file.string()));
    // Mono and italic faces are not part of this test, so it can be true while one of those still
    // falls back to a system font.
    plexFound = canOpen(sansFace(Weight::regular)) && canOpen(sansFace(Weight::bold)) &&
                canOpen(sansFace(Weight::semibold)) && canOpen(sansFace(Weight::medium));
}

bool plexAvailable() { return plexFound; }

namespace {

// Each face is looked up in the font database once per weight and size and
// then reused: diagrams ask for their fonts on every label they draw.
QFont cachedFont(bool monospaced, Weight weight, double size) {
    using Key = std::tuple<bool, Weight, double>;
    static std::mutex lock;
    static std::map<Key, QFont> made;
    const Key key{monospaced, weight, size};
    std::lock_guard<std::mutex> guard(lock);
    // The size is compared exactly, so 9 and 9.5 are separate entries. A hit returns before
    // registration is considered, since the miss that made the entry already went through it.
    if (auto it = made.find(key); it != made.end()) return it->second;
    registerFonts();
    const Face face = monospaced ? monoFace(weight) : sansFace(weight);
    QFont f = canOpen(face) ? faceFont(face, size)
                            : systemFont(monospaced ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont, weight, size);
    made.emplace(key, f);
    return f;
}

}  // namespace

QFont font(Weight weight, double size) { return cachedFont(false, weight, size); }

QFont mono(Weight weight, double size) { return cachedFont(true, weight, size); }

}  // namespace rigmere::Fonts
