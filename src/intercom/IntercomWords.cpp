/*
 * Turns setting keys and port values into the words a reader sees. A setting key is split into
 * words, each word is respelled from a table, and the whole is capitalised; the key's group is
 * chosen separately by an ordered list of text tests. The port functions mostly give empty text
 * for a missing value, so a caller can tell "not recorded" from "Off".
 */
#include "intercom/IntercomWords.h"

#include <array>
#include <map>
#include <vector>

#include "intercom/IntercomText.h"
#include "util/Text.h"

namespace rigmere {

namespace txt = intercomText;

namespace {

// The keys must be lower case, since label() lowers each word before the lookup. The table is
// built on first use and then shared.
const std::map<std::string, std::string, std::less<>>& spelledWords() {
    static const std::map<std::string, std::string, std::less<>> table{
        {"pgm", "program"}, {"sa", "stage announce"}, {"btn", "button"},
        {"gpios", "GPIO"},  {"rmk", "RMK"},           {"ifb", "IFB"},
        {"gpo", "GPO"},     {"vox", "VOX"},           {"ms", "(ms)"},
    };
    return table;
}

// Matches anywhere in the text and minds case, so the keywords must be lower case like the text
// group() passes.
bool containsAny(std::string_view text, std::initializer_list<std::string_view> keywords) {
    for (auto keyword : keywords)
        if (text.find(keyword) != std::string_view::npos) return true;
    return false;
}

// Splits a lower-camel-case key where case rises or where digits meet
// non-digits.
std::vector<std::string> splitWords(std::string_view key) {
    std::vector<std::string> words;
    std::string current;
    bool previousUpper = false;
    bool previousNumeric = false;
    for (auto character : txt::characters(key)) {
        bool upper = txt::isUppercase(character);
        bool numeric = txt::isNumeric(character);
        // A run of capitals stays together, because only a rise from a character that isn't upper
        // case splits. "micGPIOs2" gives "mic", "GPIOs" and "2".
        if (!current.empty() && ((upper && !previousUpper) || numeric != previousNumeric)) {
            words.push_back(std::move(current));
            // A moved-from string has no specified content, so it is cleared before it is filled
            // again.
            current.clear();
        }
        current.append(character);
        previousUpper = upper;
        previousNumeric = numeric;
    }
    if (!current.empty()) words.push_back(std::move(current));
    return words;
}

std::string measure(std::optional<double> value) { return value ? txt::decimal(*value) : "\u2014"; }

}  // namespace

// "voxDelayMs" splits into "vox", "Delay" and "Ms" and becomes "VOX delay (ms)".
std::string IntercomSettingWords::label(std::string_view key) {
    auto words = splitWords(key);
    // "sidetoneEnabled" reads "Sidetone", as on or off is told by the value. A key that is just
    // "enabled" keeps its word, or the label would be empty.
    if (words.size() >= 2 && text::lower(words.back()) == "enabled") words.pop_back();
    std::string joined;
    for (size_t i = 0; i < words.size(); ++i) {
        std::string word = text::lower(words[i]);
        auto spelled = spelledWords().find(word);
        if (spelled != spelledWords().end()) word = spelled->second;
        if (i) joined += ' ';
        joined += word;
    }
    return txt::capitalized(joined);
}

// The first matching test wins, so the order is part of the rule: "pgmSidetone" is sidetone rather
// than program, and "micVolume" is microphone rather than listening. Moving a test can regroup
// existing keys.
IntercomSettingGroup IntercomSettingWords::group(std::string_view key) {
    std::string lowered = text::lower(key);
    std::string_view l = lowered;
    if (l.find("sidetone") != std::string_view::npos) return IntercomSettingGroup::sidetone;
    if (l.starts_with("pgm") || l.starts_with("program") || l.starts_with("rspgm")) return IntercomSettingGroup::program;
    // Needs the key in its original case: "saVolume" belongs to program because a capital follows
    // "sa", while a word such as "saturation" goes on to the later tests.
    if (key.starts_with("sa")) {
        auto characters = txt::characters(key);
        if (characters.size() >= 3 && txt::isUppercase(characters[2])) return IntercomSettingGroup::program;
    }
    if (l.find("mic") != std::string_view::npos) return IntercomSettingGroup::microphone;
    if (containsAny(l, {"alarm", "alert", "vibrat", "battery", "outofrange", "calltone"})) return IntercomSettingGroup::alerts;
    if (containsAny(l, {"headphone", "volume", "loudspeaker", "speaker", "linein", "portinputgain", "portoutputgain",
                        "eavesdropping", "listenagain"}))
        return IntercomSettingGroup::listening;
    if (containsAny(l, {"display", "brightness", "screensaver", "tallies", "menu", "rotate", "shiftpage", "btnmode",
                        "latch", "blackout", "flashlight", "buttonmode"}))
        return IntercomSettingGroup::panel;
    return IntercomSettingGroup::other;
}

// A gain of zero is a real value and gives "0 dB"; only a missing one gives empty text.
std::string IntercomWords::gain(std::optional<double> value) {
    if (!value) return {};
    return txt::decimal(*value) + " dB";
}

std::string IntercomWords::onOff(std::optional<bool> value) {
    if (!value) return {};
    return *value ? "On" : "Off";
}

// For "slow" with threshold -12 and no delay this gives "Slow (threshold -12, delay —)". The dash
// marks a missing measure within a setting that is otherwise known.
std::string IntercomWords::vox(const IntercomHardwarePort& port) {
    if (port.vox.empty()) return {};
    if (port.vox == "disabled") return "Off";
    return txt::capitalized(port.vox) + " (threshold " + measure(port.voxThreshold) + ", delay " +
           measure(port.voxDelay) + ")";
}

std::string IntercomWords::pinout(const IntercomHardwarePort& port) { return txt::capitalized(port.pinout); }

// An empty value stays empty, because capitalising empty text gives empty text.
std::string IntercomWords::dataPair(const IntercomHardwarePort& port) {
    if (port.serial == "disabled") return "Off";
    return txt::capitalized(port.serial);
}

std::string IntercomWords::channel(const IntercomHardwarePort& port) {
    if (port.channel.empty()) return {};
    // Talk-Listen is the ordinary case and goes unmentioned, as does a missing mode. Channel "A"
    // with mode "Talk" gives "A (Talk only)".
    if (port.mode == "Talk-Listen" || port.mode.empty()) return port.channel;
    return port.channel + " (" + port.mode + " only)";
}

// Uses the same mode words as IntercomLiveAddress::words(), so a change to one needs the same
// change in the other. An unknown mode is returned unchanged.
std::string IntercomWords::addressing(std::string_view mode) {
    if (mode == "static") return "Static";
    if (mode == "dhcp") return "DHCP";
    return std::string(mode);
}

}  // namespace rigmere
