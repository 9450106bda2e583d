/*
 * Checks the index that turns a parsed session into answers: which strips use a port, what feeds
 * an output, and how strips, sockets, cues and macros are put into words. Tests on the rich
 * fixture share one index, built once; the others build a small session by hand to reach a single
 * rule. Port numbers tie it all together, as strips, sockets and feeds refer to each other by
 * them. Where no name is known, the texts fall back to numbers or hex.
 */
#include <gtest/gtest.h>

#include "ConsoleTestData.h"
#include "console/ConsoleIndex.h"
#include "console/DigicoParser.h"

using namespace rigmere;
using namespace rigmere::fixtures;

namespace {

const ConsoleIndex& rich() {
    static const ConsoleIndex index([] {
        Bytes b = richSession();
        return DigicoParser::parse(ByteView(b.data(), b.size()));
    }());
    return index;
}

// The id must exist in the fixture, as the result of strip() is read without a check.
const DigicoStrip& stripOf(int64_t id) { return *rich().strip(id); }

}  // namespace

TEST(ConsoleIndex, UsesSourcesAndOutputs) {
    const ConsoleIndex& x = rich();
    // Bus 0x0701 carries the right half of the stereo strip 0x0501, so its feeds are credited to
    // that strip.
    EXPECT_EQ(x.parentOfBus().at(0x0701), 0x0501);
    EXPECT_EQ(x.uses().at(0x1E03), (std::vector<ConsoleIndex::Use>{{0x0101, "insert A return"}, {0x0102, "input, right"}}));
    // A use by a strip holds the strip's id. A copy to another output holds that output's port as
    // a negative number, which keeps the two apart.
    EXPECT_EQ(x.uses().at(0x1E01).back(), (ConsoleIndex::Use{-0x5A02, "copied"}));
    EXPECT_EQ(x.sources().at(0x5002), (std::vector<ConsoleIndex::Source>{{0x0501, std::nullopt, "right"}}));
    EXPECT_EQ(x.sources().at(0x5003), (std::vector<ConsoleIndex::Source>{{0x0101, std::nullopt, "insert A send"}}));
    EXPECT_EQ(x.sources().at(0x5A02).back(), (ConsoleIndex::Source{std::nullopt, 0x1E01, "copy"}));
    // The flag marks the right half: 0x5A01 is fed by the strip itself, the other two by its bus.
    EXPECT_EQ(x.outputsOf().at(0x0501),
              (std::vector<ConsoleIndex::Output>{{0x5A01, false}, {0x5002, true}, {0x5A02, true}}));
    // The bus has no entry of its own, or its outputs would be listed twice.
    EXPECT_FALSE(x.outputsOf().count(0x0701));
    // 80 is 0x50, the upper byte of output ports such as 0x5002; the value is the position in the
    // list of devices.
    EXPECT_EQ(x.deviceByFamily().at(80), 0u);
    EXPECT_EQ(x.port(0x0101)->name, "Kick");
}

