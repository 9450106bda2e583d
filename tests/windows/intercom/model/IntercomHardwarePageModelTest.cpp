/*
 * Checks the tables the hardware page builds from an intercom configuration, and how a search and
 * an optional live snapshot change them. Each test fills an IntercomSystem, wraps it in an index
 * and constructs a page, which has its tables, notes and counts ready at once. The tables are
 * addressed by fixed position, in the order of the titles listed in the first test. A null live
 * pointer means that only the save is known; with a snapshot, units and transceivers are joined to
 * it by number.
 */
#include <gtest/gtest.h>

#include "IntercomModelData.h"
#include "windows/intercom/model/IntercomHardwarePageModel.h"

using namespace rigmere;
using namespace rigmere::testing;
using Page = IntercomHardwarePageModel;

namespace {

// Reads one column from top to bottom, so a single comparison checks both which rows are there and
// their order. The column must exist in each row.
std::vector<std::string> column(const StripedTable& table, size_t c) {
    std::vector<std::string> out;
    for (const auto& row : table.rows) out.push_back(row[c].text());
    return out;
}

IntercomTransceiver transceiver(int64_t number, std::string name, std::string transport,
                                std::optional<int64_t> line = std::nullopt, std::optional<int64_t> position = std::nullopt,
                                std::string software = "") {
    IntercomTransceiver t;
    t.number = number;
    t.name = std::move(name);
    t.transport = std::move(transport);
    t.e1Line = line;
    t.e1Position = position;
    t.software = std::move(software);
    return t;
}

IntercomUnit unit(int64_t number, std::string name, std::string type, std::optional<int64_t> roleSet = std::nullopt) {
    IntercomUnit u;
    u.number = number;
    u.name = std::move(name);
    // Copied rather than moved, because the next line reads the type again to work out the device.
    u.type = type;
    u.device = IntercomDevice(type);
    u.roleSet = roleSet;
    return u;
}

IntercomHardwarePort port(std::string kind, std::string name) {
    IntercomHardwarePort p;
    p.kind = std::move(kind);
    p.name = std::move(name);
    return p;
}

IntercomNetworkPort interface(std::string name) {
    IntercomNetworkPort n;
    n.interface = std::move(name);
    n.mode = "dhcp";
    return n;
}

}  // namespace

TEST(IntercomHardwarePageModel, AnEmptyConfigurationShowsEveryTable) {
    // Empty but present: the page must still give each table its title and its text for no rows.
    const IntercomIndex index{IntercomSystem{}};
    const Page page(index, Query(), nullptr);
    EXPECT_EQ(page.description, Page::saveDescription);
    EXPECT_EQ(page.counts, "0 transceivers \u00B7 0 E1 positions \u00B7 0 units \u00B7 0 ports");
    std::vector<std::string> titles, empties;
    for (const auto& table : page.tables) {
        titles.push_back(table.title.text());
        empties.push_back(table.empty.text());
        EXPECT_TRUE(table.rows.empty());
        EXPECT_FALSE(table.wraps);
    }
    // This order fixes the indices used below: 0 network, 1 transceivers on the network, 2 E1
    // positions, 3 HelixNet units, 4 wireless beltpacks, 5 2-wire, 6 4-wire, announce and program,
    // 7 Dante. Inserting a table means renumbering the later tests.
    EXPECT_EQ(titles, (std::vector<std::string>{"Base station network", "Transceivers on the network",
                                                "Transceiver positions on the E1 lines", "HelixNet stations and beltpacks",
                                                "Wireless beltpacks", "2-wire ports",
                                                "4-wire ports, stage announce and program", "Dante ports"}));
    EXPECT_EQ(empties, (std::vector<std::string>{"The save holds no network settings for the base station.",
                                                 "The save sets up no transceiver on the network.",
                                                 "The save sets up no position on an E1 line.",
                                                 "The base station has no HelixNet unit registered.",
                                                 "The base station has no wireless beltpack registered.", "None.",
                                                 "None.", "None."}));
    EXPECT_EQ(page.tables[2].note, "0 positions, five to a line \u00B7 no software recorded at any");
    EXPECT_EQ(page.tables[5].note, "0 ports");
}

