#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "IntercomExample.h"
#include "intercom/IntercomCsv.h"
#include "intercom/IntercomDump.h"
#include "util/Text.h"

namespace rigmere {
namespace {

using namespace testing;

// The lines of a document without its byte-order mark, split at CR LF.
std::vector<std::string> linesOf(const std::string& document) {
    // With a start position of 0, rfind can match nowhere but at the front, so this is a prefix
    // test for the three bytes removed below.
    EXPECT_EQ(document.rfind("\xEF\xBB\xBF", 0), 0u);
    std::vector<std::string> out;
    std::string_view rest(document);
    rest.remove_prefix(3);
    while (!rest.empty()) {
        // A CR LF is required after the last line too. Quotes are not looked at, so a line break
        // inside a quoted field would split its row.
        size_t end = rest.find("\r\n");
        EXPECT_NE(end, std::string_view::npos);
        out.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end + 2);
    }
    return out;
}

TEST(IntercomCsv, KindsByExactWord) {
    EXPECT_EQ(intercomCSVKindFromRawValue("roles"), IntercomCSVKind::roles);
    EXPECT_EQ(intercomCSVKindFromRawValue("Roles"), std::nullopt);
    EXPECT_EQ(intercomCSVKindFromRawValue("patch"), std::nullopt);
    EXPECT_EQ(title(IntercomCSVKind::settings), "Role Settings");
    EXPECT_EQ(title(IntercomCSVKind::logic), "GPIO and Logic");
}

TEST(IntercomCsv, EmptyConfigurationGivesHeadersAlone) {
    IntercomIndex index{IntercomSystem{}};
    for (IntercomCSVKind kind : allIntercomCSVKinds)
        EXPECT_EQ(linesOf(CSV::intercom(kind, index, FileNotes{}, nullptr)).size(), 1u) << rawValue(kind);
    // Splitting at bare commas counts columns correctly just as long as no header title contains a
    // comma.
    EXPECT_EQ(text::split(linesOf(CSV::intercomHardware(index, nullptr))[0], ',').size(), 28u);
}

TEST(IntercomCsv, SnapshotColumns) {
    IntercomSystem system = exampleSystem();
    system.roles[1].units.clear();  // SND Mix: the snapshot names its stations
    // A copy of Remote 1 under a new number and name. It keeps role set 3, which is why its
    // hardware row below still names LX Desk.
    IntercomUnit third = system.units[0];
    third.number = 11;
    third.name = "Bench";
    system.units.push_back(third);

    IntercomLiveUnit remote{2, "HRM-4X", true, 3, "10.0.0.50", false};
    // The snapshot puts number 11 on role set 7, SND Mix, while the saved unit says 3. The roles
    // table follows the snapshot and the hardware table the saved role set.
    IntercomLiveUnit bench{11, "HRM-4X", false, 7, "", false};
    // No saved unit has number 30, so the role row can show no name and falls back to "unit 30".
    IntercomLiveUnit spare{30, "HBP-2X", true, 7, "", false};
    IntercomLiveTransceiver left;
    left.number = 16777216;
    left.online = true;
    left.aes67 = IntercomLiveAddress{"dhcp", "192.168.1.9", "", ""};
    left.band = "";
    // 16777217 is the number of Stage Right TX in the example. That transceiver is absent from the
    // live list, hence "Not listed", yet the link still shows on both rows: Pack 7 there, Stage
    // Right TX on the pack.
    IntercomLivePack pack{5, false, 16777217};
    IntercomLiveProgram live{"Band", "p1", {{"Bench", 0}, {"Nobody", 3}}};
    IntercomStations stations({remote, bench, spare}, {left}, {pack}, {live}, system);
    IntercomIndex index(system);

    auto roles = linesOf(CSV::intercomRoles(index, &stations));
    EXPECT_EQ(roles[7], "SND,SND Mix,HelixNet beltpack,Bench (offline) unit 30,Key 1,Sound,channel,Latching,Off,"
                        "Talk and Listen");

    auto hardware = linesOf(CSV::intercomHardware(index, &stations));
    // The live transceiver without an IVC record keeps its saved address.
    EXPECT_EQ(hardware[4], "IP transceiver,Stage Left TX,,,IP,TX-1,tx-left,3.0,,,,,,,,,,Online,10.0.0.20,,,,,"
                           "192.168.1.9,DHCP,,,");
    EXPECT_EQ(hardware[5], "E1 transceiver,Stage Right TX,,,\"E1 line 1, position 2\",,,,,,,,,,,,,Not listed,,,,,,,,,"
                           "Pack 7,");
    EXPECT_EQ(hardware[6], "HRM-4X Remote Station,Remote 1,,,,R-100,,2.1,,,,,,,,,LX Desk,Online,10.0.0.50,,,,,,,,,");
    // Only in the pack table: its state, no address, and the transceiver it is on.
    EXPECT_EQ(hardware[7], "FreeSpeak II beltpack,Pack 7,,,,P-7,,,,,,,,,,,,Offline,,,,,,,,,,Stage Right TX");
    EXPECT_EQ(hardware[8], "HRM-4X Remote Station,Bench,,,,R-100,,2.1,,,,,,,,,LX Desk,Offline,,,,,,,,,,");

    auto programs = linesOf(CSV::intercomPrograms(index, &stations));
    ASSERT_EQ(programs.size(), 5u);
    // Bench is a known station, so its role and level follow the name. Nobody matches no station
    // and stands alone, without its level 3.
    EXPECT_EQ(programs[3], "At the snapshot,Band,,,,\"Bench (SND Mix, level 0); Nobody\"");
    // One line fewer than with the snapshot: the live program's row is gone.
    EXPECT_EQ(linesOf(CSV::intercomPrograms(index, nullptr)).size(), 4u);
}

TEST(IntercomDump, EmptyConfigurationAndNonFiniteNumbers) {
    std::string empty = IntercomDump::json(IntercomSystem{});
    for (const char* member : {"\"channels\" : []", "\"registered\" : {}", "\"odd_settings\" : []",
                               "\"network_ports\" : []", "\"unit_clock\" : \"\""})
        EXPECT_NE(empty.find(member), std::string::npos) << member;

    IntercomSystem odd;
    IntercomHardwarePort port;
    // JSON has no notation for NaN or infinity, so both gains must come out as null.
    port.inputGain = std::numeric_limits<double>::quiet_NaN();
    port.outputGain = std::numeric_limits<double>::infinity();
    port.voxThreshold = 0.1;
    odd.hardwarePorts = {port};
    IntercomRole r = role(1, "A/B");
    // Field x is set twice and the first value must be in the dump. The third setting is marked as
    // not plain below, so a placeholder takes the place of its value.
    r.settings = {setting("x", "first"), setting("x", "second"), setting("list", "a, b")};
    r.settings[2].plain = false;
    r.keys = {channelKey(1), std::nullopt, keyOf(IntercomKey::Kind::empty)};
    odd.roles = {r};
    std::string dump = IntercomDump::json(odd);
    EXPECT_NE(dump.find("\"input_gain\" : null"), std::string::npos);
    EXPECT_NE(dump.find("\"output_gain\" : null"), std::string::npos);
    EXPECT_NE(dump.find("\"vox_threshold\" : 0.1"), std::string::npos);
    EXPECT_NE(dump.find("\"x\" : \"first\""), std::string::npos);
    EXPECT_NE(dump.find("\"list\" : \"(a list)\""), std::string::npos);
    EXPECT_NE(dump.find("\"name\" : \"A\\/B\""), std::string::npos);
    // An unset slot is written as null, which keeps the keys after it at their positions. A key of
    // kind empty stays an object.
    EXPECT_NE(dump.find("    null,\n"), std::string::npos);
    EXPECT_NE(dump.find("\"kind\" : \"empty\""), std::string::npos);
}

}  // namespace
}  // namespace rigmere
