/*
 * Checks how an engine's text log is recognised and read into a ConsoleLog. A line that match()
 * accepts is split into day, time, uptime and text, and the text is masked for passwords and given
 * a kind; any other line with text goes to the untimed list. The stamped lines together then give
 * the boots, the master state and the session loads. Those depend on what came before or after, so
 * the order of lines in the sample logs matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "console/ConsoleLog.h"

using namespace rigmere;

namespace {

ByteView view(const std::string& s) { return ByteView(reinterpret_cast<const uint8_t*>(s.data()), s.size()); }
ConsoleLog parse(const std::string& s) { return ConsoleLogParser::parse(view(s)); }

}  // namespace

TEST(EngineLog, StampedLinePrefix) {
    auto m = ConsoleLogParser::match("01/02/2024 10:00:00 0000001234 Engine restarted");
    ASSERT_TRUE(m);
    // The stamp has the day first, so 01/02 is the first of February. Written year first, days
    // sort correctly as text.
    EXPECT_EQ(m->day, "2024-02-01");
    EXPECT_EQ(m->time, "10:00:00");
    EXPECT_EQ(m->uptime, 1234);
    EXPECT_EQ(m->text, "Engine restarted");
    EXPECT_EQ(ConsoleLogParser::kind(m->text), ConsoleLogKind::power);
    // Only the pattern of digits is checked, not the ranges, so code that uses day and time cannot
    // count on a real date.
    EXPECT_TRUE(ConsoleLogParser::match("31/13/2024 99:00:00 0000000000 month thirteen passes"));
    // The uptime must have ten digits; this one has nine.
    EXPECT_FALSE(ConsoleLogParser::match("01/02/2024 10:00:00 000000123 short uptime"));
    EXPECT_FALSE(ConsoleLogParser::match("01-02-2024 10:00:00 0000001234 dashes"));

    // Neither line counts as stamped: the first has no text after its stamp and the second begins
    // with spaces. Both are kept as untimed, trimmed at the ends.
    ConsoleLog log = parse("01/02/2024 10:00:00 0000001234 \r\n   01/02/2024 10:00:00 0000001234 indented\n");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(log.untimed,
              (std::vector<std::string>{"01/02/2024 10:00:00 0000001234", "01/02/2024 10:00:00 0000001234 indented"}));
}

TEST(EngineLog, Kinds) {
    // Near misses stand beside the matches: NAK needs something before it, "closing" must be the
    // whole text, and "updating" needs more after it. A plain search for the word would fail these
    // cases.
    struct Case {
        const char* text;
        ConsoleLogKind kind;
    } cases[] = {
        {"** System Alert: fan", ConsoleLogKind::alert},
        {"*** failure", ConsoleLogKind::error},
        {"port 3 NAK 12 received", ConsoleLogKind::error},
        {"NAK 12 received", ConsoleLogKind::routine},
        {"card 4 Rx error count 2", ConsoleLogKind::error},
        {"AudioMaster switched to MASTER", ConsoleLogKind::master},
        {"closing", ConsoleLogKind::session},
        {"closing down", ConsoleLogKind::routine},
        {"loading session D:\\x.ses", ConsoleLogKind::session},
        {"quitting to Windows", ConsoleLogKind::power},
        {"Primary audio sync lost", ConsoleLogKind::sync},
        {"updating firmware", ConsoleLogKind::update},
        {"updating", ConsoleLogKind::routine},
        {":  Host update done", ConsoleLogKind::update},
        {"anything else", ConsoleLogKind::routine},
    };
    for (const auto& c : cases) EXPECT_EQ(ConsoleLogParser::kind(c.text), c.kind) << c.text;
    EXPECT_EQ(ConsoleLogKinds::fromRaw("update"), ConsoleLogKind::update);
    // Raw names are matched in exact case, and an unknown one gives no value rather than routine.
    EXPECT_FALSE(ConsoleLogKinds::fromRaw("Update"));
    EXPECT_EQ(ConsoleLogKinds::chip(ConsoleLogKind::routine), "");
    EXPECT_EQ(ConsoleLogKinds::title(ConsoleLogKind::power), "Start and shut down");
}

TEST(EngineLog, Recognition) {
    EXPECT_FALSE(ConsoleLogParser::looksLikeLog(view("")));
    EXPECT_TRUE(ConsoleLogParser::looksLikeLog(view("\r\n\n  SD7Q Log started\n")));
    EXPECT_TRUE(ConsoleLogParser::looksLikeLog(view("01/02/2024 10:00:00 0000001234 x\n")));
    // A UTF-8 byte-order mark is not skipped, so the text no longer begins with the log's title.
    EXPECT_FALSE(ConsoleLogParser::looksLikeLog(view("\xEF\xBB\xBFSD7Q Log\n")));
    // Leading blank lines are passed over only so far: a couple are, as above, but 400 are not.
    EXPECT_FALSE(ConsoleLogParser::looksLikeLog(view(std::string(400, '\n') + "SD7Q Log\n")));
    // The first line with text decides; a title on a later line does not count.
    EXPECT_FALSE(ConsoleLogParser::looksLikeLog(view("hello\nSD7Q Log\n")));
}

TEST(EngineLog, EmptyLog) {
    ConsoleLog log = parse("");
    EXPECT_EQ(log.boots, 0);
    EXPECT_FALSE(log.first());
    EXPECT_FALSE(log.last());
    EXPECT_FALSE(log.lastStart());
    EXPECT_TRUE(log.days().empty());
    EXPECT_EQ(log.flagged(), 0);
}

TEST(EngineLog, CountsDaysMasterStateAndStarts) {
    ConsoleLog log = parse(
        "SD7Q Log\n"
        "01/02/2024 09:00:00 0000000001 starting software version 1.2.3 on Engine A\n"
        "01/02/2024 09:00:01 0000000002 AudioMaster switched to MASTER\n"
        "01/02/2024 09:00:02 0000000003 *** bad thing\n"
        "03/02/2024 08:00:00 0000000004 starting software version 1.2.4\n"
        "03/02/2024 08:00:01 0000000005 AudioMaster switched to SLAVE\n"
        "03/02/2024 08:00:02 0000000006 ** System Alert temperature\n");
    EXPECT_EQ(log.untimed, std::vector<std::string>{"SD7Q Log"});
    EXPECT_EQ(log.boots, 2);
    // An error and an alert both count as flagged: here the "***" line and the System Alert line.
    EXPECT_EQ(log.flagged(), 2);
    EXPECT_EQ(log.counts.at(ConsoleLogKind::power), 2);
    // A kind that does not occur has no entry at all, so at() would throw for it; ask with count()
    // first.
    EXPECT_FALSE(log.counts.count(ConsoleLogKind::sync));
    // There is one entry per stamped line. A switch holds for its own line and those after it
    // until a software start sets the state back to unknown, as in the fourth entry.
    EXPECT_EQ(log.master, (std::vector<std::optional<bool>>{std::nullopt, true, true, std::nullopt, false, false}));
    // The newest day comes first, each with its number of stamped lines.
    EXPECT_EQ(log.days(), (std::vector<std::pair<std::string, int64_t>>{{"2024-02-03", 3}, {"2024-02-01", 3}}));
    EXPECT_EQ(log.first(), "2024-02-01 09:00:00");
    EXPECT_EQ(log.last(), "2024-02-03 08:00:02");
    // The last start names no engine, and the name from the earlier start is not carried over.
    EXPECT_EQ(log.lastStart(), std::make_pair(std::string("1.2.4"), std::string()));
    ConsoleLog one = parse("01/02/2024 09:00:00 0000000001 starting software version 1.2.3 on Engine A on x\n");
    // The engine's name ends at the next " on ", so "Engine A on x" gives "Engine A".
    EXPECT_EQ(one.lastStart(), std::make_pair(std::string("1.2.3"), std::string("Engine A")));
}

TEST(EngineLog, SessionLoadRoles) {
    ConsoleLog log = parse(
        "01/02/2024 09:00:00 0000000001 starting software version 1.2.3\n"
        "01/02/2024 09:00:01 0000000002 routine line\n"
        "01/02/2024 09:00:02 0000000003 loading session D:\\Sessions\\boot.ses\n"
        "01/02/2024 09:01:00 0000000004 loading session D:\\Sessions\\show.ses\n"
        "01/02/2024 09:01:01 0000000005 starting session\n"
        "01/02/2024 09:01:02 0000000006 AudioMaster switching: StartConsole now\n"
        "01/02/2024 09:02:00 0000000007 loading session D:\\Partner\\_SESSION.SES\n"
        "01/02/2024 09:02:01 0000000008 starting session\n"
        "01/02/2024 09:02:02 0000000009 saving session Show 2\n"
        "01/02/2024 09:02:03 0000000010 saving session Show 3\n"
        "01/02/2024 09:03:00 0000000011 loading session C:\\last.ses\n");
    ASSERT_EQ(log.loads.size(), 4u);
    // The first load after a software start is the power-up one. No "starting session" line comes
    // before the next load, so it has no start time.
    EXPECT_EQ(log.loads[0].role, ConsoleSessionLoad::Role::powerUp);
    EXPECT_FALSE(log.loads[0].started);
    // The StartConsole line that follows this load is what sets it apart from the standby loads
    // below.
    EXPECT_EQ(log.loads[1].role, ConsoleSessionLoad::Role::master);
    EXPECT_EQ(log.loads[1].started, "2024-02-01 09:01:01");
    EXPECT_FALSE(log.loads[1].fromPartner);
    EXPECT_EQ(log.loads[1].fileName(), "show.ses");
    EXPECT_TRUE(log.loads[2].fromPartner);
    // Two saves follow this load, and the first one gives the name.
    EXPECT_EQ(log.loads[2].savedAs, "Show 2");
    EXPECT_EQ(log.loads[2].role, ConsoleSessionLoad::Role::standby);
    EXPECT_EQ(log.loads[3].role, ConsoleSessionLoad::Role::standby);
    // A save belongs to the load before it, so the names saved earlier do not reach this one.
    EXPECT_FALSE(log.loads[3].savedAs);
    // The id is the place of the load's line among the stamped lines, counted from 0: the eleventh
    // line has id 10.
    EXPECT_EQ(log.loads[3].id, 10);
    ConsoleSessionLoad bare;
    bare.file = "\\\\";
    // A path of nothing but separators has no last part to cut out, so it comes back whole.
    EXPECT_EQ(bare.fileName(), "\\\\");
}

TEST(EngineLog, PasswordsAreMasked) {
    ConsoleLog log = parse(
        "01/02/2024 09:00:00 0000000001 connect user=admin Password = hunter2 passwd: other\n"
        "ftp PASSWD:secret\n");
    // The word keeps its spelling and the space before the separator, while the separator itself
    // is rewritten as a colon and a space.
    EXPECT_EQ(log.lines[0].text, "connect user=admin Password : \u2022\u2022\u2022\u2022 passwd: other");
    EXPECT_EQ(log.untimed[0], "ftp PASSWD: \u2022\u2022\u2022\u2022");
    // Nothing follows the equals sign, so there is no value to hide and the text stays as it was.
    EXPECT_EQ(ConsoleLogParser::maskSecrets("password ="), "password =");
}

TEST(EngineLog, Latin1AndLineBreaks) {
    // The bytes are read as Latin-1: E9 becomes é, A0 is a no-break space and is trimmed, and the
    // line holding only 85, a control character, counts as blank.
    ConsoleLog log = parse("01/02/2024 09:00:00 0000000001 Caf\xE9\xA0\r\n\x85\n");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, "Caf\u00E9");
    EXPECT_TRUE(log.untimed.empty());
}
