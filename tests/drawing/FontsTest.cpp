#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "drawing/Fonts.h"
#include "drawing/Ink.h"
#include "drawing/ReportTypes.h"
#include "drawing/TextStyle.h"

using namespace rigmere;
namespace fs = std::filesystem;

namespace {

struct TempFolder {
    fs::path path;
    TempFolder() {
        path = fs::temp_directory_path() / ("rigmere-fonts-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
    static int& counter() { static int n = 0; return n; }
    fs::path touch(const std::string& relative) const {
        fs::path p = path / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
        return p;
    }
};

std::vector<std::string> names(const std::vector<fs::path>& files) {
    std::vector<std::string> out;
    for (const auto& f : files) out.push_back(f.filename().string());
    return out;
}

}  // namespace

TEST(FontFolders, CandidatesInOrderAndFirstFolderWithFontsWins) {
    TempFolder app, env, cwd;
    app.touch("readme.txt");
    env.touch("B.TTF");
    env.touch("a.otf");
    env.touch("c.woff");
    env.touch("d.ttc");
    env.touch("e.otc");
    cwd.touch("Assets/fonts/z.ttf");

    const auto candidates = Fonts::candidateFolders(app.path, env.path.c_str(), cwd.path);
    ASSERT_EQ(candidates.size(), 3u);
    EXPECT_EQ(candidates[2], cwd.path / "Assets" / "fonts");
    // The application folder holds only a text file, so the search goes on;
    // capital extensions count, other font formats do not.
    EXPECT_EQ(names(Fonts::firstFontFiles(candidates)), (std::vector<std::string>{"B.TTF", "a.otf"}));

    app.touch("Plex.ttf");
    EXPECT_EQ(names(Fonts::firstFontFiles(candidates)), (std::vector<std::string>{"Plex.ttf"}));

    // Without the variable and with missing folders the working directory's folder is used.
    const auto fallback = Fonts::candidateFolders(app.path / "missing", nullptr, cwd.path);
    EXPECT_EQ(fallback.size(), 2u);
    EXPECT_EQ(names(Fonts::firstFontFiles(fallback)), (std::vector<std::string>{"z.ttf"}));
}

TEST(Fonts, ShippedPlexFacesAreRegistered) {
    Fonts::registerFonts();
    EXPECT_TRUE(Fonts::plexAvailable());
    struct Case { Fonts::Weight weight; int qtWeight; bool italic; };
    for (const Case& c : {Case{Fonts::Weight::regular, 400, false}, Case{Fonts::Weight::medium, 500, false},
                          Case{Fonts::Weight::semibold, 600, false}, Case{Fonts::Weight::bold, 700, false},
                          Case{Fonts::Weight::italic, 400, true}}) {
        QFontInfo sans(Fonts::font(c.weight, 9));
        EXPECT_EQ(sans.family(), "IBM Plex Sans");
        EXPECT_EQ(sans.weight(), c.qtWeight);
        EXPECT_EQ(sans.italic(), c.italic);
        QFontInfo mono(Fonts::mono(c.weight, 9));
        EXPECT_EQ(mono.family(), "IBM Plex Mono");
        EXPECT_FALSE(mono.italic());  // the mono italic asks for the upright regular
    }
    EXPECT_DOUBLE_EQ(Fonts::font(Fonts::Weight::regular, 6.8).pointSizeF(), 6.8);
}

// Registration happens once per process, so the missing-fonts case runs in a
// child process of its own. What stands in is Rigmere's choice (the system's
// general or fixed font, the weight kept, never a slanted face); which face
// the system supplies for it is the tests' own font set (the test
// environment's fontconfig file), the same on every machine. The exit code
// names the checks that failed, one bit each.
TEST(FontsDeathTest, MissingFontsFallBackToSystemFonts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            TempFolder empty;
            empty.touch("notes.txt");
            Fonts::overrideApplicationFontsFolder(empty.path);
            ::unsetenv("RIGMERE_FONTS_DIR");
            fs::current_path(empty.path);
            Fonts::registerFonts();
            int failed = 0;
            auto check = [&failed](int bit, bool ok) { failed |= ok ? 0 : 1 << bit; };
            check(0, !Fonts::plexAvailable());
            const QFont regular = Fonts::font(Fonts::Weight::regular, 9);
            const QFont italic = Fonts::font(Fonts::Weight::italic, 9);
            const QFont bold = Fonts::font(Fonts::Weight::bold, 9);
            const QFont mono = Fonts::mono(Fonts::Weight::regular, 9);
            check(1, regular.family() == QFontDatabase::systemFont(QFontDatabase::GeneralFont).family() &&
                         regular.weight() == QFont::Normal);
            check(2, !italic.italic() && italic.weight() == QFont::Normal);
            check(3, bold.weight() == QFont::Bold && !bold.italic());
            check(4, mono.family() == QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
            check(5, QFontInfo(regular).family() == "DejaVu Sans" && QFontInfo(regular).weight() == 400);
            check(6, !QFontInfo(italic).italic() && QFontInfo(bold).family() == "DejaVu Sans" &&
                         QFontInfo(bold).weight() == 700);
            check(7, QFontInfo(mono).family() == "DejaVu Sans Mono" && QFontInfo(mono).fixedPitch());
            // A second registration does nothing, even when fonts have appeared since.
            Fonts::overrideApplicationFontsFolder(RIGMERE_SOURCE_FONTS_DIR);
            Fonts::registerFonts();
            check(0, !Fonts::plexAvailable());
            fs::current_path(fs::temp_directory_path());
            fs::remove_all(empty.path);
            std::_Exit(failed);  // skips exit-time leak checks of the font libraries
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ReportStyles, InksPresetsAndCells) {
    EXPECT_EQ(Ink::rgb(0x26291F), Ink::ink());
    EXPECT_EQ(Ink::rgb(0x26291F, 0.35), Ink::rule());
    EXPECT_NEAR(Ink::hair().alphaF(), 0.14, 1e-3);
    EXPECT_EQ(Ink::warn().name(), "#96600f");

    EXPECT_EQ(TextStyle::running().with(TextAlign::right), TextStyle::runningRight());
    EXPECT_TRUE(TextStyle::colHead().uppercase);
    EXPECT_DOUBLE_EQ(TextStyle::colHead().tracking, 0.6);
    EXPECT_TRUE(TextStyle::footerCenter().singleLine);
    EXPECT_EQ(TextStyle::footerCenter().align, TextAlign::center);

    Cell plain("x");
    EXPECT_EQ(plain.kind, Cell::Kind::normal);
    EXPECT_EQ(plain.style(), TextStyle::cell());
    EXPECT_EQ(Cell("x", Cell::Kind::removed).style(), TextStyle::cellRemoved());
}
