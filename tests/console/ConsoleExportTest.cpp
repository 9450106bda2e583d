/*
 * Pins the exact text of the console's CSV lists and the values of its JSON dump. Bytes from a
 * fixture, or a few typed log lines, become a ConsoleFile, which CSV::console turns into one list
 * per kind and ConsoleDump into JSON. A list whose data the file lacks comes out as its header row
 * alone, while CSV::consoleMissing gives the sentence that says why. The session tests share one
 * file that is built once, so they must leave it unchanged.
 */
#include <gtest/gtest.h>

#include "ConsoleTestData.h"
#include "console/ConsoleCsv.h"
#include "console/ConsoleDump.h"

using namespace rigmere;
using namespace rigmere::fixtures;

namespace {

ByteView view(const Bytes& b) { return ByteView(b.data(), b.size()); }

const ConsoleFile& richFile() {
    // Declared before the file so that it is built first and destroyed last.
    static const Bytes bytes = richSession();
    static const ConsoleFile file(view(bytes), "rich.ses", std::nullopt);
    return file;
}

ConsoleFile logFile(const std::string& text) {
    Bytes b(text.begin(), text.end());
    return ConsoleFile(view(b), "Log.txt", std::nullopt);
}

}  // namespace

// Empty fields stay as bare commas. A stereo channel shows its input as a pair, and a partner
// socket without a name appears by number, as in "Mic + port 1F02". The fixture's third channel,
// nameless and not in use, gets no row.
TEST(ConsoleCsv, ChannelsRows) {
    EXPECT_EQ(CSV::console(ConsoleCSVKind::channels, richFile()),
              "Section,Channel,Name,Stereo,Input,Alt input,Insert A,Insert B,Direct out,Insert A in,Insert B in,Safe\r\n"
              "Input Channels,1,Kick,,Stage Rack 1 \u00B7 In 1,,send Stage Rack 1 \u00B7 Out 3 \u00B7 return Stage Rack 1 "
              "\u00B7 In 3,,Local \u00B7 L,in,,Safe\r\n"
              "Input Channels,2,Vox,stereo,Stage Rack 1 \u00B7 In 2 + In 3,Stage Rack 2 \u00B7 Mic + port 1F02,,,,,,\r\n");
}

TEST(ConsoleCsv, OtherSessionLists) {
    // The right half of the stereo FX lives on a bus of its own, yet its feeds stand in the FX
    // row, marked (right).
    EXPECT_EQ(CSV::console(ConsoleCSVKind::outputs, richFile()),
              "Section,Output,Name,Stereo,Insert A,Insert B,Feeds,Insert A in,Insert B in,Safe\r\n"
              "Aux Outputs,A1,FX,stereo,,,Local \u00B7 L \u00B7 Stage Rack 1 \u00B7 Out 2 (right) \u00B7 Local \u00B7 R "
              "(right),,,\r\n"
              "Aux Outputs,A2,Mon 2,,,,,,,\r\n");
    // Stages that are switched out are still listed, with their frequency: Kick's low-pass reads
    // out at 18000.0. Frequencies have one decimal, gain and Q two, and a filter leaves shape,
    // gain and Q empty.
    std::string eq = CSV::console(ConsoleCSVKind::eq, richFile());
    EXPECT_EQ(eq,
              "Section,Strip,Name,Stage,In,Band,Shape,Frequency,Gain,Q\r\n"
              "Input Channels,1,Kick,SD filters,in,high-pass,,80.0,,\r\n"
              "Input Channels,1,Kick,SD filters,out,low-pass,,18000.0,,\r\n"
              "Input Channels,1,Kick,SD EQ,in,HF,bell,1000.0,6.00,1.00\r\n"
              "Input Channels,1,Kick,SD EQ,in,LF,low shelf,120.0,-2.50,0.70\r\n"
              "Input Channels,2,Vox,SD filters,out,high-pass,,0.0,,\r\n"
              "Input Channels,2,Vox,SD filters,out,low-pass,,0.0,,\r\n");
    // A name with a comma is put in quotes, so "Walk, in" stays one field.
    std::string cues = CSV::console(ConsoleCSVKind::cues, richFile());
    EXPECT_EQ(cues,
              "Cue,Name,Group,Note,MIDI,Stored\r\n"
              "1.50,Opening,Speech,House to half,note 60 on ch1 \u00B7 PC 5 ch1,2023-03-15 12:00\r\n"
              "2.00,\"Walk, in\",,,,2023-03-16 06:00\r\n");
    // A macro that sits on no key comes last, with bank, key and press left empty.
    EXPECT_EQ(CSV::console(ConsoleCSVKind::macros, richFile()),
              "Bank,Key,Press,Macro,Command\r\n"
              "2,3,on,Mute drums,\"Mute on: 1 Kick, 2 Vox\"\r\n"
              "2,3,off,Unmute drums,\"Mute off: 1 Kick, 2 Vox\"\r\n"
              ",,,Spare,\r\n");
    // Two rows are picked out of this list rather than the whole text compared: a socket with two
    // uses, and an output fed by both a bus and a copy of an input.
    std::string io = CSV::console(ConsoleCSVKind::io, richFile());
    EXPECT_NE(io.find("Stage Rack 1,in,In 3,3,\"1 Kick insert A return \u00B7 2 Vox input, right\"\r\n"), std::string::npos);
    EXPECT_NE(io.find("Local,out,R,2,A1 FX right \u00B7 copy of Stage Rack 1 \u00B7 In 1\r\n"), std::string::npos);
    EXPECT_EQ(CSV::console(ConsoleCSVKind::log, richFile()), "Date,Time,Kind,Line\r\n");
}

