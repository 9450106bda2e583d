/*
 * Runs pairs of hand-made saves through IntercomDiff::compare and checks which records are paired,
 * which rows come out, in what order and in what words. Many tests start from base(), edit a copy,
 * pass both to diffOf() and flatten the result with fieldsOf(). The system id steers the pairing:
 * saves with the same non-empty id pair roles by id, others by name, and records sharing a key are
 * then told apart by device kind. The last test covers the line that names a save in the compare
 * view.
 */
#include <gtest/gtest.h>

#include <memory>

#include "intercom/IntercomCompareView.h"
#include "intercom/IntercomDiff.h"
#include "IntercomBuilders.h"

namespace rigmere {
namespace {

using namespace testing;

// Takes the system by value and moves it into the index, so a test can go on editing its own copy
// after a compare. The shared pointer lets the diff hold on to the save, which a test below reads
// back through diff.older.
std::shared_ptr<const IntercomIndex> indexOf(IntercomSystem system) {
    return std::make_shared<const IntercomIndex>(std::move(system));
}

IntercomDiff diffOf(IntercomSystem older, IntercomSystem newer) {
    return IntercomDiff::compare(indexOf(std::move(older)), indexOf(std::move(newer)));
}

// Two calls with the default id count as saves of one system. Pass "" or two different ids to get
// pairing by name. The key texts read "CH 1" and so on, not the channel names.
IntercomSystem base(std::string id = "SYS-1") {
    IntercomSystem s;
    s.systemId = std::move(id);
    s.name = "North Stage";
    s.channels = {channel(1, "Stage"), channel(2, "Lights"), channel(3, "Sound")};
    s.roles = {role(1, "LX Desk", "HRM-4X", {channelKey(1), channelKey(2)}),
               role(2, "SND Mix", "HRM-4X", {channelKey(3)})};
    return s;
}

// Joins area, kind, subject, field, before and after with slashes, in the order of the diff, so
// comparing the lists checks row order as well. An empty part leaves two slashes together:
// "Transceiver/Changed/Antenna/Power level//3" had no power level before.
std::vector<std::string> fieldsOf(const IntercomDiff& diff) {
    std::vector<std::string> out;
    for (const auto& c : diff.changes)
        out.push_back(std::string(rawValue(c.area)) + "/" + std::string(rawValue(c.kind)) + "/" + c.subject + "/" +
                      c.field + "/" + c.before + "/" + c.after);
    return out;
}

TEST(IntercomDiff, IdenticalSavesGiveNothing) {
    auto diff = diffOf(base(), base());
    EXPECT_TRUE(diff.sameSystem);
    EXPECT_TRUE(diff.changes.empty());
    EXPECT_EQ(diff.summary, IntercomDiffSummary{});
    EXPECT_TRUE(diff.settingsOnlyInOne.empty());
}

TEST(IntercomDiff, AreasWordsAndOrder) {
    EXPECT_EQ(plural(IntercomChangeArea::network), "Network");
    EXPECT_EQ(plural(IntercomChangeArea::system), "System");
    EXPECT_EQ(plural(IntercomChangeArea::setting), "Role settings");
    // The raw value is the singular "Role setting", while plural() gives the heading. The short
    // "Setting" is not accepted.
    EXPECT_EQ(changeAreaFromRawValue("Role setting"), IntercomChangeArea::setting);
    EXPECT_EQ(changeAreaFromRawValue("Setting"), std::nullopt);
    EXPECT_LT(IntercomChangeArea::role, IntercomChangeArea::system);
}

TEST(IntercomDiff, SameSystemPairsRolesByIdAndRenames) {
    auto newer = base();
    // The role id stays 1, so the pair holds and the new name gives one Renamed row rather than an
    // Added and a Removed one.
    newer.roles[0].name = "LX Desk 2";
    auto diff = diffOf(base(), newer);
    ASSERT_EQ(diff.changes.size(), 1u);
    const auto& row = diff.changes[0];
    EXPECT_EQ(row.kind, ChangeKind::renamed);
    EXPECT_EQ(row.field, "Name");
    EXPECT_EQ(row.roleId, 1);
    EXPECT_EQ(row.department, "LX");
    EXPECT_EQ(diff.summary.rolesChanged, 1);
}

TEST(IntercomDiff, EmptyOlderIdPairsByNameOnly) {
    // Both ids are equal, but an empty id does not make two saves the same system. Pairing falls
    // back to names, and "LX Desk" finds no partner in "LX Desk 2".
    auto older = base("");
    auto newer = base("");
    newer.roles[0].name = "LX Desk 2";
    auto diff = diffOf(older, newer);
    EXPECT_FALSE(diff.sameSystem);
    EXPECT_EQ(diff.summary.rolesAdded, 1);
    EXPECT_EQ(diff.summary.rolesRemoved, 1);
    ASSERT_EQ(diff.changes.size(), 2u);
    EXPECT_EQ(diff.changes[0].kind, ChangeKind::added);
    EXPECT_EQ(diff.changes[0].after, "HRM-4X Remote Station \u00B7 CH 1, CH 2");
    EXPECT_EQ(diff.changes[1].kind, ChangeKind::removed);
    // No roleId on a removed row: the role stands in the older save alone.
    EXPECT_EQ(diff.changes[1].roleId, std::nullopt);
    EXPECT_EQ(diff.changes[1].id, 1);
}

TEST(IntercomDiff, DuplicateNamesPairFirstWithFirst) {
    auto older = base("");
    older.roles = {role(1, "Dup"), role(2, "Dup")};
    auto newer = older;
    // Two roles named Dup meet one. The first pair matches and the other older role is left over,
    // giving a single Removed row.
    newer.roles.pop_back();
    auto diff = diffOf(older, newer);
    ASSERT_EQ(diff.changes.size(), 1u);
    EXPECT_EQ(diff.changes[0].kind, ChangeKind::removed);
}

// A role set serving two kinds of beltpack holds a role of one id and one
// name for each, as real saves do; units, transceivers, ports and GPIO may
// repeat a name or key as well. Each meets its own older copy.
IntercomSystem twins(std::string systemId) {
    auto s = base(std::move(systemId));
    s.roles.push_back(role(7, "PM Producer", "FSII-BP", {channelKey(1)}));
    s.roles.push_back(role(7, "PM Producer", "E-BP", {channelKey(2)}));
    // A second "Sound" beside channel 3 from base(): the names collide while the ids differ, so
    // pairing by id and pairing by name are both put to the test.
    s.channels.push_back(channel(4, "Sound"));
    IntercomUnit pack;
    pack.name = "Pack";
    pack.device = IntercomDevice("E-BP");
    pack.software = "1.0";
    // No serial is set, which leaves nothing in these two records to tell them apart.
    s.units = {pack, pack};
    IntercomTransceiver tx;
    tx.name = "Antenna";
    tx.e1Line = 1;
    tx.e1Position = 1;
    s.transceivers = {tx, tx};
    IntercomHardwarePort port;
    port.kind = "2-wire";
    port.name = "2W-1";
    s.hardwarePorts = {port, port};
    IntercomGPIO gpio;
    gpio.number = 1;
    s.gpio = {gpio, gpio};
    return s;
}

TEST(IntercomDiff, RepeatedKeysAndNamesPairEachWithItsCopy) {
    // Run once with pairing by id and once, with the empty id, by name. Neither may mix up the
    // copies.
    for (const char* systemId : {"SYS-1", ""}) {
        SCOPED_TRACE(systemId);
        auto diff = diffOf(twins(systemId), twins(systemId));
        EXPECT_EQ(fieldsOf(diff), std::vector<std::string>{});
        EXPECT_EQ(diff.summary, IntercomDiffSummary{});
    }

    // The second of each pair changes alone: only its own rows show.
    auto newer = twins("SYS-1");
    // Each edit goes to back(), the second of its pair. If that record were paired with the wrong
    // copy, rows for the untouched first one would appear as well.
    newer.roles.back().units = {"Pack 2"};
    newer.channels.back().ports = {IntercomPortUse{"2W-1", ""}};
    newer.units.back().software = "1.1";
    newer.transceivers.back().powerLevel = 3;
    newer.hardwarePorts.back().label = "Truck";
    newer.gpio.back().label = "Door";
    auto diff = diffOf(twins("SYS-1"), newer);
    // Rows come area by area: role, channel, transceiver, unit, port. GPIO rows are filed under
    // Port, after the hardware ports, with the subject made from direction and number, as in "GPI
    // 1".
    EXPECT_EQ(fieldsOf(diff), (std::vector<std::string>{
                        "Role/Changed/PM Producer/Beltpack//Pack 2",
                        "Channel/Changed/Sound/Arcadia ports//2W-1",
                        "Transceiver/Changed/Antenna/Power level//3",
                        "Unit/Changed/Pack/Software/1.0/1.1",
                        "Port/Changed/2W-1/Label//Truck",
                        "Port/Changed/GPI 1/Label//Door",
                    }));
    ASSERT_FALSE(diff.changes.empty());
    EXPECT_EQ(diff.changes[0].roleId, 7);
    EXPECT_EQ(diff.summary.rolesAdded + diff.summary.rolesRemoved, 0);
    EXPECT_EQ(diff.summary.rolesChanged, 1);
}

// A channel key's words in a key row.
std::string key(int channel) { return "CH " + std::to_string(channel) + " \u00B7 Latching \u00B7 Talk and Listen"; }

// A role set serving a FreeSpeak II and a FreeSpeak Edge beltpack: one id,
// one name, a record of each kind with keys of its own.
IntercomSystem producers(std::string systemId, std::vector<std::string> types = {"FSII-BP", "E-BP"}) {
    auto s = base(std::move(systemId));
    // An E-BP record gets channel 2 and another type channel 1, so the channel in a row tells
    // which of the two like-named records it came from.
    for (const std::string& type : types)
        s.roles.push_back(role(7, "PM Producer", type, {channelKey(type == "E-BP" ? 2 : 1)}));
    return s;
}

TEST(IntercomDiff, RecordsOfOneKeyPairByKindFirst) {
    // Each expected row names the device and channel of one record. Pairing by file order alone
    // would join the older FSII-BP record with the lone E-BP one in the first case, and report a
    // device change and a key change instead of this one removal.
    const std::string removedII = "Role/Removed/PM Producer/Role/FreeSpeak II beltpack \u00B7 CH 1/";
    const std::string addedII = "Role/Added/PM Producer/Role//FreeSpeak II beltpack \u00B7 CH 1";
    const std::string removedEdge = "Role/Removed/PM Producer/Role/FreeSpeak Edge beltpack \u00B7 CH 2/";
    struct Case {
        const char* what;
        IntercomSystem older, newer;
        std::vector<std::string> rows;
    };
    const std::vector<Case> cases{
        {"the FreeSpeak II record goes", producers("SYS-1"), producers("SYS-1", {"E-BP"}), {removedII}},
        {"the Edge record goes", producers("SYS-1"), producers("SYS-1", {"FSII-BP"}), {removedEdge}},
        {"the FreeSpeak II record comes", producers("SYS-1", {"E-BP"}), producers("SYS-1"), {addedII}},
        {"saves of two systems pair by name and kind", producers("A"), producers("B", {"E-BP"}), {removedII}},
        {"the records swap places in the file", producers("SYS-1"), producers("SYS-1", {"E-BP", "FSII-BP"}), {}},
        {"one record of the id changes kind: still paired by id", producers("SYS-1", {"FSII-BP"}),
         producers("SYS-1", {"E-BP"}),
         {"Role/Changed/PM Producer/Device/FreeSpeak II beltpack/FreeSpeak Edge beltpack",
          "Key/Changed/PM Producer/Key A/" + key(1) + "/" + key(2)}},
        {"compared with itself", producers("SYS-1"), producers("SYS-1"), {}},
    };
    // The text in what is printed on failure, since all cases share this one expectation.
    for (const Case& c : cases) EXPECT_EQ(fieldsOf(diffOf(c.older, c.newer)), c.rows) << c.what;

    // Units of one serial are told apart by their type the same way.
    IntercomUnit pack;
    pack.name = "Pack";
    pack.serial = "P-1";
    pack.software = "1.0";
    // Captures pack by reference and rewrites its type and device before each push_back, which
    // stores a copy. Name, serial and software therefore stay equal across the units.
    auto withUnits = [&](std::vector<std::string> types) {
        auto s = base();
        for (const std::string& type : types) {
            pack.type = type;
            pack.device = IntercomDevice(type);
            s.units.push_back(pack);
        }
        return s;
    };
    EXPECT_EQ(fieldsOf(diffOf(withUnits({"FSII-BP", "E-BP"}), withUnits({"E-BP"}))),
              std::vector<std::string>{"Unit/Removed/Pack/Unit/FreeSpeak II beltpack \u00B7 P-1 \u00B7 1.0/"});
    EXPECT_EQ(fieldsOf(diffOf(withUnits({"FSII-BP", "E-BP"}), withUnits({"E-BP", "FSII-BP"}))),
              std::vector<std::string>{});
}

TEST(IntercomDiff, RoleRowsKeepWhereTheirRoleStandsInEachSave) {
    // Role order: LX Desk, SND Mix, then PM Producer's FreeSpeak II and Edge records.
    auto older = producers("SYS-1");
    auto newer = producers("SYS-1", {"E-BP"});
    // Gives the surviving E-BP record a changed key, so that a row for a paired role appears
    // beside the one for the removed role.
    newer.roles.back().keys = {channelKey(3)};
    const IntercomDiff diff = diffOf(older, newer);
    ASSERT_EQ(fieldsOf(diff), (std::vector<std::string>{"Role/Removed/PM Producer/Role/FreeSpeak II beltpack \u00B7 CH 1/",
                                                        "Key/Changed/PM Producer/Key A/" + key(2) + "/" + key(3)}));
    // Places count from 0 in the role list of their own save. With LX Desk at 0 and SND Mix at 1,
    // the removed FSII-BP record was at 2, and the E-BP one moves from 3 to 2 because of its
    // removal.
    EXPECT_EQ(diff.changes[0].olderPlace, 2u);
    EXPECT_EQ(diff.changes[0].newerPlace, std::nullopt);
    EXPECT_EQ(diff.changes[1].olderPlace, 3u);
    EXPECT_EQ(diff.changes[1].newerPlace, 2u);
    // The place leads back to the exact record, which role id 7, shared by both, could not do.
    EXPECT_EQ(diff.older->roles()[3].type, "E-BP");
}

TEST(IntercomDiff, KeysCompareThroughChannelPairs) {
    // Channel 3 renumbered to 7 and paired by name: the key on it is unchanged.
    auto older = base("A");
    auto newer = base("B");
    newer.channels[2].id = 7;
    newer.roles[1].keys = {channelKey(7)};
    // channelKey(7) wrote "CH 7". The text is set back so that the channel id is the one
    // difference left in the key.
    newer.roles[1].keys[0]->targets[0].text = "CH 3";
    EXPECT_TRUE(diffOf(older, newer).changes.empty());

    // Without a partner the key differs even though the names match.
    newer.channels[2].name = "Other";
    auto diff = diffOf(older, newer);
    auto rows = fieldsOf(diff);
    EXPECT_NE(std::find(rows.begin(), rows.end(), "Key/Changed/SND Mix/Key A/CH 3 \u00B7 Latching \u00B7 Talk and Listen/"
                                                  "CH 3 \u00B7 Latching \u00B7 Talk and Listen"),
              rows.end());
    EXPECT_EQ(diff.summary.keysChanged, 1);
}

TEST(IntercomDiff, KeySlotsBeyondTheNewerListUseTheOlderTitles) {
    auto newer = base();
    newer.roles[0].keys.pop_back();
    newer.roles[1].keys = {channelKey(3), std::nullopt, std::nullopt, std::nullopt, programKey(2)};
    auto older = base();
    // resize() fills slots 1 to 3 with unset keys, matching the unset ones in the newer list, so
    // these slots give no rows.
    older.roles[1].keys.resize(5);
    older.roles[1].keys[4] = keyOf(IntercomKey::Kind::empty);
    auto rows = fieldsOf(diffOf(older, newer));
    ASSERT_EQ(rows.size(), 2u);
    // The newer list ends before this slot, so the title Key B can come from the older role alone.
    EXPECT_EQ(rows[0], "Key/Changed/LX Desk/Key B/CH 2 \u00B7 Latching \u00B7 Talk and Listen/");
    // The older slot held a key of kind empty. It has no words, like an unset slot, so the before
    // part is blank and the program key reads as new.
    EXPECT_EQ(rows[1], "Key/Changed/SND Mix/Program//CH 2 \u00B7 Program");
}

TEST(IntercomDiff, KeyWords) {
    EXPECT_EQ(IntercomDiff::words(std::nullopt), "");
    EXPECT_EQ(IntercomDiff::words(keyOf(IntercomKey::Kind::reply)), "Reply key");
    EXPECT_EQ(IntercomDiff::words(keyOf(IntercomKey::Kind::empty)), "");
    EXPECT_EQ(IntercomDiff::words(keyOf(IntercomKey::Kind::program)), "No program");
    auto call = keyOf(IntercomKey::Kind::call);
    call.talkMode = "non-latching";
    // Set but not shown: a call key's words carry the talk mode and leave the activation out.
    call.activation = "talk";
    EXPECT_EQ(IntercomDiff::words(call), "Call key \u00B7 Non-latching");
    // The tally words stand between the talk mode and the activation, and are left out when the
    // tally is off.
    EXPECT_EQ(IntercomDiff::words(channelKey(4, "latching", true, "forcelisten")),
              "CH 4 \u00B7 Latching \u00B7 In-Use Tally \u00B7 Force Listen");
}

TEST(IntercomDiff, DeviceUnitsAndSettings) {
    auto older = base();
    // onlyOld has no counterpart in the newer save. It gives no row and is listed in
    // settingsOnlyInOne instead.
    older.roles[0].settings = {setting("micGain", "6"), setting("onlyOld", "x")};
    older.roles[1].settings = {setting("channels", "Stage, Sound")};
    older.roles[1].settings[0].plain = false;
    older.roles[1].units = {"Pack 1"};
    auto newer = base();
    newer.channels[0].name = "Stage Main";
    newer.roles[0].settings = {setting("micGain", "12")};
    // The list differs in text, "Stage, Sound" against "Stage Main, Sound", just as channel 1 was
    // renamed. No row may come of it.
    newer.roles[1].settings = {setting("channels", "Stage Main, Sound")};
    newer.roles[1].settings[0].plain = false;
    newer.roles[1].units = {"Pack 2"};
    auto diff = diffOf(older, newer);
    auto rows = fieldsOf(diff);
    ASSERT_EQ(rows.size(), 3u) << ::testing::PrintToString(rows);
    // 32 characters reach exactly to the end of "Mic", which leaves the rest of the setting's
    // title and its values unchecked.
    EXPECT_EQ(rows[0].substr(0, 32), "Role setting/Changed/LX Desk/Mic");
    EXPECT_EQ(rows[1], "Role/Changed/SND Mix/Unit/Pack 1/Pack 2");
    EXPECT_EQ(rows[2], "Channel/Renamed/Stage Main/Name/Stage/Stage Main");
    EXPECT_EQ(diff.settingsOnlyInOne, std::vector<std::string>{"onlyOld"});
    EXPECT_EQ(diff.summary.settingsChanged, 1);
    // LX Desk counts through its setting and SND Mix through its unit: a role is counted as
    // changed for either.
    EXPECT_EQ(diff.summary.rolesChanged, 2);
    EXPECT_EQ(diff.summary.channelsChanged, 1);

    // A new device type: one row, and settings are not compared at all.
    newer.roles[0].type = "FSII-BP";
    newer.roles[0].device = IntercomDevice("FSII-BP");
    // Undoes the unit change, so the two rows left are the device and the channel rename. The
    // micGain difference, 6 against 12, is still there but must not show.
    newer.roles[1].units = {"Pack 1"};
    rows = fieldsOf(diffOf(older, newer));
    EXPECT_EQ(rows[0], "Role/Changed/LX Desk/Device/HRM-4X Remote Station/FreeSpeak II beltpack");
    EXPECT_EQ(rows.size(), 2u);
}

TEST(IntercomDiff, ChannelsAndPorts) {
    auto older = base();
    older.channels[1].ports = {{"4W-1", "Talk-Listen"}};
    auto newer = base();
    newer.channels[1].ports = {{"4W-1", "Talk-Listen"}, {"2W-1", "Talk"}};
    newer.channels.push_back(channel(9, "New"));
    newer.channels.erase(newer.channels.begin());
    // Moves LX Desk off channel 1, which was erased above. This gives a key row ahead of the
    // channel rows, so the first channel row has to be looked up.
    newer.roles[0].keys = {std::nullopt, channelKey(2)};
    auto diff = diffOf(older, newer);
    auto rows = fieldsOf(diff);
    ASSERT_GE(rows.size(), 3u);
    auto first = std::find_if(diff.changes.begin(), diff.changes.end(),
                              [](const auto& c) { return c.area == IntercomChangeArea::channel; });
    ASSERT_NE(first, diff.changes.end());
    EXPECT_EQ(first->after, "Channel 9");
    EXPECT_EQ(first->channelId, 9);
    // The channel rows run added, removed, changed. As with roles, a removed channel has no
    // channelId.
    EXPECT_EQ((first + 1)->kind, ChangeKind::removed);
    EXPECT_EQ((first + 1)->channelId, std::nullopt);
    EXPECT_EQ((first + 2)->field, "Arcadia ports");
    // The ports were given as 4W-1, then 2W-1, and are printed in name order. Talk-Listen is left
    // unsaid, while a port that can just talk says so.
    EXPECT_EQ((first + 2)->after, "2W-1 (Talk only); 4W-1");
    // One channel added, one removed and one with changed ports.
    EXPECT_EQ(diff.summary.channelsChanged, 3);
}

TEST(IntercomDiff, NetworkTransceiversUnitsPorts) {
    auto older = base();
    IntercomNetworkPort admin;
    admin.interface = "admin";
    admin.mode = "static";
    admin.address = "10.0.0.1";
    admin.dns = {"1.1.1.1", "8.8.8.8"};
    older.networkPorts = {admin};
    IntercomTransceiver tx;
    tx.name = "Beltpack 10";
    tx.transport = "IP";
    tx.serial = "S1";
    older.transceivers = {tx};
    IntercomUnit unit;
    unit.name = "Pack A";
    unit.serial = "U1";
    unit.software = "1.0";
    unit.device = IntercomDevice("FSII-BP");
    older.units = {unit};
    IntercomHardwarePort port;
    port.kind = "4-wire";
    port.name = "4W-1";
    port.channel = "Stage";
    port.mode = "Talk-Listen";
    port.inputGain = 6;
    older.hardwarePorts = {port};

    auto newer = older;
    newer.channels[0].name = "Stage Main";
    // The same two servers in another order still count as a change.
    newer.networkPorts[0].dns = {"8.8.8.8", "1.1.1.1"};
    newer.networkPorts[0].connector = 2;
    newer.transceivers[0].name = "beltpack 9";
    newer.transceivers[0].powerLevel = 3;
    IntercomTransceiver e1;
    e1.name = "Beltpack 1";
    e1.e1Line = 1;
    e1.e1Position = 2;
    newer.transceivers.push_back(e1);
    newer.units[0].name = "Pack B";
    newer.units[0].software = "1.1";
    // The serial U1 keeps the pair together although name and device both differ. The name and the
    // software give rows, the device does not.
    newer.units[0].device = IntercomDevice("HRM-4X");
    // Follows the channel rename above, so the port's channel gives no row.
    newer.hardwarePorts[0].channel = "Stage Main";
    // Gains print without needless decimals: "6 dB" against "6.5 dB".
    newer.hardwarePorts[0].inputGain = 6.5;
    newer.hardwarePorts[0].vox = "disabled";

    auto rows = fieldsOf(diffOf(older, newer));
    std::vector<std::string> expected{
        "Channel/Renamed/Stage Main/Name/Stage/Stage Main",
        "Network/Changed/Admin/Rear connector/None/2",
        "Network/Changed/Admin/DNS/1.1.1.1, 8.8.8.8/8.8.8.8, 1.1.1.1",
        "Transceiver/Added/Beltpack 1/Transceiver//E1 line 1, position 2",
        "Transceiver/Renamed/beltpack 9/Name/Beltpack 10/beltpack 9",
        "Transceiver/Changed/beltpack 9/Power level//3",
        "Unit/Renamed/Pack B/Name/Pack A/Pack B",
        "Unit/Changed/Pack B/Software/1.0/1.1",
        "Port/Changed/4W-1/Input gain/6 dB/6.5 dB",
        "Port/Changed/4W-1/VOX//Off",
    };
    EXPECT_EQ(rows, expected);
}

TEST(IntercomDiff, GpioEventsAndSystem) {
    auto older = base();
    IntercomGPIO in;
    in.number = 2;
    in.does = {"Call"};
    older.gpio = {in};
    older.events = {{"LX Desk", "GPO 1", "Stage", "close"}, {"LX Desk", "GPO 1", "Stage", "close"}};
    older.danteLines = {"A", "B"};
    auto newer = older;
    // Copied before the label and delay are set on the older input's counterpart. It shares number
    // 2 with that input, and the direction alone keeps GPI 2 and GPO 2 apart.
    IntercomGPIO out = in;
    out.output = true;
    newer.gpio[0].label = "Door";
    newer.gpio[0].offDelay = 5;
    newer.gpio.push_back(out);
    // The older save holds the LX Desk event twice, the newer once with another channel. Neither
    // the lost repeat nor the channel gives a row, and just the SND Mix event is reported.
    newer.events = {{"LX Desk", "GPO 1", "Lights", "close"}, {"SND Mix", "GPO 2", "", "open"}};
    newer.danteLines = {"B", "A"};
    newer.name = "South";
    auto diff = diffOf(older, newer);
    std::vector<std::string> expected{
        "Port/Added/GPO 2/GPIO//Call",
        "Port/Changed/GPI 2/Label//Door",
        "Port/Changed/GPI 2/Off delay//5",
        "Logic event/Added/SND Mix/Logic event//Open on GPO 2",
        "System/Renamed/South/System name/North Stage/South",
        "System/Changed/South/Dante network sockets/A, B/B, A",
    };
    EXPECT_EQ(fieldsOf(diff), expected);
    // All six rows count here, the logic event and the two System rows included.
    EXPECT_EQ(diff.summary.hardwareChanged, 6);
}

TEST(IntercomCompareView, LineOfASave) {
    IntercomSystem s;
    s.fileName = "show.cca";
    EXPECT_EQ(IntercomCompareView::line(s), "show.cca");
    s.fileModified = Instant::fromSeconds(1700000000);
    // Checks the prefix and leaves the wording of the time itself open.
    EXPECT_EQ(IntercomCompareView::line(s).rfind("show.cca \u00B7 file dated ", 0), 0u);
    // The file date is still set, so this shows that the saved time takes its place when both are
    // known.
    s.saved = Instant::fromSeconds(1700000000);
    EXPECT_EQ(IntercomCompareView::line(s).rfind("show.cca \u00B7 saved ", 0), 0u);
}

}  // namespace
}  // namespace rigmere
