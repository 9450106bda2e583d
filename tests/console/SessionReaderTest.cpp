/*
 * Tests the session reader from single records up to a whole session. SessionBuilder appends
 * records in the order of its calls, and the bytes go either to parse(), which throws DigicoError
 * for what it refuses, or to the separate readers for tables, blocks, cues, groups and macros.
 * Some tests change a built byte by its offset, so those offsets hold only while the builder's
 * layout stays the same. The tests of align(), chain() and the model's members work on values made
 * by hand, without any bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>

#include "ConsoleTestData.h"
#include "console/DigicoParser.h"

using namespace rigmere;
using namespace rigmere::fixtures;

namespace {

ByteView view(const Bytes& b) { return ByteView(b.data(), b.size()); }

// Returns the sentence of the refusal, or an empty string when the session was read. Only
// DigicoError is caught, so an exception of another type still fails the test.
std::string sentenceOf(const Bytes& b) {
    try {
        DigicoParser::parse(view(b));
    } catch (const DigicoError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(SessionHeader, RecognisesAndReadsConsoleAndFormat) {
    // Both buffers hold the same word and blanks, so length alone decides: 27 bytes is the least
    // that is accepted.
    Bytes b26(26, ' '), b27(27, ' ');
    std::memcpy(b26.data(), "DiGiCo", 6);
    std::memcpy(b27.data(), "DiGiCo", 6);
    EXPECT_FALSE(DigicoParser::looksLikeSession(view(b26)));
    EXPECT_TRUE(DigicoParser::looksLikeSession(view(b27)));

    // Spaces may repeat but tabs do not separate, and the .SES word is required. header() also
    // finds the word DiGiCo after other bytes, and answers a mismatch with two empty strings
    // rather than an error.
    struct Case {
        std::string head, console, format;
    } cases[] = {
        {"DiGiCo SD7 .SES v6", "SD7", "6"},
        {"DiGiCo  SDQ  .SES  v7", "SDQ", "7"},
        {"DiGiCo\tSD7\t.SES\tv6", "", ""},
        {"DiGiCo SD7 .XYZ v6", "", ""},
        {"xxDiGiCo SD12 .SES v5", "SD12", "5"},
    };
    for (const auto& c : cases) {
        SessionBuilder b;
        b.header(c.head);
        auto [console, format] = DigicoParser::header(view(b.bytes));
        EXPECT_EQ(console, c.console) << c.head;
        EXPECT_EQ(format, c.format) << c.head;
    }
    DigicoSession empty;
    // With no console read, the name falls back to the maker's.
    EXPECT_EQ(empty.consoleName(), "DiGiCo");
    empty.console = "SDQ";
    EXPECT_EQ(empty.consoleName(), "Quantum");
}

TEST(SessionErrors, SentencesForBadHeadAndMissingTable) {
    EXPECT_EQ(sentenceOf(Bytes{'D', 'i', 'G'}),
              "This is not a DiGiCo session: a session begins with the word DiGiCo and the console's name.");
    // Thirty bytes are enough to be recognised, so this refusal comes from the later step that
    // finds no port table.
    Bytes thirty(30, 0);
    std::memcpy(thirty.data(), "DiGiCo", 6);
    EXPECT_EQ(sentenceOf(thirty),
              "This DiGiCo session holds no port table that Rigmere can read, so it cannot say what is patched where.");
    Bytes wrongMagic = richSession();
    // The rest of the session is well formed, so the case of one letter is enough to refuse it.
    wrongMagic[0] = 'd';
    EXPECT_EQ(sentenceOf(wrongMagic).substr(0, 30), "This is not a DiGiCo session: ");
}

TEST(SessionErrors, EveryTruncationReadsOrRefusesCleanly) {
    Bytes full = richSession();
    // Cuts at every length up to 600 and then at every seventh, to keep the number of parses down.
    // A cut passes if it is read or refused with DigicoError.
    for (size_t n = 0; n <= full.size(); n += (n < 600 ? 1 : 7)) {
        // Copies the part instead of taking a shorter view of the full bytes, so a read past the
        // cut leaves the vector, where a memory checker can see it.
        Bytes cut(full.begin(), full.begin() + long(n));
        try {
            DigicoParser::parse(view(cut));
        } catch (const DigicoError&) {
        }
    }
}

TEST(SessionErrors, OversizedCountsAreSkippedWithoutAllocating) {
    SessionBuilder b;
    b.header();
    b.table(1, "Huge", {{0x0101, 1, "One"}}, 0xFFFFFFFFu);  // count far beyond the data
    // A block head made by hand, with 0xFFFFFFFF as its parameter count. Such a count has to be
    // compared with the bytes that are left before anything is sized by it.
    b.raw(Bytes{0xDA, 0x00, 0x3A, 0x00, 1, 0, 0, 0, 0}).zeros(39).u32(0xFFFFFFFF).zeros(10);
    // A group list that claims 1000 entries, far more than the bytes after it can hold.
    b.raw(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x02}).u32(1000);
    b.u32(500).zeros(100);
    EXPECT_TRUE(DigicoParser::portTable(view(b.bytes)).empty());
    EXPECT_TRUE(DigicoParser::blocks(view(b.bytes)).empty());
    EXPECT_TRUE(DigicoParser::groups(view(b.bytes), b.bytes.size()).empty());
    EXPECT_TRUE(DigicoParser::macros(view(b.bytes), 0).empty());
}

TEST(PortTables, FirstCompleteTableOfAFamilyWins) {
    SessionBuilder b;
    b.header();
    // A table of no records is complete, so family 2 is present below with an empty list of ports.
    b.table(2, "Empty", {});
    // Third record broken: the table is dropped and the later one takes its place.
    b.table(1, "Broken", {{0x0101, 1, "A"}, {0x0102, 2, "B"}});
    b.raw(SessionBuilder::portRecord({0x0103, 3, "C"}, 38, 0xCA));
    // Counts back from the end over three records of 42 bytes to the four-byte record count ahead
    // of them, whose low byte comes first. A change in the record's size moves this offset.
    b.bytes[b.bytes.size() - 42 - 42 - 42 - 4] = 3;  // the broken table claims three records
    b.table(1, "Channels", {{0x0101, 1, "A"}});
    b.table(1, "Later", {{0x0101, 1, "Z"}});
    PortSpec longName{0x0301, 1, std::string(40, 'n')};
    Bytes record = SessionBuilder::portRecord({0x0301, 1, std::string(31, 'n')});
    // Byte 8 is the length of the name. The field holds 31 characters, so a length of 40 must be
    // cut to 31 and not run on into the bytes behind it.
    record[8] = 40;
    // The builder writes no records but a count of 1, and the edited record is then added by hand
    // to be that one.
    b.table(3, "Long", {}, 1).raw(record);
    auto tables = DigicoParser::portTable(view(b.bytes));
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(tables.at(1).name, "Channels");
    EXPECT_EQ(tables.at(1).ports.at(0).name, "A");
    EXPECT_TRUE(tables.at(2).ports.empty());
    EXPECT_EQ(tables.at(3).ports.at(0).name, std::string(31, 'n'));
    EXPECT_EQ(tables.at(3).ports.at(0).family(), 3);
    // The family is the high byte of the port id: 0x1B is 27.
    EXPECT_EQ(DigicoPort{0x1B05}.family(), 27);
}

TEST(ParameterBlocks, CountCapAndRunGaps) {
    auto blockBytes = [](uint32_t count) {
        SessionBuilder b;
        BlockSpec spec{1, "x", {}};
        spec.params.resize(count);
        b.block(spec);
        return b.bytes;
    };
    // 4000 parameters is the highest count accepted; one more and the block is not taken at all.
    EXPECT_EQ(DigicoParser::blocks(view(blockBytes(4000))).size(), 1u);
    EXPECT_TRUE(DigicoParser::blocks(view(blockBytes(4001))).empty());

    // A block at 1000 with 4 parameters ends at 1094.
    for (auto [gap, joins] : std::vector<std::pair<size_t, bool>>{{12, true}, {62, true}, {13, false}, {0, false}}) {
        // Of these gaps, 12 and 62 bytes join two blocks into a run, while 0 and 13 do not. The
        // rule is therefore not a simple upper limit: 13 fails although 62 passes.
        SessionBuilder b;
        b.zeros(1000).block({1, "a", std::vector<ParamSpec>(4)}).zeros(gap).block({17, "b", {}});
        auto blocks = DigicoParser::blocks(view(b.bytes));
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(blocks[0].end, 1094);
        // Blocks that do not join are runs of one, and neither of them qualifies, so the result is
        // empty.
        EXPECT_EQ(DigicoParser::liveRun(blocks).size(), joins ? 2u : 0u) << gap;
    }
    // Of runs two and four that both qualify, the last is the live run.
    SessionBuilder b;
    // The 100 zero bytes between the parts are not a joining gap, which keeps the four runs apart.
    b.block({5, "r1", {}}).zeros(100).run({{1, "r2", {}}, {17, "r2", {}}}).zeros(100).block({5, "r3", {}}).zeros(100);
    b.run({{1, "r4", {}}, {17, "r4", {}}});
    auto live = DigicoParser::liveRun(view(b.bytes));
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(live[0].name, "r4");
    // A parameter the block does not hold reads as two zeros, so this value alone cannot tell a
    // missing parameter from one stored as zero.
    EXPECT_EQ(live[0].value(0x100, 0), std::make_pair(int64_t(0), int64_t(0)));
    EXPECT_EQ(DigicoParser::number(0, 0), 0.0f);
}

TEST(Orphans, FoundOutsideTablesOnlyForFamiliesWithoutOne) {
    SessionBuilder b;
    b.header();
    b.table(1, "Channels", {{0x0101, 1, "A"}, {0x0102, 2, "B"}});
    b.raw(SessionBuilder::portRecord({0x0201, 1, "Orphan one"}));
    // Family 1 has a table, so this record is ignored although it stands outside it.
    b.raw(SessionBuilder::portRecord({0x0105, 5, "Has table"}));
    b.raw(SessionBuilder::portRecord({0x0202, 2, "Orphan two"}));
    b.table(4, "Other", {{0x0401, 1, "C"}});
    b.raw(SessionBuilder::portRecord({0x0203, 3, "After the last table"}));
    auto tables = DigicoParser::portTable(view(b.bytes));
    auto orphans = DigicoParser::orphans(view(b.bytes), tables);
    ASSERT_EQ(orphans.size(), 1u);
    const auto& found = orphans.at(2).ports;
    ASSERT_EQ(found.size(), 2u);  // the record past the last table's end is beyond the scan
    EXPECT_EQ(found[0].name, "Orphan one");
    EXPECT_EQ(found[1].name, "Orphan two");
    // The position counts within the family's own finds from 0, so the family 1 record between the
    // two takes no place.
    EXPECT_EQ(found[1].position, 1);
    // A table's name comes from its head, and orphans have none.
    EXPECT_EQ(orphans.at(2).name, "");
}

TEST(Orphans, OverlappingHostileTablesAreWalkedTogether) {
    // Table heads whose record chains run through one another; the benchmark
    // times the large form of this file.
    SessionBuilder b;
    b.header();
    b.table(1, "Channels", {{0x0101, 1, "A"}});
    // Each round adds 6 + 106 + 4 = 116 bytes and ends in a count of 0xFFFFFFFF, so 1500 heads lay
    // claim to the same 174,000 bytes. Following each chain from its start again would take time
    // that grows with the square of the number of heads.
    for (int i = 0; i < 1500; ++i) b.raw(Bytes{0xCA, 0x00, 0x6C, 0x00, 1, 1}).zeros(106).u32(0xFFFFFFFF);
    b.raw(SessionBuilder::portRecord({0x0201, 1, "Inside a span"}));
    b.zeros(20000);
    auto tables = DigicoParser::portTable(view(b.bytes));
    EXPECT_EQ(tables.size(), 1u);
    EXPECT_TRUE(DigicoParser::orphans(view(b.bytes), tables).empty());
}

TEST(Assembly, RichSessionReadsWhole) {
    // The bytes are a temporary that is gone after this statement, so the session must not point
    // into them.
    DigicoSession s = DigicoParser::parse(view(richSession()));
    EXPECT_EQ(s.console, "SD7");
    EXPECT_EQ(s.format, "6");
    // Empty because each route had blocks that lined up with its tables; the test without blocks
    // shows the opposite.
    EXPECT_TRUE(s.unread.empty());

    // Tables 1, 5 and 7 become sections of strips, while tables 30, 31, 80 and 90 go to the
    // devices.
    ASSERT_EQ(s.sections.size(), 3u);
    EXPECT_EQ(s.sections[0].name, "Input Channels");
    const DigicoStrip& kick = s.sections[0].strips[0];
    EXPECT_TRUE(kick.hasInputModule);
    EXPECT_EQ(kick.main, 0x1E01);
    EXPECT_FALSE(kick.alt);
    EXPECT_EQ(kick.insertA.send, 0x5003);
    EXPECT_EQ(kick.insertA.ret, 0x1E03);
    EXPECT_TRUE(kick.insertB.isEmpty());
    EXPECT_EQ(kick.insertIn, (std::vector<bool>{true, false}));
    EXPECT_EQ(kick.direct, 0x5A01);
    // safes lists the parameters that are on and safeParams all that are stored: 0x01F1 holds 0,
    // so it is only in the second.
    EXPECT_EQ(kick.safes, (std::vector<int64_t>{0x01F0, 0x0CF1}));
    EXPECT_EQ(kick.safeParams, (std::vector<int64_t>{0x01F0, 0x01F1, 0x0CF1, 0x0CF2}));
    ASSERT_TRUE(kick.eq.sd);
    EXPECT_TRUE(kick.eq.sd->isIn);
    ASSERT_EQ(kick.eq.sd->bands.size(), 2u);
    EXPECT_EQ(kick.eq.sd->bands[0], (DigicoBand{0, 1, 1000.0f, 1.0f, 6.0f}));
    EXPECT_EQ(kick.eq.sd->bands[1], (DigicoBand{3, 3, 120.0f, 0.7f, -2.5f}));
    // The high-pass is in at 80 Hz. The low-pass has a frequency but no switch in the data, and so
    // counts as out.
    EXPECT_EQ(kick.eq.filters, (DigicoFilters{false, 18000.0f, true, 80.0f}));
    EXPECT_FALSE(kick.eq.mustard);

    const DigicoStrip& vox = s.sections[0].strips[1];
    EXPECT_EQ(vox.alt, 0x1F01);
    EXPECT_TRUE(vox.hasInserts);
    EXPECT_EQ(vox.insertIn, (std::vector<bool>{false, false}));  // no switch parameter
    // The block is there but names no port, so hasDirect is true while direct has no value. The EQ
    // below is likewise present without bands.
    EXPECT_TRUE(vox.hasDirect);
    EXPECT_FALSE(vox.direct);
    ASSERT_TRUE(vox.eq.sd);
    EXPECT_TRUE(vox.eq.sd->bands.empty());
    EXPECT_TRUE(s.sections[1].strips[0].safes.empty());
    EXPECT_FALSE(s.sections[1].strips[0].hasInputModule);

    ASSERT_EQ(s.devices.size(), 3u);
    EXPECT_EQ(s.devices[0].name, "Stage Rack 1");
    EXPECT_EQ(s.devices[0].id(), 30);
    // Output table 80 is joined to input table 30 and not to 31, although all three have the same
    // name.
    EXPECT_EQ(s.devices[0].outputFamily, 80);
    EXPECT_EQ(s.devices[1].name, "Stage Rack 2");
    EXPECT_FALSE(s.devices[1].outputFamily);
    EXPECT_EQ(s.devices[2].name, "Local");
    // The id is the input family where there is one; Local has outputs only and takes its output
    // family.
    EXPECT_EQ(s.devices[2].id(), 90);
    EXPECT_TRUE(s.devices[2].inputs.empty());

    // There is one feed per type 18 block. The block's place in the run gives the output port, and
    // its parameter gives the source and the offset.
    EXPECT_EQ(s.feeds, (std::vector<DigicoFeed>{{0x5001, 0x0101, 0},
                                                {0x5002, 0x0701, 0},
                                                {0x5003, 0x0101, 8},
                                                {0x5A01, 0x0501, 0},
                                                {0x5A02, 0x0501, 0x100}}));
    // The In 1 block names an output directly, so the pair is input socket first and output
    // second.
    EXPECT_EQ(s.copies, (std::vector<DigicoCopy>{{0x1E01, 0x5A02}}));

    ASSERT_EQ(s.cues.size(), 2u);
    EXPECT_EQ(s.cues[0].name, "Opening");
    // The date counts days from 30 December 1899, with the time of day as the fraction: day 45000
    // is 15 March 2023 and .5 is noon.
    EXPECT_EQ(s.cues[0].stored, "2023-03-15 12:00");
    // The number is stored in hundredths, so 150 is cue 1.50.
    EXPECT_EQ(s.cues[0].numberText(), "1.50");
    EXPECT_EQ(s.cues[0].group, 2);
    EXPECT_EQ(s.cues[0].midi.size(), 2u);
    EXPECT_EQ(s.cues[1].id, 1);
    EXPECT_EQ(s.groups, (std::vector<std::string>{"Band", "Speech"}));
    ASSERT_EQ(s.macros.size(), 3u);
    EXPECT_EQ(s.macros[0].name, "Mute drums");
    // An empty second list gives 0, whereas a macro stored with a single list has no value here.
    EXPECT_EQ(s.macros[0].more, 0);
    EXPECT_EQ(s.macros[0].commands.size(), 1u);
    EXPECT_EQ(s.macros[0].bank(), 2);
    EXPECT_EQ(s.macros[0].keyInBank(), 3);
}

TEST(Assembly, WithoutBlocksEverythingIsUnread) {
    SessionBuilder b;
    b.header();
    b.cue({"Only", 45000.5, {}, 100, 0, ""});
    b.table(1, "Input Channels", {{0x0101, 1, "Kick"}});
    b.table(81, "Out Only", {{0x5101, 1, "O"}});
    b.table(32, "In Only", {{0x2001, 1, "I"}});
    DigicoSession s = DigicoParser::parse(view(b.bytes));
    // Tables without blocks still make a readable session. The five routes that need blocks are
    // named as unread, so they cannot be mistaken for an empty patch.
    EXPECT_EQ(s.unread, (std::vector<std::string>{"inputs", "inserts", "direct outputs", "input sockets",
                                                  "output sockets"}));
    EXPECT_EQ(s.cues.size(), 1u);
    // The two names differ, so the tables are not joined into one device. They come out as 32 and
    // then 81, the other way round from their order in the bytes.
    ASSERT_EQ(s.devices.size(), 2u);
    EXPECT_EQ(s.devices[0].id(), 32);
    EXPECT_FALSE(s.devices[0].outputFamily);
    EXPECT_EQ(s.devices[1].id(), 81);
    EXPECT_FALSE(s.devices[1].inputFamily);
    // No value means the switch is unknown, which differs from the two false values Vox has in the
    // rich session.
    EXPECT_FALSE(s.sections[0].strips[0].insertIn);
}

TEST(Align, PassesAndFamilyOrder) {
    DigicoParser::TableMap tables;
    // Stored out of id order: pass 1 (by id) fails, pass 2 (table order) lines up.
    tables[1] = {"Ch", {{0x0102, 2, "B", false, 0}, {0x0101, 1, "A", false, 1}}};
    std::vector<DigicoParser::Block> blocks = {{0, 0, 1, "B", {}}, {0, 0, 1, "A", {}}};
    auto lined = DigicoParser::align(blocks, 1, tables, {1});
    ASSERT_TRUE(lined);
    EXPECT_EQ(lined->at(0x0102)->name, "B");

    // Two families each able to take the candidate: the lower family wins.
    DigicoParser::TableMap two;
    two[1] = {"Ch", {{0x0101, 1, "X", false, 0}}};
    two[5] = {"Aux", {{0x0501, 1, "X", false, 0}}};
    std::vector<DigicoParser::Block> one = {{0, 0, 1, "X", {}}};
    auto pick = DigicoParser::align(one, 1, two, {1, 5});
    ASSERT_TRUE(pick);
    EXPECT_TRUE(pick->count(0x0101));
    EXPECT_FALSE(pick->count(0x0501));

    // Ten candidates cannot hold a family of twelve.
    DigicoParser::TableMap twelve;
    // Twelve ids of one family, all with the same name, so a failure below cannot come from the
    // names but only from the count.
    for (int i = 0; i < 12; ++i) twelve[1].ports.push_back({0x0101 + i, i + 1, "s", false, i});
    std::vector<DigicoParser::Block> ten(10, DigicoParser::Block{0, 0, 1, "s", {}});
    EXPECT_FALSE(DigicoParser::align(ten, 1, twelve, {1}));
    // Without blocks there is no value either, rather than an empty map.
    EXPECT_FALSE(DigicoParser::align({}, 1, twelve, {1}));
}

TEST(Chain, BandsByDistinctIndexAndShapeRounding) {
    using DigicoParser::Block;
    Block block{0, 0, 4, "x", {}};
    auto add = [&](ParamSpec p) { block.params.push_back({p.param, p.index, p.lo, p.hi}); };
    add(floatParam(0x405, 3, 100));
    add(floatParam(0x405, 0, 200));
    add(floatParam(0x405, 3, 300));
    add(floatParam(0x404, 3, 2.5f));
    add(floatParam(0x404, 0, 0.49f));
    auto eq = DigicoParser::chain(&block, 4);
    ASSERT_TRUE(eq);
    // Three frequency records but two distinct indices, so two bands, which come out sorted by
    // index.
    ASSERT_EQ(eq->bands.size(), 2u);
    EXPECT_EQ(eq->bands[0].index, 0);
    EXPECT_EQ(eq->bands[0].shape, 0);
    // A shape is stored as a float and rounded to the nearest whole number: 2.5 goes up to 3 and
    // 0.49 down to 0. Rounding halves to even would give 2.
    EXPECT_EQ(eq->bands[1].shape, 3);
    EXPECT_EQ(eq->bands[1].frequency, 100.0f);  // the first record of an index counts
    // Converting infinity, NaN or 3e38 to an integer is undefined in C++, so they have to be
    // caught before the cast; the shape then reads as 0.
    for (float hostile : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 3e38f}) {
        Block bad{0, 0, 4, "x", {}};
        for (auto p : {floatParam(0x405, 0, 1), floatParam(0x404, 0, hostile)}) bad.params.push_back({p.param, p.index, p.lo, p.hi});
        EXPECT_EQ(DigicoParser::chain(&bad, 4)->bands[0].shape, 0);
    }
    // A null block is what a strip without that block passes, and it gives no value instead of
    // being read.
    EXPECT_FALSE(DigicoParser::chain(nullptr, 4));
    EXPECT_FALSE(DigicoParser::filterPair(nullptr, 7));
}

TEST(Cues, RecordRules) {
    auto cuesOf = [](const SessionBuilder& b) { return DigicoParser::cues(ByteView(b.bytes.data(), b.bytes.size()), b.bytes.size()); };
    SessionBuilder two;
    two.cue({"One", 45000.5, {}, 100}).cue({"Two", 45000.5, {}, 5});
    auto found = cuesOf(two);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1].first.id, 1);
    EXPECT_EQ(found[1].first.numberText(), "0.05");

    // 30000 itself is already out of range. NaN fails every ordered comparison, so a check that
    // asks whether the date is too low or too high would let it through; the check has to ask
    // whether it lies inside.
    for (double bad : {30000.0, 80000.0, std::nan("")}) {
        SessionBuilder b;
        b.cue({"Date", bad});
        EXPECT_TRUE(cuesOf(b).empty()) << bad;
    }
    SessionBuilder highLength;
    highLength.cue({"Name"});
    // The length follows the five-byte head as two bytes, low byte first. Setting the second turns
    // 4 into 4 + 256 = 260.
    highLength.bytes[6] = 1;  // name length with a high byte
    EXPECT_TRUE(cuesOf(highLength).empty());

    SessionBuilder midi;
    midi.cue({"Midi", 45000.5, {{0x90, 0x3C}}});
    auto m = cuesOf(midi);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].first.midi, (std::vector<Bytes>{{0x90, 0x3C}}));

    // A head inside a cue's note is not examined.
    SessionBuilder nested;
    std::string note = "xx";
    note += std::string("\xFF\xFF\xFF\xFF\x01", 5);
    nested.cue({"Outer", 45000.5, {}, 100, 0, note});
    EXPECT_EQ(cuesOf(nested).size(), 1u);

    EXPECT_EQ(DigicoParser::stamp(45000.5), "2023-03-15 12:00");
    EXPECT_EQ(DigicoParser::stamp(30000.75), "1982-02-18 18:00");
    // 0.0001 of a day is 8.64 seconds, which is cut off at the minute.
    EXPECT_EQ(DigicoParser::stamp(30000.0001), "1982-02-18 00:00");
}

TEST(Cues, MidiAreaMustBeFilledExactly) {
    // A 4-byte area holding one 2-byte entry is refused.
    SessionBuilder b;
    b.cue({"Midi", 45000.5, {{0x90, 0x3C}}});
    // area length sits after head(5), L(2), name(4), date(8), A(2), skip(2+4)
    size_t at = 5 + 2 + 4 + 8 + 2 + 6;
    // The area is three bytes for a two-byte message: one for the entry's length and two for the
    // message. The check also guards the offset above against a change of layout.
    ASSERT_EQ(b.bytes[at], 3);
    b.bytes[at] = 4;
    // The entries begin four bytes after the length, and the single entry takes three. The zero
    // goes right behind it, so the area has the four bytes it claims and the rest of the cue stays
    // readable; the spare byte is all that is wrong.
    b.bytes.insert(b.bytes.begin() + long(at + 4 + 3), 0);
    EXPECT_TRUE(DigicoParser::cues(view(b.bytes), b.bytes.size()).empty());
}

TEST(Groups, BackwardSearchSkipsBadLists) {
    SessionBuilder b;
    // A list head with a count of 0, nearer to the limit than the good list. The search must step
    // back over it rather than stop there.
    b.groups({"Early"}).raw(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x02}).u32(0).zeros(8);
    size_t limit = b.bytes.size();
    b.groups({"Past the limit"});
    EXPECT_EQ(DigicoParser::groups(view(b.bytes), limit), (std::vector<std::string>{"Early"}));
}

TEST(Macros, TwoListsWinAndEmptyListsAreRefused) {
    Bytes command = controlCommand(1, 3074, 0, 1, 1, 1.0f);
    SessionBuilder two;
    two.macros({{1, "Both", 3, 0, {1, 2, 3, 4}, {command}, std::vector<Bytes>{command, command}}});
    // The last argument is the number of command lists each macro is taken to have. macros() gets
    // no such hint and must come to the same reading.
    auto found = DigicoParser::macrosAt(view(two.bytes), 0, 2);
    ASSERT_TRUE(found);
    EXPECT_EQ((*found)[0].more, 2);
    EXPECT_EQ(DigicoParser::macros(view(two.bytes), 0)[0].more, 2);

    SessionBuilder one;
    one.macros({{1, "One", 0, 0, {1, 2, 3, 4}, {command}, std::nullopt}});
    auto single = DigicoParser::macros(view(one.bytes), 0);
    ASSERT_EQ(single.size(), 1u);
    // No value, rather than 0, marks a macro stored with one list only.
    EXPECT_FALSE(single[0].more);

    SessionBuilder none;
    none.macros({{1, "Nothing", 0, 0, {1, 2, 3, 4}, {}, std::nullopt}}).zeros(8);
    // No macro here has a command, and the reading is refused. In the rich session the empty Spare
    // is kept, beside macros that do have commands.
    EXPECT_FALSE(DigicoParser::macrosAt(view(none.bytes), 0, 1));
}

TEST(SessionModel, DerivedMembers) {
    DigicoMacro m;
    // Keys count from 0 with ten to a bank, and both results count from 1: key 10 gives 10 / 10 +
    // 1 = 2 for the bank and 10 % 10 + 1 = 1 within it.
    for (auto [key, bank, inBank] : {std::tuple{0, 1, 1}, {9, 1, 10}, {10, 2, 1}}) {
        m.key = key;
        EXPECT_EQ(m.bank(), bank);
        EXPECT_EQ(m.keyInBank(), inBank);
    }
    m.mark = 2;
    EXPECT_FALSE(m.onKey());
    // The offset tells what the source is: 0x100 is an output and its right side, while 1 is no
    // output.
    EXPECT_TRUE((DigicoFeed{0, 0, 0x100}).isRightSide());
    EXPECT_TRUE((DigicoFeed{0, 0, 0x100}).isOutput());
    EXPECT_FALSE((DigicoFeed{0, 0, 1}).isOutput());
    DigicoStrip s;
    s.name = "   ";
    EXPECT_TRUE(s.isUnnamed());
    s.name = " Word ";
    EXPECT_FALSE(s.isUnnamed());
    // Only spaces count as blank, so a line feed is a name.
    s.name = "\n";
    EXPECT_FALSE(s.isUnnamed());
    DigicoCue cue;
    cue.number = 12345;
    EXPECT_EQ(cue.numberText(), "123.45");
    // A device with neither an input nor an output family has id 0.
    EXPECT_EQ(DigicoDevice{}.id(), 0);
    // A Latin-1 byte has the same number as its Unicode character, so E9 becomes é, which takes
    // two bytes in UTF-8.
    EXPECT_EQ(latin1(Bytes{0x41, 0xE9, 0xFF}), "A\u00E9\u00FF");
}
