/*
 * Takes pictures of real widgets into temporary folders, once through a camera callback and
 * otherwise through the command line's --render, and compares the printed shot lines with an
 * exact, ordered list. The command line reaches the photographer through the pointer given to
 * CLI::setPhotographer, so a test sets it to its own local object before CLI::run and back to null
 * before that object dies. The photographer's stream and the run's output are joined, in that
 * order, before the lines are compared. The code is built where RIGMERE_WINDOWS is defined.
 */
#ifdef RIGMERE_WINDOWS
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <sstream>
#include <vector>

#include "CliRun.h"
#include "app/WindowPhotographer.h"
#include "preset/PresetIndex.h"
#include "windows/common/RenderCamera.h"
#include "windows/dante/model/DanteShotsModel.h"

namespace rigmere {
namespace {

// Ends in a slash so that a file name can be appended as it is.
const std::string examples = std::string(RIGMERE_EXAMPLES) + "/";

TEST(WindowPhotographer, PhotographsWithTheCameraInTheWidgetApplication) {
    QTemporaryDir dir;
    std::ostringstream shots;
    CLI::WindowPhotographer photographer(shots, CameraTiming{1, 5});
    const std::string outDir = dir.filePath(QStringLiteral("pictures")).toStdString();
    photographer.photograph(outDir, [](RenderCamera& camera, const RenderShots::Environment&) {
        // The factory returns a new label without a parent, and the test keeps no pointer to it.
        // The 600 passed here comes back as the height in the printed 1440x600.
        camera.photograph({{"label", [](bool) { return new QLabel(QStringLiteral("A page")); }}}, 600);
    });
    EXPECT_EQ(shots.str(), "shot label-light.png  1440x600\nshot label-dark.png  1440x600\n");
    // The test names the folder "pictures" but does not create it, so this also shows that it was
    // made on the way.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(outDir + "/label-dark.png")));
}

TEST(WindowPhotographer, ConsoleFilesGetTheirEQSheetAndPages) {
    QTemporaryDir dir;
    std::ostringstream shots;
    CLI::WindowPhotographer photographer(shots, CameraTiming{1, 5});
    CLI::setPhotographer(&photographer);
    const std::string outDir = dir.filePath(QStringLiteral("log")).toStdString();
    std::ostringstream out, err;
    // The run may return no code at all; -1 stands in for that, so the comparison with 0 fails
    // instead of reading an empty optional.
    const int code = CLI::run({"--render", examples + "Log.txt", outDir}, out, err).value_or(-1);
    // Cleared before the checks, because the pointer refers to a local that is gone when the test
    // ends.
    CLI::setPhotographer(nullptr);
    EXPECT_EQ(code, 0) << err.str();
    // An engine log: its two pages, no EQ sheet. The sizes follow the scale.
    std::vector<std::string> names;
    std::istringstream lines(shots.str() + out.str());
    // Cuts at the two spaces before the pixel size. A line without them is kept whole, since find
    // gives npos, so a stray message would show up in the comparison.
    for (std::string line; std::getline(lines, line);) names.push_back(line.substr(0, line.find("  ")));
    EXPECT_EQ(names, (std::vector<std::string>{"shot console-log-light.png", "shot console-log-dark.png",
                                               "shot console-loads-light.png", "shot console-loads-dark.png"}));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(outDir + "/console-loads-dark.png")));
}


// The "shot" lines of a render run, without their pixel sizes.
std::vector<std::string> shotNames(const std::string& printed) {
    std::vector<std::string> names;
    std::istringstream lines(printed);
    // Drops the five characters of "shot " and stops at the double space: in "shot label-dark.png
    // 1440x600" the spaces start at 19, so 14 characters are taken. A line must have at least five
    // characters, or substr throws.
    for (std::string line; std::getline(lines, line);) names.push_back(line.substr(5, line.find("  ") - 5));
    return names;
}