TEST(ConsoleIndex, LabelsAndTexts) {
    const ConsoleIndex& x = rich();
    EXPECT_EQ(x.label(std::nullopt), "");
    EXPECT_EQ(x.label(0x1E01), "Stage Rack 1 \u00B7 In 1");
    // A port without a name is shown as four hex digits, with zeros in front: 0x12 becomes 0012.
    EXPECT_EQ(x.label(0x1E09), "port 1E09");
    EXPECT_EQ(x.label(0x12), "port 0012");
    // The second argument asks for a stereo pair, whose right side is the next port number: 0x1E02
    // and 0x1E03.
    EXPECT_EQ(x.label(0x1E02, true), "Stage Rack 1 \u00B7 In 2 + In 3");
    EXPECT_EQ(x.label(0x1F01, true), "Stage Rack 2 \u00B7 Mic + port 1F02");
    EXPECT_EQ(x.stripLabel(stripOf(0x0701)), "A1 FX right");
    EXPECT_EQ(x.stripLabel(stripOf(0x0103)), "3 (no name)");
    EXPECT_EQ(x.shortLabel(stripOf(0x0701)), "");
    EXPECT_EQ(x.nameText(stripOf(0x0102)), "Vox (stereo)");
    EXPECT_EQ(x.usesText(0x1E03), "1 Kick insert A return \u00B7 2 Vox input, right");
    EXPECT_EQ(x.usesText(0x1E01), "1 Kick input \u00B7 copied to Local \u00B7 R");
    EXPECT_EQ(x.sourcesText(0x5A02), "A1 FX right \u00B7 copy of Stage Rack 1 \u00B7 In 1");
    EXPECT_EQ(x.destinationsText(stripOf(0x0101)), "Stage Rack 1 \u00B7 Out 1 \u00B7 Local \u00B7 L");
    EXPECT_EQ(x.destinationsText(stripOf(0x0501)),
              "Local \u00B7 L \u00B7 Stage Rack 1 \u00B7 Out 2 (right) \u00B7 Local \u00B7 R (right)");
    EXPECT_EQ(x.insertLabel(stripOf(0x0101), 0),
              "send Stage Rack 1 \u00B7 Out 3 \u00B7 return Stage Rack 1 \u00B7 In 3");
    EXPECT_EQ(x.insertIn(stripOf(0x0101), 0), true);
    EXPECT_FALSE(x.insertIn(stripOf(0x0101), 1));
    EXPECT_TRUE(x.inUse(stripOf(0x0101)));
    EXPECT_FALSE(x.inUse(stripOf(0x0103)));
    // In 1 to In 3 and Out 1 to Out 3 are used; Out 3 counts although it is just an insert send.
    EXPECT_EQ(x.socketsInUse(x.session().devices[0]), std::make_pair(int64_t(3), int64_t(3)));
    auto safe = x.safety(stripOf(0x0101));
    ASSERT_TRUE(safe);
    EXPECT_EQ(safe->second, "Safed from snapshot recall: 1 of its 2 Channel Safes, 2 of its 4 recall safes in all");
    EXPECT_FALSE(x.safety(stripOf(0x0102)));
}

// When send and return have the same label it is given once, without the words send and return.
// With a send alone the word stays, so that a half-patched insert can be told from a full one.
TEST(ConsoleIndex, InsertPairShownOnce) {
    DigicoSession s;
    s.devices.push_back({"Rack", 30, 80, {{0x1E01, 1, "Ins 1"}}, {{0x5001, 1, "Ins 1"}}});
    DigicoStrip strip;
    strip.id = 0x0101;
    strip.insertA = {0x5001, 0x1E01};
    strip.insertB = {0x5001, std::nullopt};
    s.sections.push_back({1, "Ch", {strip}});
    ConsoleIndex x(s);
    EXPECT_EQ(x.insertLabel(strip, 0), "Rack \u00B7 Ins 1");
    EXPECT_EQ(x.insertLabel(strip, 1), "send Rack \u00B7 Ins 1");
}

TEST(ConsoleIndex, SearchTests) {
    const ConsoleIndex& x = rich();
    // An empty search matches everything, even a strip without a name.
    EXPECT_TRUE(x.matches(stripOf(0x0103), ""));
    EXPECT_TRUE(x.matches(stripOf(0x0101), "safe"));
    EXPECT_FALSE(x.matches(stripOf(0x0102), "safe"));
    // The strip is called Vox; "mic" finds it through the socket of its alternative input. Case
    // does not matter.
    EXPECT_TRUE(x.matches(stripOf(0x0102), "mic"));
    // A socket is also found by the name of the strip that uses it.
    EXPECT_TRUE(x.matches(*x.port(0x1E03), true, "VOX"));
    EXPECT_TRUE(x.matches(x.session().cues[0], "speech"));
    EXPECT_TRUE(x.matches(x.session().macros[0], "mute on"));
    EXPECT_FALSE(x.matches(x.session().macros[2], "mute"));
}

