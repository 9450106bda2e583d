#ifdef RIGMERE_WINDOWS
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <sstream>

#include "CliRun.h"
#include "app/WindowPhotographer.h"
#include "windows/common/RenderCamera.h"

namespace rigmere {
namespace {

const std::string examples = std::string(RIGMERE_EXAMPLES) + "/";

TEST(WindowPhotographer, KindsWithoutTheirWindowYetRefuse) {
    std::ostringstream shots;
    CLI::WindowPhotographer photographer(shots);
    CLI::setPhotographer(&photographer);
    std::ostringstream out, err;
    const int code = CLI::run({"--render", examples + "tour-show.ses", "out"}, out, err).value_or(-1);
    CLI::setPhotographer(nullptr);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(err.str(), "error: This build of Rigmere has no windows, so it has nothing to photograph.\n");
    EXPECT_EQ(out.str() + shots.str(), "");
}

TEST(WindowPhotographer, PhotographsWithTheCameraInTheWidgetApplication) {
    QTemporaryDir dir;
    std::ostringstream shots;
    CLI::WindowPhotographer photographer(shots, CameraTiming{1, 5});
    const std::string outDir = dir.filePath(QStringLiteral("pictures")).toStdString();
    photographer.photograph(outDir, [](RenderCamera& camera, const RenderShots::Environment&) {
        camera.photograph({{"label", [](bool) { return new QLabel(QStringLiteral("A page")); }}}, 600);
    });
    EXPECT_EQ(shots.str(), "shot label-light.png  1440x600\nshot label-dark.png  1440x600\n");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(outDir + "/label-dark.png")));
}

}  // namespace
}  // namespace rigmere
#endif
