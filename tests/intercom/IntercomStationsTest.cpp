/*
 * Tests how live state is joined to the configured system. The IntercomStations constructor takes
 * live units, live transceivers, beltpacks and programs along with the system, and builds the
 * byUnit and byRole maps that names, counts and status words are read from. Records are matched by
 * number or role id, so the tests feed it duplicates, unknown ids and missing links. The last
 * tests parse a text table into live programs with their listeners.
 */
#include <gtest/gtest.h>

#include "IntercomBuilders.h"
#include "intercom/IntercomStations.h"

using namespace rigmere;
using namespace rigmere::testing;

namespace {

// The id follows from the number, so two units built with the same number also share their id.
IntercomUnit unit(int64_t number, std::string name) {
    IntercomUnit u;
    u.id = "u" + std::to_string(number);
    u.number = number;
    u.name = std::move(name);
    return u;
}

// Leaving out roleSet gives a unit that holds no role.
IntercomLiveUnit live(int64_t number, bool online, std::optional<int64_t> roleSet = std::nullopt) {
    return {number, "HRM-4X", online, roleSet, "", false};
}

IntercomTransceiver transceiver(int64_t number, std::string name) {
    IntercomTransceiver t;
    t.number = number;
    t.name = std::move(name);
    return t;
}

}  // namespace

TEST(IntercomStations, JoinsLiveUnitsToRolesAndUnits) {
    IntercomSystem system;
    system.roles = {role(5, "Director"), role(6, "Audio"), role(5, "Shadowed")};
    system.units = {unit(1, "Desk"), unit(2, "stage"), unit(1, "Second Desk"), unit(30, "BP 2"), unit(31, "bp 10")};
    // Unit 9 is listed twice, online and then offline, and unit 7 holds role 12, which the system
    // does not have.
    IntercomStations stations({live(1, true, 5), live(2, false, 5), live(7, true, 12), live(9, true, 6), live(9, false, 6)},
                              {}, {}, {}, system);

    EXPECT_EQ(stations.byUnit.at(1).name, "Desk");        // the first configured unit of a number wins
    EXPECT_EQ(stations.byUnit.at(1).roleName, "Director");  // and the first role of an id
    EXPECT_EQ(stations.byUnit.at(7).name, "unit 7");
    EXPECT_FALSE(stations.byUnit.at(7).roleSet);           // role 12 is not configured
    EXPECT_EQ(stations.byUnit.at(7).roleName, "");
    EXPECT_FALSE(stations.byUnit.at(9).online);            // the later live unit of a number
    EXPECT_EQ(stations.byRole.at(6).size(), 2u);           // both appear under the role
    EXPECT_FALSE(stations.byRole.contains(12));
    // Counts go by unit number, not by live record: 1 and 7 are online, since the later record for
    // 9 is offline. Units 1, 2 and 9 hold a role; 7 does not count because its role is unknown.
    EXPECT_EQ(stations.online(), 2);
    EXPECT_EQ(stations.holding(), 3);

    EXPECT_EQ(stations.names(system.roles[0]), (std::vector<std::string>{"Desk", "stage (offline)"}));
    // A role that no live unit holds gives an empty list, so names() must not assume an entry in
    // byRole.
    EXPECT_EQ(stations.names(role(99, "Nobody")), std::vector<std::string>{});

    EXPECT_EQ(stations.status(unit(1, "Desk")), "Online");
    EXPECT_EQ(stations.status(unit(2, "stage")), "Offline");
    EXPECT_EQ(stations.status(unit(40, "Gone")), "Not listed");
}

