/*
 * Checks the text rules around render shots: how settings are read, how file names and report
 * lines are put together, and how one string carries either a search text or a cue. The settings
 * come from a map through a lookup function, which keeps a value that is absent apart from one
 * that is empty. Results are compared by exact value, so a change of one character or one rounding
 * step fails here.
 */
#include <gtest/gtest.h>

#include <map>

#include "windows/common/model/RenderCue.h"
#include "windows/common/model/RenderShots.h"

using namespace rigmere;

// A readable number is held between 600 and 6000, while an absent or unreadable one gives 900:
// "-5" is a number and comes out as 600, "1e3" is refused and comes out as 900.
TEST(RenderShots, ShotHeightAcceptsFinitePlainDecimalsOnly) {
    const struct {
        std::optional<std::string> value;
        double height;
    } cases[] = {
        {std::nullopt, 900},  {"300", 600},        {"9000", 6000},   {"1200.5", 1200.5}, {"1200", 1200},
        {" 1200", 900},       {"1200 ", 900},      {"12px", 900},    {"", 900},          {"nan", 900},
        {"NaN", 900},         {"inf", 900},        {"-inf", 900},    {"infinity", 900},  {"0x4B0", 900},
        {"1e3", 900},         {"-5", 600},         {"+700", 700},    {".5", 600},        {"750.", 750},
        {"-", 900},           {".", 900},          {"1.2.3", 900},   {"６００", 900},
        {std::string(400, '9'), 900},  // beyond a double: infinite, so unusable
        {"0.3", 600},
    };
    for (const auto& c : cases) EXPECT_EQ(RenderShots::shotHeight(c.value), c.height) << c.value.value_or("(absent)");
    // Asked directly, since shotHeight raises 0.3 to 600 and would hide a parse that is slightly
    // off.
    EXPECT_EQ(RenderShots::plainDecimal("0.3"), 0.3);
}

TEST(RenderShots, EnvironmentCountsEmptyValuesAsPresent) {
    const std::map<std::string, std::string> set = {
        {"RIGMERE_SHOT_HEIGHT", "nan"}, {"RIGMERE_SHOT_SEARCH", ""}, {"RIGMERE_DUMP_TREE", ""}, {"RIGMERE_SHOT_CHANNEL", "PL 1"}};
    // nullopt stands for a variable that is not set; an empty string has to come through as a
    // value.
    const auto environment = RenderShots::Environment::read([&](const char* name) -> std::optional<std::string> {
        const auto it = set.find(name);
        if (it == set.end()) return std::nullopt;
        return it->second;
    });
    EXPECT_EQ(environment.shotHeight, 900);
    EXPECT_EQ(environment.shotSearch, std::optional<std::string>(""));
    EXPECT_TRUE(environment.dumpTree);
    EXPECT_EQ(environment.shotChannel, std::optional<std::string>("PL 1"));
    EXPECT_EQ(environment.shotSwitch, std::nullopt);
    EXPECT_EQ(environment.shotStrip, std::nullopt);
}

TEST(RenderShots, FileNamesAndOutputLines) {
    EXPECT_EQ(RenderShots::fileName("overview", RenderShots::appearances[0]), "overview-light.png");
    EXPECT_EQ(RenderShots::fileName("overview", RenderShots::appearances[1]), "overview-dark.png");
    EXPECT_EQ(RenderShots::shotLine("overview-dark.png", 2880, 1800), "shot overview-dark.png  2880x1800");
    EXPECT_EQ(RenderShots::noPictureLine("overview"), "SHOT FAILED (no rep): overview");
    EXPECT_EQ(RenderShots::noPngLine("overview"), "SHOT FAILED (no png): overview");
}

TEST(RenderCue, SearchTextsAndCuesAreToldApartByTheirFirstCharacter) {
    EXPECT_EQ(RenderCue().searchText(), std::nullopt);
    EXPECT_EQ(RenderCue("RF").searchText(), std::optional<std::string>("RF"));
    const RenderCue transmit = RenderCue::cue(RenderCue::Cue::transmit);
    // The hex escape ends before the t, which is no hex digit. A name starting with a to f would
    // need a split literal, or its first letter joins the escape.
    EXPECT_EQ(transmit.value(), "\x01transmit");
    EXPECT_TRUE(transmit.is(RenderCue::Cue::transmit));
    EXPECT_FALSE(transmit.is(RenderCue::Cue::flows));
    EXPECT_EQ(transmit.searchText(), std::nullopt);
    const RenderCue capital("\x01Transmit");  // no cue and no search
    EXPECT_EQ(capital.searchText(), std::nullopt);
    for (const auto cue : {RenderCue::Cue::transmit, RenderCue::Cue::unused, RenderCue::Cue::flows, RenderCue::Cue::select,
                           RenderCue::Cue::episode})
        EXPECT_FALSE(capital.is(cue));
    // A cue matches whole: one trailing space is enough to miss.
    EXPECT_FALSE(RenderCue("\x01transmit ").is(RenderCue::Cue::transmit));
}
