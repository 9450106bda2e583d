/*
 * exampleSystem() builds the channels first, then the keys aimed at them, the roles holding those
 * keys, and last the hardware. Links between records are plain values: a key names a channel by
 * id, a unit names a role by role set, a port names a channel by its name, and nothing keeps the
 * two sides in step. exampleSystemLater() edits a copy by list position, and other tests count
 * rows and elements the same way, so new records are best appended and existing ones left in
 * order.
 */
#pragma once

#include "IntercomBuilders.h"
#include "intercom/IntercomSystem.h"

// A small festival-stage configuration built by hand, with a little of every
// record, and a later save of it with one change in each area.
namespace rigmere::testing {

inline IntercomSystem exampleSystem() {
    IntercomSystem s;
    s.name = "Festival Stage";
    s.systemId = "FEST/01";
    s.fileName = "festival-stage.cca";
    s.unitType = "Arcadia";
    s.unitClock = "2026-06-01T10:00:00Z";
    s.records = 42;
    s.deletedRecords = 3;
    // Listed out of id order, so position and id differ: channels[1] is id 1, but channels[0] is
    // id 12. The comma in "Stage, Main" makes a CSV field need quotes.
    s.channels = {channel(12, "PGM Feed"), channel(1, "Stage, Main"), channel(2, "Lights"), channel(3, "Sound")};
    // Given out of name order, so output that keeps list order differs from output that sorts.
    s.channels[1].ports = {{"4W-2", "Talk"}, {"4W-1", "Talk-Listen"}};
    s.channels[3].ports = {{"2W-1", "Listen"}};

    IntercomKey tally = channelKey(2, "non-latching", true, "talk");
    // channelKey() wrote "CH 2". The key texts are replaced by the channel names here and below,
    // as the names must match by hand.
    tally.targets[0].text = "Lights";
    IntercomKey stage = channelKey(1, "latching", false, "talklisten");
    stage.targets[0].text = "Stage, Main";
    IntercomKey sound = channelKey(3, "latching", false, "talklisten");
    sound.targets[0].text = "Sound";
    IntercomKey call = keyOf(IntercomKey::Kind::call);
    call.talkMode = "latching";
    IntercomKey toPort = keyOf(IntercomKey::Kind::unknown, {IntercomTarget::port("PGM-1 In")});
    toPort.talkMode = "disabled";
    IntercomKey program = programKey(12);
    program.targets[0].text = "PGM Feed";

    // The unset third slot keeps the call key in the fourth. Closing the gap would move it to
    // another key.
    IntercomRole lx = role(3, "LX Desk", "HRM-4X", {stage, tally, std::nullopt, call});
    lx.units = {"Remote 1"};
    lx.settings = {setting("sidetoneLevel", "4"), setting("micGain", "12"), setting("logicInput1", "talk"),
                   setting("headphoneGain", "6")};
    // settings[1] is micGain: 12 against a usual 6, the same pair that oddSettings lists for LX
    // Desk further down.
    lx.settings[1].usual = "6";
    lx.gpio = {{"Relay 1", "relay", {"Stage door light"}}};
    IntercomRole follow = role(4, "LX Follow 2", "FSII-BP", {stage, tally, std::nullopt, std::nullopt,
                                                              keyOf(IntercomKey::Kind::reply)});
    // Pack 7 has a unit record below, Pack 8 has none.
    follow.units = {"Pack 7", "Pack 8"};
    // The Sound key fills both the first and the last slot, so a lookup by channel meets this role
    // twice.
    IntercomRole mix = role(7, "SND Mix", "HBP-2X", {sound, stage, program, toPort, keyOf(IntercomKey::Kind::empty),
                                                     sound});
    // 12 is the id of PGM Feed, the channel that the program key also points at.
    mix.program = IntercomRoleProgram{true, "Band feed", {12}, {}};
    mix.settings = {setting("channelList", "Sound, Lights")};
    mix.settings[0].plain = false;
    IntercomRole panel = role(1, "Front panel", "NEP", {stage, sound});
    // The two LX roles are kept apart by SND Mix, so grouping by department cannot rely on
    // neighbours. The later save refers to these positions: 0 is LX Desk, 1 SND Mix, 2 LX Follow
    // 2.
    s.roles = {lx, mix, follow, panel};

    // XYZ-1 is entered twice, with counts 1 and 2, so code reading this list has to cope with a
    // repeated device.
    s.registered = {{IntercomDevice("HRM-4X"), 1}, {IntercomDevice("FSII-BP"), 2}, {IntercomDevice("XYZ-1"), 1},
                    {IntercomDevice("XYZ-1"), 2}};
    s.events = {{"LX Desk", "GPO 1", "Stage, Main", "close relay"}, {"SND Mix", "GPO 2", "", "open"}};
    // No hardware port below bears this name.
    s.strayPorts = {"AES-1"};
    s.danteLines = {"Dante 1-2", "Dante 3-4"};
    // "A Role" is not among the roles above, and its tone entry lacks the value that the LX Desk
    // entry has.
    s.oddSettings = {{"LX Desk", "micGain", "12", "6"}, {"A Role", "tone", std::nullopt, "on"}};

    IntercomUnit remote;
    remote.id = "u2";
    remote.number = 2;
    remote.name = "Remote 1";
    remote.type = "HRM-4X";
    remote.device = IntercomDevice("HRM-4X");
    remote.serial = "R-100";
    remote.software = "2.1";
    // Role set 3 is the id of LX Desk, which is how the hardware table finds the role for this
    // unit.
    remote.roleSet = 3;
    // Starts as a copy, so a field not overwritten below keeps the value of Remote 1.
    IntercomUnit pack = remote;
    pack.id = "u1";
    pack.number = 5;
    pack.name = "Pack 7";
    pack.type = "FSII-BP";
    pack.device = IntercomDevice("FSII-BP");
    pack.serial = "P-7";
    // Cleared on purpose of the copy above: without this line the pack would carry the remote's
    // 2.1.
    pack.software = "";
    // No role has id 99, so the pack's role column stays blank.
    pack.roleSet = 99;
    s.units = {remote, pack};

    IntercomTransceiver ip;
    ip.id = "t2";
    // The CSV snapshot test uses this number and the one of Stage Right TX to tie live records to
    // the saved ones. Change them together.
    ip.number = 16777216;
    ip.name = "Stage Left TX";
    ip.transport = "IP";
    ip.serial = "TX-1";
    ip.host = "tx-left";
    ip.address = "10.0.0.20";
    ip.software = "3.0";
    ip.powerLevel = 4;
    IntercomTransceiver e1;
    e1.id = "t1";
    e1.number = 16777217;
    e1.name = "Stage Right TX";
    e1.transport = "E1";
    e1.e1Line = 1;
    e1.e1Position = 2;
    s.transceivers = {ip, e1};

    IntercomHardwarePort fourWire;
    fourWire.id = "p2";
    fourWire.kind = "4-wire";
    fourWire.name = "4W-1";
    fourWire.label = "Camera, CCU";
    fourWire.channel = "Stage, Main";
    fourWire.mode = "Talk-Listen";
    fourWire.inputGain = -6;
    fourWire.outputGain = 2.5;
    fourWire.lineMode = "balanced";
    fourWire.vox = "enabled";
    fourWire.voxThreshold = -30;
    fourWire.pinout = "standard";
    fourWire.serial = "disabled";
    IntercomHardwarePort twoWire;
    twoWire.id = "p1";
    twoWire.kind = "2-wire";
    twoWire.name = "2W-1";
    twoWire.channel = "Sound";
    twoWire.mode = "Listen";
    twoWire.power = true;
    twoWire.termination = false;
    twoWire.callSignal = true;
    IntercomHardwarePort pgm;
    pgm.id = "p3";
    pgm.kind = "PGM";
    pgm.name = "PGM-1";
    pgm.label = "Band feed in";
    pgm.channel = "PGM Feed";
    s.hardwarePorts = {fourWire, twoWire, pgm};

    IntercomNetworkPort admin;
    admin.interface = "admin";
    admin.connector = 1;
    admin.mode = "static";
    admin.address = "10.0.0.2";
    admin.mask = "255.255.255.0";
    admin.gateway = "10.0.0.1";
    admin.dns = {"10.0.0.1", "1.1.1.1"};
    IntercomNetworkPort ivc;
    ivc.interface = "ivc";
    ivc.mode = "static";
    ivc.address = "10.0.0.3";
    // This port has no connector of its own set, unlike the admin and aes67 ones.
    ivc.sharesAdmin = true;
    IntercomNetworkPort aes;
    aes.interface = "aes67";
    aes.connector = 2;
    aes.mode = "dhcp";
    s.networkPorts = {admin, ivc, aes};

    IntercomGPIO in;
    in.id = "g1";
    in.number = 1;
    in.label = "Door";
    in.does = {"Call LX Desk", "Open relay"};
    IntercomGPIO out;
    out.id = "g2";
    out.output = true;
    out.number = 2;
    out.does = {};
    // The later save resets this delay, which makes it a value that goes from 500 to unset.
    out.offDelay = 500;
    s.gpio = {in, out};
    return s;
}

// The same system saved later.
inline IntercomSystem exampleSystemLater() {
    IntercomSystem s = exampleSystem();
    // systemId is left alone, so a compare takes both saves for one system and pairs their roles
    // by id even after a rename.
    s.name = "Festival Stage 2";
    s.channels[2].name = "Lighting";                       // renamed channel
    s.channels[3].ports.push_back({"4W-2", "Talk"});       // port added to a channel
    // Each role holds its own copy of the key, so this changes LX Desk alone; the key of LX Follow
    // 2 still reads "Lights".
    s.roles[0].keys[1]->targets[0].text = "Lighting";      // follows the rename: no row
    s.roles[0].settings[1].value = "9";                    // setting changed
    s.roles[0].units = {"Remote 2"};                       // unit changed
    // Empties the slot of the PGM-1 In key without erasing it, so the two keys after it keep their
    // positions.
    s.roles[1].keys[3].reset();                            // key removed
    s.roles[2].name = "LX Follow Spot 2";                  // renamed role
    s.roles.push_back(testing::role(9, "VID Cam 1", "HRM-4X"));  // added role
    s.networkPorts[2].mode = "static";                     // addressing changed
    s.transceivers[0].software = "3.1";
    // Pack 7 had a blank software field, so this is a value appearing rather than one replacing
    // another.
    s.units[1].software = "1.4";
    s.hardwarePorts[0].inputGain = 0;
    s.gpio[1].offDelay.reset();
    // Drops the last event, SND Mix on GPO 2. The next line likewise drops "Dante 3-4".
    s.events.pop_back();
    s.danteLines.pop_back();
    return s;
}

}  // namespace rigmere::testing