TEST(IntercomHardwarePageModel, TransceiversOnTheNetworkAndOnTheLines) {
    IntercomSystem system;
    // Covers the sorting by transport: three exact IP, one in lower case, one empty and two E1.
    // The lower case and the empty one land among the E1 positions, which gives the 3 and 4 in the
    // counts.
    system.transceivers = {transceiver(1, "TX 10", "IP"),         transceiver(2, "tx 3", "IP"),
                           transceiver(3, "TX 2", "IP"),          transceiver(4, "Lower", "ip", 1, 2, "4.1"),
                           transceiver(5, "Bare", ""),            transceiver(6, "Line", "E1", 1, 1, "4.0"),
                           transceiver(7, "Far", "E1", 2, 5)};
    const IntercomIndex index(std::move(system));
    const Page page(index, Query(), nullptr);
    EXPECT_EQ(page.counts, "3 transceivers \u00B7 4 E1 positions \u00B7 0 units \u00B7 0 ports");
    // Digits are compared as numbers and case is ignored, so 2, 3, 10. Plain text order would put
    // TX 10 first.
    EXPECT_EQ(column(page.tables[1], 0), (std::vector<std::string>{"TX 2", "tx 3", "TX 10"}));
    EXPECT_EQ(page.tables[1].note,
              "3 transceivers \u00B7 the address each one uses is in a Support Info snapshot, not in a save");
    // Only the exact "IP" is on the network; the rest keep the save's order.
    EXPECT_EQ(column(page.tables[2], 0), (std::vector<std::string>{"Lower", "Bare", "Line", "Far"}));
    // A transceiver without line and position gets an empty cell, not a made-up place.
    EXPECT_EQ(column(page.tables[2], 1),
              (std::vector<std::string>{"E1 line 1, position 2", "", "E1 line 1, position 1", "E1 line 2, position 5"}));
    // The note lists the positions in ascending order, although the row for position 2 comes
    // before the one for position 1.
    EXPECT_EQ(page.tables[2].note, "4 positions, five to a line \u00B7 software recorded at line 1 positions 1 and 2");

    // The search narrows the rows, not the counts nor the E1 note's count.
    const Page searched(index, Query("Far"), nullptr);
    EXPECT_EQ(column(searched.tables[2], 0), std::vector<std::string>{"Far"});
    EXPECT_EQ(searched.tables[2].note, page.tables[2].note);
    EXPECT_TRUE(searched.tables[1].rows.empty());
    // The note of the network table follows the rows found, unlike the E1 note. The first 15
    // characters are the number, the word and the blank after it.
    EXPECT_EQ(searched.tables[1].note.text().substr(0, 15), "0 transceivers ");
    EXPECT_EQ(searched.counts, page.counts);
}

TEST(IntercomHardwarePageModel, UnitsByKindThenNameWithoutLiveStatus) {
    IntercomSystem system;
    system.roles = {role(4, "SM Pack")};
    // The units are given out of order in both kind and name. Unit 8 points to role 4, which
    // exists, unit 9 to role 99, which does not, and unit 10 to none.
    system.units = {unit(1, "b pack", "HBP-2X"),   unit(2, "Zed", "HRM-4X"),          unit(3, "Base", "CCS"),
                    unit(4, "Odd", "XYZ-1"),       unit(5, "Apple", "HRM-4X"),        unit(6, "A pack", "HBP-2X"),
                    unit(7, "Speaker", "HKB-2X"),  unit(8, "pack 2", "FSII-BP", 4),   unit(9, "Pack 10", "E-BP", 99),
                    unit(10, "Pack 1", "FSII-BP")};
    // Index 2 is unit number 3, Base. Its device is set directly, so the test does not depend on
    // how its type text is read.
    system.units[2].device = IntercomDevice::known(IntercomDevice::Kind::centralStation);
    const IntercomIndex index(std::move(system));
    const Page page(index, Query(), nullptr);
    // The kind decides first: HRM, HKB, HBP, then the unrecognised type, then the central station.
    // Within a kind the names ignore case, so A pack comes before b pack.
    EXPECT_EQ(column(page.tables[3], 0),
              (std::vector<std::string>{"Apple", "Zed", "Speaker", "A pack", "b pack", "Odd", "Base"}));
    // Wireless by name alone, without a numeric reading of digits.
    EXPECT_EQ(column(page.tables[4], 0), (std::vector<std::string>{"Pack 1", "Pack 10", "pack 2"}));
    // A role set that names no role shows the dash.
    EXPECT_EQ(column(page.tables[4], 4), (std::vector<std::string>{"", "", "SM Pack"}));
    EXPECT_EQ(page.tables[4].note, "3 beltpacks \u00B7 each tied to its role in the configuration");
    EXPECT_EQ(page.tables[3].note,
              "7 units \u00B7 a save does not say which role each holds; a Support Info snapshot does");
}