TEST(ConsoleIndex, BusHalvesAndFeedWords) {
    DigicoSession s;
    DigicoStrip fx;
    fx.id = 0x0502, fx.number = 2, fx.name = "FX", fx.stereo = true;
    fx.insertA.send = 0x5009;
    fx.insertB.send = 0x5008;
    DigicoStrip half, lower, spaced;
    // A bus counts as the right half when its name is exactly the stereo strip's plus " R".
    // Another case or a trailing space breaks the match, so one parent is found for three busses.
    half.id = 0x0701, half.name = "FX R";
    lower.id = 0x0702, lower.name = "fx R";
    spaced.id = 0x0703, spaced.name = "FX R ";
    s.sections = {{5, "Aux", {fx}}, {7, "Busses", {half, lower, spaced}}, {7, "More", {}}};
    // Three kinds of feed: from the bus half, from FX on the port that is its insert B send, and
    // from a source the session does not know. The second is worded as an insert and kept out of
    // FX's outputs.
    s.feeds = {{0x5001, 0x0701, 0}, {0x5008, 0x0502, 0x108}, {0x5003, 0x4444, 0}};
    ConsoleIndex x(s);
    EXPECT_EQ(x.parentOfBus().size(), 1u);
    EXPECT_EQ(x.stripLabel(lower), "fx R");
    EXPECT_EQ(x.sourcesText(0x5001), "A2 FX right");
    EXPECT_EQ(x.sourcesText(0x5008), "A2 FX insert B send, right");
    EXPECT_EQ(x.sourcesText(0x5003), "port 4444");
    EXPECT_EQ(x.outputsOf().at(0x0502), (std::vector<ConsoleIndex::Output>{{0x5001, true}}));
    EXPECT_EQ(ConsoleIndex(DigicoSession{}).uses().size(), 0u);
    // No prefix differs from an empty one: strips of section 1 are shown by number alone, as in "1
    // Kick".
    EXPECT_EQ(ConsoleWords::prefix(7), std::nullopt);
    EXPECT_EQ(ConsoleWords::prefix(1), "");
}

TEST(ConsoleWording, MidiAndCues) {
    // The low half of the status byte is the channel less one, so 0x81 is a note off on channel 2,
    // and 0x3C is note 60. A message that is too short, or does not begin with 0x41, is shown as
    // hex.
    struct Case {
        Bytes message;
        std::string text;
    } cases[] = {
        {{0x41, 0x90, 0x3C, 0x64}, "note 60 on ch1"}, {{0x41, 0x81, 0x3C, 0x00}, "note 60 off ch2"},
        {{0x41, 0xB1, 0x07, 0x64}, "CC7=100 ch2"},    {{0x41, 0xC0, 0x05}, "PC 5 ch1"},
        {{0x41, 0x90, 0x3C}, "41903c"},               {{0xB0, 0x07, 0x64}, "b00764"},
    };
    for (const auto& c : cases) EXPECT_EQ(ConsoleIndex::midiText(c.message), c.text);
    const ConsoleIndex& x = rich();
    EXPECT_EQ(x.midiText(x.session().cues[0]), "note 60 on ch1 \u00B7 PC 5 ch1");
    EXPECT_EQ(x.groupName(x.session().cues[0]), "Speech");
    DigicoCue none;
    none.group = 3;
    EXPECT_EQ(x.groupName(none), "");
}

