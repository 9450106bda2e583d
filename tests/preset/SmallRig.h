/*
 * Builds by hand a preset of four devices whose receive channels name their sources as text: a
 * device's name and the label of one of its transmit channels. Most of these pairs match exactly,
 * while others differ in case, name a device outside the list or leave the device empty, so code
 * that resolves them meets each case. The devices are filled as locals and copied into the preset
 * at the end. Each call returns a fresh value, which a test may change without affecting another.
 */
#pragma once
// The preset of tests/fixtures/preset/small-rig.xml as a value, for the
// index and list tests. It holds what the reader gives for that file.
#include "preset/PresetModel.h"

namespace rigmere::fixtures {

inline Preset smallRig() {
    Preset p;
    p.name = "Small rig";
    p.description = "Main stage / festival, day 1";
    p.version = "2.1.0";
    p.fileName = "small-rig.xml";

    // Designated initialisers must follow the order in which Device declares its members, and
    // members left out keep their defaults.
    Device foh{.name = "FOH-Console",
               .defaultName = "LX64-0a0001",
               .friendlyName = "FOH desk",
               .deviceId = "001DC1FFFE0A0001",
               .processId = "0",
               .manufacturerId = "00000a11",
               .manufacturerName = "Larkspur",
               .modelId = "0000lx64",
               .modelName = "LX-64",
               .modelVersion = "4.2.0",
               .deviceType = "0x0001",
               .deviceTypeString = "Console",
               .preferredMaster = "true",
               .redundancy = "true",
               .sampleRate = "48000",
               .encoding = "24",
               .unicastLatency = "1000"};
    foh.interfaces = {
        IPv4Config{.network = 0, .mode = "static", .address = "192.168.1.10", .netmask = "255.255.255.0",
                   .gateway = "192.168.1.1", .dnsServer = "0.0.0.0"},
        IPv4Config{.network = 1, .mode = "dynamic"}};
    foh.txChannels = {TxChannel(1, "audio", "Main L"), TxChannel(2, "audio", "Main R"), TxChannel(3, "audio", "Talkback, FOH"),
                      TxChannel(4, "audio", "")};
    // Channel 1 matches Stage 10's label "Vox 1" exactly, and channel 2 asks for "vox 1", which
    // matches only when case is ignored. Channel 3 has no source, and channel 4 names Playback-PC,
    // which is not among the four devices.
    foh.rxChannels = {RxChannel(1, "audio", "Vox 1", "Stage 10", "Vox 1"), RxChannel(2, "audio", "Vox 2", "Stage 10", "vox 1"),
                      RxChannel(3, "audio", "Spare"), RxChannel(4, "audio", "Playback L", "Playback-PC", "Out 1")};
    foh.txFlows = {TxFlow(1, "audio", {1, 2}, "16", "3735928559", "2", "239.69.1.10", "5004")};
    foh.rtp = {.interopMode = "aes67", .aes67MulticastPrefix = "239.69.0.0/16"};
    foh.clock = {.subdomain = "_DFLT",
                 .v1Enabled = "true",
                 .v2Enabled = "false",
                 .v1UnicastDelayRequests = "false",
                 .v2UnicastDelayRequests = "false",
                 .v2DomainNumber = "0",
                 .v2DSCP = "46",
                 .multicastTTL = "1"};
    foh.clockPriority = {.preferred = "true", .followerOnly = "false", .v2Priority1 = "128", .v2Priority2 = "128"};

    Device stage10{.name = "Stage 10",
                   .defaultName = "OW32-0b0010",
                   .deviceId = "001DC1FFFE0B0010",
                   .manufacturerName = "Ostwind",
                   .modelName = "Rack \"Pro\" 32",
                   .modelVersion = "2.1",
                   .modelVersionString = "2.1 (build 7)",
                   .deviceTypeString = "I/O",
                   .switchVLAN = "",
                   .clockPullup = "none",
                   .sampleRate = "48000",
                   .encoding = "24",
                   .unicastLatency = "250"};
    stage10.interfaces = {IPv4Config{.network = 1, .mode = "static", .address = "10.0.1.20", .netmask = "255.255.255.0",
                                     .gateway = "0.0.0.0"}};
    stage10.txChannels = {TxChannel(1, "audio", "Vox 1"), TxChannel(2, "audio", "Kick"), TxChannel(3, "audio", "Snare\nTop")};
    // The source is given by the console's name, not its friendlyName "FOH desk", and the comma is
    // part of the label.
    stage10.rxChannels = {RxChannel(1, "audio", "Click", "FOH-Console", "Talkback, FOH")};
    // Channel 1 is "Vox 1", but 9 is not among the three transmit channels listed above.
    stage10.txFlows = {TxFlow(1, "audio", {1, 9}, "", "", "1", "239.255.0.1", "4321")};

    // Runs at 96000 while Stage 10, the source of all its receive channels, runs at 48000.
    Device stage2{.name = "stage 2",
                  .deviceId = "001DC1FFFE0C0002",
                  .manufacturerName = "Ostwind",
                  .modelName = "Stagebox 8",
                  .externalWordClock = "false",
                  .sampleRate = "96000",
                  .encoding = "32",
                  .unicastLatency = "2000"};
    stage2.interfaces = {IPv4Config{.network = 0, .mode = "dynamic", .address = "169.254.3.2"}};
    // The third source must repeat the line break in Stage 10's label "Snare\nTop" to match it.
    stage2.rxChannels = {RxChannel(1, "audio", "Kick", "Stage 10", "Kick"), RxChannel(2, "audio", "Vox", "Stage 10", "Vox 1"),
                         RxChannel(3, "audio", "Snare", "Stage 10", "Snare\nTop")};
    stage2.clockPriority.preferred = "true";

    Device monitor{.name = "B\u00FChne Monitor", .manufacturerName = "Larkspur", .sampleRate = "48000"};
    monitor.rxChannels = {RxChannel(1, "audio", "In 1", "Stage 10", "Vox 1"), RxChannel(2, "audio", "", "", "Main L")};
    monitor.captured = {"txchannels", "rxchannels"};

    // This copies the devices, so set their fields before it. The order is not sorted by name: the
    // monitor, whose name starts with B, comes last.
    p.devices = {foh, stage10, stage2, monitor};
    return p;
}

}  // namespace rigmere::fixtures
