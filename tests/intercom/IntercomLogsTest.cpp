// Unit logs and event-log exports.
#include <gtest/gtest.h>

#include <string>

#include "../fixtures/intercom/ArcadiaGenerator.h"
#include "intercom/IntercomEventLog.h"
#include "intercom/IntercomFileError.h"
#include "intercom/LogParser.h"
#include "util/Time.h"

using namespace rigmere;
using namespace rigmere::intercomtest;

namespace {
// The mask is four bullets whatever the length of the secret, so masked text does not give that
// length away.
const std::string bullets = "\u2022\u2022\u2022\u2022";
}

TEST(LogParser, SplitsAtEveryLineEnd) {
    EXPECT_TRUE(LogParser::lines("").empty());
    // "\r\n" counts as one line end, while U+2029 followed by "\n" counts as two and leaves the
    // blank line with id 5. Ids run from zero in step with the position.
    auto lines = LogParser::lines("a\nb\r\nc\rd\u2028e\u2029\nf");
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[4].text, "e");
    EXPECT_EQ(lines[5], (LogLine{5, "", "", "", ""}));  // a blank line
    EXPECT_EQ(lines[6].text, "f");
    EXPECT_EQ(lines[6].id, 6);
    // A line end at the close of the text does not start another, empty line.
    EXPECT_EQ(LogParser::lines("x\n").size(), 1u);
}

TEST(LogParser, ReadsSyslogLines) {
    // The host name and the process id are dropped and the fraction is cut from six digits to
    // three. After the double colon the blank stays in the message; after the single colon of
    // "warn: " below it does not.
    auto line = LogParser::line("2024-05-01T12:34:56.789012+00:00 arcadia neptune[812]: INF:: Started", 0);
    EXPECT_EQ(line, (LogLine{0, "2024-05-01 12:34:56.789", "INF", "neptune", " Started"}));
    auto warn = LogParser::line("2024-05-01T12:34:56Z host sshd: warn: disk low", 1);
    EXPECT_EQ(warn.stamp, "2024-05-01 12:34:56");
    EXPECT_TRUE(warn.isWarning());
    EXPECT_EQ(warn.text, "disk low");
    // A tag without ": " keeps the whole rest as the message.
    auto untagged = LogParser::line("2024-05-01T12:34:56.000Z host kernel booted fine", 2);
    EXPECT_EQ(untagged.source, "");
    EXPECT_EQ(untagged.text, "kernel booted fine");
}

TEST(LogParser, ReadsIntercomLines) {
    // The slashes of the date become dashes, and the bracketed part and the TID are left out of
    // the result.
    auto line = LogParser::line("2024/05/01 12:34:56.789 [x] TID=3 L3 MOD:keypanel key 4 pressed", 0);
    EXPECT_EQ(line, (LogLine{0, "2024-05-01 12:34:56.789", "L3", "keypanel", "key 4 pressed"}));
    // ERROR is not an L followed by a digit, so the level stays empty and isError() is false, yet
    // the line is still split and its module becomes the source.
    auto error = LogParser::line("2024-05-01 12:34:56 TID=3 ERROR MOD:audio", 0);
    EXPECT_EQ(error.level, "");
    EXPECT_FALSE(error.isError());
    EXPECT_EQ(error.source, "audio");
    EXPECT_EQ(error.text, "");
    EXPECT_EQ(LogParser::line("2024-05-01 12:34:56 TID=3 L\u0663 MOD:a b", 0).level, "L\u0663");  // Arabic-Indic three
    // Neither form: kept whole.
    auto plain = LogParser::line("2024-05-01 12:34:56 something happened", 0);
    EXPECT_EQ(plain, (LogLine{0, "", "", "", "2024-05-01 12:34:56 something happened"}));
}

TEST(LogParser, NormalisesStamps) {
    // A short fraction is not padded, and a long one is cut, not rounded. Text after the stamp is
    // dropped.
    EXPECT_EQ(LogParser::normalisedStamp("2024-05-01T12:34:56.7"), "2024-05-01 12:34:56.7");
    EXPECT_EQ(LogParser::normalisedStamp("2024-05-01T12:34:56.123"), "2024-05-01 12:34:56.123");
    EXPECT_EQ(LogParser::normalisedStamp("2024-05-01T12:34:56.1234"), "2024-05-01 12:34:56.123");
    EXPECT_EQ(LogParser::normalisedStamp("2024/05/01 12:34:56.789 [x] "), "2024-05-01 12:34:56.789");
}

TEST(LogParser, MasksEveryPasswordAndPin) {
    // The equals sign comes back as a colon and a blank, while a colon already there keeps its own
    // spacing. Key words match in either case and keep the case they had.
    auto line = LogParser::line("x password=hunter2x then passwd: hunter2x and Passphrase : s3cretPhrase", 0);
    EXPECT_EQ(line.text, "x password: " + bullets + " then passwd: " + bullets + " and Passphrase : " + bullets);
    // The masked run reaches to the next blank, so the comma after 8642 disappears with the
    // digits.
    auto pin = LogParser::line("BELTPACK PIN WAS CHANGED TO 8642, later pin was changed to 4321", 0);
    EXPECT_EQ(pin.text, "BELTPACK PIN WAS CHANGED TO " + bullets + " later pin was changed to " + bullets);
    for (const auto& l : LogParser::lines(unitLog()))
        for (const auto& secret : plantedSecrets()) EXPECT_EQ(l.text.find(secret), std::string::npos) << l.text;
}

