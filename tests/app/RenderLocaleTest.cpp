// The windows read and write numbers the same whatever the user's locale:
// each window kind photographed by the render mode under a German locale
// (a decimal comma, a point for thousands) gives the very pictures it gives
// under the C locale.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <locale.h>
#include <map>

#include "ChildRun.h"
#include "CliRun.h"

namespace rigmere {
namespace {

#if defined(RIGMERE_WINDOWS) && defined(RIGMERE_APP_TESTS_DRAW)

using childtest::EnvironmentChanges;
using childtest::runProgram;
using childtest::Stdout;

const std::string examples = std::string(RIGMERE_EXAMPLES) + "/";

class RenderLocaleTest : public clitest::CliTest {};

EnvironmentChanges localeOf(const std::string& name) {
    return {{"LC_ALL", name},
            {"LANG", name},
            {"LANGUAGE", std::nullopt},
            {"QT_QPA_PLATFORM", "offscreen"},
            {"RIGMERE_SHOT_HEIGHT", "600"}};
}

// Every picture in a folder by its name, as bytes.
std::map<std::string, std::string> picturesIn(const std::string& folder) {
    std::map<std::string, std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".png") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        out[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(file), {});
    }
    return out;
}

TEST_F(RenderLocaleTest, EveryWindowKindDrawsTheSameUnderAGermanLocale) {
    // Without the German locale on the machine the program would fall back
    // to C and the comparison would prove nothing.
    const locale_t german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
    if (!german) GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/bootstrap installs locales-all)";
    freelocale(german);
    struct Kind {
        const char* name;
        std::string input;
    };
    // The console session carries EQ panels with their Q and gain figures.
    const Kind kinds[] = {
        {"preset", examples + "festival-stage.xml"},
        {"intercom", examples + "riverside-arena_2024-05-01_14-30.cca"},
        {"console", examples + "tour-show.ses"},
        {"switches", examples + "riverside-switches"},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // The two runs side by side: each is a whole program photographing
        // every page.
        auto render = [&](std::string locale) {
            return std::async(std::launch::async, [this, &kind, locale] {
                return runProgram({"--render", kind.input, path(std::string(kind.name) + "-" + locale)}, Stdout::pipe,
                                  std::chrono::minutes(5), localeOf(locale));
            });
        };
        auto plainRun = render("C.UTF-8");
        auto germanRun = render("de_DE.UTF-8");
        std::map<std::string, std::map<std::string, std::string>> pictures;
        for (auto* run : {&plainRun, &germanRun}) {
            const std::string locale = run == &plainRun ? "C.UTF-8" : "de_DE.UTF-8";
            const auto r = run->get();
            ASSERT_EQ(r.code, 0) << locale << ": " << r.err;
            pictures[locale] = picturesIn(path(std::string(kind.name) + "-" + locale));
        }
        const auto& plain = pictures["C.UTF-8"];
        const auto& german = pictures["de_DE.UTF-8"];
        ASSERT_FALSE(plain.empty());
        ASSERT_EQ(plain.size(), german.size());
        for (const auto& [name, bytes] : plain) {
            auto other = german.find(name);
            ASSERT_NE(other, german.end()) << name;
            EXPECT_TRUE(other->second == bytes) << name << " differs under de_DE.UTF-8";
        }
    }
}

#endif

}  // namespace
}  // namespace rigmere