TEST(IntercomHardwarePageModel, LiveStatusAddsColumnsAndRanks) {
    IntercomSystem system;
    system.roles = {role(4, "LX Desk")};
    system.units = {unit(1, "Apple", "HRM-4X"), unit(2, "Berry", "HRM-4X"), unit(3, "Cherry", "HRM-4X")};
    system.transceivers = {transceiver(16777216, "Line", "E1", 1, 1), transceiver(16777217, "Net", "IP")};
    // Copies the system, since the snapshot below needs it again. The outer braces matter: with
    // parentheses the line would declare a function with a parameter called system.
    const IntercomIndex index{IntercomSystem(system)};
    // Apple is not listed, Berry is offline, Cherry online and holding LX Desk.
    const IntercomStations live({{2, "HRM-4X", false, std::nullopt, "", false}, {3, "HRM-4X", true, 4, "10.0.0.9", false}},
                                {{16777216, false, std::nullopt, std::nullopt, "2.4"}}, {}, {}, system);
    const Page page(index, Query(), &live);
    EXPECT_EQ(page.description, Page::liveDescription);
    EXPECT_EQ(page.tables[2].title, "Transceivers on the E1 lines");
    const StripedTable& helix = page.tables[3];
    // Live status fills columns 4 to 6 with the state, the role held and the address.
    ASSERT_EQ(helix.columns.size(), 7u);
    // Online comes before offline and offline before not listed. The names run the other way, so
    // the rank is shown to outweigh the name.
    EXPECT_EQ(column(helix, 0), (std::vector<std::string>{"Cherry", "Berry", "Apple"}));
    EXPECT_EQ(column(helix, 4), (std::vector<std::string>{"Online", "Offline", "Not listed"}));
    EXPECT_EQ(column(helix, 5), (std::vector<std::string>{"LX Desk", "", ""}));
    EXPECT_EQ(column(helix, 6), (std::vector<std::string>{"10.0.0.9", "", ""}));
    EXPECT_EQ(helix.note, "3 units \u00B7 1 online and 1 holding a role when this snapshot was made");
    // The one position is listed as offline, hence none online, and its noun is in the singular.
    EXPECT_EQ(page.tables[2].note, "1 position, five to a line \u00B7 none online at the snapshot");
    EXPECT_EQ(page.tables[2].rows[0][5], "2.4 GHz");
    EXPECT_EQ(page.tables[1].rows[0][5], "Not listed");
    EXPECT_EQ(page.tables[1].columns.size(), 9u);

    // With live status the search also finds a unit by the role it held.
    const Page byRole(index, Query("LX Desk"), &live);
    // Cherry is found only through role 4 in the snapshot, as none of the units has a role set in
    // the save. The same search without the snapshot therefore finds nothing.
    EXPECT_EQ(column(byRole.tables[3], 0), std::vector<std::string>{"Cherry"});
    const Page without(index, Query("LX Desk"), nullptr);
    EXPECT_TRUE(without.tables[3].rows.empty());
}

TEST(IntercomHardwarePageModel, PortsAndTheNetwork) {
    IntercomSystem system;
    // Seven ports, two of which reach no table: the HelixNet one and the one whose kind is 2w in
    // lower case, since kinds are matched exactly.
    system.hardwarePorts = {port("2W", "2W-1"),  port("4W", "4W-1"),     port("SA", "SA-1"), port("PGM", "PGM-1"),
                            port("Dante", "D-1"), port("HelixNet", "H-1"), port("2w", "lower")};
    system.hardwarePorts[0].power = true;
    system.hardwarePorts[0].inputGain = -3.5;
    system.networkPorts = {interface("admin"), interface("danteprim")};
    system.danteLines = {"Dante 1-2", "Dante 3-4"};
    const IntercomIndex index(std::move(system));
    const Page page(index, Query(), nullptr);
    // Ports of another kind are counted but shown nowhere.
    EXPECT_EQ(page.counts, "0 transceivers \u00B7 0 E1 positions \u00B7 0 units \u00B7 7 ports");
    EXPECT_EQ(column(page.tables[5], 0), std::vector<std::string>{"2W-1"});
    EXPECT_EQ(page.tables[5].rows[0][4], "On");
    // The cell after the power state stays empty, as nothing was set for it.
    EXPECT_EQ(page.tables[5].rows[0][5], "");
    EXPECT_EQ(page.tables[5].rows[0][7], "-3.5 dB");
    // Three kinds share this table and keep the order of the save; sorting by name would put PGM-1
    // before SA-1.
    EXPECT_EQ(column(page.tables[6], 0), (std::vector<std::string>{"4W-1", "SA-1", "PGM-1"}));
    EXPECT_EQ(page.tables[6].note, "3 ports");
    EXPECT_EQ(page.tables[7].note, "1 port \u00B7 network sockets switched on: Dante 1-2, Dante 3-4");

    // The closing words about Dante depend on the interfaces shown. Searching for Admin, whatever
    // its case, leaves out danteprim, and both the count and those words change.
    EXPECT_EQ(page.tables[0].note, "2 interfaces \u00B7 whether each address is fixed or asked for (DHCP); the save holds "
                                   "none for the Dante ones");
    const Page admin(index, Query("Admin"), nullptr);
    EXPECT_EQ(admin.tables[0].note, "1 interface \u00B7 whether each address is fixed or asked for (DHCP)");
}
