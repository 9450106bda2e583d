/*
 * Checks how Episodes groups log events into bursts split by quiet gaps, and how it words a
 * burst's length and content. build walks the events in their given order and compares neighbours;
 * summary takes a list of event pointers and can be used without build. Episodes point into the
 * caller's events instead of copying them, so the log has to outlive them. The tone checks cover
 * the step from severity or kind to display tone.
 */
#include "windows/dante/model/Episodes.h"

#include <gtest/gtest.h>

#include "EventLog.h"

namespace rigmere {
namespace {

using K = LogEvent::Kind;
using eventlog::Line;

TEST(Episodes, CutWhereTheQuietIsLongerThanTheGap) {
    EXPECT_TRUE(Episodes::build(std::vector<LogEvent>{}, 60).empty());

    // Kept in a named variable because the episodes hold pointers to these events; a temporary
    // would leave them dangling.
    const auto single = eventlog::events({{K::info, "A", 5}});
    const auto one = Episodes::build(single, 60);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].start, one[0].end);
    EXPECT_EQ(one[0].count(), 1u);
    EXPECT_EQ(one[0].duration(), 0);
    EXPECT_EQ(one[0].durationText(), "an instant");

    // Exactly 60 s of quiet keeps the burst whole; 60.001 s cuts it.
    const auto exact = eventlog::events({{K::info, "A", 0}, {K::info, "A", 60}});
    EXPECT_EQ(Episodes::build(exact, 60).size(), 1u);
    const auto over = eventlog::events({{K::info, "A", 0}, {K::info, "A", 60.001}});
    const auto two = Episodes::build(over, 60);
    ASSERT_EQ(two.size(), 2u);
    // Ids count up from 0 in log order.
    EXPECT_EQ(two[0].id, 0);
    EXPECT_EQ(two[1].id, 1);
    EXPECT_EQ(two[1].start, eventlog::at(60.001));

    // A line stamped before its predecessor never starts a burst; the ends
    // are the first and last by position.
    const auto backwards = eventlog::events({{K::info, "A", 100}, {K::info, "A", 0}, {K::info, "A", 30}});
    const auto kept = Episodes::build(backwards, 60);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].start, eventlog::at(100));
    EXPECT_EQ(kept[0].end, eventlog::at(30));
    // End minus start is 30 - 100 = -70 s, and a negative length reads as an instant.
    EXPECT_EQ(kept[0].durationText(), "an instant");
}

TEST(Episodes, DevicesSeverityAndTone) {
    const auto log = eventlog::events(
        {{K::info, "A", 0}, {K::addressMismatch, "", 1}, {K::info, "B", 2}, {K::info, "A", 3}});
    const auto episodes = Episodes::build(log, 60);
    ASSERT_EQ(episodes.size(), 1u);
    // Each device is listed once, and the line without a device name adds no entry.
    EXPECT_EQ(episodes[0].devices, (std::vector<std::string>{"A", "B"}));
    // The single address mismatch among the info lines sets the severity of the whole episode.
    EXPECT_EQ(episodes[0].severity, 2);
    EXPECT_EQ(episodes[0].tone(), EventTone::warn);
    EXPECT_EQ(episodes[0].events[1], &log[1]);

    EXPECT_EQ(toneOfSeverity(5), EventTone::alarm);
    EXPECT_EQ(toneOfSeverity(1), EventTone::selection);
    EXPECT_EQ(toneOfSeverity(-1), EventTone::ok);
    EXPECT_EQ(toneOf(K::syncRegained), EventTone::ok);
    EXPECT_EQ(toneOf(K::gateway), EventTone::inkFaint);
    EXPECT_EQ(toneOf(K::leaderChange), EventTone::selection);
}

TEST(Episodes, DurationInWords) {
    // Seconds are rounded before they are split into units: 59.5 becomes 60 and so "1 min 0 s",
    // while 0.4 becomes 0. From an hour up the seconds are dropped: 7325 = 2 × 3600 + 2 × 60 + 5
    // gives "2 h 2 min".
    const std::vector<std::pair<double, std::string>> cases = {
        {0.4, "an instant"}, {0.5, "1 s"},         {42, "42 s"},          {59.5, "1 min 0 s"}, {65, "1 min 5 s"},
        {120, "2 min 0 s"},  {3599, "59 min 59 s"}, {3600, "1 h 0 min"}, {7325, "2 h 2 min"}, {-3, "an instant"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(Episodes::durationText(seconds), text) << seconds;
}

TEST(Episodes, Summaries) {
    const std::string leader = "Device Stage-Rack is now clock leader";
    struct Case {
        std::vector<Line> lines;
        std::string summary;
    };
    // Recovery is matched by device: with A and B lost, a regain by A leaves one out, but one by C
    // changes nothing. Address mismatches count devices, so three lines from A, A and B give 2. A
    // leader's name is the text between "Device " and " is now clock leader". Gateway lines appear
    // only when nothing weightier does, and notes only when there are no gateway lines either.
    const std::vector<Case> cases = {
        {{{K::syncLost, "A"}, {K::syncLost, "B"}, {K::syncRegained, "A"}, {K::muted, "C"}, {K::unmuted, "C"}},
         "2 lost sync, 1 still out; 1 muted, all unmuted"},
        {{{K::leaderChange, "X", 0, leader}, {K::error, "X"}}, "Clock leader → Stage-Rack; 1 error"},
        {{{K::info}, {K::info}, {K::info}}, "3 notes"},
        {{{K::leaderChange, "X", 0, "clock moved"}}, "Clock leader changed"},
        {{{K::leaderChange, "", 0, "Device X is now clock leader"}, {K::leaderChange, "", 0, "Device X is now clock leader"}},
         "Clock leader → X, X"},
        // The phrase before "Device ": no name, but still a leader change.
        {{{K::leaderChange, "", 0, "is now clock leader: Device X"}}, "Clock leader changed"},
        {{{K::leaderChange, "", 0, "Device  is now clock leader"}}, "Clock leader → "},
        {{{K::syncLost, "A"}, {K::syncLost, "B"}}, "2 lost sync, not regained"},
        {{{K::syncLost, "A"}, {K::syncLost, "B"}, {K::syncRegained, "A"}, {K::syncRegained, "B"}},
         "2 lost sync, all regained"},
        {{{K::syncLost, "A"}, {K::syncLost, "B"}, {K::syncRegained, "C"}}, "2 lost sync, not regained"},
        {{{K::syncRegained, "A"}, {K::syncRegained, "B"}}, "2 regained sync"},
        {{{K::muted, "A"}, {K::muted, ""}}, "2 muted, not unmuted"},
        {{{K::unmuted, "A"}}, "1 unmuted"},
        {{{K::addressMismatch, "A"}, {K::addressMismatch, "A"}, {K::addressMismatch, "B"}}, "2 off the subnet"},
        {{{K::error}, {K::gateway}, {K::gateway}, {K::gateway}, {K::gateway}}, "1 error"},
        {{{K::error}, {K::error}, {K::info}}, "2 errors"},
        {{{K::gateway}, {K::gateway}}, "2 gateway lines"},
        {{{K::gateway}, {K::info}}, "1 gateway line"},
        {{}, "0 lines"},
    };
    for (const Case& c : cases) {
        // The log must stay alive through the next line, which passes pointers into it.
        const auto log = eventlog::events(c.lines);
        EXPECT_EQ(Episodes::summary(eventlog::pointers(log)), c.summary);
    }
}

}  // namespace
}  // namespace rigmere
