/*
 * Turns environment variables into settings for the shots and formats the camera's names and
 * output lines. Environment::fromProcess hands getenv to Environment::read as the lookup, and read
 * passes the height through shotHeight and plainDecimal while keeping the other values as they
 * are. Nothing here keeps state, and bad height text falls back to a default instead of failing.
 */
#include "windows/common/model/RenderShots.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace rigmere::RenderShots {

std::optional<double> plainDecimal(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Counts digits on both sides of the point together, so ".5" and "5." pass this scan but "."
    // and "+" do not.
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    if (digits == 0 || i != text.size()) return std::nullopt;
    // Only a sign, digits and a point are left; from_chars reads them the
    // same in every locale. It takes no leading '+'.
    const std::string_view number = text.front() == '+' ? text.substr(1) : text;
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;  // out of range
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

double shotHeight(const std::optional<std::string>& value) {
    if (!value) return defaultShotHeight;
    const auto number = plainDecimal(*value);
    if (!number) return defaultShotHeight;
    // "300" gives 600 and "9000" gives 6000; a negative number is usable too and gives 600.
    return std::clamp(*number, minShotHeight, maxShotHeight);
}

Environment Environment::read(const std::function<std::optional<std::string>(const char*)>& lookup) {
    Environment environment;
    environment.shotHeight = RenderShots::shotHeight(lookup("RIGMERE_SHOT_HEIGHT"));
    environment.shotSearch = lookup("RIGMERE_SHOT_SEARCH");
    environment.shotSwitch = lookup("RIGMERE_SHOT_SWITCH");
    environment.shotStrip = lookup("RIGMERE_SHOT_STRIP");
    environment.shotChannel = lookup("RIGMERE_SHOT_CHANNEL");
    // Presence alone switches this on, so even an empty value or "0" does.
    environment.dumpTree = lookup("RIGMERE_DUMP_TREE").has_value();
    return environment;
}

Environment Environment::fromProcess() {
    return read([](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        // Absence must be caught here, since a std::string cannot be built from a null pointer.
        if (!value) return std::nullopt;
        return std::string(value);
    });
}

std::string fileName(std::string_view shot, const Appearance& appearance) {
    return std::string(shot) + "-" + appearance.label + ".png";
}

std::string shotLine(std::string_view fileName, int pixelWidth, int pixelHeight) {
    return "shot " + std::string(fileName) + "  " + std::to_string(pixelWidth) + "x" + std::to_string(pixelHeight);
}

std::string noPictureLine(std::string_view shot) { return "SHOT FAILED (no rep): " + std::string(shot); }
std::string noPngLine(std::string_view shot) { return "SHOT FAILED (no png): " + std::string(shot); }

}  // namespace rigmere::RenderShots
