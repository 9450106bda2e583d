/*
 * Checks the words shown for stored intercom codes: device models, key modes and slots, setting
 * names, gains and port settings. Each test fills in a small value or calls a static function,
 * then compares the text that comes back, often from a table of rows. Unknown codes are tried
 * beside known ones because the fallbacks differ: some raise the first letter, others hand the
 * code back untouched.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "IntercomBuilders.h"
#include "intercom/IntercomWords.h"

using namespace rigmere;
using namespace rigmere::testing;

TEST(IntercomWords, DeviceTitlesOrdersAndCounts) {
    EXPECT_EQ(IntercomDevice("NEP").counted(1), "1 Arcadia Central Station");
    EXPECT_EQ(IntercomDevice("HKB-2X").counted(1), "1 HKB-2X Speaker Station");
    EXPECT_EQ(IntercomDevice("HKB-2X").counted(2), "2 HKB-2X Speaker Stations");
    EXPECT_EQ(IntercomDevice("HKB-2X").counted(0), "0 HKB-2X Speaker Stations");
    EXPECT_EQ(IntercomDevice("XYZ").counted(3), "3 XYZs");
    EXPECT_EQ(IntercomDevice("").title(), "");
    EXPECT_EQ(IntercomDevice("FSII-BP").title(), "FreeSpeak II beltpack");
    EXPECT_EQ(IntercomDevice("E-BP").order(), 4);
    // An unknown model ranks 5, after E-BP at 4 but before NEP at 6.
    EXPECT_EQ(IntercomDevice("XYZ").order(), 5);
    EXPECT_EQ(IntercomDevice("NEP").order(), 6);
}

TEST(IntercomWords, TalkModesAndBehaviours) {
    IntercomKey key;
    // é takes two bytes in UTF-8, so the last row fails if the fallback raises a single byte
    // instead of a whole character.
    for (auto [mode, words] : std::vector<std::pair<std::string, std::string>>{
             {"latching", "Latching"}, {"non-latching", "Non-latching"}, {"disabled", "Talk key disabled"},
             {"", ""}, {"momentary", "Momentary"}, {"élan", "Élan"}}) {
        key.talkMode = mode;
        EXPECT_EQ(key.latch(), words) << mode;
    }
    // Codes match by exact case: "talk" becomes "Talk-Only", while "TALK" comes back as it was.
    for (auto [activation, words] : std::vector<std::pair<std::string, std::string>>{
             {"talk", "Talk-Only"}, {"talkforcelisten", "Talk and Forced Listen"},
             {"forcetalkforcelisten", "Force Talk and Force Listen"}, {"TALK", "TALK"}, {"", ""}}) {
        key.activation = activation;
        EXPECT_EQ(key.behaviour(), words) << activation;
    }
    EXPECT_EQ(IntercomKey::behaviourNames().size(), 7u);
}

// Slots count from zero. Four keys are lettered, so slot 2 is "Key C"; slot 4 lies past the end of
// keys, so its title must come from the model without reading an element there.
TEST(IntercomWords, KeySlotTitles) {
    auto station = role(1, "A", "HRM-4X");
    station.keys.resize(4);
    auto beltpack = role(2, "B", "FSII-BP");
    beltpack.keys.resize(4);
    EXPECT_EQ(station.keyTitle(4), "Program");
    EXPECT_EQ(beltpack.keyTitle(4), "Reply");
    EXPECT_EQ(station.keyTitle(2), "Key C");
    EXPECT_EQ(station.keyTitle(0), "Key A");

    // The kind of the key wins over its place: slot 1 would otherwise read "Key B".
    station.keys[1] = keyOf(IntercomKey::Kind::reply);
    EXPECT_EQ(station.keyTitle(1), "Reply");

    auto eight = role(3, "C", "HRM-4X");
    // The model matches the four-key station's, so the number of keys alone switches letters to
    // numbers: slot 0 becomes "Key 1".
    eight.keys.resize(8);
    EXPECT_EQ(eight.keyTitle(0), "Key 1");
    EXPECT_EQ(eight.keyTitle(7), "Key 8");
    eight.keys[0] = programKey(1);
    EXPECT_EQ(eight.keyTitle(0), "Program");
}

TEST(IntercomSettingWords, Labels) {
    // Keys split at capitals and digits, and known short forms are spelled out or capitalised. A
    // closing "Enabled" is dropped unless it is the whole key. A run of capitals is not split,
    // hence "Voxthreshold".
    for (auto [key, label] : std::vector<std::pair<std::string, std::string>>{
             {"headphoneGain", "Headphone gain"},
             {"pgmLabel", "Program label"},
             {"talkBtnMode", "Talk button mode"},
             {"rsPgmEnabled", "Rs program"},
             {"saEnabled", "Stage announce"},
             {"logicInput1", "Logic input 1"},
             {"gpios", "GPIO"},
             {"VOXThreshold", "Voxthreshold"},
             {"enabled", "Enabled"},
             {"", ""},
             {"123", "123"},
             {"voxDelayMs", "VOX delay (ms)"},
             {"ifbLevel2Enabled", "IFB level 2"},
             {"micÉtat", "Mic état"},
         }) {
        EXPECT_EQ(IntercomSettingWords::label(key), label) << key;
    }
}

TEST(IntercomSettingWords, Groups) {
    using G = IntercomSettingGroup;
    // A key that fits two groups depends on which one wins: "sidetoneMicLevel" is sidetone, not
    // microphone. The "sa" prefix needs a capitalised word after it, which keeps "sample" out of
    // the program group.
    for (auto [key, group] : std::vector<std::pair<std::string, G>>{
             {"sidetoneMicLevel", G::sidetone},
             {"pgmVolume", G::program},
             {"programLabel", G::program},
             {"rsPgmEnabled", G::program},
             {"saLevel", G::program},
             {"saMode", G::program},
             {"sa", G::other},
             {"sample", G::other},
             {"micAlarm", G::microphone},
             {"batteryAlert", G::alerts},
             {"outOfRangeTone", G::alerts},
             {"headphoneGain", G::listening},
             {"portInputGain", G::listening},
             {"displayBrightness", G::panel},
             {"talkBtnMode", G::panel},
             {"logicInput1", G::other},
         }) {
        EXPECT_EQ(IntercomSettingWords::group(key), group) << key;
    }
    EXPECT_EQ(setting("headphoneGain", "3").label(), "Headphone gain");
    EXPECT_EQ(setting("headphoneGain", "3").group(), G::listening);
}

TEST(IntercomWords, GainsAndSwitches) {
    EXPECT_EQ(IntercomWords::gain(std::nullopt), "");
    EXPECT_EQ(IntercomWords::gain(0.0), "0 dB");
    EXPECT_EQ(IntercomWords::gain(-0.0), "0 dB");
    EXPECT_EQ(IntercomWords::gain(-6.0), "-6 dB");
    EXPECT_EQ(IntercomWords::gain(2.5), "2.5 dB");
    EXPECT_EQ(IntercomWords::gain(0.0001), "0.0001 dB");
    EXPECT_EQ(IntercomWords::gain(0.1), "0.1 dB");
    // Whole values beyond the integer range, infinities and NaN never fail.
    EXPECT_FALSE(IntercomWords::gain(1e300).empty());
    EXPECT_FALSE(IntercomWords::gain(std::numeric_limits<double>::infinity()).empty());
    EXPECT_FALSE(IntercomWords::gain(std::nan("")).empty());
    // This is 2 to the power 63, one above the largest signed 64-bit integer. Casting it to that
    // type is undefined, so whole values need a range check before any such cast.
    EXPECT_EQ(IntercomWords::gain(9223372036854775808.0).find("9223372036854775808"), 0u);

    EXPECT_EQ(IntercomWords::onOff(true), "On");
    EXPECT_EQ(IntercomWords::onOff(false), "Off");
    EXPECT_EQ(IntercomWords::onOff(std::nullopt), "");
}

TEST(IntercomWords, PortSettings) {
    IntercomHardwarePort port;
    EXPECT_EQ(IntercomWords::vox(port), "");
    port.vox = "disabled";
    EXPECT_EQ(IntercomWords::vox(port), "Off");
    port.vox = "auto";
    // A missing figure shows as a dash, so it cannot be taken for zero.
    EXPECT_EQ(IntercomWords::vox(port), "Auto (threshold \u2014, delay \u2014)");
    port.voxThreshold = -30.0;
    port.voxDelay = 0.25;
    EXPECT_EQ(IntercomWords::vox(port), "Auto (threshold -30, delay 0.25)");

    port.pinout = "standard";
    EXPECT_EQ(IntercomWords::pinout(port), "Standard");
    EXPECT_EQ(IntercomWords::dataPair(port), "");
    port.serial = "disabled";
    EXPECT_EQ(IntercomWords::dataPair(port), "Off");
    port.serial = "enabled";
    EXPECT_EQ(IntercomWords::dataPair(port), "Enabled");

    EXPECT_EQ(IntercomWords::channel(port), "");
    port.channel = "PL 1";
    // Talk-Listen adds nothing to the channel name; the narrower Listen is spelled out after it.
    port.mode = "Talk-Listen";
    EXPECT_EQ(IntercomWords::channel(port), "PL 1");
    port.mode = "Listen";
    EXPECT_EQ(IntercomWords::channel(port), "PL 1 (Listen only)");

    EXPECT_EQ(IntercomWords::addressing("static"), "Static");
    EXPECT_EQ(IntercomWords::addressing("dhcp"), "DHCP");
    EXPECT_EQ(IntercomWords::addressing("Dhcp"), "Dhcp");
}

TEST(IntercomWords, NetworkInterfaces) {
    IntercomNetworkPort port;
    for (auto [interface, title] : std::vector<std::pair<std::string, std::string>>{
             {"admin", "Admin"}, {"aes67Secondary", "AES67 secondary"}, {"dantesec", "Dante secondary"},
             {"Admin", "Admin"}, {"aes67secondary", "aes67secondary"}}) {
        port.interface = interface;
        EXPECT_EQ(port.title(), title) << interface;
    }
    EXPECT_EQ(port.connectorWords(), "None");
    port.connector = 2;
    EXPECT_EQ(port.connectorWords(), "2");

    port.mode = "static";
    port.mask = "255.255.255.0";
    port.gateway = "10.0.0.1";
    EXPECT_EQ(port.addressing(), "Static");
    EXPECT_EQ(port.fixedAddress(), "");
    EXPECT_EQ(port.fixedMask(), "");  // no address, so the stored mask is not shown
    EXPECT_EQ(port.fixedGateway(), "");
    // The address unlocks the mask and gateway stored earlier. All three show only for a static
    // port that has an address and does not share the Admin port's.
    port.address = "10.0.0.5";
    EXPECT_EQ(port.fixedAddress(), "10.0.0.5");
    EXPECT_EQ(port.fixedMask(), "255.255.255.0");
    EXPECT_EQ(port.fixedGateway(), "10.0.0.1");
    port.mode = "dhcp";
    EXPECT_EQ(port.fixedAddress(), "");
    port.mode = "static";
    // Sharing wins over the port's own mode: it is still static with an address stored, yet none
    // of that is shown.
    port.sharesAdmin = true;
    EXPECT_EQ(port.addressing(), "The Admin port's");
    EXPECT_EQ(port.fixedAddress(), "");
    EXPECT_EQ(port.fixedMask(), "");
    EXPECT_EQ(port.fixedGateway(), "");
}
