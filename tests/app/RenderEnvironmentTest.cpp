// The render mode run as its users run it, in an environment of their own:
// the program itself, with what a desktop or a shell may have set.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "ChildRun.h"
#include "CliRun.h"

namespace rigmere {
namespace {

#if defined(RIGMERE_WINDOWS) && defined(RIGMERE_APP_TESTS_DRAW)

using childtest::EnvironmentChanges;
using childtest::runProgram;
using childtest::Stdout;

const std::string examples = std::string(RIGMERE_EXAMPLES) + "/";

class RenderEnvironmentTest : public clitest::CliTest {};

// Every "shot " line's name and pixel size.
std::vector<std::pair<std::string, std::string>> shotSizes(const std::string& out) {
    std::vector<std::pair<std::string, std::string>> shots;
    static const std::regex line("^shot (\\S+)  ([0-9]+x[0-9]+)$");
    std::istringstream lines(out);
    for (std::string text; std::getline(lines, text);) {
        std::smatch m;
        if (std::regex_match(text, m, line)) shots.emplace_back(m[1], m[2]);
    }
    return shots;
}

// A desktop's scale and a height below the window's own minimum: the
// pictures keep the mode's scale of two, and the asked height wins.
TEST_F(RenderEnvironmentTest, AskedHeightAndTheModesOwnScaleWin) {
    const EnvironmentChanges desktop = {{"QT_SCALE_FACTOR", "1.25"},
                                        {"QT_SCREEN_SCALE_FACTORS", "1.5"},
                                        {"QT_QPA_PLATFORM", "offscreen"},
                                        {"RIGMERE_SHOT_HEIGHT", "300"}};
    auto r = runProgram({"--render", examples + "riverside-switches", path("shots")}, Stdout::pipe,
                        std::chrono::minutes(5), desktop);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto shots = shotSizes(r.out);
    ASSERT_FALSE(shots.empty()) << r.out;
    // 300 is raised to 600 points; two pixels a point.
    for (const auto& [name, size] : shots) EXPECT_EQ(size, "2880x1200") << name;
}

// A platform that cannot start (X11 with no display behind the name) ends
// each drawing mode, and the windowed start, with an error line and code 1,
// not an abort; with no display named at all the windowed start says so.
TEST_F(RenderEnvironmentTest, APlatformThatCannotStartIsAnErrorLine) {
    const EnvironmentChanges unreachable = {
        {"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":4242"}, {"WAYLAND_DISPLAY", std::nullopt}};
    // As a shell leaves it: the platform is Qt's own choice.
    const EnvironmentChanges unreachableByDefault = {
        {"QT_QPA_PLATFORM", std::nullopt}, {"DISPLAY", ":4242"}, {"WAYLAND_DISPLAY", std::nullopt}};
    const EnvironmentChanges none = {
        {"QT_QPA_PLATFORM", std::nullopt}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
    const struct {
        std::vector<std::string> args;
        const EnvironmentChanges& environment;
        std::string reason;
    } runs[] = {
        {{"--render", examples + "tour-show.ses", path("shots")}, unreachable, "could not connect to display :4242"},
        {{"--pdf", examples + "festival-stage.xml", path("report.pdf")}, unreachable,
         "could not connect to display :4242"},
        {{examples + "Log.txt"}, unreachable, "could not connect to display :4242"},
        {{examples + "Log.txt"}, unreachableByDefault, "could not connect to display :4242"},
        {{examples + "Log.txt"}, none, "There is no display to show Rigmere's windows on."},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(::testing::PrintToString(run.args) + " with " + ::testing::PrintToString(run.environment));
        auto r = runProgram(run.args, Stdout::pipe, std::chrono::seconds(60), run.environment);
        EXPECT_EQ(r.code, std::optional<int>(1)) << r.err;
        EXPECT_TRUE(r.err.starts_with("error: ")) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(run.reason), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

#endif

}  // namespace
}  // namespace rigmere
