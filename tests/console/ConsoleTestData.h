/*
 * Builds the bytes of one session whose parts refer to one another by port id. The order of the
 * calls is the order of the bytes: header, groups, cues, port tables, live run, macros. Blocks
 * carry a type and a name but no port id of their own; they are lined up with the table rows by
 * order and name, so a change to a table's rows needs the same change in its blocks.
 */
#pragma once
// A small but complete session: channels, busses, two devices sharing a
// name, a live run with every block kind, a cue with its group, and macros.
#include "../fixtures/console/SessionBuilder.h"

namespace rigmere::fixtures {

// Makes one block of the given type for each row of Input Channels, with the same names in the
// same order. Parameter lists are handed out from the front: a strip without one gets an empty
// block, and lists past the third are ignored.
inline std::vector<BlockSpec> channelBlocks(uint32_t type, std::vector<std::vector<ParamSpec>> params) {
    const char* names[] = {"Kick", "Vox", ""};
    std::vector<BlockSpec> out;
    for (size_t i = 0; i < 3; ++i) out.push_back({type, names[i], i < params.size() ? params[i] : std::vector<ParamSpec>{}});
    return out;
}

inline Bytes richSession() {
    SessionBuilder b;
    b.header();
    b.groups({"Band", "Speech"});
    b.cue({"Opening", 45000.5, {{0x41, 0x90, 0x3C, 0x64}, {0x41, 0xC0, 0x05}}, 150, 2, "House to half"});
    b.cue({"Walk, in", 45001.25, {}, 200, 0, ""});
    b.table(1, "Input Channels", {{0x0101, 1, "Kick"}, {0x0102, 2, "Vox", true}, {0x0103, 3, ""}});
    b.table(5, "Aux Outputs", {{0x0501, 1, "FX", true}, {0x0502, 2, "Mon 2"}});
    b.table(7, "Busses", {{0x0701, 1, "FX R"}});
    b.table(30, "Stage Rack", {{0x1E01, 1, "In 1"}, {0x1E02, 2, "In 2"}, {0x1E03, 3, "In 3"}});
    b.table(80, "Stage Rack", {{0x5001, 1, "Out 1"}, {0x5002, 2, "Out 2"}, {0x5003, 3, "Out 3"}});
    b.table(31, "Stage Rack", {{0x1F01, 1, "Mic"}});
    b.table(90, "Local", {{0x5A01, 1, "L"}, {0x5A02, 2, "R"}});
    b.zeros(40);

    std::vector<BlockSpec> live;
    auto add = [&](std::vector<BlockSpec> blocks) { live.insert(live.end(), blocks.begin(), blocks.end()); };
    // Index 0 of 0x100 is the main input and index 1 the alternate, so only Vox has both.
    add(channelBlocks(1, {{idParam(0x100, 0, 0x1E01), {0x01F0, 0, 1, 0}, {0x01F1, 0, 0, 0}},
                          {idParam(0x100, 0, 0x1E02), idParam(0x100, 1, 0x1F01)}}));
    // 0x8FE gives the insert's send, 0x800 its return and 0x802 its switch, all at index 0, which
    // is insert A.
    add(channelBlocks(8, {{idParam(0x8FE, 0, 0x5003), idParam(0x800, 0, 0x1E03), floatParam(0x802, 0, 1.0f)}}));
    add(channelBlocks(14, {{idParam(0xEFE, 0, 0x5A01)}}));
    // Band 3 is stored ahead of band 0, so the reader has to put the bands in order itself.
    add(channelBlocks(4, {{floatParam(0x402, 0, 1.0f), floatParam(0x405, 3, 120.0f), floatParam(0x404, 3, 3.0f),
                           floatParam(0x406, 3, 0.7f), floatParam(0x407, 3, -2.5f), floatParam(0x405, 0, 1000.0f),
                           floatParam(0x404, 0, 1.0f), floatParam(0x406, 0, 1.0f), floatParam(0x407, 0, 6.0f)}}));
    // Index 1 is the high-pass, switched in at 80 Hz. Index 0 has a frequency but no switch
    // record, and reads as out.
    add(channelBlocks(7, {{floatParam(0x703, 1, 1.0f), floatParam(0x705, 1, 80.0f), floatParam(0x705, 0, 18000.0f)}}));
    add(channelBlocks(12, {{{0x0CF1, 0, 1, 0}, {0x0CF2, 0, 0, 0}}}));
    add({{17, "In 1", {idParam(0x11FE, 0, 0x5A02)}}, {17, "In 2", {}}, {17, "In 3", {}}, {17, "Mic", {}}});
    // Type 18 follows the rows of tables 80 and 90. The last number of idParam is the offset kept
    // in the feed; 0x100 marks the right side.
    add({{18, "Out 1", {idParam(0x1200, 0, 0x0101)}},
         {18, "Out 2", {idParam(0x1200, 0, 0x0701)}},
         {18, "Out 3", {idParam(0x1200, 0, 0x0101, 8)}},
         {18, "L", {idParam(0x1200, 0, 0x0501)}},
         {18, "R", {idParam(0x1200, 0, 0x0501, 0x100)}}});
    b.run(live);
    b.zeros(20);
    b.macros({{7, "Mute drums", 3, 12, {0xFF, 0, 0, 0}, {controlCommand(1, 3074, 0, 1, 2, 1.0f)}, std::vector<Bytes>{}},
              {8, "Unmute drums", 4, 12, {0, 0xFF, 0, 0}, {controlCommand(1, 3074, 0, 1, 2, 0.0f)}, std::vector<Bytes>{}},
              {9, "Spare", 0, 0, {0, 0, 0, 0}, {}, std::vector<Bytes>{}}});
    b.zeros(16);
    return b.bytes;
}

}  // namespace rigmere::fixtures
