#include <gtest/gtest.h>

#include "IntercomBuilders.h"
#include "intercom/IntercomIndex.h"
#include "intercom/IntercomStations.h"

using namespace rigmere;
using namespace rigmere::testing;

namespace {

const std::string sameSettings = "Apart from its keys, every role of a device type has the same settings.";

std::vector<std::string> factsOf(const IntercomSystem& system, const IntercomStations* stations = nullptr) {
    IntercomIndex index(system);
    return index.facts(stations);
}

IntercomOddSetting odd(std::string role, std::string setting, std::optional<std::string> value = "1",
                       std::optional<std::string> usual = "2") {
    return {std::move(role), std::move(setting), std::move(value), std::move(usual)};
}

}  // namespace

TEST(IntercomFacts, AnEmptyConfigurationSaysOnlyThatSettingsAgree) {
    EXPECT_EQ(factsOf(IntercomSystem()), std::vector<std::string>{sameSettings});
}

TEST(IntercomFacts, RegisteredDevicesWithAndWithoutASnapshot) {
    IntercomSystem system;
    system.registered = {{IntercomDevice("FSII-BP"), 12}, {IntercomDevice("HRM-4X"), 1}, {IntercomDevice("NEP"), 1},
                         {IntercomDevice("HBP-2X"), 3},   {IntercomDevice("E-BP"), 2}};
    system.roles = {role(5, "SND Director", "HRM-4X")};
    system.units = {IntercomUnit{"u1", 7, "Desk", "HRM-4X", IntercomDevice("HRM-4X"), "", "", std::nullopt}};
    EXPECT_EQ(factsOf(system)[0],
              "The save ties each wireless beltpack to its role, but not the HelixNet stations: it does not say which "
              "station holds which role. A Support Info snapshot does, for the stations that were on. Registered: 1 "
              "HRM-4X Remote Station, 3 HelixNet beltpacks.");

    IntercomStations stations({{7, "HRM-4X", true, 5, "", false}, {8, "HBP-2X", true, std::nullopt, "", false}}, {}, {},
                              {}, system);
    EXPECT_EQ(factsOf(system, &stations)[0],
              "A configuration ties each wireless beltpack to its role, but not the HelixNet stations. This snapshot's "
              "live status does: 1 of them reported the role they held when it was made, and those are named under "
              "their roles. Registered: 1 HRM-4X Remote Station, 3 HelixNet beltpacks.");

    system.registered = {{IntercomDevice("FSII-BP"), 12}, {IntercomDevice("NEP"), 1}};
    EXPECT_EQ(factsOf(system), std::vector<std::string>{sameSettings});
    EXPECT_EQ(factsOf(system, &stations), std::vector<std::string>{sameSettings});
}

TEST(IntercomFacts, UnusedChannelsAndStrayPorts) {
    IntercomSystem system;
    system.channels = {channel(1, "Show")};
    system.strayPorts = {"2W 3"};
    EXPECT_EQ(factsOf(system), (std::vector<std::string>{"A channel no role has on a key: Show.",
                                                         "Arcadia port named but on no channel: 2W 3.", sameSettings}));
    system.channels.push_back(channel(2, "Cue"));
    system.strayPorts.push_back("4W 1");
    EXPECT_EQ(factsOf(system), (std::vector<std::string>{"Channels no role has on a key: Show, Cue.",
                                                         "Arcadia ports named but on no channel: 2W 3, 4W 1.",
                                                         sameSettings}));
}

TEST(IntercomFacts, LogicEventsGroupedByAction) {
    IntercomSystem system;
    system.events = {{"B", "PL1", "", "talk"},       {"a", "PL1", "", "talk"},  {"Solo", "PGM", "Show", "Mute"},
                     {"C", "PL1", "", "talk"},       {"x", "PL1", "", ""},      {"Role 10", "2W", "", "call"},
                     {"Role 2", "2W", "", "call"},   {"Role 2", "2W", "", "call"}};
    auto facts = factsOf(system);
    ASSERT_EQ(facts.size(), 5u);
    EXPECT_EQ(facts[0], "3 logic events set the action \u201CTalk\u201D on PL1 for: a, B, C.");
    EXPECT_EQ(facts[1], "A logic event sets the action \u201CMute\u201D on PGM (on Show) for: Solo.");
    EXPECT_EQ(facts[2], "A logic event sets the action \u201C\u201D on PL1 for: x.");
    EXPECT_EQ(facts[3], "3 logic events set the action \u201CCall\u201D on 2W for: Role 2, Role 2, Role 10.");
}

TEST(IntercomFacts, UnknownKeysSingularAndPlural) {
    IntercomSystem system;
    system.roles = {role(1, "SND a", "HRM-4X", {keyOf(IntercomKey::Kind::unknown), std::nullopt, channelKey(1)})};
    EXPECT_EQ(factsOf(system)[0],
              "1 key points at something Rigmere has no name for; it is shown as the save wrote it.");
    system.roles.push_back(role(2, "SND b", "HRM-4X", {keyOf(IntercomKey::Kind::unknown)}));
    EXPECT_EQ(factsOf(system)[0],
              "2 keys point at something Rigmere has no name for; they are shown as the save wrote them.");
}

TEST(IntercomFacts, OddSettingsListedByRoleUpToFour) {
    IntercomSystem system;
    system.oddSettings = {odd("Desk", "Sidetone", "3", "5"), odd("Cam 1", "Mic gain", "4", std::nullopt)};
    EXPECT_EQ(factsOf(system).back(),
              "Apart from its keys, every role of a device type has the same settings, except: Desk (Sidetone 3, the "
              "others 5); Cam 1 (Mic gain is set differently from the others).");
    system.oddSettings.push_back(odd("A", "x"));
    system.oddSettings.push_back(odd("B", "y"));
    EXPECT_EQ(factsOf(system).back().find("Apart from its keys"), 0u);
}

TEST(IntercomFacts, OddSettingsCountedFromFive) {
    IntercomSystem system;
    system.oddSettings = {odd("a", "Gain"), odd("b", "Gain"), odd("c", "Alarm"), odd("d", "Beep"), odd("e", "alpha")};
    EXPECT_EQ(factsOf(system).back(),
              "Apart from their keys, roles of one device type differ in 5 other settings: Gain (2), Alarm (1), Beep "
              "(1), alpha (1).");
    system.oddSettings.push_back(odd("f", "Echo"));
    EXPECT_EQ(factsOf(system).back(),
              "Apart from their keys, roles of one device type differ in 6 other settings: Gain (2), Alarm (1), Beep "
              "(1), Echo (1), alpha (1).");
    system.oddSettings.push_back(odd("g", "Zed"));
    EXPECT_EQ(factsOf(system).back(),
              "Apart from their keys, roles of one device type differ in 7 other settings: Gain (2), Alarm (1), Beep "
              "(1), Echo (1), Zed (1), and 1 more kinds.");
}
