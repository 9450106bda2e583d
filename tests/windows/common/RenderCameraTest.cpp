/*
 * Drives RenderCamera with small pages and judges it by the picture files it leaves and the lines
 * it prints into a string stream. Cameras write into a temporary folder, and the printed text is
 * split into lines so that its order can be checked as well as its content. Where a test needs a
 * failure, or bytes it can recognise, it swaps the camera's capture or encode function for a
 * lambda before calling photograph. The last two tests cover the widget tree dump, first called
 * directly on a bare chain of widgets, then asked for through a shot.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <sstream>

#include "Grab.h"
#include "util/UserError.h"
#include "windows/common/PageFrame.h"
#include "windows/common/TileFlowLayout.h"
#include "windows/common/StripedTableView.h"
#include "windows/common/RenderCamera.h"
#include "windows/common/StatTile.h"
#include "windows/common/Tone.h"

using namespace rigmere;

namespace {

constexpr CameraTiming quick{2, 5};

// A small page of the shared pieces, as a window family would build one.
QWidget* testPage(bool dark, std::vector<bool>* darkSeen = nullptr) {
    // Each call leaves one entry, so a test can check both how often the page was built and in
    // which order of appearances.
    if (darkSeen) darkSeen->push_back(dark);
    auto* page = new PageFrame(new PageTitle(ShownText("Test page"), ShownText("The shared pieces on one page")));
    auto* tiles = new QWidget;
    auto* flow = new TileFlowLayout(tiles);
    flow->addWidget(new StatTile(ShownText("12"), ShownText("Roles"), false, false));
    flow->addWidget(new StatTile(ShownText("3"), ShownText("Need attention"), true, false));
    page->addContent(tiles);
    StripedTable table;
    table.title = "Channels";
    // The second column has no width of its own and shares what the first leaves.
    table.columns = {{"Name", 160.0}, {"Use", std::nullopt}};
    table.rows = {{"PL 1", "Production"}, {"PL 2", "Stage"}, {"IFB", ""}};
    page->addContent(new StripedTableView(table));
    return page;
}

// A closing newline adds no empty entry, so the size is the number of lines printed; empty text
// gives an empty list.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

}  // namespace

TEST(RenderCamera, PhotographsEachShotLightThenDark) {
    QTemporaryDir dir;
    // Neither folder of this path exists yet, so the camera has to make the parent too.
    const std::string outDir = dir.filePath(QStringLiteral("shots/nested")).toStdString();
    std::ostringstream out;
    RenderCamera camera(outDir, out, quick);
    std::vector<bool> darkSeen;
    camera.photograph({{"test-page", [&](bool dark) { return testPage(dark, &darkSeen); }},
                       {"second", [](bool dark) { return testPage(dark); }}},
                      RenderShots::shotHeight("300"));

    EXPECT_EQ(lines(out.str()), (std::vector<std::string>{"shot test-page-light.png  1440x600", "shot test-page-dark.png  1440x600",
                                                          "shot second-light.png  1440x600", "shot second-dark.png  1440x600"}));
    // Two entries mean the page is built afresh for each appearance, not built once and
    // recoloured.
    EXPECT_EQ(darkSeen, (std::vector<bool>{false, true}));
    const QImage light(QString::fromStdString(outDir + "/test-page-light.png"));
    const QImage dark(QString::fromStdString(outDir + "/test-page-dark.png"));
    // A file that is missing or unreadable loads as a null image, so the size has to hold before
    // pixels are read.
    ASSERT_EQ(light.size(), QSize(1440, 600));
    // The window ground under the page, in each appearance's tone.
    EXPECT_TRUE(test::near(light.pixelColor(1000, 500), Plate::day().ground));
    EXPECT_TRUE(test::near(dark.pixelColor(1000, 500), Plate::night().ground));
    QFile::copy(QString::fromStdString(outDir + "/test-page-light.png"), QStringLiteral(RIGMERE_UI_SHOTS "/camera-test-page-light.png"));
    QFile::copy(QString::fromStdString(outDir + "/test-page-dark.png"), QStringLiteral(RIGMERE_UI_SHOTS "/camera-test-page-dark.png"));

    // Again into the same folder: every file is replaced.
    std::ostringstream again;
    RenderCamera second(outDir, again, quick);
    // Fixed bytes instead of a real picture: finding them in the file proves the second run
    // overwrote the first.
    second.encode = [](const QImage&) { return std::optional<QByteArray>("again"); };
    second.photograph({{"test-page", [](bool dark) { return testPage(dark); }}}, 900);
    QFile replaced(QString::fromStdString(outDir + "/test-page-light.png"));
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    EXPECT_EQ(replaced.readAll(), QByteArray("again"));
    EXPECT_EQ(lines(again.str()).front(), "shot test-page-light.png  1440x900");
    EXPECT_FALSE(Appearance::isDark());  // the appearance it found is restored
}

TEST(RenderCamera, PicturesThatCannotBeMadeAreReportedAndTheRunGoesOn) {
    QTemporaryDir dir;
    std::ostringstream out;
    RenderCamera camera(dir.path().toStdString(), out, quick);
    int captures = 0;
    // Captures are counted across both shots. The 1st, first's light picture, comes back null; the
    // 2nd, first's dark one, is a good image that encode then refuses; the 3rd and 4th pass, so
    // second is complete.
    camera.capture = [&](QWidget* view) { return ++captures == 1 ? QImage() : view->grab().toImage(); };
    // The return type is spelled out because the two returns have different types, which a lambda
    // cannot deduce.
    camera.encode = [&](const QImage&) -> std::optional<QByteArray> {
        if (captures == 2) return std::nullopt;
        return QByteArray("png");
    };
    camera.photograph({{"first", [](bool dark) { return testPage(dark); }}, {"second", [](bool dark) { return testPage(dark); }}},
                      600);
    // A failure line carries the shot's name alone, without light or dark, and there is one for
    // each picture lost.
    EXPECT_EQ(lines(out.str()), (std::vector<std::string>{"SHOT FAILED (no rep): first", "SHOT FAILED (no png): first",
                                                          "shot second-light.png  1440x600", "shot second-dark.png  1440x600"}));
    // entryList sorts by name, so dark comes before light although it was written after it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("second-dark.png"), QStringLiteral("second-light.png")}));
}

TEST(RenderCamera, AnUnwritableFileStopsTheRunWithAnError) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("second-light.png"));  // a folder where the picture should go
    std::ostringstream out;
    RenderCamera camera(dir.path().toStdString(), out, quick);
    EXPECT_THROW(camera.photograph({{"first", [](bool dark) { return testPage(dark); }},
                                    {"second", [](bool dark) { return testPage(dark); }},
                                    {"third", [](bool dark) { return testPage(dark); }}},
                                   600),
                 UserError);
    // The error comes before second's light line is printed, and the pictures already made stay on
    // disk.
    EXPECT_EQ(lines(out.str()), (std::vector<std::string>{"shot first-light.png  1440x600", "shot first-dark.png  1440x600"}));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("first-dark.png"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("third-light.png"))));
}

TEST(RenderCamera, AnOutputFolderThatCannotBeMadeIsAnError) {
    QTemporaryDir dir;
    // The temporary QFile closes at the end of the statement and leaves an empty plain file
    // holding the name.
    QFile(dir.filePath(QStringLiteral("taken"))).open(QIODevice::WriteOnly);
    std::ostringstream out;
    EXPECT_THROW(RenderCamera(dir.filePath(QStringLiteral("taken")).toStdString(), out, quick), UserError);
    EXPECT_THROW(RenderCamera(dir.filePath(QStringLiteral("taken/below")).toStdString(), out, quick), UserError);
    // An empty list writes nothing and prints nothing.
    RenderCamera(dir.filePath(QStringLiteral("empty")).toStdString(), out, quick).photograph({}, 900);
    // All three cameras share this stream, so the two that threw printed nothing either.
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("empty"))).isEmpty());
}

TEST(RenderCamera, TreeDumpPrintsTenLevelsWithFramesAndHiddenViews) {
    QWidget root;
    // Lets the root count as shown, and its children with it, without a window appearing on the
    // screen.
    root.setAttribute(Qt::WA_DontShowOnScreen);
    root.setGeometry(0, 0, 300, 200);
    QWidget* parent = &root;
    // With the root as level one, the widget at depth 9 is the tenth and last level printed;
    // depths 10 and 11 must be left out. Each depth has its own frame: depth 9 sits at 9,18 and is
    // 100 - 9 = 91 wide.
    for (int depth = 1; depth <= 11; ++depth) {
        auto* child = new QWidget(parent);
        child->setGeometry(depth, 2 * depth, 100 - depth, 50);
        parent = child;
    }
    auto* hidden = new QWidget(&root);
    hidden->setGeometry(5, 6, 7, 8);
    hidden->hide();
    root.show();
    std::ostringstream out;
    RenderCamera::dumpTree(&root, out);
    const auto printed = lines(out.str());
    ASSERT_EQ(printed.size(), 11u);  // ten levels of the chain, and the hidden one
    EXPECT_EQ(printed[0], "QWidget 0,0 300x200");
    EXPECT_EQ(printed[1], "  QWidget 1,2 99x50");
    EXPECT_EQ(printed[9], std::string(18, ' ') + "QWidget 9,18 91x50");
    // The dump finishes the chain before turning to the root's second child, so this line comes
    // last, indented by one level.
    EXPECT_EQ(printed[10], "  QWidget 5,6 7x8 HIDDEN");
}

TEST(RenderCamera, TreeIsDumpedBeforeTheLightPictureOnlyWhenAsked) {
    QTemporaryDir dir;
    std::ostringstream out;
    RenderCamera camera(dir.path().toStdString(), out, quick);
    camera.encode = [](const QImage&) { return std::optional<QByteArray>("png"); };
    camera.photograph({{"overview", [](bool dark) { return testPage(dark); }, true}}, 600);
    const auto printed = lines(out.str());
    const auto light = std::find(printed.begin(), printed.end(), "shot overview-light.png  1440x600");
    ASSERT_NE(light, printed.end());
    // At least two lines come before the picture's, which the indexing below relies on.
    ASSERT_GT(light - printed.begin(), 1);
    EXPECT_EQ(printed[0], "QWidget 0,0 1440x600");
    // rfind from position 0 matches only at the start of the line, so whatever follows the frame
    // is left open. The page is a child of a plain widget of the same size.
    EXPECT_EQ(printed[1].rfind("  rigmere::PageFrame 0,0 1440x600", 0), 0u) << printed[1];
    // After the light picture: only shot lines.
    for (auto it = light; it != printed.end(); ++it) EXPECT_EQ(it->rfind("shot ", 0), 0u) << *it;
}