TEST(WindowPhotographer, SwitchRigsGetTheirPagesInBothAppearances) {
    QTemporaryDir dir;
    std::ostringstream shots;
    CLI::WindowPhotographer photographer(shots, CameraTiming{1, 5});
    CLI::setPhotographer(&photographer);
    const std::string outDir = dir.filePath(QStringLiteral("rig")).toStdString();
    std::ostringstream out, err;
    const int code = CLI::run({"--render", examples + "riverside-switches", outDir}, out, err).value_or(-1);
    EXPECT_EQ(code, 0) << err.str();
    std::vector<std::string> expected;
    // The order matters: page by page, light before dark, so the eleven names give 22 lines.
    for (const char* name : {"switch-overview", "switch-vlans", "switch-multicast", "switch-av", "switch-management",
                             "switch-links", "switch-topology", "switch-checks", "switch-compare", "switch-device",
                             "switch-search"})
        for (const char* look : {"-light.png", "-dark.png"}) expected.push_back(std::string(name) + look);
    EXPECT_EQ(shotNames(shots.str() + out.str()), expected);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(outDir + "/switch-search-dark.png")));

    // Engage's tech-support file holds only the drawing: its two pages.
    std::ostringstream drawingShots, out2, err2;
    // A second photographer with its own stream, so the first run's 22 lines do not mix with
    // these. Setting it replaces the first one, which is still alive.
    CLI::WindowPhotographer drawingPhotographer(drawingShots, CameraTiming{1, 5});
    CLI::setPhotographer(&drawingPhotographer);
    const std::string drawingDir = dir.filePath(QStringLiteral("drawing")).toStdString();
    const int drawingCode =
        CLI::run({"--render", examples + "riverside-arena-techsupport.zip", drawingDir}, out2, err2).value_or(-1);
    CLI::setPhotographer(nullptr);
    EXPECT_EQ(drawingCode, 0) << err2.str();
    // Topology comes before links here, the reverse of their order in the full rig above.
    EXPECT_EQ(shotNames(drawingShots.str() + out2.str()),
              (std::vector<std::string>{"switch-topology-light.png", "switch-topology-dark.png", "switch-links-light.png",
                                        "switch-links-dark.png"}));
}

TEST(WindowPhotographer, DantePresetsGetTheirPagesThenWelcomeAndSidebar) {
    QTemporaryDir dir;
    std::ostringstream shots;
    CLI::WindowPhotographer photographer(shots, CameraTiming{1, 5});
    CLI::setPhotographer(&photographer);
    const std::string outDir = dir.filePath(QStringLiteral("preset")).toStdString();
    std::ostringstream out, err;
    const int code = CLI::run({"--render", examples + "festival-stage.xml", outDir}, out, err).value_or(-1);
    CLI::setPhotographer(nullptr);
    EXPECT_EQ(code, 0) << err.str();

    const PresetIndex index(CLI::readPreset(examples + "festival-stage.xml"));
    std::vector<std::string> expected;
    // The page names come from the model itself, so the test follows the example's content and
    // pins the order, the light and dark endings, and the four pictures that close the run.
    for (const auto& shot : DanteShotsModel::shots(index))
        for (const char* look : {"-light.png", "-dark.png"}) expected.push_back(shot.name + look);
    for (const char* name : {"welcome-light.png", "welcome-dark.png", "sidebar-light.png", "sidebar-dark.png"})
        expected.push_back(name);
    EXPECT_EQ(shotNames(shots.str() + out.str()), expected);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(outDir + "/overview-light.png")));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(outDir + "/sidebar-dark.png")));
}

TEST(WindowPhotographer, AnUnreadablePresetWritesNothing) {
    QTemporaryDir dir;
    std::ostringstream shots;
    CLI::WindowPhotographer photographer(shots, CameraTiming{1, 5});
    CLI::setPhotographer(&photographer);
    const std::string outDir = dir.filePath(QStringLiteral("never")).toStdString();
    std::ostringstream out, err;
    // The preset itself can be read; it is the older one to compare with that does not exist. One
    // bad input must stop the run before the first picture.
    const int code =
        CLI::run({"--render", examples + "festival-stage.xml", outDir, "--compare", "/nowhere/older.xml"}, out, err)
            .value_or(-1);
    CLI::setPhotographer(nullptr);
    EXPECT_EQ(code, 1);
    // rfind with position 0 can match at the start alone, so this asks whether the text begins
    // with "error: ".
    EXPECT_EQ(err.str().rfind("error: ", 0), 0u) << err.str();
    EXPECT_EQ(shots.str(), "");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(outDir))) << "the folder is made only once all is read";
}

}  // namespace
}  // namespace rigmere
#endif
