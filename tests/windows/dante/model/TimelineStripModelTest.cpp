#include "windows/dante/model/TimelineStripModel.h"

#include <gtest/gtest.h>

#include "EventLog.h"
#include "live/LiveFmt.h"

namespace rigmere {
namespace {

using K = LogEvent::Kind;
namespace TS = TimelineStripModel;

constexpr double W = 416, H = 64;  // the axis runs from 8 to 408: 400 points

TEST(TimelineStrip, EmptyLogStandsAtTheClock) {
    const Instant now = eventlog::at(3);
    const auto picture = TS::draw({}, {}, std::nullopt, W, H, now);
    EXPECT_EQ(picture.baseY, H - 14);
    EXPECT_EQ(picture.baseLeft, 8);
    EXPECT_EQ(picture.baseRight, W - 8);
    EXPECT_TRUE(picture.bands.empty());
    EXPECT_TRUE(picture.ticks.empty());
    EXPECT_EQ(picture.leadingStamp, "2024-03-01 14:00:03");
    EXPECT_EQ(picture.trailingStamp, "2024-03-01 14:00:04");
    EXPECT_EQ(TS::click({}, {}, 0, W, 100, now), std::nullopt);
}

TEST(TimelineStrip, AxisCoversAtLeastOneSecond) {
    // All at one instant: one second from it, every tick at the leading end.
    const auto same = eventlog::events({{K::info, "A", 10}, {K::error, "A", 10}});
    const auto p1 = TS::draw(eventlog::pointers(same), {}, std::nullopt, W, H, eventlog::at(999));
    ASSERT_EQ(p1.ticks.size(), 2u);
    EXPECT_EQ(p1.ticks[0].x, 8);
    EXPECT_EQ(p1.ticks[1].x, 8);
    EXPECT_EQ(p1.trailingStamp, "2024-03-01 14:00:11");

    // A quarter second apart: T stays 1 s, so the last tick stands short.
    const auto close = eventlog::events({{K::info, "A", 10}, {K::syncLost, "A", 10.25}});
    const auto p2 = TS::draw(eventlog::pointers(close), {}, std::nullopt, W, H, eventlog::at(0));
    EXPECT_DOUBLE_EQ(p2.ticks[1].x, 8 + 400 * 0.25);
    EXPECT_EQ(p2.leadingStamp, "2024-03-01 14:00:10");
    EXPECT_EQ(p2.trailingStamp, LiveFmt::stamp(eventlog::at(10.25)));

    // Ticks stand on the base line, 6 + 3 × severity tall, in the kind's colour.
    EXPECT_EQ(p2.ticks[0].bottom, H - 14);
    EXPECT_EQ(p2.ticks[0].top, H - 14 - 6);
    EXPECT_EQ(p2.ticks[1].top, H - 14 - 15);
    EXPECT_EQ(p2.ticks[1].tone, EventTone::alarm);
}

TEST(TimelineStrip, BandsStandOnTheBaseLine) {
    // 0..400 s on 400 points: one point a second.
    const auto log = eventlog::events({{K::info, "A", 0},
                                       {K::info, "A", 10},
                                       {K::info, "A", 20},
                                       {K::info, "A", 30},
                                       {K::syncLost, "B", 200},
                                       {K::syncRegained, "B", 210},
                                       {K::leaderChange, "C", 400}});
    const auto events = eventlog::pointers(log);
    const auto episodes = Episodes::build(events, 60);
    ASSERT_EQ(episodes.size(), 3u);
    const auto p = TS::draw(events, episodes, std::nullopt, W, H, eventlog::at(0));
    ASSERT_EQ(p.bands.size(), 3u);
    // The busiest is H − 24 high; half as busy, (H − 34) / 2 + 10.
    EXPECT_DOUBLE_EQ(p.bands[0].height, H - 24);
    EXPECT_DOUBLE_EQ(p.bands[1].height, (H - 34) / 2 + 10);
    EXPECT_DOUBLE_EQ(p.bands[0].top + p.bands[0].height, H - 14);
    EXPECT_DOUBLE_EQ(p.bands[0].left, 8 - 1.5);
    EXPECT_DOUBLE_EQ(p.bands[0].width, 30 + 3);
    EXPECT_EQ(p.bands[1].tone, EventTone::alarm);
    EXPECT_EQ(p.bands[2].tone, EventTone::selection);
    // One event: a band of 6 points, from x0 − 1.5 to x0 + 4.5.
    EXPECT_DOUBLE_EQ(p.bands[2].left, 408 - 1.5);
    EXPECT_DOUBLE_EQ(p.bands[2].width, 6);
    for (const auto& band : p.bands) {
        EXPECT_EQ(band.opacity, 0.28);
        EXPECT_FALSE(band.outlined);
    }

    const auto chosen = TS::draw(events, episodes, 1, W, H, eventlog::at(0));
    EXPECT_EQ(chosen.bands[0].opacity, 0.1);
    EXPECT_EQ(chosen.bands[1].opacity, 0.28);
    EXPECT_TRUE(chosen.bands[1].outlined);
    EXPECT_EQ(chosen.bands[2].opacity, 0.1);
}

TEST(TimelineStrip, ClicksToggleTheNearestBand) {
    const auto log = eventlog::events({{K::info, "A", 100}, {K::info, "A", 110}, {K::error, "B", 300},
                                       {K::info, "C", 400}});
    const auto events = eventlog::pointers(log);
    const auto episodes = Episodes::build(events, 60);
    ASSERT_EQ(episodes.size(), 3u);
    // The log spans 300 s (100 to 400) on 400 points: x(100 s) = 8.
    const Instant now = eventlog::at(0);
    auto click = [&](std::optional<int64_t> selected, double x) {
        return TS::click(events, episodes, selected, W, x, now);
    };
    const double x1 = 8 + 400.0 * 200 / 300;  // the second episode, one event
    EXPECT_EQ(click(std::nullopt, x1 - 4), 1);
    EXPECT_EQ(click(std::nullopt, x1 - 5), std::nullopt);
    EXPECT_EQ(click(std::nullopt, x1 + 3 + 4), 1);
    EXPECT_EQ(click(std::nullopt, x1 + 3 + 4.5), std::nullopt);
    // Again on the chosen one clears it; on another chooses that one.
    EXPECT_EQ(click(1, x1), std::nullopt);
    EXPECT_EQ(click(0, x1), 1);
    // Beside every band clears.
    EXPECT_EQ(click(1, 150), std::nullopt);
}

TEST(TimelineStrip, ATieGoesToTheEarlierEpisode) {
    // Two one-event episodes 10 points apart, the click midway between them.
    const auto log = eventlog::events({{K::info, "A", 0}, {K::info, "B", 100}, {K::info, "C", 4000}});
    const auto events = eventlog::pointers(log);
    const auto episodes = Episodes::build(events, 60);
    ASSERT_EQ(episodes.size(), 3u);
    const double wide = 16 + 4000;  // one point a second
    const double mid = 8 + 50;
    // The earlier one is considered and the click falls outside its margin.
    EXPECT_EQ(TS::click(events, episodes, std::nullopt, wide, mid, eventlog::at(0)), std::nullopt);
    // With the two 6 points apart, the midpoint lies within the earlier band's reach.
    const auto near = eventlog::events({{K::info, "A", 0}, {K::info, "B", 6}, {K::info, "C", 4000}});
    const auto nearEvents = eventlog::pointers(near);
    const auto nearEpisodes = Episodes::build(nearEvents, 1);
    ASSERT_EQ(nearEpisodes.size(), 3u);
    EXPECT_EQ(TS::click(nearEvents, nearEpisodes, std::nullopt, wide, 8 + 3, eventlog::at(0)), 0);
}

}  // namespace
}  // namespace rigmere