TEST(CSVText, SplitsQuotedFieldsAndLineEnds) {
    // Inside quotes a comma or line end belongs to the field, and a doubled quote stands for one.
    // The blank line yields a row with one empty field, not a row with none, and a quoted part in
    // mid-field joins its neighbours: x"y"z reads as xyz.
    auto rows = CSVText::rows("a,\"b,\"\"c\"\"\nd\",e\r\n\r\nx\"y\"z,\"\u0301\"\rlast");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"a", "b,\"c\"\nd", "e"}));
    EXPECT_EQ(rows[1], std::vector<std::string>{""});
    // A quote carrying a combining mark is an ordinary character; the plain
    // quote after it opens a quoted run that the text's end closes.
    EXPECT_EQ(rows[2], (std::vector<std::string>{"xyz", "\"\u0301\rlast"}));
    EXPECT_EQ(CSVText::rows("one,two\n").size(), 1u);
}

TEST(IntercomEventLog, ReadsAnExport) {
    ASSERT_TRUE(IntercomEventLog::looksLikeEventLog(eventLogCsv()));
    IntercomEventLog log(eventLogCsv());
    EXPECT_EQ(log.exported(), "2024-05-01");
    ASSERT_EQ(log.events().size(), 5u);
    const auto& e = log.events();
    EXPECT_EQ(e[0].unitKind, "Beltpack");
    EXPECT_EQ(e[0].unit, "Pack 3");
    EXPECT_EQ(e[0].levelWord(), "Information");
    ASSERT_TRUE(e[0].time);
    EXPECT_EQ(time::format(*e[0].time, "yyyy-MM-dd HH:mm:ss", true), "2024-05-01 12:00:00");
    EXPECT_EQ(time::format(*e[1].time, "HH:mm", true), "10:01");
    EXPECT_EQ(e[1].unit, "1 LX Desk");
    EXPECT_EQ(e[1].text, "Remote Station: 1 LX Desk: mic level high, check");
    EXPECT_EQ(e[1].levelWord(), "Warning");
    EXPECT_EQ(e[2].unit, "16777216");
    EXPECT_EQ(e[2].code, 301);
    EXPECT_EQ(e[2].levelWord(), "Error");
    EXPECT_EQ(e[3].text, "Speaker Station: Pack 2: PIN was changed to " + bullets + " and pin was changed to " + bullets);
    // An event can lack a time and still be listed, so code using the events has to test time
    // before dereferencing it.
    EXPECT_FALSE(e[4].time);
    EXPECT_EQ(e[4].level, 0);
    EXPECT_EQ(log.warnings(), 1);
    EXPECT_EQ(log.errors(), 1);
    // Names are sorted with their digits read as numbers: Pack 3 comes before Pack 10.
    EXPECT_EQ(log.units(), (std::vector<std::string>{"1 LX Desk", "16777216", "Pack 2", "Pack 3", "Pack 10"}));
}

TEST(IntercomEventLog, FindsTheHeaderAndSkipsShortRows) {
    // Columns are found by their header names, so their order is free. The row "only,two" has two
    // fields for three columns and is skipped, and the stamp "t" is kept as written.
    IntercomEventLog log("Event Log Export\n\ndescription,level,timestamp\nonly,two\nBeltpack BP 2 online,1,t\n");
    ASSERT_EQ(log.events().size(), 1u);
    EXPECT_EQ(log.events()[0].stamp, "t");
    EXPECT_EQ(log.events()[0].level, 1);
    EXPECT_EQ(log.exported(), "");
    // A header without a level column is accepted, and an export with no rows is empty, not an
    // error.
    EXPECT_TRUE(IntercomEventLog("Event Log Export\ntimestamp,description\n").events().empty());
}

TEST(IntercomEventLog, RefusesOtherText) {
    for (const char* text : {"", "timestamp,description\n", "Event Log Export\nno header here\n", "event log export\n"}) {
        try {
            IntercomEventLog log(text);
            // Reached only if the constructor returns; each of these texts has to make it throw.
            ADD_FAILURE() << text;
        } catch (const IntercomLogError& e) {
            EXPECT_EQ(e.kind(), IntercomLogError::Kind::notAnEventLog);
        }
    }
    // The title is not searched for at an arbitrary depth: 64 blanks ahead of it are enough for a
    // refusal.
    EXPECT_FALSE(IntercomEventLog::looksLikeEventLog(std::string(64, ' ') + "Event Log Export"));
}

TEST(IntercomEventLog, UnitsInDescriptions) {
    struct Case { const char* text; const char* kind; const char* name; };
    // A name counts only when something after it marks its end, so "Beltpack BP 7" gives a kind
    // but no name. With two possible ends the later one is used, which makes the name "A error in
    // B". Kinds match by exact case.
    for (const Case& c : std::vector<Case>{
             {"Beltpack BP 7 online", "Beltpack", "BP 7"},
             {"Beltpack BP 7", "Beltpack", ""},
             {"Remote Station:: Desk: talk", "Remote Station", "Desk"},
             {"Transceiver 3 PTP is locked", "Transceiver", "3"},
             {"Speaker Station A error in B error", "Speaker Station", "A error in B"},
             {"beltpack x online", "", ""},
         }) {
        auto u = IntercomEventLog::unit(c.text);
        EXPECT_EQ(u.kind, c.kind) << c.text;
        EXPECT_EQ(u.name, c.name) << c.text;
    }
    EXPECT_EQ(IntercomEventLog::withoutSecrets("no secrets here"), "no secrets here");
}
