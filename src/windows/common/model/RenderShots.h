#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What the render mode's camera says and reads, apart from any window: the
// steering environment variables, the picture names and the output lines.
namespace rigmere::RenderShots {

// A finite number written as plain decimals: an optional sign, digits and an
// optional fraction ("1200", "1200.5", "-3", ".5"). Anything else ("nan",
// "inf", "0x4B0", "1e3", " 1200", "12px", "") gives none.
std::optional<double> plainDecimal(std::string_view text);

inline constexpr double defaultShotHeight = 900, minShotHeight = 600, maxShotHeight = 6000;

// The list shots' window height from RIGMERE_SHOT_HEIGHT's value (none when
// the variable is absent): a plain decimal raised to at least 600 and
// lowered to at most 6000; 900 when absent or unusable.
double shotHeight(const std::optional<std::string>& value);

// The process environment as the shot lists read it. A variable present
// with an empty value counts as present.
struct Environment {
    double shotHeight = defaultShotHeight;           // RIGMERE_SHOT_HEIGHT
    std::optional<std::string> shotSearch;           // RIGMERE_SHOT_SEARCH
    std::optional<std::string> shotSwitch;           // RIGMERE_SHOT_SWITCH
    std::optional<std::string> shotStrip;            // RIGMERE_SHOT_STRIP
    std::optional<std::string> shotChannel;          // RIGMERE_SHOT_CHANNEL
    bool dumpTree = false;                           // RIGMERE_DUMP_TREE

    // Reads each variable through `lookup` (none: absent).
    static Environment read(const std::function<std::optional<std::string>(const char* name)>& lookup);
    static Environment fromProcess();
};

// The two appearances every picture is taken in, light first.
struct Appearance {
    const char* label;
    bool dark;
};
inline constexpr Appearance appearances[] = {{"light", false}, {"dark", true}};

// "overview" in the dark appearance is "overview-dark.png".
std::string fileName(std::string_view shot, const Appearance& appearance);
// "shot overview-dark.png  2880x1800"
std::string shotLine(std::string_view fileName, int pixelWidth, int pixelHeight);
// "SHOT FAILED (no rep): overview", "SHOT FAILED (no png): overview"
std::string noPictureLine(std::string_view shot);
std::string noPngLine(std::string_view shot);

}  // namespace rigmere::RenderShots