TEST(ConsoleWording, Commands) {
    DigicoSession s;
    std::vector<DigicoStrip> strips;
    for (int i = 1; i <= 8; ++i) {
        DigicoStrip strip;
        strip.id = 0x0100 + i, strip.number = i;
        // Strip 4 has no name, and the outer two have names of their own so that a shortened range
        // can show its ends.
        strip.name = i == 1 ? "Kick" : i == 8 ? "Snare" : i == 4 ? "" : "Ch";
        strips.push_back(strip);
    }
    s.sections = {{1, "Input Channels", strips}, {5, "Aux", {}}};
    s.devices.push_back({"Rack", 30, std::nullopt, {{0x1E05, 5, "Mic 5"}}, {}});
    ConsoleIndex x(s);
    // The length of the text, 3, is at offset 14 and the text follows it.
    Bytes osc = {0, 0, 209, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 'a', '/', 'b'};
    // The channel comes from offset 9, where 4 means channel 5; the low half of 0xB3 would give 4.
    // Offset 14 holds the value and offset 16 the controller number.
    Bytes midiCC = {0, 0, 205, 0, 0xB3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 100, 0, 7};
    Bytes midiPC = {0, 0, 205, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0};
    // A status that is neither CC nor PC is given as hex from offset 4 to the end, 13 bytes here.
    Bytes midiOther = {0, 0, 205, 0, 0x90, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0};
    // The command number has its low byte first, so 0x34, 0x12 reads 1234.
    Bytes other = {0, 0, 0x34, 0x12, 0xAB, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7};
    // A range is put in order first, so 8 to 1 reads like 1 to 8. Two strips are listed by name,
    // eight are shortened to their ends, and strips the section lacks are shown by number. Whole
    // values lose their decimals, while infinity and 1e19, too large for a 64-bit integer, must
    // still print. A section the session does not have falls back to the raw command.
    struct Case {
        Bytes command;
        std::string text;
    } cases[] = {
        {{1, 2, 3}, "010203"},
        {controlCommand(1, 3074, 0, 1, 8, 1.0f), "Mute on: 1\u20138 (Kick \u2026 Snare)"},
        {controlCommand(1, 3074, 0, 8, 1, 0.0f), "Mute off: 1\u20138 (Kick \u2026 Snare)"},
        {controlCommand(1, 270, 0, 2, 3, 1.0f), "Alt input: 2 Ch, 3 Ch"},
        {controlCommand(1, 2050, 1, 4, 4, 0.0f), "Insert B out: 4 (no name)"},
        {controlCommand(1, 256, 0, 5, 5, 0.0f, 0x1E05), "Input from Rack \u00B7 Mic 5: 5 Ch"},
        {controlCommand(1, 0x0C05, 2, 1, 1, -12.0f), "Control 0C05.2 = -12: 1 Kick"},
        {controlCommand(1, 0x0C05, 0, 1, 1, 0.75f), "Control 0C05 = 0.75: 1 Kick"},
        {controlCommand(1, 0x0C05, 0, 1, 1, std::numeric_limits<float>::infinity()), "Control 0C05 = inf: 1 Kick"},
        {controlCommand(1, 0x0C05, 0, 1, 1, 1e19f), "Control 0C05 = 1e+19: 1 Kick"},
        {controlCommand(5, 3074, 0, 3, 4, 1.0f), "Mute on: Aux A3\u2013A4"},
        {controlCommand(5, 3074, 0, 3, 3, 1.0f), "Mute on: Aux A3"},
        {osc, "OSC a/b"},
        {midiCC, "MIDI CC7=100 ch5"},
        {midiPC, "MIDI PC 9 ch1"},
        {midiOther, "MIDI 90000000000000000000090000"},
        {Bytes(10, 0), "(an empty row)"},
        {other, "Command 1234 \u00B7 AB = 7"},
        {controlCommand(3, 3074, 0, 1, 1, 1.0f), "Command 0003 \u00B7 02 = 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(x.commandText(c.command), c.text);
}

TEST(ConsoleWording, MacroKeys) {
    DigicoSession s;
    // The third value says how the macro is fired: 3 when the key goes on, 4 when it goes off, 0
    // by no key, even though "d" names key 5. Macros "a" and "c" share key 12, so two keys come
    // out, in rising order.
    s.macros = {{1, "a", 4, 12}, {2, "b", 3, 3}, {3, "c", 3, 12}, {4, "d", 0, 5}};
    ConsoleIndex x(s);
    auto keys = x.macroKeys();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].key, 3);
    EXPECT_EQ(keys[1].on.at(0).name, "c");
    EXPECT_EQ(keys[1].off.at(0).name, "a");
    EXPECT_EQ(keys[1].bank(), 2);
    EXPECT_EQ(keys[1].keyInBank(), 3);
    ASSERT_EQ(x.macrosOnNoKey().size(), 1u);
    EXPECT_EQ(x.macrosOnNoKey()[0].name, "d");
}