TEST(IntercomStations, BeltpacksAndTransceivers) {
    IntercomSystem system;
    system.units = {unit(30, "BP 2"), unit(31, "bp 10"), unit(32, "Alpha")};
    system.transceivers = {transceiver(16777216, "Antenna 1")};
    IntercomLiveTransceiver one{16777216, true, IntercomLiveAddress{"static", "10.0.0.5", "255.0.0.0", "10.0.0.1"},
                                std::nullopt, "1.9"};
    IntercomStations stations({}, {one, {16777217, false, std::nullopt, std::nullopt, ""}},
                              {{30, true, 16777216}, {31, false, 16777216}, {33, true, 16777216}, {32, true, 16777218},
                               {34, true, std::nullopt}},
                              {}, system);

    // Packs are listed whether online or not, and without an offline mark. Pack 33 has no
    // configured unit and is named by its number. The order ignores case and compares digits as
    // characters, hence "bp 10" before "BP 2".
    EXPECT_EQ(stations.packs(transceiver(16777216, "")), (std::vector<std::string>{"beltpack 33", "bp 10", "BP 2"}));
    EXPECT_TRUE(stations.packs(transceiver(5, "")).empty());
    EXPECT_EQ(stations.status(transceiver(16777216, "")), "Online");
    EXPECT_EQ(stations.status(transceiver(16777217, "")), "Offline");
    EXPECT_EQ(stations.status(transceiver(16777300, "")), "Not listed");
    EXPECT_EQ(stations.status(unit(31, "bp 10")), "Offline");  // a beltpack, not a station

    EXPECT_EQ(stations.transceiver(unit(30, ""), system), "Antenna 1");
    // Transceiver 16777218 has no configured name, so its place in the range is used, counted from
    // one: 16777218 - 16777216 + 1 = 3. A pack without a transceiver, or one that is not listed,
    // gives an empty text.
    EXPECT_EQ(stations.transceiver(unit(32, ""), system), "transceiver 3");
    EXPECT_EQ(stations.transceiver(unit(34, ""), system), "");
    EXPECT_EQ(stations.transceiver(unit(99, ""), system), "");

    EXPECT_EQ(one.bandWords(), "1.9 GHz");
    EXPECT_EQ(IntercomLiveTransceiver().bandWords(), "");
    // The address comes first and the mode after the dot; when one of them is empty, the dot goes
    // too. Exactly "dhcp" is written in capitals, while "Dhcp" stays as it is.
    EXPECT_EQ(one.ivc->words(), "10.0.0.5 \u00B7 Static");
    EXPECT_EQ((IntercomLiveAddress{"Dhcp", "", "", ""}.words()), "Dhcp");
    EXPECT_EQ((IntercomLiveAddress{"dhcp", "", "", ""}.words()), "DHCP");
    EXPECT_EQ((IntercomLiveAddress{"", "10.1.1.1", "", ""}.words()), "10.1.1.1");
    EXPECT_EQ(IntercomLiveAddress().words(), "");
}

TEST(IntercomStations, TransceiverNumbers) {
    // The range covers 256 numbers, from 16777216 to 16777471, with both ends included.
    for (auto [n, expected] : std::vector<std::pair<int64_t, bool>>{
             {16777216, true}, {16777471, true}, {16777472, false}, {16777215, false}, {-16777216, false}, {0, false}}) {
        EXPECT_EQ(IntercomLiveTransceiver::isTransceiverNumber(n), expected) << n;
    }
}

TEST(IntercomStations, NameOrderReadsDigitsAsCharacters) {
    EXPECT_TRUE(IntercomStations::nameComesFirst("bp 10", "BP 2"));
    EXPECT_FALSE(IntercomStations::nameComesFirst("BP 2", "bp 10"));
    // Names that differ only in case come first in neither direction. A sort needs this
    // strictness: a comparison that answered true both ways would break std::sort.
    EXPECT_FALSE(IntercomStations::nameComesFirst("Desk", "desk"));
    EXPECT_FALSE(IntercomStations::nameComesFirst("desk", "Desk"));
}

TEST(IntercomStations, ListenerWords) {
    IntercomSystem system;
    system.roles = {role(5, "Director"), role(6, "BP 7")};
    system.units = {unit(12, "BP 12"), unit(7, "BP 7")};
    IntercomStations stations({live(12, true, 5), live(7, true, 6)}, {}, {}, {}, system);
    // The listener is looked up by name to find its role. The level is mentioned only when it is
    // 0, so 40 and 3 leave no trace in the text.
    EXPECT_EQ(stations.words({"BP 12", 0}), "BP 12 (Director, level 0)");
    EXPECT_EQ(stations.words({"BP 12", 40}), "BP 12 (Director)");
    EXPECT_EQ(stations.words({"BP 7", 40}), "BP 7");  // its role has its own name
    EXPECT_EQ(stations.words({"Stranger", 0}), "Stranger (level 0)");
    EXPECT_EQ(stations.words({"Stranger", 3}), "Stranger");
}

