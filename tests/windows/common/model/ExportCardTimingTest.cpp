#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "windows/common/model/ExportCardTiming.h"

using namespace rigmere;

namespace {

constexpr int64_t after = ExportCardTiming::showAfterMs;
constexpr int64_t least = ExportCardTiming::shownAtLeastMs;

}  // namespace

// An export that starts at 10 s, looked at every 100 ms as the sheet does:
// when its card shows and when it goes, for exports of every length.
TEST(ExportCardTiming, ACardShowsOnlyForWorkThatLastsAndThenLongEnoughToBeRead) {
    const int64_t start = 10'000;
    const struct {
        const char* name;
        int64_t endsAfter;
        bool cancelled;
        std::optional<int64_t> shownFrom;  // after the start
        int64_t goneFrom;                  // after the start
    } cases[] = {
        {"a list written at once", 30, false, std::nullopt, 100},
        {"just short of the delay", after - 1, false, std::nullopt, after},
        {"a report just past the delay", after + 50, false, after, after + least},
        {"a report of some seconds", 4'000, false, after, 4'000},
        {"one ending as its least time is up", after + least, false, after, after + least},
        {"cancelled as it shows", after + 50, true, after, after + 100},
        {"cancelled before it shows", 200, true, std::nullopt, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExportCardTiming timing(start);
        std::optional<int64_t> shownFrom;
        std::optional<int64_t> goneFrom;
        for (int64_t t = 0; t <= 10'000 && !goneFrom; t += 100) {
            // The export ends between two looks, as its thread ends.
            if (c.endsAfter <= t && !timing.hasEnded()) timing.ended(start + c.endsAfter, c.cancelled);
            const bool shown = timing.shownAt(start + t);
            if (shown && !shownFrom) shownFrom = t;
            if (timing.overAt(start + t)) {
                EXPECT_FALSE(shown);
                goneFrom = t;
            }
            if (shownFrom && !goneFrom) {
                EXPECT_TRUE(shown) << "the card went and came back at " << t;
            }
        }
        EXPECT_EQ(shownFrom, c.shownFrom);
        // Looked at every 100 ms: the first look at or after the time.
        const int64_t expectedGone = (c.goneFrom + 99) / 100 * 100;
        EXPECT_EQ(goneFrom, expectedGone);
    }
}

// A card is looked at late when the window's thread was busy: it still
// shows only for an export under way, and its least time counts from when it
// actually showed.
TEST(ExportCardTiming, ALateLookNeitherShowsAFinishedExportNorCutsTheLeastTime) {
    ExportCardTiming finished(0);
    finished.ended(after + 200, false);
    EXPECT_FALSE(finished.shownAt(after + 300));
    EXPECT_TRUE(finished.overAt(after + 300));

    ExportCardTiming late(0);
    EXPECT_FALSE(late.shownAt(100));
    EXPECT_TRUE(late.shownAt(3'000));
    late.ended(3'100, false);
    EXPECT_TRUE(late.shownAt(3'000 + least - 1));
    EXPECT_FALSE(late.overAt(3'000 + least - 1));
    EXPECT_TRUE(late.overAt(3'000 + least));
    EXPECT_FALSE(late.shownAt(3'000 + least));
}

// The user closed the export's window: the card shows at once, and stays
// its least time as any shown card does; one that has ended is not brought back.
TEST(ExportCardTiming, AClosedWindowShowsItsCardAtOnce) {
    ExportCardTiming timing(10'000);
    timing.showFrom(10'050);
    EXPECT_TRUE(timing.shownAt(10'050));
    timing.ended(10'100, false);
    EXPECT_TRUE(timing.shownAt(10'100 + least - 100));
    EXPECT_FALSE(timing.shownAt(10'050 + least));

    ExportCardTiming ended(10'000);
    ended.ended(10'030, false);
    ended.showFrom(10'040);
    EXPECT_FALSE(ended.shownAt(10'040));
}
