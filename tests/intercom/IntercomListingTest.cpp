/*
 * Checks the orders in which IntercomListing returns its lists. A test hands over a few records
 * out of order and compares the returned sequence, so a changed comparison shows up as a changed
 * position. Units, hardware ports and transceivers go by the plain text of their ids, roles and
 * channels by numeric id, and settings by group and then by label.
 */
#include <gtest/gtest.h>

#include "IntercomBuilders.h"
#include "intercom/IntercomListing.h"

using namespace rigmere;
using namespace rigmere::testing;

TEST(IntercomListing, RecordsByIdAndPortUses) {
    std::vector<IntercomUnit> units(3);
    units[0].id = "U9";
    units[1].id = "u1";
    units[2].id = "U10";
    // Ids compare character by character: "U10" precedes "U9" because 1 sorts before 9, and
    // capitals precede small letters.
    auto sortedUnits = IntercomListing::units(units);
    EXPECT_EQ(sortedUnits[0].id, "U10");
    EXPECT_EQ(sortedUnits[1].id, "U9");
    EXPECT_EQ(sortedUnits[2].id, "u1");

    // The two roles with id 10 keep their given order, b before a, so the sort has to be stable.
    auto roles = IntercomListing::roles({role(10, "b"), role(9, "a"), role(10, "a"), role(-1, "z")});
    EXPECT_EQ(namesOf(roles), (std::vector<std::string>{"z", "a", "b", "a"}));

    auto channels = IntercomListing::channels({channel(10), channel(9)});
    EXPECT_EQ(channels[0].id, 9);

    auto uses = IntercomListing::portUses({{"Port B", "Listen"}, {"Port A", "Talk"}, {"Port A", "Listen"}});
    EXPECT_EQ(uses, (std::vector<IntercomPortUse>{{"Port A", "Listen"}, {"Port A", "Talk"}, {"Port B", "Listen"}}));

    std::vector<IntercomHardwarePort> ports(2);
    ports[0].id = "b";
    ports[1].id = "B";
    EXPECT_EQ(IntercomListing::hardwarePorts(ports)[0].id, "B");
    std::vector<IntercomTransceiver> transceivers(2);
    transceivers[0].id = "t2";
    transceivers[1].id = "t10";
    EXPECT_EQ(IntercomListing::transceivers(transceivers)[0].id, "t10");
}

TEST(IntercomListing, SettingsByGroupThenNaturalLabel) {
    auto listed = IntercomListing::settings({
        setting("batteryAlarm", "a"),   // alerts
        setting("displayMode", "b"),    // panel
        setting("mic10", "c"),          // microphone, "Mic 10"
        setting("zeta", "d"),           // other
        setting("mic2", "e"),           // microphone, "Mic 2"
        setting("micGain", "f"),        // microphone
        setting("MicGain", "g"),        // same label: keeps its place
        setting("sidetoneLevel", "h"),  // sidetone
    });
    std::vector<std::string> values;
    for (const auto& s : listed) values.push_back(s.value);
    // Inside the microphone group the digits count as a number, which puts "Mic 2" before "Mic
    // 10".
    EXPECT_EQ(values, (std::vector<std::string>{"e", "c", "f", "g", "h", "b", "a", "d"}));
}