TEST(ConsoleCsv, LogListsAndMissingData) {
    // The log writes the day first, so 01/02/2024 must come out as 2024-02-01. The running count
    // after the time is not carried into the list.
    ConsoleFile log = logFile(
        "01/02/2024 09:00:00 0000000001 loading session D:\\S\\show.ses\n"
        "01/02/2024 09:00:01 0000000002 starting session\n"
        "01/02/2024 09:00:02 0000000003 note, with comma\n");
    EXPECT_EQ(CSV::console(ConsoleCSVKind::log, log),
              "Date,Time,Kind,Line\r\n"
              "2024-02-01,09:00:00,Session,loading session D:\\S\\show.ses\r\n"
              "2024-02-01,09:00:01,Session,starting session\r\n"
              "2024-02-01,09:00:02,,\"note, with comma\"\r\n");
    // The load line and the start line one second later make a single row.
    EXPECT_EQ(CSV::console(ConsoleCSVKind::loads, log),
              "Loaded,Started,Session,How,This engine,Saved as\r\n"
              "2024-02-01 09:00:00,2024-02-01 09:00:01,D:\\S\\show.ses,from its own disk,not the audio master,\r\n");
    EXPECT_EQ(CSV::console(ConsoleCSVKind::channels, log),
              "Section,Channel,Name,Stereo,Input,Alt input,Insert A,Insert B,Direct out,Insert A in,Insert B in,Safe\r\n");
    // The result is a sentence when the list cannot be given and tests false when it can, so
    // callers can ask this before writing a list.
    EXPECT_EQ(CSV::consoleMissing(ConsoleCSVKind::eq, log), "Log.txt holds a log and no session.");
    EXPECT_EQ(CSV::consoleMissing(ConsoleCSVKind::log, richFile()), "rich.ses holds a session and no log.");
    EXPECT_FALSE(CSV::consoleMissing(ConsoleCSVKind::log, log));
    EXPECT_EQ(ConsoleCSVKinds::fromRaw("loads"), ConsoleCSVKind::loads);
    // Raw names are matched with their case: "channels" is a kind, "Channels" is not.
    EXPECT_FALSE(ConsoleCSVKinds::fromRaw("Channels"));
    EXPECT_EQ(ConsoleCSVKinds::title(ConsoleCSVKind::loads), "Session Loads");
}

// A title line has no date, so it lands under "untimed" and the count of lines stays 0. Absent
// values are written as null and empty lists as [], so the keys are there even for a nearly empty
// log.
TEST(ConsoleDump, LogFileShape) {
    ConsoleFile log = logFile("SD7Q Log\n");
    EXPECT_EQ(ConsoleDump::json(log),
              "{\n"
              "  \"log\" : {\n"
              "    \"boots\" : 0,\n"
              "    \"first\" : null,\n"
              "    \"flagged\" : [],\n"
              "    \"kinds\" : {},\n"
              "    \"last\" : null,\n"
              "    \"lines\" : 0,\n"
              "    \"loads\" : [],\n"
              "    \"untimed\" : [\n"
              "      \"SD7Q Log\"\n"
              "    ]\n"
              "  },\n"
              "  \"session\" : null\n"
              "}");
}

TEST(ConsoleDump, SessionValues) {
    auto s = ConsoleDump::session(*richFile().session());
    const auto& kick = s["sections"][0]["strips"][0];
    // Ports are dumped as plain numbers: 7681 is 0x1E01, the Stage Rack 1 In 1 of the CSV. The
    // second place is for the right side, null as Kick is mono.
    EXPECT_EQ(kick["input"], nlohmann::json::parse("[7681, null]"));
    // Each pair is send, then return: 20483 is 0x5003 and 7683 is 0x1E03. An unused insert keeps
    // its place as two nulls.
    EXPECT_EQ(kick["inserts"], nlohmann::json::parse("[[20483, 7683], [null, null]]"));
    EXPECT_EQ(kick["insert_in"], nlohmann::json::parse("[true, false]"));
    // The dump keeps what the file's 32-bit float holds, so a Q of 0.7 reads 0.699999988079071
    // where the CSV rounds to 0.70. Q stands before gain here, the other way round from the CSV.
    EXPECT_EQ(kick["eq"]["sd"]["bands"][1], nlohmann::json::parse("[3, 120.0, 0.699999988079071, -2.5]"));
    EXPECT_EQ(kick["eq"]["filters"]["hpf"], nlohmann::json::parse("[true, 80.0]"));
    EXPECT_TRUE(kick["eq"]["mustard"].is_null());
    EXPECT_TRUE(s["sections"][1]["strips"][0]["input"].is_null());
    EXPECT_EQ(s["cues"][0]["midi"], nlohmann::json::parse(R"(["41903c64", "41c005"])"));
    EXPECT_EQ(s["macros"][0]["colour"], "ff000000");
    EXPECT_EQ(s["macros"][0]["more"], 0);
    EXPECT_EQ(ConsoleDump::hex({}), "");

    // JSON has no way to write infinity, so a band with an infinite frequency must give null in
    // that place.
    DigicoSession bad;
    DigicoStrip strip;
    strip.eq.sd = DigicoEQ{true, {{0, 1, std::numeric_limits<float>::infinity(), 1, 0}}};
    bad.sections.push_back({1, "Ch", {strip}});
    auto text = ConsoleDump::session(bad)["sections"][0]["strips"][0]["eq"]["sd"]["bands"][0];
    EXPECT_TRUE(text[1].is_null());
    EXPECT_EQ(ConsoleDump::session(DigicoSession{})["cues"], nlohmann::json::array());
}
