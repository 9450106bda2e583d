/*
 * Checks how log text becomes a list of LogEvents. The source name picks the layout: "events"
 * means tab-separated fields, "gateway" a stamp followed by a bracketed header, and "agent" and
 * "internal" dated lines. A line that does not fit its layout is skipped without an error, so
 * cases count the events before looking at times, texts and kinds. Dated lines also depend on the
 * line before them and on the optional start time. The expected local times hold only when the
 * process runs in the test zone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include "../fixtures/CpuTime.h"

#include "live/SupportParser.h"

using namespace rigmere;
using Kind = LogEvent::Kind;

namespace {

constexpr int64_t second = 1'000'000;
constexpr int64_t hour = 3600 * second;

std::vector<LogEvent> read(std::string_view text, std::string_view source, std::optional<Instant> opened = {}) {
    return SupportParser::parseLog(text, source, opened);
}

// Local time of the test zone (Europe/Berlin).
Instant local(std::string_view text) { return *time::parse(text, "yyyy/MM/dd HH:mm:ss.SSS"); }

std::vector<int64_t> times(const std::vector<LogEvent>& events) {
    std::vector<int64_t> out;
    for (const auto& e : events) out.push_back(e.time().micros);
    return out;
}

}  // namespace

TEST(EventLogReader, BlankAndHeaderLinesGiveNothing) {
    for (auto source : {"events", "gateway", "internal"}) {
        EXPECT_TRUE(read("", source).empty());
        EXPECT_TRUE(read("\n\r\n \t\n\u2028Dante Controller Event Log v2\n  Dante Controller Event Log\n", source).empty());
    }
}

TEST(EventLogReader, EventLayout) {
    // The second field is the time in milliseconds, fractions allowed: 1500 becomes 1,500,000
    // microseconds, and 1700000000000.25 ends in 250. Only the lines starting with 1, 7 and 8 are
    // accepted; the others have too few fields or no finite number where the time belongs.
    auto events = read(
        "Dante Controller Event Log\r\n"
        "1\t1500\tINFO\t\"Amp 3\"\t\"a\tb\tc\"\n"  // message fields joined by single spaces
        "2\t1500\tINFO\tdev\n"                        // four fields
        "\t1700000000000\tWARN\tdev\tmsg\textra\n"    // the leading tab goes with the trimming
        "3\t 1500\tINFO\tdev\tmsg\n"                   // a blank before the time
        "4\t1e400\tINFO\tdev\tmsg\n"                   // overflows: not a time
        "5\tnan\tINFO\tdev\tmsg\n"
        "6\tinf\tINFO\tdev\tmsg\n"
        "7\t1700000000000.25\tERROR\t\"\"\t\"\"\n"
        "8\t-2500\tINFO\td\tm\n",
        "events");
    // The line that began with a tab has its fields moved down by one, so
    // its time field reads "WARN" and it is skipped.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], LogEvent(0, Instant{1'500'000}, "INFO", "Amp 3", "a b c", Kind::info, "events"));
    EXPECT_EQ(events[1], LogEvent(1, Instant{1'700'000'000'000'250}, "ERROR", "", "", Kind::error, "events"));
    EXPECT_EQ(events[2].time(), Instant{-2'500'000});
    EXPECT_EQ(events[2].id(), 2);
    // The kind reads the message as joined.
    EXPECT_EQ(read("1\t1\tINFO\tdev\tAudio has\tbeen muted\n", "events").at(0).kind(), Kind::muted);
}

// Events share their log's texts; one kept alone still holds its own.
TEST(EventLogReader, AnEventOutlivesItsList) {
    std::optional<LogEvent> kept;
    {
        std::string text = "2024-03-05T10:00:00.000000: [2024-03-05T08:00:00Z WARN discovery] Device removed "
                           "{\"friendlyName\": String(\"Old-Box\")}\n";
        // read() returns a temporary list that is gone after this statement, so the copied event
        // has to keep its texts alive by itself.
        kept = read(text, "gateway").at(0);
        // Overwrites the log's characters, so an event holding views into the text would now show
        // x's.
        text.assign(text.size(), 'x');
    }
    EXPECT_EQ(kept->level(), "WARN");
    EXPECT_EQ(kept->device(), "Old-Box");
    EXPECT_EQ(kept->message(), "discovery: Device removed {\"friendlyName\": String(\"Old-Box\")}");
    EXPECT_EQ(kept->source(), "gateway");
}

TEST(EventLogReader, GatewayLayout) {
    auto events = read(
        "2024-03-05T10:00:00.250000: [2024-03-05T08:00:00Z INFO core] Device added\n"
        "2024-03-05T10:00:00.250000: [boot INFO] plain\n"
        "2024-03-05T10:00:01.5: [2024-03-05T08:00:00+01:30 DEBUG] "
        "{\"friendlyName\": String(\"Amp 3\"), \"other\": String(\"x\")} has been muted\n"
        "2024-03-05T10:00:02: [a]no space after the bracket\n"
        "no stamp] here\n"
        "garbage: [x INFO] unreadable stamp and header\n"
        "2024-03-05T10:00:03.000000: [] empty header\n",
        "gateway");
    // Three of the seven lines are dropped: the one without a blank after the bracket, the one
    // without a stamp, and the one whose stamp and header are both unreadable.
    ASSERT_EQ(events.size(), 4u);
    // The header supplies the whole seconds and the stamp only its fraction: 08:00:00Z plus .250.
    // In the third line, 08:00:00+01:30 is 06:30:00 UTC, plus .5.
    EXPECT_EQ(events[0].time(), *time::parse("2024-03-05 08:00:00.250", "yyyy-MM-dd HH:mm:ss.SSS", true));
    EXPECT_EQ(events[0].level(), "INFO");
    EXPECT_EQ(events[0].message(), "core: Device added");
    EXPECT_EQ(events[0].device(), "");
    // Not an ISO 8601 word: the local stamp stands.
    EXPECT_EQ(events[1].time(), local("2024/03/05 10:00:00.250"));
    EXPECT_EQ(events[1].message(), "plain");
    // An offset header; the fraction comes from the stamp (".5" seconds).
    EXPECT_EQ(events[2].time(), *time::parse("2024-03-05 06:30:00.500", "yyyy-MM-dd HH:mm:ss.SSS", true));
    EXPECT_EQ(events[2].device(), "Amp 3");
    EXPECT_EQ(events[2].level(), "DEBUG");
    EXPECT_EQ(events[2].kind(), Kind::gateway);
    // Only the first 19 characters of a stamp without microseconds count.
    EXPECT_EQ(events[3].time(), local("2024/03/05 10:00:03.000"));
    EXPECT_EQ(events[3].level(), "");
    for (const auto& e : events) EXPECT_EQ(e.source(), "gateway");
}

TEST(EventLogReader, GatewayFractionsThatAreNoNumberAddNothing) {
    // The fraction is read as a number of seconds starting with "0.". The x1 is no number and
    // 0.5e400 is not finite, so both add nothing. 0.5e18 seconds is finite but would be 5e23
    // microseconds, beyond 64 bits, so that line is lost.
    auto events = read(
        "2024-03-05T10:00:00.x1: [2024-03-05T08:00:00Z I] a\n"
        "2024-03-05T10:00:00.5e3: [2024-03-05T08:00:00Z I] b\n"
        "2024-03-05T10:00:00.5e400: [2024-03-05T08:00:00Z I] c\n"
        "2024-03-05T10:00:00.5e18: [2024-03-05T08:00:00Z I] d\n",
        "gateway");
    Instant eight = *time::parse("2024-03-05 08:00:00", "yyyy-MM-dd HH:mm:ss", true);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].time(), eight);
    EXPECT_EQ(events[1].time(), Instant{eight.micros + 500 * second});  // "0.5e3" reads as 500
    EXPECT_EQ(events[2].time(), eight);                                // too large to be a number
    EXPECT_EQ(events[2].message(), "c");                               // and "d" would overflow: skipped
}

TEST(EventLogReader, DatedLayout) {
    // The word after the stamp is the level, with colons stripped from both ends. One blank
    // separates it from the message, so of three blanks two remain, while trailing ones are
    // trimmed. A line may lack a message but not a level, and the stamp must be a real date in
    // this pattern.
    auto events = read(
        "2024/03/05 10:00:00.000 ERROR: Something failed: badly\n"
        "2024/03/05 10:00:01.000 INFO:\n"
        "2024/03/05 10:00:02.000 ::WARN::   spaced   message \n"
        "2024/03/05 10:00:03.000\n"
        "2024/02/30 10:00:03.000 INFO: no such day\n"
        "2024-03-05 10:00:03.000 INFO: wrong pattern\n",
        "agent");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], LogEvent(0, local("2024/03/05 10:00:00.000"), "ERROR", "", "Something failed: badly",
                                  Kind::error, "agent"));
    EXPECT_EQ(events[1].message(), "");
    EXPECT_EQ(events[1].level(), "INFO");
    EXPECT_EQ(events[2].level(), "WARN");
    EXPECT_EQ(events[2].message(), "  spaced   message");
}

TEST(EventLogReader, ClockShiftFromTheStartTime) {
    const std::string_view log =
        "2024/03/05 10:00:00.000 INFO: first\n"
        "2024/03/05 10:30:00.000 INFO: second\n";
    Instant first = local("2024/03/05 10:00:00.000");
    Instant second_ = local("2024/03/05 10:30:00.000");

    // The difference is rounded to a quarter hour, so 5 h 30 s gives a shift of 5 h. A remainder
    // of 30 s is accepted, as is the 90 s below, but 3 min is too much and then no line is moved.
    auto shifted = read(log, "internal", Instant{first.micros + 5 * hour + 30 * second});
    EXPECT_EQ(times(shifted), (std::vector<int64_t>{first.micros + 5 * hour, second_.micros + 5 * hour}));
    // Negative shifts too (a log written in a zone ahead of the start time's).
    auto back = read(log, "internal", Instant{first.micros - 2 * hour - 15 * 60 * second + 90 * second});
    EXPECT_EQ(times(back)[0], first.micros - 2 * hour - 15 * 60 * second);

    auto unmoved = read(log, "internal", Instant{first.micros + 5 * hour + 3 * 60 * second});
    EXPECT_EQ(times(unmoved), (std::vector<int64_t>{first.micros, second_.micros}));
    EXPECT_EQ(times(read(log, "internal")), (std::vector<int64_t>{first.micros, second_.micros}));
    // The shift is decided on the first dated line only.
    auto late = read("bad line\n2024/03/05 10:00:00.000 I: a\n2024/03/05 13:00:00.000 I: b\n", "agent",
                     Instant{first.micros + hour});
    // The line without a date is passed over. The first dated line is 1 h behind the start time,
    // so the one written at 13:00 moves to 14:00.
    EXPECT_EQ(times(late), (std::vector<int64_t>{first.micros + hour, first.micros + 4 * hour}));
    // A shift of nearly the whole range is exact, and a line it would carry
    // past the last instant is dropped rather than wrapped.
    const int64_t quarter = 900 * second;
    // The largest whole number of quarter hours that still fits. Less than 15 minutes of range is
    // left after it, so the second line, 30 minutes later, cannot be represented.
    Instant far{first.micros + (INT64_MAX - first.micros) / quarter * quarter};
    auto shiftedFar = read(log, "internal", far);
    ASSERT_EQ(shiftedFar.size(), 1u);
    EXPECT_EQ(shiftedFar[0].time(), far);
}

TEST(EventLogReader, TwelveHourWrapIsComputedNotLooped) {
    // Each line is measured against the corrected time of the one before. 00:00:01 after 11:59:59
    // gets 12 h and becomes 12:00:01. 12:00:00 is 1 s behind that, which is tolerated.
    // 11:59:58.999 is 1.001 s behind and gets 12 h, giving 23:59:58.999.
    auto events = read(
        "2024/03/05 11:59:59.000 I: before noon\n"
        "2024/03/05 00:00:01.000 I: written as midnight\n"
        "2024/03/05 12:00:00.000 I: exactly one second before the previous one\n"
        "2024/03/05 11:59:58.999 I: just more than a second before\n",
        "internal");
    Instant start = local("2024/03/05 11:59:59.000");
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].time().micros, local("2024/03/05 12:00:01.000").micros);
    EXPECT_EQ(events[2].time().micros, local("2024/03/05 12:00:00.000").micros);
    EXPECT_EQ(events[3].time().micros, local("2024/03/05 23:59:58.999").micros);
    EXPECT_GT(events[1].time(), start);

    // A line thousands of years behind its predecessor would take millions
    // of half-day steps; it costs one division.
    std::vector<LogEvent> far;
    const auto spent = cputime::of([&] { far = read("9999/12/31 23:59:59.000 I: a\n0001/01/01 00:00:00.000 I: b\n", "agent"); });
    EXPECT_LT(spent, std::chrono::seconds(1));
    ASSERT_EQ(far.size(), 2u);
    int64_t gap = far[0].time().micros - far[1].time().micros;
    // The later line is raised by just enough half days: it may stay up to 1 s behind the first,
    // and one step of 43,200 s fewer would leave it further behind than that.
    EXPECT_LE(gap, second);
    EXPECT_GT(gap, second - 43'200 * second);
}

TEST(EventLogReader, Kinds) {
    struct Case {
        std::string source, level, message;
        Kind kind;
    };
    // Phrases and levels are matched without regard to case, and a warning level counts as info.
    // The version message is info for the internal source despite its error level, but the same
    // line from agent is an error.
    const Case cases[] = {
        {"agent", "INFO", "Channel 3 has been unmuted", Kind::unmuted},
        {"agent", "INFO", "Channel 3 HAS BEEN MUTED", Kind::muted},
        {"agent", "INFO", "Device LOST CLOCK SYNC", Kind::syncLost},
        {"agent", "INFO", "Device regained sync", Kind::syncRegained},
        {"agent", "INFO", "new Clock Leader elected", Kind::leaderChange},
        {"agent", "INFO", "address does not match the subnet", Kind::addressMismatch},
        {"internal", "error", "Dante Controller version 4.1", Kind::info},
        {"agent", "error", "Dante Controller version 4.1", Kind::error},
        {"agent", "Critical", "x", Kind::error},
        {"agent", "WARN", "x", Kind::info},
        {"agent", "warning", "x", Kind::info},
        // Full lower-casing: a dotted capital I is no plain "i".
        {"internal", "ERROR", "DANTE CONTROLLER VERS\u0130ON 4", Kind::error},
        // The Kelvin sign lowers to a plain "k".
        {"agent", "INFO", "Device LOST CLOC\u212A SYNC", Kind::syncLost},
    };
    for (const auto& c : cases) {
        auto events = read("2024/03/05 10:00:00.000 " + c.level + " " + c.message + "\n", c.source);
        ASSERT_EQ(events.size(), 1u) << c.message;
        EXPECT_EQ(events[0].kind(), c.kind) << c.source << " " << c.level << " " << c.message;
    }
    // The gateway source decides the kind, ahead of both the ERROR level and the phrase about
    // muting.
    auto gateway = read("2024-03-05T10:00:00.000000: [x ERROR] has been muted\n", "gateway");
    EXPECT_EQ(gateway.at(0).kind(), Kind::gateway);
}

TEST(EventLogReader, IdsCountAcceptedLinesOnly) {
    auto events = read("x\n1\t1000\tI\td\tm\n\n\ny\tz\n2\t2000\tI\td\tm\n3\t3000\tI\td\tm\n", "events");
    ASSERT_EQ(events.size(), 3u);
    // The ids run 0, 1, 2 in spite of the skipped lines, and differ from the numbers written in
    // the first field.
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].id(), static_cast<int64_t>(i));
}

TEST(EventLogReader, EveryLineBreakEndsALine) {
    auto events = read("1\t1000\tI\td\ta\r2\t2000\tI\td\tb\v3\t3000\tI\td\tc\f4\t4000\tI\td\td\u00855\t5000\tI\td\te"
                       "\u20286\t6000\tI\td\tf\u20297\t7000\tI\td\tg",
                       "events");
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[6].message(), "g");
}