TEST(IntercomLiveProgram, ParsesPartiesProgramsAndLinks) {
    const std::string table =
        "[ part-key[ p1 ] name=client_ivr.bp.1 dname=Old Name ivp=1 ]\n"
        "[ part-key[ p1 ] name=client_ivr.bp.1 dname=L10 ivp=1 ]\n"
        "[ part-key[ p2 ] name=client_ivr.bp.2 dname=L2 ivp=1 ]\n"
        "[ part-key[ p5 ] name=client_ivr.bp.5 dname=l2 ivp=1 ]\n"
        "[ prog-key[ g1 ] name=Show Feed ]\n"
        "[ prog-key[ g2 ] name=Quiet ]\n"
        "[ prog-key[ g1 ] name=Renamed ]\n"
        "link[ part-key[ p1 ] - prog-key[ g1 ] ] partName=\"client_ivr.bp.1\" confName=\"c\" status=1 vol=007\n"
        "link[ part-key[ p2 ] - prog-key[ g1 ] ] partName=\"client_ivr.bp.2\" confName=\"c\" status=1 vol=000\n"
        "link[ part-key[ p5 ] - prog-key[ g1 ] ] partName=\"client_ivr.bp.5\" confName=\"c\" status=1 vol=3\n"
        "link[ part-key[ p9 ] - prog-key[ g1 ] ] partName=\"client_ivr.bp.9\" confName=\"c\" status=1 "
        "vol=99999999999999999999\n"
        "link[ part-key[ p3 ] - prog-key[ g1 ] ] partName=\"client_ivr.pg.3\" confName=\"c\" status=1 vol=5\n"
        "link[ part-key[ p4 ] - prog-key[ g1 ] ] partName=\"client_ivr.hxnBridge.4\" confName=\"c\" status=1 vol=5\n"
        "link[ part-key[ p1 ] - prog-key[ g1 ] ] partName=\"client_ivr.bp.1\" confName=\"c\" status=0 vol=5\n"
        "link[ part-key[ p1 ] - prog-key[ g1 ] ] partName=\"client_ivr.bp.1\" confName=\"c\" status=01 vol=5\n"
        "link[ part-key[ p1 ] - prog-key[ g9 ] ] partName=\"client_ivr.bp.1\" confName=\"c\" status=1 vol=5\n";
    auto programs = IntercomLiveProgram::parse(table);
    // For programs the first record of a key wins, so g1 stays "Show Feed" and not "Renamed". A
    // program without listeners is kept.
    ASSERT_EQ(programs.size(), 2u);
    EXPECT_EQ(programs[0].name, "Show Feed");
    EXPECT_EQ(programs[0].id, "g1");
    EXPECT_EQ(programs[1].name, "Quiet");
    EXPECT_TRUE(programs[1].listeners.empty());
    using L = IntercomLiveProgram::Listener;
    // For parties the last record wins, which makes p1 "L10", and p9, having no record, goes by
    // its key. Volume 007 reads as 7, and one too large for the number type as 0. Links from pg
    // and hxnBridge parties, with status 0 or 01, or to the unknown program g9 add nobody. L2
    // precedes L10 because digits count as a number here, unlike in nameComesFirst().
    EXPECT_EQ(programs[0].listeners, (std::vector<L>{{"L2", 0}, {"l2", 3}, {"L10", 7}, {"p9", 0}}));
}

TEST(IntercomLiveProgram, NothingMatchingGivesNothing) {
    EXPECT_TRUE(IntercomLiveProgram::parse("").empty());
    // The closing bracket has to stand on the same line as the name, otherwise the record is
    // ignored.
    EXPECT_TRUE(IntercomLiveProgram::parse("hello\n[ prog-key[ g1 ] name=Broken\n ]").empty());
    // A name never runs across a line end.
    EXPECT_TRUE(IntercomLiveProgram::parse("[ prog-key[ g1 ] name=a\u2028b ]").empty());
    // A byte that is not valid UTF-8 does not cost the record: it is replaced by U+FFFD and the
    // rest of the name survives.
    auto repaired = IntercomLiveProgram::parse("[ prog-key[ g1 ] name=a\xFF ]");
    ASSERT_EQ(repaired.size(), 1u);
    EXPECT_EQ(repaired[0].name, "a\uFFFD");
}
